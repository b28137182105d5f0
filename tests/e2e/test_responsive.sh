#!/usr/bin/env bash
# The window stays responsive in the real window under Xvfb: quick clicks
# all count, a paste of 500 Hangul syllables new to the window does not
# hold up the next click, and a run of 50 million combinations works in
# the background (the window still answers clicks) until Escape cancels it.
# Response times are printed; the bounds checked are generous, as the
# machine running the tests may be busy.
# Usage: bash test_responsive.sh KALVO KALVO_WM_DELETE KALVO_LAYOUT_PROBE LINKED LINKED_PROBE KALVO_CHANGE_WAIT
# (the fourth and fifth, the window built with a web address, are not used here)
set -u

KALVO=$(realpath "$1")
WM_DELETE=$2
PROBE=$3
CHANGE_WAIT=$6
HERE=$(dirname "$(realpath "$0")")

source "$HERE/e2e_lib.sh"

centre_of() {
    awk -v want="$2" '{ rest = substr($0, index($0, " ") + 1); label = substr(rest, index(rest, " ") + 1)
                        if (label == want) { print $1, $2; exit } }' "$1"
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Milliseconds from a click at ($1, $2) until the window region ($3, $4,
# $5 x $6) changes; 5000 if it never does.
click_response_ms() {
    "$CHANGE_WAIT" "$WINDOW" "$3" "$4" "$5" "$6" 5000 xdotool mousemove --window "$WINDOW" "$1" "$2" click 1
}
groups_in_session() { grep -o '"name"' "$1/KalvoKeywordCombinator/session.json" 2>/dev/null | wc -l; }
threads_of() { ls "/proc/$1/task" 2>/dev/null | wc -l; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Where the default window's widgets lie.
mkdir -p "$WORK/probe"
XDG_CONFIG_HOME="$WORK/probe" HOME="$WORK/probe" "$PROBE" 1050 800 >"$WORK/layout" || fail "layout probe failed"
read -r ADDX ADDY <<<"$(centre_of "$WORK/layout" "+ 그룹 추가")"
read -r G0X G0Y <<<"$(centre_of "$WORK/layout" "##keywords0")"
read -r SUMX SUMY <<<"$(centre_of "$WORK/layout" "3개 그룹 · 총 0개 키워드")"
for v in ADDX G0X SUMX; do [ -n "${!v:-}" ] || { fail "layout probe lacks $v"; finish; }; done

# --- 20 clicks 60 ms apart, then 10 double clicks: 40 groups added ---------
HOME1="$WORK/clicks"
if start_kalvo "$HOME1"; then
    xdotool mousemove --window "$WINDOW" "$ADDX" "$ADDY"
    sleep 0.3
    for _ in $(seq 20); do xdotool click 1; sleep 0.06; done
    for _ in $(seq 10); do xdotool click --repeat 2 --delay 20 1; sleep 0.3; done
    sleep 1
    close_kalvo
    n=$(groups_in_session "$HOME1")
    [ "$n" -eq 43 ] && ok "40 quick clicks added 40 groups" || fail "40 quick clicks made $n groups of 43"
fi

# --- 500 new syllables pasted, then a click -----------------------------
HOME2="$WORK/paste"
if start_kalvo "$HOME2"; then
    # Syllables U+B000 onwards, none of them in the interface's own texts.
    LC_ALL=C awk 'BEGIN { for (i = 0; i < 500; i++) { c = 45056 + i * 3
        printf "%c%c%c\n", 224 + int(c / 4096), 128 + int(c / 64) % 64, 128 + c % 64 } }' |
        xclip -selection clipboard
    xdotool mousemove --window "$WINDOW" "$G0X" "$G0Y" click 1
    sleep 0.3
    # The paste is in once the summary counts its keywords; the click comes
    # right after, while the new glyphs are still being added.
    pasted=$("$CHANGE_WAIT" "$WINDOW" $((SUMX - 60)) $((SUMY - 7)) 120 14 5000 xdotool key ctrl+v)
    echo "paste of 500 new syllables shown in $pasted ms"
    ms=$(click_response_ms "$ADDX" "$ADDY" $((SUMX - 60)) $((SUMY - 7)) 120 14)
    echo "click after pasting 500 new syllables answered in $ms ms"
    [ "$ms" -lt 1000 ] && ok "the window answered the click after the paste" ||
        fail "the click after the paste took $ms ms"
    sleep 1
    close_kalvo
    [ "$(groups_in_session "$HOME2")" -eq 4 ] && ok "the click added a group" || fail "the click was lost"
    grep -q "$(printf '\xeb\x80\x80')" "$HOME2/KalvoKeywordCombinator/session.json" &&
        ok "pasted syllables in session.json" || fail "pasted syllables missing"
