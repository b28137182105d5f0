# Shared by the end-to-end scripts that use the desktop's facilities: a
# private D-Bus session (re-running the script inside dbus-run-session),
# settings and workspace files, and waiting for windows and files.
# Sourced after e2e_lib.sh.

# GTK dialogs without the accessibility bus or dconf: nothing is started
# that could outlive the test.
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory

# settings.json in data folder $1 with export format $2, line ending $3 and
# default group count $4, window 1050 x ${5:-800}.
write_settings() {
    mkdir -p "$1/KalvoKeywordCombinator"
    cat >"$1/KalvoKeywordCombinator/settings.json" <<JSON
{
  "theme_mode": "Dark",
  "accent_color": "Blue",
  "default_group_count": $4,
  "default_separator": " ",
  "auto_save": true,
  "restore_on_start": true,
  "auto_dedup": false,
  "auto_sort": false,
  "line_ending": "$3",
  "default_export_format": "$2",
  "last_save_dir": null,
  "window_width": 1050,
  "window_height": ${5:-800}
}
JSON
}

# Waits for a visible window named exactly $1 and prints its id (single
# searches, repeated: xdotool's --sync search gives up when a window it
# looks at goes away meanwhile).
wait_window() {
    local id="" end=$(($(now_ms) + E2E_DEADLINE * 1000))
    until id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1); [ -n "$id" ]; do
        [ "$(now_ms)" -ge "$end" ] && return 1
        sleep 0.1
    done
    echo "$id"
}

# The window $1 no longer exists.
window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }

# Waits up to $2 seconds (default E2E_DEADLINE) for file $1 to exist and
# stop growing.
wait_file() {
    local last=-1 size
    for _ in $(seq $((${2:-$E2E_DEADLINE} * 10))); do
        if [ -e "$1" ]; then
            size=$(stat -c %s "$1")
            [ "$size" = "$last" ] && return 0
            last=$size
        fi
        sleep 0.1
    done
    return 1
}

# Enters path $2 into the file dialog window $1 by pasting it (typing into
# GTK's file name fields races their autocompletion) and confirms.
dialog_choose() {
    printf '%s' "$2" | xclip -selection clipboard -in
    xdotool windowfocus --sync "$1"
    sleep 0.3
    xdotool key ctrl+l
    sleep 0.2
    xdotool key ctrl+a ctrl+v
    sleep 0.3
    xdotool key Return
}

# Gives the keyboard to the program's window.
focus_kalvo() {
    xdotool windowfocus --sync "$WINDOW"
    sleep 0.2
}
