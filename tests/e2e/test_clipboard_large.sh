#!/usr/bin/env bash
# Clipboard texts of any size in the real window under Xvfb, inside a
# private D-Bus session: a million results copied with the copy button and
# with Ctrl+A, Ctrl+C in the results box, each read back whole with xclip
# and compared with kalvo-combine's output; then a 5 MB keyword list pasted
# into a group, counted in the session file written at exit. Widget
# positions come from the layout probe. Prints how long each copy took.
# Usage: bash test_clipboard_large.sh /path/to/kalvo /path/to/kalvo_wm_delete /path/to/kalvo_layout_probe
set -u
if [ -z "${KALVO_E2E_DBUS:-}" ] && command -v dbus-run-session >/dev/null; then
    export KALVO_E2E_DBUS=1
    exec dbus-run-session -- bash "$0" "$@"
fi

KALVO=$(realpath "$1")
WM_DELETE=$2
PROBE=$3
COMBINE=$(dirname "$KALVO")/kalvo-combine

source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/desktop_lib.sh"

centre_of() {
    awk -v want="$2" '{ rest = substr($0, index($0, " ") + 1); label = substr(rest, index(rest, " ") + 1)
                        if (label == want) { print $1, $2; exit } }' "$1"
}
now_ms() { date +%s%3N; }

# Six groups of ten keywords: 1,000,000 results of 17 bytes.
HOME1="$WORK/big"
write_settings "$HOME1" TXT LF 6 1150
python3 - "$WORK/ws.json" <<'PY'
import json, sys
groups = [{"name": f"그룹 {g + 1}", "text": "\n".join(f"{c}{i}" for i in range(10))}
          for g, c in enumerate("abcdef")]
doc = {"groups": groups, "patterns": [list(range(6))], "separator": " ", "prefix": "", "suffix": "",
       "dedup_enabled": False, "sort_enabled": False}
open(sys.argv[1], "w", encoding="utf-8").write(json.dumps(doc, ensure_ascii=False, indent=2))
PY
"$COMBINE" "$WORK/ws.json" --output "$WORK/expected.txt" 2>/dev/null
EXPECTED_SIZE=$(stat -c %s "$WORK/expected.txt")

texts=()
for c in a b c d e f; do texts+=("${c}0\\n${c}1\\n${c}2\\n${c}3\\n${c}4\\n${c}5\\n${c}6\\n${c}7\\n${c}8\\n${c}9"); done
XDG_CONFIG_HOME="$HOME1" HOME="$HOME1" "$PROBE" 1050 1150 "${texts[@]}" --run --rects >"$WORK/layout" ||
    fail "layout probe failed"
read -r COPYX COPYY <<<"$(rect_centre "$WORK/layout" "📋 클립보드 복사")"
read -r LINEX LINEY <<<"$(rect_centre "$WORK/layout" "a0 b0 c0 d0 e0 f0")"
read -r G0X G0Y <<<"$(rect_centre "$WORK/layout" "##keywords0")"
HEADING_RECT=$(results_heading_rect "$WORK/layout")
G0_RECT=$(rect_of "$WORK/layout" "##keywords0")
for v in COPYX LINEX G0X HEADING_RECT; do [ -n "${!v:-}" ] || { fail "layout probe lacks $v"; finish; }; done

clipboard_size_is() { [ "$(timeout 20 xclip -o -selection clipboard 2>/dev/null | wc -c)" = "$1" ]; }
# Polls the clipboard until it holds $1 bytes.
wait_clipboard_size() { wait_until clipboard_size_is "$1"; }
clipboard_starts_with() { [ "$(timeout 20 xclip -o -selection clipboard 2>/dev/null | head -c ${#1})" = "$1" ]; }

check_copy() {  # $1: what was copied, $2: start time
    if wait_clipboard_size "$EXPECTED_SIZE"; then
        echo "time: $1 of 1,000,000 results until readable: $(( $(now_ms) - $2 )) ms"
        timeout 20 xclip -o -selection clipboard >"$WORK/copied.txt"
        cmp -s "$WORK/expected.txt" "$WORK/copied.txt" && ok "$1: 1,000,000 results whole" ||
            fail "$1: clipboard differs from kalvo-combine's output"
    else
        fail "$1: clipboard never held $EXPECTED_SIZE bytes"
    fi
    kill -0 "$KALVO_PID" 2>/dev/null && ok "$1: window still up" || fail "$1: window gone"
}

if start_kalvo "$HOME1" "$WORK/ws.json"; then
    focus_kalvo
    after_run "$HEADING_RECT" xdotool key F5 || fail "no result line appeared after the run"
    # xclip's background child takes the selection after the command has
    # returned: a copy started before it would be overwritten by "old".
    printf 'old' | xclip -selection clipboard -in
    wait_clipboard old || fail "xclip did not take the clipboard"
    start=$(now_ms)
    xdotool mousemove --window "$WINDOW" "$COPYX" "$COPYY" click 1
    check_copy "copy button" "$start"

    printf 'old' | xclip -selection clipboard -in
    wait_clipboard old || fail "xclip did not take the clipboard"
    xdotool mousemove --window "$WINDOW" "$LINEX" "$LINEY" click 1
    xdotool key ctrl+a
    start=$(now_ms)
    xdotool key ctrl+c
    check_copy "Ctrl+C in the results box" "$start"

    # A 5 MB keyword list pasted over the first group's keywords.
    python3 -c "import sys; sys.stdout.write('\n'.join('kw%07d' % i for i in range(550000)))" >"$WORK/list.txt"
    xclip -quiet -selection clipboard -in <"$WORK/list.txt" 2>/dev/null &
    XCLIP_PID=$!
    wait_until clipboard_starts_with "kw0000000" || fail "xclip did not take the clipboard"
    xdotool mousemove --window "$WINDOW" "$G0X" "$G0Y" click 1
    xdotool key ctrl+a
    start=$(now_ms)
    after_change_in_rect "$G0_RECT" xdotool key ctrl+v || fail "the pasted list never showed"
    echo "time: 5 MB paste, key to the list shown: $(( $(now_ms) - start )) ms"
    close_kalvo
    kill "$XCLIP_PID" 2>/dev/null
    count=$(python3 -c "
import json, sys
doc = json.load(open(sys.argv[1], encoding='utf-8'))
print(sum(1 for line in doc['groups'][0]['text'].split('\n') if line.strip()))" \
        "$HOME1/KalvoKeywordCombinator/session.json" 2>/dev/null)
    [ "$count" = "550000" ] && ok "5 MB list pasted whole: 550,000 keywords" ||
        fail "pasted list holds '$count' keywords, wanted 550000"
fi

finish
