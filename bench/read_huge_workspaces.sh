#!/usr/bin/env bash
# Reads the three huge workspaces (a million groups, a million patterns,
# 498 MB of keywords) with the streaming reader and with the first reader
# through a tree: time, CPU and peak memory of each. The files are made on
# first use into the cache folder. Not a test: it prints numbers.
# Usage: bash read_huge_workspaces.sh /path/to/kalvo_read_workspace [cache folder]
set -eu
READER=$(realpath "$1")
CACHE=${2:-/tmp/kalvo-huge-workspaces}
HERE=$(dirname "$(realpath "$0")")
mkdir -p "$CACHE"
for kind in groups patterns keywords; do
    [ -s "$CACHE/$kind.json" ] || python3 "$HERE/make_huge_workspace.py" "$kind" "$CACHE/$kind.json"
    "$READER" "$CACHE/$kind.json"
    "$READER" "$CACHE/$kind.json" --tree
done
