#!/usr/bin/env bash
# Builds SDL2, FreeType and ImGui for Windows (static, MinGW-w64) from their
# Debian source packages into the cache folder libs-folder.sh names, once:
# an existing complete cache is left as it is. Prints the folder.
# Usage: build-libs.sh [JOBS]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "$HERE/../.." && pwd)
JOBS=${1:-$(nproc)}
CACHE=$(bash "$HERE/libs-folder.sh")
if [ -f "$CACHE/.complete" ]; then
    echo "$CACHE"
    exit 0
fi
TOOLCHAIN="$SRC/cmake/mingw-w64-x86_64.cmake"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
rm -rf "$CACHE"
mkdir -p "$CACHE"

bash "$HERE/fetch-sources.sh" "$WORK" >&2
unpacked() { find "$WORK" -maxdepth 1 -type d -name "$1-*" | head -1; }

cmake_build() {  # SOURCE NAME CMAKE_OPTIONS...
    local source=$1 name=$2
    shift 2
    cmake -S "$source" -B "$WORK/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$CACHE" "$@" >&2
    cmake --build "$WORK/build-$name" -j "$JOBS" >&2
    cmake --install "$WORK/build-$name" >&2
}

# FreeType with nothing optional: the window renders TrueType outlines only.
cmake_build "$(unpacked freetype)" freetype -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

cmake_build "$(unpacked libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

# ImGui as Debian packs it (one static library with the FreeType builder
# and the SDL2 and OpenGL 3 back ends, headers in include/imgui), but with
# its own copies of stb, which Debian takes from a package of its own.
IMGUI=$(unpacked imgui)
mkdir -p "$WORK/build-imgui" "$CACHE/include/imgui/backends" "$CACHE/lib"
(
    cd "$IMGUI"
    printf '%s\n' *.cpp misc/cpp/*.cpp misc/freetype/*.cpp backends/imgui_impl_opengl3.cpp \
        backends/imgui_impl_sdl.cpp |
        xargs -P "$JOBS" -I{} sh -c 'x86_64-w64-mingw32-g++-posix -std=c++11 -O2 -I. \
            -I"$1/include/freetype2" -I"$1/include/SDL2" -c "$2" -o "$3/$(echo "$2" | tr / _).o"' \
            sh "$CACHE" {} "$WORK/build-imgui"
    cp ./*.h misc/cpp/*.h misc/freetype/*.h "$CACHE/include/imgui/"
    cp backends/*.h "$CACHE/include/imgui/backends/"
)
x86_64-w64-mingw32-ar rcs "$CACHE/lib/libimgui.a" "$WORK"/build-imgui/*.o

touch "$CACHE/.complete"
echo "$CACHE"
