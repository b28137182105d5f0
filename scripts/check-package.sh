#!/usr/bin/env bash
# Builds the Debian package from an existing build folder, checks it with
# lintian, installs it with apt-get (through sudo when not root) and runs
# what was installed: kalvo-combine on the sample workspace, and the window,
# started as its menu entry starts it, under a private Xvfb until it maps
# with its icon and the WM_CLASS the menu entry names.
# Leaves the package installed. Exits non-zero on the first failure.
# Usage: scripts/check-package.sh [BUILD_DIR]    (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build}")
APP_ID=org.kalvo.KeywordCombinator
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

WORK=$(mktemp -d)
XVFB_PID=""
KALVO_PID=""
cleanup() {
    [ -n "$KALVO_PID" ] && kill "$KALVO_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
die() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "building the package"
(cd "$BUILD" && cpack -G DEB) >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log"; die "cpack failed"; }
DEB=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$WORK/cpack.log")
[ -f "$DEB" ] || { cat "$WORK/cpack.log"; die "cpack named no package"; }
echo "$DEB"

step "package contents"
dpkg-deb -c "$DEB" | awk '{print $6}' >"$WORK/contents"
required=(./usr/bin/kalvo ./usr/bin/kalvo-combine
          "./usr/share/applications/$APP_ID.desktop" "./usr/share/metainfo/$APP_ID.metainfo.xml"
          "./usr/share/icons/hicolor/scalable/apps/$APP_ID.svg"
          ./usr/share/man/man1/kalvo.1.gz ./usr/share/man/man1/kalvo-combine.1.gz
          ./usr/share/doc/kalvo/copyright)
for size in 16 24 32 48 64 128 256 512; do
    required+=("./usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png")
done
for file in "${required[@]}"; do
    grep -qxF -- "$file" "$WORK/contents" || die "the package lacks $file"
done

step "lintian"
lintian_status=0
lintian --fail-on error --display-info "$DEB" >"$WORK/lintian.log" 2>&1 || lintian_status=$?
# As root lintian warns about itself; the tags are what count.
grep -v '^running with root privileges' "$WORK/lintian.log" || true
[ "$lintian_status" -eq 0 ] || die "lintian reports errors"

step "apt-get install"
# --reinstall: a package of the same version may already be installed from
# an earlier build. Recommends are left out so the check needs nothing
# beyond what scripts/install-deps.sh set up. The lock timeout waits for
# other package operations.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "$DEB" >"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; die "apt-get install failed"; }
dpkg-query -W -f='${Version}\n' kalvo

step "installed kalvo-combine"
/usr/bin/kalvo-combine examples/sample_workspace.json >"$WORK/installed.txt" 2>/dev/null ||
    die "/usr/bin/kalvo-combine failed on the sample workspace"
"$BUILD/kalvo-combine" examples/sample_workspace.json >"$WORK/built.txt" 2>/dev/null
[ -s "$WORK/installed.txt" ] || die "/usr/bin/kalvo-combine wrote nothing"
cmp -s "$WORK/installed.txt" "$WORK/built.txt" || die "the installed and the built kalvo-combine disagree"
echo "$(wc -l <"$WORK/installed.txt") combinations"
/usr/bin/kalvo-combine --version
if [ -f /usr/share/man/man1/kalvo-combine.1.gz ]; then
    [ "$(man -w kalvo-combine)" = /usr/share/man/man1/kalvo-combine.1.gz ] || die "man does not find kalvo-combine"
else
    echo "manual pages are excluded from installation on this machine (dpkg path-exclude)"
fi
ENTRY="/usr/share/applications/$APP_ID.desktop"
desktop-file-validate "$ENTRY" || die "the installed desktop entry is invalid"
icon=$(sed -n 's/^Icon=//p' "$ENTRY")
for size in 16x16 48x48 256x256; do
    [ -f "/usr/share/icons/hicolor/$size/apps/$icon.png" ] || die "no $size icon named '$icon' as the menu entry says"
done
# The menu starts the window with its Exec line; the file argument is optional.
exec_line=$(sed -n 's/^Exec=//p' "$ENTRY")
read -ra LAUNCH <<<"${exec_line// %f/}"
[ "$(PATH=/usr/bin:/bin command -v "${LAUNCH[0]}")" = /usr/bin/kalvo ] ||
    die "the menu entry's Exec '$exec_line' does not start /usr/bin/kalvo"

step "installed window"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { cat "$WORK/xvfb.log"; die "Xvfb did not start"; }
export DISPLAY=":$(head -1 "$WORK/display")"
mkdir -p "$WORK/home"
HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home" PATH=/usr/bin:/bin "${LAUNCH[@]}" >"$WORK/kalvo.log" 2>&1 &
KALVO_PID=$!
WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kalvo ' 2>/dev/null | head -1) || true
[ -n "$WINDOW" ] || { cat "$WORK/kalvo.log"; die "the installed window did not map"; }
wm_class=$(LC_ALL=C.UTF-8 xprop -id "$WINDOW" -notype -f WM_CLASS 8u WM_CLASS | sed -n 's/^WM_CLASS = ".*", "\(.*\)"$/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$ENTRY")
[ -n "$wm_class" ] && [ "$wm_class" = "$startup_class" ] ||
    die "the window's WM_CLASS '$wm_class' is not the menu entry's StartupWMClass '$startup_class'"
xprop -id "$WINDOW" -notype 32c _NET_WM_ICON | grep -q '^_NET_WM_ICON = 32, 32,' || die "the window has no 32 x 32 icon"
echo "window $WINDOW mapped, WM_CLASS '$wm_class'"
# SDL turns SIGTERM into a quit request: the window closes normally.
kill -TERM "$KALVO_PID"
status=0
wait "$KALVO_PID" || status=$?
KALVO_PID=""
[ "$status" -eq 0 ] || die "the installed window exited with status $status"
echo "package ok"