fi

# --- A 50 M-combination run, cancelled with Escape -----------------------
# One group of 35 one-character keywords in a pattern of five slots:
# 35^5 = 52,521,875 combinations, in a window tall enough to show the run
# button without scrolling.
HOME3="$WORK/run"
DATA3="$HOME3/KalvoKeywordCombinator"
if start_kalvo "$HOME3"; then close_kalvo; fi
sed -i -e 's/"window_width": *[0-9.]*/"window_width": 1200.0/' -e 's/"window_height": *[0-9.]*/"window_height": 1150.0/' \
    "$DATA3/settings.json"
text=$(printf '%s\\n' a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8)
cat >"$DATA3/session.json" <<JSON
{
  "groups": [{"name": "k", "text": "${text%\\n}"}],
  "patterns": [[0, 0, 0, 0, 0]],
  "separator": "", "prefix": "", "suffix": "",
  "dedup_enabled": false, "sort_enabled": false
}
JSON
XDG_CONFIG_HOME="$HOME3" HOME="$HOME3" "$PROBE" 1200 1150 >"$WORK/layout3" || fail "layout probe failed"
cp "$DATA3/session.json" "$WORK/session3.json"
read -r RUNX RUNY <<<"$(centre_of "$WORK/layout3" "▶  조합 실행")"
read -r ADD3X ADD3Y <<<"$(centre_of "$WORK/layout3" "+ 그룹 추가")"
read -r SUM3X SUM3Y <<<"$(centre_of "$WORK/layout3" "1개 그룹 · 총 35개 키워드")"
# Two groups are added by clicks below before the run's button is pressed:
# the button stays where it is (the new groups are empty and sit beside the first).
for v in RUNX ADD3X SUM3X; do [ -n "${!v:-}" ] || { fail "layout probe lacks $v"; finish; }; done
if start_kalvo "$HOME3"; then
    sleep 0.5
    idle_threads=$(threads_of "$KALVO_PID")
    ms=$(click_response_ms "$ADD3X" "$ADD3Y" $((SUM3X - 60)) $((SUM3Y - 7)) 120 14)
    echo "for comparison, a click on the idle window answered in $ms ms"
    sleep 0.5
    xdotool mousemove --window "$WINDOW" "$RUNX" "$RUNY" click 1
    sleep 1
    running_threads=$(threads_of "$KALVO_PID")
    [ "$running_threads" -gt "$idle_threads" ] && ok "the run works on a thread of its own" ||
        fail "no worker thread ($idle_threads threads idle, $running_threads running)"
    import -window root "$WORK/shot.png" 2>/dev/null && cp "$WORK/shot.png" "${KALVO_SHOT:-/dev/null}" 2>/dev/null
    ms=$(click_response_ms "$ADD3X" "$ADD3Y" $((SUM3X - 60)) $((SUM3Y - 7)) 120 14)
    echo "click during the 50 M run answered in $ms ms"
    [ "$ms" -lt 1000 ] && ok "the window answers clicks during the run" || fail "a click during the run took $ms ms"
    xdotool key Escape
    t0=$(now_ms)
    for _ in $(seq 100); do [ "$(threads_of "$KALVO_PID")" -le "$idle_threads" ] && break; sleep 0.05; done
    t1=$(now_ms)
    [ "$(threads_of "$KALVO_PID")" -le "$idle_threads" ] && ok "Escape ended the run within $((t1 - t0)) ms" ||
        fail "the run still works 5 s after Escape"
    sleep 3  # the toast
    a=$(cpu_ticks "$KALVO_PID"); sleep 1; b=$(cpu_ticks "$KALVO_PID")
    [ $((b - a)) -le 10 ] && ok "idle again after the cancel" || fail "$((b - a)) ticks of CPU in the second after"
    close_kalvo
fi

finish
