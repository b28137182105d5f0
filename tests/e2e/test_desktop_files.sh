#!/usr/bin/env bash
# Result and workspace files through the desktop's real file dialog (zenity)
# inside a private D-Bus session, driven with xdotool: the results saved as
# TXT and CSV with LF and CRLF, each file checked byte for byte against
# kalvo-combine and its folder found in settings.json right away; then a
# workspace file loaded through the open dialog and a workspace file given
# on the command line.
# Usage: bash test_desktop_files.sh /path/to/kalvo /path/to/kalvo_wm_delete /path/to/kalvo_layout_probe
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

# Two groups; "y,z" and the quote make CSV quote some entries.
WS="$WORK/workspace.json"
cat >"$WS" <<'JSON'
{
  "groups": [
    {
      "name": "그룹 1",
      "text": "a\n키"
    },
    {
      "name": "그룹 2",
      "text": "x\ny,z\n\"q\""
    }
  ],
  "patterns": [
    [
      0,
      1
    ]
  ],
  "separator": " ",
  "prefix": "",
  "suffix": "",
  "dedup_enabled": true,
  "sort_enabled": false
}
JSON

# Where the first keyword area and the first result line of the workspace
# lie in a 1050 x 800 window.
mkdir -p "$WORK/probe"
write_settings "$WORK/probe" TXT LF 3
XDG_CONFIG_HOME="$WORK/probe" HOME="$WORK/probe" "$PROBE" 1050 800 'a\n키' 'x\ny,z\n"q"' --run --rects \
    >"$WORK/layout" || fail "layout probe failed"
HEADING_RECT=$(results_heading_rect "$WORK/layout")
G0_RECT=$(rect_of "$WORK/layout" "##keywords0")
for v in HEADING_RECT G0_RECT; do [ -n "${!v:-}" ] || { fail "layout probe lacks $v"; finish; }; done

save_case() {
    local format=$1 ending=$2
    local home="$WORK/save-$format-$ending" out_dir="$WORK/out $format $ending"
    local ext
    ext=$(echo "$format" | tr 'A-Z' 'a-z')
    mkdir -p "$out_dir"
    write_settings "$home" "$format" "$ending" 3
    start_kalvo "$home" "$WS" || return
    focus_kalvo
    # The run works on a thread of its own: save once its list is shown.
    after_run "$HEADING_RECT" xdotool key F5 || fail "$format $ending: no results shown"
    xdotool key ctrl+s
    local dialog
    dialog=$(wait_window "키워드 결과 저장")
    if [ -z "$dialog" ]; then
        fail "$format $ending: no save dialog"; close_kalvo; return
    fi
    dialog_choose "$dialog" "$out_dir/keywords.$ext"
    if wait_file "$out_dir/keywords.$ext"; then
        "$COMBINE" "$WS" --format "$ext" --line-ending "$(echo "$ending" | tr 'A-Z' 'a-z')" \
            --output "$WORK/expected.$ext" 2>/dev/null
        cmp -s "$WORK/expected.$ext" "$out_dir/keywords.$ext" && ok "$format $ending file byte for byte" ||
            fail "$format $ending file: $(od -c "$out_dir/keywords.$ext" | head -5)"
        wait_file_has "$home/KalvoKeywordCombinator/settings.json" "\"last_save_dir\": \"$out_dir\"" &&
            ok "$format $ending folder stored at once" ||
            fail "$format $ending settings: $(cat "$home/KalvoKeywordCombinator/settings.json")"
    else
        fail "$format $ending: no file written"
    fi
    close_kalvo
}

save_case TXT LF
save_case TXT CRLF
save_case CSV LF
save_case CSV CRLF

same_workspace() {  # the groups and patterns of session.json in $1 equal those of $2
    python3 - "$1" "$2" <<'PY'
import json, sys
a, b = (json.load(open(p, encoding="utf-8")) for p in sys.argv[1:3])
sys.exit(0 if a["groups"] == b["groups"] and a["patterns"] == b["patterns"] else 1)
PY
}

# --- Load through the open dialog ---------------------------------------
HOME_LOAD="$WORK/load"
write_settings "$HOME_LOAD" TXT LF 3
if start_kalvo "$HOME_LOAD"; then
    focus_kalvo
    read -r gx0 gy0 gx1 gy1 <<<"$G0_RECT"
    region_shot "$gx0" "$gy0" $((gx1 - gx0)) $((gy1 - gy0)) "$WORK/empty-group"
    xdotool key ctrl+o
    dialog=$(wait_window "작업 세트 불러오기")
    if [ -n "$dialog" ]; then
        dialog_choose "$dialog" "$WS"
        # Loaded once the dialog is gone and the first keyword area shows
        # the file's keywords instead of nothing.
        wait_until window_gone "$dialog" &&
            wait_until region_differs "$gx0" "$gy0" $((gx1 - gx0)) $((gy1 - gy0)) "$WORK/empty-group" ||
            fail "the chosen workspace never showed"
        kill -0 "$KALVO_PID" 2>/dev/null && ok "window up after loading" || fail "window gone after loading"
        close_kalvo
        same_workspace "$HOME_LOAD/KalvoKeywordCombinator/session.json" "$WS" &&
            ok "workspace loaded through the open dialog" || fail "loaded workspace differs"
    else
        fail "no open dialog"; close_kalvo
    fi
fi

# --- A workspace file on the command line replaces the restored session ----
HOME_ARG="$WORK/arg"
write_settings "$HOME_ARG" TXT LF 3
if start_kalvo "$HOME_ARG" "$WS"; then
    close_kalvo
    same_workspace "$HOME_ARG/KalvoKeywordCombinator/session.json" "$WS" &&
        ok "workspace from the command line" || fail "command-line workspace not loaded"
fi

finish
