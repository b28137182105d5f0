#!/usr/bin/env bash
# The Windows programs' resources: each .exe has a resource section with
# the icon, the version details (product name, version, company) and an
# application manifest that is well-formed XML with the UTF-8 code page and
# common controls 6; the window's manifest also declares per-monitor DPI
# awareness. The .ico holds the diamond from 16 to 256 pixels.
# Usage: resources.sh ICO VERSION COMBINE_EXE [WINDOW_EXE]
set -u
ICO=$1 VERSION=$2
shift 2
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

sizes=$(identify -format '%w ' "$ICO" 2>/dev/null)
for size in 16 24 32 48 256; do
    case " $sizes" in *" $size "*) ;; *) fail "$ICO has no $size-pixel image (has: $sizes)" ;; esac
done
centre=$(convert "$ICO[$(($(wc -w <<<"$sizes") - 1))]" -format '%[hex:p{128,128}] %[fx:int(255*p{0,0}.a)]' info:)
[ "$centre" = "4F8EF7FF 0" ] || fail "the 256-pixel icon is '$centre' at its centre and corner alpha, expected '4F8EF7FF 0'"

# A string as windres prints it in a VALUE line: printable ASCII as it
# is, other UTF-16 code units as \xNNNN.
rc_text() {
    local unit
    for unit in $(printf '%s' "$1" | iconv -t UTF-16LE | od -An -v -tx2); do
        if [ $((16#$unit)) -lt 128 ] && [ $((16#$unit)) -ge 32 ]; then
            printf "\\x${unit:2}"
        else
            printf '\\x%s' "$unit"
        fi
    done
}

for exe in "$@"; do
    [ -n "$exe" ] || continue  # no window built: CMake passes an empty argument
    name=$(basename "$exe")
    x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.rsrc' || { fail "$name has no resource section"; continue; }
    # The resources as an .rc file: the icon group's sizes, the version details.
    x86_64-w64-mingw32-windres -i "$exe" -J coff -O rc > "$WORK/$name.rc" 2>/dev/null
    grep -q 'RT_GROUP_ICON' "$WORK/$name.rc" || fail "$name has no icon"
    grep -q '"\\000\\000\\000\\000", 1, 32' "$WORK/$name.rc" || fail "$name's icon lacks the 256-pixel image"
    grep -q '"\\020\\020\\000\\000", 1, 32' "$WORK/$name.rc" || fail "$name's icon lacks the 16-pixel image"
    for pair in "ProductName=Kalvo 키워드 조합기" "ProductVersion=$VERSION" "FileVersion=$VERSION" \
                "CompanyName=Kalvo 개발팀" "OriginalFilename=$name"; do
        key=${pair%%=*} value=${pair#*=}
        # windres prints an ASCII-only string without the L.
        text=$(rc_text "$value")
        grep -qF -e "VALUE \"$key\", L\"$text\"" -e "VALUE \"$key\", \"$text\"" "$WORK/$name.rc" ||
            fail "$name's $key is not '$value'"
    done
    # The manifest is stored as its UTF-8 bytes.
    x86_64-w64-mingw32-objcopy -O binary -j .rsrc "$exe" "$WORK/rsrc"
    perl -0777 -ne 'print $1 if /(<\?xml.*?<\/assembly>)/s' "$WORK/rsrc" > "$WORK/$name.manifest"
    xmllint --noout "$WORK/$name.manifest" || { fail "$name's manifest is not well-formed XML"; continue; }
    query() { xmllint --xpath "$1" "$WORK/$name.manifest" 2>/dev/null; }
    [ "$(query 'string(//*[local-name()="activeCodePage"])')" = UTF-8 ] || fail "$name's manifest lacks the UTF-8 code page"
    [ "$(query 'string(//*[local-name()="dependentAssembly"]/*[local-name()="assemblyIdentity"]/@version)')" = 6.0.0.0 ] ||
        fail "$name's manifest lacks common controls 6"
    [ "$(query 'string(//*[local-name()="requestedExecutionLevel"]/@level)')" = asInvoker ] ||
        fail "$name's manifest asks for more than the user's rights"
    dpi=$(query 'string(//*[local-name()="dpiAwareness"])')
    if [ "$name" = kalvo.exe ]; then
        [[ "$dpi" == PerMonitorV2* ]] || fail "the window's manifest is not per-monitor DPI aware v2 ('$dpi')"
    fi
done

[ "$FAILURES" -eq 0 ] || exit 1
echo "Windows resources ok: $*"
