#!/usr/bin/env bash
# The icon files drawn at build time: each PNG at its folder's size with an
# alpha channel, the diamond's colour opaque in the middle and nothing in
# the corners; the scalable SVG in the same colour.
# Usage: icon_files.sh ICON_DIR APP_ID SIZE...
set -u
DIR=$1 ID=$2
shift 2
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }

for size in "$@"; do
    png="$DIR/hicolor/${size}x${size}/apps/$ID.png"
    [ -f "$png" ] || { fail "missing $png"; continue; }
    got=$(identify -format '%w %h %[channels]' "$png")
    [ "$got" = "$size $size srgba" ] || fail "$png is '$got', expected '$size $size srgba'"
    mid=$((size / 2))
    centre=$(convert "$png" -format '%[hex:p{'"$mid,$mid"'}]' info:)
    corner=$(convert "$png" -format '%[fx:int(255*p{0,0}.a)]' info:)
    [ "$centre" = "4F8EF7FF" ] || fail "$png centre is $centre, expected 4F8EF7FF"
    [ "$corner" = "0" ] || fail "$png corner alpha is $corner, expected 0"
done
svg="$DIR/hicolor/scalable/apps/$ID.svg"
grep -q 'fill="#4F8EF7"' "$svg" || fail "$svg does not draw the diamond in #4F8EF7"

[ "$FAILURES" -eq 0 ] || exit 1
echo "icon files ok"
