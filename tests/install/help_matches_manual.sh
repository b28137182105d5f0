#!/usr/bin/env bash
# kalvo-combine --help and --version agree with the manual page: the same
# options, the project version, exit status 0; the page renders cleanly.
# Usage: help_matches_manual.sh KALVO_COMBINE MANUAL_PAGE VERSION
set -u
TOOL=$1 PAGE=$2 VERSION=$3
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }

help=$("$TOOL" --help) || fail "--help exit status $?"
version=$("$TOOL" --version) || fail "--version exit status $?"
[ "$version" = "kalvo-combine $VERSION" ] || fail "--version printed '$version', expected 'kalvo-combine $VERSION'"
grep -q "^\.TH .*\"kalvo $VERSION\"" "$PAGE" || fail "the manual page is not marked with version $VERSION"

options_in() { grep -oE -- '(^|[^a-z-])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u; }
help_options=$(printf '%s\n' "$help" | options_in)
page_options=$(sed 's/\\-/-/g' "$PAGE" | options_in)
if [ "$help_options" != "$page_options" ]; then
    fail "options differ between --help (<) and the manual page (>):"
    diff <(echo "$help_options") <(echo "$page_options")
fi

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$PAGE" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"

[ "$FAILURES" -eq 0 ] || exit 1
echo "help, version and manual page agree"
