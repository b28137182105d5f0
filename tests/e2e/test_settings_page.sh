#!/usr/bin/env bash
# The settings page in the real window under Xvfb: switch to the light theme
# and the purple accent and find them in a screenshot's pixels, then check
# settings.json's bytes after the window closed; click the About page's web
# link with BROWSER set to a script that records its arguments; restore the
# defaults in a 1400 x 900 window, which keeps its size while the file gets
# 1050 x 800. Widget positions come from the layout probes.
# Usage: bash test_settings_page.sh KALVO WM_DELETE PROBE LINKED_KALVO LINKED_PROBE
set -u

KALVO=$(realpath "$1")
WM_DELETE=$2
PROBE=$3
LINKED=$(realpath "$4")
LINKED_PROBE=$5

source "$(dirname "$0")/e2e_lib.sh"

# "x y" centre of the first widget labelled $2 in the probe's output file $1.
centre_of() {
    awk -v want="$2" '{ rest = substr($0, index($0, " ") + 1); label = substr(rest, index(rest, " ") + 1)
                        if (label == want) { print $1, $2; exit } }' "$1"
}
# Waits for the window to show colour $3 at ($1, $2); $4: what it shows.
expect_pixel() {
    wait_pixel "$1" "$2" "$3" && ok "$4 ($3)" || fail "$4: pixel ($1,$2) is $(window_pixel "$1" "$2"), wanted $3"
}
click_at() { xdotool mousemove --window "$WINDOW" "$1" "$2" click 1; }
settings_restored() {
    grep -q '"window_width": 1050.0' "$1/KalvoKeywordCombinator/settings.json" &&
        grep -q '"accent_color": "Blue"' "$1/KalvoKeywordCombinator/settings.json"
}
settings_json() { cat "$1/KalvoKeywordCombinator/settings.json" 2>/dev/null; }

# --- Light theme and purple accent, then settings.json after closing.
HOME1="$WORK/theme"
mkdir -p "$HOME1"
XDG_CONFIG_HOME="$HOME1" HOME="$HOME1" "$PROBE" 1050 800 --settings=0 >"$WORK/layout0" || fail "layout probe failed"
read -r SETX SETY <<<"$(centre_of "$WORK/layout0" "설정")"
read -r LIGHTX LIGHTY <<<"$(centre_of "$WORK/layout0" "라이트")"
read -r PURPLEX PURPLEY <<<"$(centre_of "$WORK/layout0" "##swatch2")"
read -r TABX TABY <<<"$(centre_of "$WORK/layout0" "테마")"
for v in SETX LIGHTX PURPLEX TABX; do [ -n "${!v:-}" ] || { fail "layout probe lacks $v"; finish; }; done

if start_kalvo "$HOME1"; then
    click_at "$SETX" "$SETY"
    click_at "$LIGHTX" "$LIGHTY"
    click_at "$PURPLEX" "$PURPLEY"
    xdotool mousemove --window "$WINDOW" 600 760  # no hover highlight or tooltip in the pixels
    expect_pixel 600 760 "245,245,250" "light app background"
    expect_pixel $((PURPLEX + 10)) "$PURPLEY" "139,92,246" "purple swatch in its light variant"
    expect_pixel "$PURPLEX" "$PURPLEY" "255,255,255" "white dot of the current swatch"
    expect_pixel $((TABX - 16)) "$TABY" "139,92,246" "selected tab filled with the accent"
    import -window "$WINDOW" "$WORK/light.png" 2>/dev/null
    cp "$WORK/light.png" "${KALVO_SHOT:-/dev/null}" 2>/dev/null
    close_kalvo
    expected='{
  "theme_mode": "Light",
  "accent_color": "Purple",
  "default_group_count": 3,
  "default_separator": " ",
  "auto_save": true,
  "restore_on_start": true,
  "auto_dedup": true,
  "auto_sort": false,
  "line_ending": "CRLF",
  "default_export_format": "TXT",
  "last_save_dir": null,
  "window_width": 1050.0,
  "window_height": 800.0
}'
    if cmp -s <(printf '%s' "$expected") "$HOME1/KalvoKeywordCombinator/settings.json"; then
        ok "settings.json holds exactly the chosen theme and accent"
    else
        fail "settings.json: $(settings_json "$HOME1")"
    fi
fi

# --- The web link and restoring the defaults in a 1400 x 900 window.
HOME2="$WORK/link"
mkdir -p "$HOME2/KalvoKeywordCombinator"
printf '%s' '{
  "theme_mode": "Dark",
  "accent_color": "Teal",
  "default_group_count": 3,
  "default_separator": " ",
  "auto_save": true,
  "restore_on_start": true,
  "auto_dedup": true,
  "auto_sort": false,
  "line_ending": "CRLF",
  "default_export_format": "TXT",
  "last_save_dir": null,
  "window_width": 1400.0,
  "window_height": 900.0
}' >"$HOME2/KalvoKeywordCombinator/settings.json"
cat >"$WORK/browser.sh" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$#" "\$@" > "$WORK/opened.tmp" && mv "$WORK/opened.tmp" "$WORK/opened"
SCRIPT
chmod +x "$WORK/browser.sh"
ADDRESS='https://example.org/kalvo?from=about&x=1'

XDG_CONFIG_HOME="$HOME2" HOME="$HOME2" "$LINKED_PROBE" 1400 900 --settings=6 >"$WORK/layout6" ||
    fail "layout probe failed"
read -r SETX SETY <<<"$(centre_of "$WORK/layout6" "설정")"
read -r LINKX LINKY <<<"$(centre_of "$WORK/layout6" "$ADDRESS")"
read -r RESTX RESTY <<<"$(centre_of "$WORK/layout6" "기본값 복원")"
read -r ABOUTX ABOUTY <<<"$(centre_of "$WORK/layout6" "정보")"
for v in SETX LINKX RESTX ABOUTX; do [ -n "${!v:-}" ] || { fail "linked probe lacks $v"; finish; }; done

KALVO=$LINKED
export BROWSER="$WORK/browser.sh"
if start_kalvo "$HOME2"; then
    [ "$(inner_size)" = "1400x900" ] && ok "window opens at the stored 1400x900" || fail "window is $(inner_size)"
    click_at "$SETX" "$SETY"
    click_at "$ABOUTX" "$ABOUTY"
    click_at "$LINKX" "$LINKY"
    wait_until test -s "$WORK/opened"
    if [ "$(cat "$WORK/opened" 2>/dev/null)" = "$(printf '1\n%s' "$ADDRESS")" ]; then
        ok "the link handed its address to \$BROWSER as one argument"
    else
        fail "browser got: $(cat "$WORK/opened" 2>/dev/null)"
    fi

    click_at "$RESTX" "$RESTY"
    wait_until settings_restored "$HOME2" &&
        ok "restore wrote the defaults at once" || fail "after restore: $(settings_json "$HOME2")"
    [ "$(inner_size)" = "1400x900" ] && ok "the open window keeps 1400x900" || fail "window became $(inner_size)"
    close_kalvo
fi
unset BROWSER

finish
