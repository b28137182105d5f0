#!/usr/bin/env bash
# Prints the cache folder for the Windows builds of the libraries in
# dev-packages.txt (SDL2, FreeType, ImGui and the spreadsheet ones). It
# lies outside the checkout and is named after the versions of the Debian
# source packages, which are those of the installed Linux
# development packages, so the window is built against the same releases on
# both systems, and after the build recipe, so a changed build-libs.sh
# builds afresh. Set KALVO_WINDOWS_LIBS_CACHE to move the cache.
set -euo pipefail
source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }
HERE=$(cd "$(dirname "$0")" && pwd)
key="recipe-$(sha256sum "$HERE/build-libs.sh" | cut -c1-8)_"
while read -r package; do
    key+="$(source_of "$package" | tr '=:+~' '--..')_"
done < "$HERE/dev-packages.txt"
echo "${KALVO_WINDOWS_LIBS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kalvo-windows-libs}/${key%_}"
