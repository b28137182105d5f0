#!/usr/bin/env bash
# Prints the cache folder for the Windows builds of SDL2, FreeType and
# ImGui. It lies outside the checkout and is named after the versions of
# the Debian source packages, which are those of the installed Linux
# development packages, so the window is built against the same releases on
# both systems. Set KALVO_WINDOWS_LIBS_CACHE to move the cache.
set -euo pipefail
source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }
key=""
for package in libsdl2-dev libfreetype-dev libimgui-dev; do
    key+="$(source_of "$package" | tr '=:+~' '--..')_"
done
echo "${KALVO_WINDOWS_LIBS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kalvo-windows-libs}/${key%_}"
