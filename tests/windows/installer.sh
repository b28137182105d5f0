#!/usr/bin/env bash
# The Windows installer: its tables (per-user, no elevation, the Start-menu
# shortcut with the icon, the fixed upgrade code), then under Wine an
# install, a run of the installed kalvo-combine.exe on the sample workspace
# compared byte for byte with REFERENCE (the Linux tool; the built Windows
# one when none is given), an upgrade in place by a newer version, and an
# uninstall that leaves nothing behind.
# Runs in the Wine prefix WINEPREFIX names.
# Usage: installer.sh MSI VERSION SAMPLE BUILT_COMBINE [REFERENCE]
set -u
MSI=$1 VERSION=$2 SAMPLE=$3 BUILT=$4 REFERENCE=${5:-}
UPGRADE_CODE="{4847240B-BE94-4F71-8D45-7166E1DDF933}"
NAME="Kalvo 키워드 조합기"
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
[ -n "${WINEPREFIX:-}" ] || { echo "WINEPREFIX is not set"; exit 1; }
table() { msiinfo export "$1" "$2"; }

# --- the tables -----------------------------------------------------------
tables=$(msiinfo tables "$MSI")
for t in File Component Shortcut Icon Upgrade Registry RemoveFile Property; do
    grep -qx "$t" <<<"$tables" || fail "the installer has no $t table"
done
table "$MSI" Property > "$WORK/property"
grep -q "^UpgradeCode	$UPGRADE_CODE" "$WORK/property" || fail "upgrade code is not $UPGRADE_CODE"
grep -q "^ProductVersion	$VERSION" "$WORK/property" || fail "product version is not $VERSION"
grep -q "^ARPPRODUCTICON	kalvo.ico" "$WORK/property" || fail "no icon in the list of installed apps"
grep -q '^ARPCOMMENTS	.*%APPDATA%\\KalvoKeywordCombinator' "$WORK/property" ||
    fail "the installer does not say where the settings live"
table "$MSI" Shortcut > "$WORK/shortcut"
grep -q "|$NAME	" "$WORK/shortcut" || fail "no Start-menu shortcut named '$NAME'"
grep -q "ProgramMenuFolder.*\[INSTALLDIR\]kalvo.exe.*kalvo.ico" "$WORK/shortcut" ||
    fail "the shortcut does not start kalvo.exe from the Start menu with the icon"
# Word count (msiinfo calls it Source) 10: compressed files (2) that
# install without elevation (8).
msiinfo suminfo "$MSI" | grep -q "^Source: 10 " || fail "the installer asks for administrator rights"

# --- install, run, upgrade, uninstall under Wine --------------------------
local_appdata=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
start_menu=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')'\Microsoft\Windows\Start Menu\Programs'
folder=$(winepath -u "$local_appdata\\Programs\\Kalvo")
shortcut=$(winepath -u "$start_menu")/$NAME.lnk
installed() { wine uninstaller --list 2>/dev/null | grep -c "Kalvo"; }

wine msiexec /i "$(winepath -w "$MSI")" /qn || fail "msiexec /i failed ($?)"
[ -f "$folder/kalvo.exe" ] && [ -f "$folder/kalvo-combine.exe" ] && [ -f "$folder/읽어보세요.txt" ] ||
    fail "the programs are not in $folder: $(ls "$folder" 2>&1)"
[ -f "$shortcut" ] || fail "no shortcut $shortcut"
[ "$(installed)" = 1 ] || fail "the list of installed apps does not hold Kalvo once: $(wine uninstaller --list 2>&1)"

if [ -n "$REFERENCE" ]; then
    "$REFERENCE" "$SAMPLE" --format csv > "$WORK/expected" 2>/dev/null || fail "the reference tool failed"
else
    wine "$BUILT" "$(winepath -w "$SAMPLE")" --format csv > "$WORK/expected" 2>/dev/null || fail "the built tool failed"
fi
wine "$folder/kalvo-combine.exe" "$(winepath -w "$SAMPLE")" --format csv > "$WORK/got" 2>"$WORK/err" ||
    fail "the installed kalvo-combine.exe failed: $(cat "$WORK/err")"
[ -s "$WORK/expected" ] && cmp -s "$WORK/expected" "$WORK/got" ||
    fail "the installed tool's output differs ($(wc -c <"$WORK/got") against $(wc -c <"$WORK/expected") bytes)"

# A newer version of the same installer (new version, product code and
# package code, and the upgrade table a build of that version has)
# replaces this one in place.
newer="${VERSION%.*}.$((${VERSION##*.} + 1))"
guid() { tr '[:lower:]' '[:upper:]' </proc/sys/kernel/random/uuid; }
cp "$MSI" "$WORK/newer.msi"
{ msibuild "$WORK/newer.msi" -s "Kalvo $newer Setup" Kalvo "x64;1042" "{$(guid)}" &&
    msibuild "$WORK/newer.msi" -q "UPDATE \`Property\` SET \`Value\` = '$newer' WHERE \`Property\` = 'ProductVersion'" &&
    msibuild "$WORK/newer.msi" -q "UPDATE \`Property\` SET \`Value\` = '{$(guid)}' WHERE \`Property\` = 'ProductCode'" &&
    msiinfo export "$WORK/newer.msi" Upgrade | sed "s/\t$VERSION\t/\t$newer\t/" > "$WORK/Upgrade.idt" &&
    (cd "$WORK" && msibuild newer.msi -i Upgrade.idt); } ||
    fail "cannot make the newer installer"
[ "$(msiinfo export "$WORK/newer.msi" Property | grep -c "^ProductVersion	$newer")" = 1 ] ||
    fail "the newer installer is not version $newer"
wine msiexec /i "$(winepath -w "$WORK/newer.msi")" /qn || fail "the upgrade failed ($?)"
[ "$(installed)" = 1 ] || fail "after the upgrade the list of installed apps holds Kalvo $(installed) times"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Installer\UserData' /s 2>/dev/null |
    grep -q "DisplayVersion.*REG_SZ.*$newer" || fail "after the upgrade version $newer is not the installed one"
wine reg query 'HKCU\Software\Kalvo\KeywordCombinator' >/dev/null 2>&1 || fail "the upgrade lost the install's registry value"
[ -f "$folder/kalvo-combine.exe" ] && [ -f "$shortcut" ] || fail "the upgrade lost files"

wine msiexec /x "$(winepath -w "$WORK/newer.msi")" /qn || fail "msiexec /x failed ($?)"
[ ! -e "$folder" ] || fail "the uninstall left $folder: $(ls -A "$folder")"
[ ! -e "$shortcut" ] || fail "the uninstall left the shortcut"
[ "$(installed)" = 0 ] || fail "the uninstall left Kalvo in the list of installed apps"
! wine reg query 'HKCU\Software\Kalvo' >/dev/null 2>&1 || fail "the uninstall left HKCU\\Software\\Kalvo"

[ "$FAILURES" -eq 0 ] || exit 1
echo "installer ok: $(basename "$MSI")"
