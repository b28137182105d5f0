#!/usr/bin/env bash
# The window stays responsive in the real window under Xvfb: quick clicks
# all count, a click right after a paste of 500 Hangul syllables new to the
# window is answered, and a run of 50 million combinations works in the
# background (the window answers a click while it works) until Escape
# cancels it. Response times are printed, never checked: the machine
# running the tests may be busy (the frame-time budgets are measured by the
# benchmarks).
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
# Milliseconds from a click at ($1, $2) until the window region ($3, $4,
# $5 x $6) changes; status 1 if it does not by the deadline.
click_response_ms() {
    "$CHANGE_WAIT" "$WINDOW" "$3" "$4" "$5" "$6" $((E2E_DEADLINE * 1000)) \
        xdotool mousemove --window "$WINDOW" "$1" "$2" click 1
}
groups_in_session() { grep -o '"name"' "$1/KalvoKeywordCombinator/session.json" 2>/dev/null | wc -l; }
threads_of() { ls "/proc/$1/task" 2>/dev/null | wc -l; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
more_threads_than() { [ "$(threads_of "$KALVO_PID")" -gt "$1" ]; }
at_most_threads() { [ "$(threads_of "$KALVO_PID")" -le "$1" ]; }
# The process used at most 10 ticks of CPU in the last second.
idle_for_a_second() {
    local a b
    a=$(cpu_ticks "$KALVO_PID"); sleep 1; b=$(cpu_ticks "$KALVO_PID")
    [ $((b - a)) -le 10 ]
}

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
    for _ in $(seq 20); do xdotool click 1; sleep 0.06; done
    for _ in $(seq 10); do xdotool click --repeat 2 --delay 20 1; sleep 0.3; done
    # The window handles its input in order, the close request last.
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
    # The paste is in once the summary counts its keywords; the click comes
    # right after, while the new glyphs are still being added.
    pasted=$("$CHANGE_WAIT" "$WINDOW" $((SUMX - 60)) $((SUMY - 7)) 120 14 $((E2E_DEADLINE * 1000)) xdotool key ctrl+v) ||
        fail "the paste never showed in the summary"
    echo "paste of 500 new syllables shown in $pasted ms"
    if ms=$(click_response_ms "$ADDX" "$ADDY" $((SUMX - 60)) $((SUMY - 7)) 120 14); then
        ok "the window answered the click after the paste"
        echo "click after pasting 500 new syllables answered in $ms ms"
    else
        fail "the click after the paste was not answered"
    fi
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
    ms=$(click_response_ms "$ADD3X" "$ADD3Y" $((SUM3X - 60)) $((SUM3Y - 7)) 120 14)
    echo "for comparison, a click on the idle window answered in $ms ms"
    idle_threads=$(threads_of "$KALVO_PID")
    xdotool mousemove --window "$WINDOW" "$RUNX" "$RUNY" click 1
    wait_until more_threads_than "$idle_threads" && ok "the run works on a thread of its own" ||
        fail "no worker thread ($idle_threads threads idle, $(threads_of "$KALVO_PID") now)"
    import -window root "$WORK/shot.png" 2>/dev/null && cp "$WORK/shot.png" "${KALVO_SHOT:-/dev/null}" 2>/dev/null
    if ms=$(click_response_ms "$ADD3X" "$ADD3Y" $((SUM3X - 60)) $((SUM3Y - 7)) 120 14); then
        echo "click during the 50 M run answered in $ms ms"
        # Still working after the answer: the click did not wait for the run.
        more_threads_than "$idle_threads" && ok "the window answers clicks during the run" ||
            fail "the click was answered only after the run ended"
    else
        fail "a click during the run was not answered"
    fi
    xdotool key Escape
    t0=$(now_ms)
    wait_until at_most_threads "$idle_threads" && ok "Escape ended the run ($(($(now_ms) - t0)) ms)" ||
        fail "the run still works $E2E_DEADLINE s after Escape"
    # The cancel's toast counts down, then nothing more is drawn.
    wait_until idle_for_a_second && ok "idle again after the cancel" || fail "still busy after the cancel"
    close_kalvo
fi

finish
