#!/usr/bin/env bash
# Builds the libraries the Windows programs link (static, MinGW-w64) from
# their Debian source packages (dev-packages.txt) into the cache folder
# libs-folder.sh names, once: an existing complete cache is left as it is.
# Only the parts the programs use are built: no shared libraries, tools,
# tests, examples or documents. Prints the folder; exits 77 (skipped)
# when the sources cannot be fetched.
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
CC=x86_64-w64-mingw32-gcc-posix
CXX=x86_64-w64-mingw32-g++-posix
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
rm -rf "$CACHE"
mkdir -p "$CACHE/include" "$CACHE/lib"

# Exits 77 when the sources cannot be fetched (no mirror, no network).
if ! bash "$HERE/fetch-sources.sh" "$WORK" >&2; then
    rm -rf "$CACHE"
    echo "the Debian source packages cannot be fetched: the Windows libraries are not built"
    exit 77
fi
unpacked() { find "$WORK" -maxdepth 1 -type d -name "$1-*" | head -1; }

cmake_configure() {  # SOURCE NAME CMAKE_OPTIONS...
    local source=$1 name=$2
    shift 2
    cmake -S "$source" -B "$WORK/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DKALVO_WINDOWS_PREFIX="$CACHE" \
        -DCMAKE_INSTALL_PREFIX="$CACHE" "$@" >&2
}
cmake_install() {  # NAME
    cmake --build "$WORK/build-$1" -j "$JOBS" >&2
    cmake --install "$WORK/build-$1" >&2
}
cmake_build() {  # SOURCE NAME CMAKE_OPTIONS...
    cmake_configure "$@"
    cmake_install "$2"
}

# Compiles the named sources of a library without its own build system
# (which would also build what is not used) into lib/libNAME.a.
# Run inside the source folder.
compile_static() {  # NAME COMPILER FLAGS -- SOURCES...
    local name=$1 compiler=$2 flags=()
    shift 2
    while [ "$1" != "--" ]; do flags+=("$1"); shift; done
    shift
    OUT="$WORK/objects-$name"
    export OUT
    mkdir -p "$OUT"
    printf '%s\n' "$@" |
        xargs -P "$JOBS" -I{} sh -c 'source=$0; "$@" -c "$source" -o "$OUT/$(echo "$source" | tr / _).o"' \
            {} "$compiler" -O2 "${flags[@]}"
    x86_64-w64-mingw32-ar rcs "$CACHE/lib/lib$name.a" "$WORK/objects-$name"/*.o
}

# zlib's compression library, for FreeType, minizip and libxlsxwriter.
(
    cd "$(unpacked zlib)"
    compile_static z "$CC" -- adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
        infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
    cp zlib.h zconf.h "$CACHE/include/"
)

# FreeType with nothing optional but zlib (without it FreeType compiles a
# copy of zlib of its own, which clashes with the real one): the window
# renders TrueType outlines only.
cmake_build "$(unpacked freetype)" freetype -DBUILD_SHARED_LIBS=OFF \
    -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# SDL2 with the video, event, timer, thread and game-controller parts the
# window and ImGui's back end call; no sound, haptics, sensors or renderer.
cmake_build "$(unpacked libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_RENDER=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_OFFSCREEN=OFF \
    -DSDL_RENDER_D3D=OFF -DSDL_DIRECTX=OFF -DSDL_WASAPI=OFF

# ImGui as Debian packs it (one static library with the FreeType builder
# and the SDL2 and OpenGL 3 back ends, headers in include/imgui), but with
# its own copies of stb, which Debian takes from a package of its own.
mkdir -p "$CACHE/include/imgui/backends"
(
    cd "$(unpacked imgui)"
    compile_static imgui "$CXX" -std=c++11 -I. -I"$CACHE/include/freetype2" -I"$CACHE/include/SDL2" -- \
        *.cpp misc/cpp/*.cpp misc/freetype/*.cpp backends/imgui_impl_opengl3.cpp backends/imgui_impl_sdl.cpp
    cp ./*.h misc/cpp/*.h misc/freetype/*.h "$CACHE/include/imgui/"
    cp backends/*.h "$CACHE/include/imgui/backends/"
)

# The spreadsheet libraries: minizip's zip and unzip parts over zlib, expat, and libxlsxwriter over those two (as Debian
# builds it, with the system minizip; MD5 from its own copy, not OpenSSL).
(
    cd "$(unpacked minizip)"
    compile_static minizip "$CC" -I"$CACHE/include" -- ioapi.c iowin32.c unzip.c zip.c
    mkdir -p "$CACHE/include/minizip"
    cp ioapi.h iowin32.h unzip.h zip.h crypt.h "$CACHE/include/minizip/"
)
# Expat as Debian configures it. Debian's security patches test XML_DTD as
# a number, which expat's CMake configuration defines empty.
cmake_configure "$(unpacked expat)/expat" expat -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF \
    -DEXPAT_BUILD_PKGCONFIG=OFF
sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$WORK/build-expat/expat_config.h"
cmake_install expat
cmake_build "$(unpacked libxlsxwriter)" xlsxwriter -DBUILD_SHARED_LIBS=OFF -DUSE_SYSTEM_MINIZIP=ON \
    -DZLIB_ROOT="$CACHE" -DMINIZIP_ROOT="$CACHE" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF

touch "$CACHE/.complete"
echo "$CACHE"
