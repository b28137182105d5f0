#!/usr/bin/env bash
# Takes a screenshot of the Windows window under Wine on a display scaled
# to SCALE percent (150: 144 dots per inch), as a Windows user with a
# scaled laptop screen sees it. The scale is the Wine prefix's LogPixels
# setting, which Wine reports to programs as the monitor's DPI. The window
# runs on a private Xvfb display, with its settings in the prefix; the
# prefix's Wine server is ended on every exit.
# KALVO_EXE defaults to the window the Windows test stage builds
# (build/windows/kalvo.exe); WORKSPACE, if given, is opened at start.
# Usage: screenshot_scaled.sh PREFIX_DIR OUT.png SCALE [KALVO_EXE] [WORKSPACE]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
PREFIX=$(realpath -m "$1")
OUT=$(realpath -m "$2")
SCALE=$3
EXE=$(realpath "${4:-$HERE/../../build/windows/kalvo.exe}")
WORKSPACE=${5:-}
[ -f "$EXE" ] || { echo "no window program at $EXE"; exit 1; }

export WINEPREFIX=$PREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$PREFIX"
KALVO_E2E_SCREEN=${KALVO_E2E_SCREEN:-1920x1200x24}
# A private display (Xvfb), and the waits for a window and its first frame.
source "$HERE/../e2e/e2e_lib.sh"
stop_all() {
    [ -n "$KALVO_PID" ] && kill "$KALVO_PID" 2>/dev/null
    KALVO_PID=""
    timeout 20 wineserver -k >/dev/null 2>&1 || true
    timeout 20 wineserver -w >/dev/null 2>&1 || true
    cleanup
}
trap stop_all EXIT

timeout 300 wineboot -i </dev/null >/dev/null 2>&1
# A Korean Windows has Malgun Gothic; a Wine prefix has no Korean font.
# The window takes NanumGothic from the fonts folder as well (the Debian
# package fonts-nanum has it; KALVO_KOREAN_FONT names another copy).
font=${KALVO_KOREAN_FONT:-/usr/share/fonts/truetype/nanum/NanumGothic.ttf}
[ -f "$font" ] && cp -n "$font" "$PREFIX/drive_c/windows/Fonts/" ||
    echo "no Korean font at $font: Korean text shows as '?'"
dpi=$((96 * SCALE / 100))
# Wine 8 reads the desktop's; older releases the hardware profile's.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
    /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
# The setting takes effect in a fresh Wine session.
timeout 20 wineserver -w >/dev/null 2>&1 || true

args=()
[ -z "$WORKSPACE" ] || args=("$(winepath -w "$WORKSPACE")")
wine "$EXE" "${args[@]}" >"$WORK/stdout" 2>"$WORK/stderr" &
KALVO_PID=$!
WINDOW=""
wait_until kalvo_window_shown || { echo "no window appeared"; cat "$WORK/stderr"; exit 1; }
wait_until window_painted || { echo "the window painted no frame"; cat "$WORK/stderr"; exit 1; }
import -window root "$OUT"
echo "$OUT: $(inner_size) window at $SCALE % (LogPixels $dpi)"
