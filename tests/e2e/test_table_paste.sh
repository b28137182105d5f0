#!/usr/bin/env bash
# A spreadsheet's three columns of 2,000 Korean rows pasted in the real
# window: the bar under the group card offers the split, "첫 행은 그룹 이름"
# and "나눠 넣기" put each column into its group, Ctrl+Z takes the whole
# split back in one step (to the empty group before the paste) and
# Ctrl+Shift+Z brings it again; session.json written at close holds the
# three named groups. Each step is waited for on screen.
# Usage: bash test_table_paste.sh KALVO KALVO_WM_DELETE PROBE LINKED LINKED_PROBE CHANGE_WAIT
set -u

KALVO=$(realpath "$1")
WM_DELETE=$2
CHANGE_WAIT=$6

source "$(dirname "$0")/e2e_lib.sh"

# Where the default 1050 x 800 window draws them with the bar shown.
AREA="30 150 300 120"        # the first group's keyword area
BAR="20 395 500 110"         # the offer bar under the group card
HEADER_CHECK="198 459"       # "첫 행은 그룹 이름"
SPLIT_BUTTON="62 491"        # "나눠 넣기"

# Runs the xdotool command and waits (up to the deadline) until the region
# $2 ("x y w h") looks different.
changes_after() {
    local what=$1 region=$2
    shift 2
    # shellcheck disable=SC2086
    if "$CHANGE_WAIT" "$WINDOW" $region $((E2E_DEADLINE * 1000)) "$@" >/dev/null; then
        ok "$what"
    else
        fail "$what: nothing changed on screen"
    fi
}

TABLE="$WORK/table.tsv"
{
    printf '지역\t서비스\t수식어\n'
    for i in $(seq 1 1999); do printf '서울%d\t치과%d\t추천%d\n' "$i" "$i" "$i"; done
} >"$TABLE"

# The region holds FILE's pixels again.
region_is() {
    # shellcheck disable=SC2086
    region_shot $AREA "$WORK/area.now" && cmp -s "$1" "$WORK/area.now"
}

HOME1="$WORK/paste"
if start_kalvo "$HOME1"; then
    # shellcheck disable=SC2086
    region_shot $AREA "$WORK/area.empty"
    # xclip keeps serving the clipboard from the background until the
    # display goes away with the test.
    xclip -selection clipboard -i "$TABLE"
    changes_after "click into the keyword area" "$AREA" xdotool mousemove --window "$WINDOW" 150 190 click 1
    changes_after "the offer bar appears" "$BAR" xdotool key ctrl+v
    # shellcheck disable=SC2086
    changes_after "header row ticked" "$BAR" xdotool mousemove --window "$WINDOW" $HEADER_CHECK click 1
    # shellcheck disable=SC2086
    changes_after "split into the groups" "$AREA" xdotool mousemove --window "$WINDOW" $SPLIT_BUTTON click 1
    changes_after "Ctrl+Z takes the split back" "$AREA" xdotool key ctrl+z
    # One step: straight back to the empty area, not to the plain paste.
    wait_until region_is "$WORK/area.empty" && ok "one undo step back to before the paste" ||
        fail "after one Ctrl+Z the area is not as before the paste"
    changes_after "Ctrl+Shift+Z brings it again" "$AREA" xdotool key ctrl+shift+z
    close_kalvo
    SESSION="$HOME1/KalvoKeywordCombinator/session.json"
    if [ -s "$SESSION" ]; then
        for name in 지역 서비스 수식어; do
            grep -q "\"name\": \"$name\"" "$SESSION" && ok "group $name saved" || fail "no group named $name"
        done
        grep -q '"text": "서울1\\n서울2\\n' "$SESSION" && ok "the first column is the first group" ||
            fail "first group not as split"
        grep -q '\\t' "$SESSION" && fail "a tab of the plain paste is left" || ok "the plain paste was taken out"
    else
        fail "no session.json"
    fi
fi
finish
