#!/usr/bin/env bash
# Fetches and unpacks the Debian source packages of the libraries the
# Windows build links (dev-packages.txt; the versions of the installed
# Linux development packages) into DEST,
# through apt with a private list of deb-src entries for the Debian mirrors
# this machine already uses. The system's apt configuration is not changed.
# Usage: fetch-sources.sh DEST
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
DEST=$(realpath -m "$1")
APT_DIR="$DEST/apt"
mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/archives/partial"

# The Debian entries of the system's sources, as deb-src lines.
{
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v RS= -v ORS='\n\n' '/(^|\n)Types:[^\n]*deb/ && /URIs:[^\n]*debian/' "$file" |
            sed 's/^Types:.*/Types: deb-src/'
        echo
    done
} > "$APT_DIR/debian.sources"
{
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb\s' /etc/apt/sources.list | grep debian | sed 's/^deb\s/deb-src /' || true
    fi
} > "$APT_DIR/sources.list"
[ -s "$APT_DIR/debian.sources" ] || [ -s "$APT_DIR/sources.list" ] ||
    { echo "no Debian mirror in the apt sources" >&2; exit 1; }
mkdir -p "$APT_DIR/parts"
cp "$APT_DIR/debian.sources" "$APT_DIR/parts/debian.sources"

APT=(apt-get -qq -o "Dir::Etc::SourceList=$APT_DIR/sources.list" -o "Dir::Etc::SourceParts=$APT_DIR/parts"
     -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Cache::Archives=$APT_DIR/archives"
     -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root")
"${APT[@]}" update
cd "$DEST"
# The installed version when the mirror still has it; otherwise the
# mirror's own version of the same source package (a later Debian revision
# of the same release: security fixes only).
while read -r package; do
    source=$(dpkg-query -W -f='${source:Package}' "$package")
    version=$(dpkg-query -W -f='${source:Version}' "$package")
    "${APT[@]}" source "$source=$version" 2>/dev/null || {
        echo "$source $version is no longer on the mirror: taking its current version" >&2
        "${APT[@]}" source "$source"
    }
done < "$HERE/dev-packages.txt"
