#!/usr/bin/env bash
# Puts the Korean text into an installer wixl built with placeholders for
# it: wixl 0.101 stores Korean text as nothing, or crashes on text that
# starts in ASCII and goes on in Korean ("Kalvo 키워드 조합기"). The tables
# holding text are exported with msiinfo, the placeholders replaced, and
# the tables imported again in the Korean code page with Wine's msidb,
# which stores such text correctly. Runs in the Wine prefix WINEPREFIX names
# (Wine's default one when unset).
# Usage: msi_korean_text.sh MSI PLACEHOLDER=TEXT...
set -euo pipefail
MSI=$(realpath "$1")
shift
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export WINEDEBUG=-all
# Wine reads the tables in the code page of its locale.
export LC_ALL=ko_KR.UTF-8

TABLES=(Property Shortcut File LaunchCondition)
for table in "${TABLES[@]}"; do
    msiinfo export "$MSI" "$table" > "$WORK/$table.utf8"
    for pair in "$@"; do
        placeholder=${pair%%=*} text=${pair#*=}
        text=${text//\\/\\\\}
        text=${text//&/\\&}
        text=${text//|/\\|}
        sed -i "s|$placeholder|$text|g" "$WORK/$table.utf8"
    done
    iconv -f UTF-8 -t CP949 "$WORK/$table.utf8" | sed 's/$/\r/' > "$WORK/$table.idt"
done
printf '\r\n\r\n949\t_ForceCodepage\r\n' > "$WORK/_ForceCodepage.idt"
wine msidb -d "$(winepath -w "$MSI")" -f "$(winepath -w "$WORK")" -i _ForceCodepage.idt "${TABLES[@]/%/.idt}"
for table in "${TABLES[@]}"; do
    if msiinfo export "$MSI" "$table" | grep -q "KALVO-"; then
        echo "msi_korean_text.sh: a placeholder is left in the $table table of $MSI" >&2
        exit 1
    fi
done
