#!/usr/bin/env bash
# Writes a workspace (session.json format) of GROUPS groups of PER Korean
# keywords each, two syllables per keyword drawn from DISTINCT distinct
# Hangul syllables, one pattern of all groups. Plain awk: no locale needed.
# Usage: bash make_session.sh GROUPS PER DISTINCT > session.json
set -u
LC_ALL=C awk -v groups="$1" -v per="$2" -v distinct="$3" '
function syllable(s,   c) {
    c = 44032 + (s * 5) % 11172  # U+AC00 onwards, spread over the block
    return sprintf("%c%c%c", 224 + int(c / 4096), 128 + int(c / 64) % 64, 128 + c % 64)
}
BEGIN {
    printf "{\n  \"groups\": [\n"
    n = 0
    for (g = 0; g < groups; g++) {
        text = ""
        for (k = 0; k < per; k++) {
            if (k > 0) text = text "\\n"
            text = text syllable(n % distinct) syllable((n * 13 + 1) % distinct)
            n++
        }
        printf "    {\n      \"name\": \"g%d\",\n      \"text\": \"%s\"\n    }%s\n", g + 1, text, g + 1 < groups ? "," : ""
    }
    printf "  ],\n  \"patterns\": [\n    ["
    for (g = 0; g < groups; g++) printf "%s%d", g ? ", " : "", g
    printf "]\n  ],\n  \"separator\": \" \",\n  \"prefix\": \"\",\n  \"suffix\": \"\",\n"
    printf "  \"dedup_enabled\": true,\n  \"sort_enabled\": false\n}\n"
}'
