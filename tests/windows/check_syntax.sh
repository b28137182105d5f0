#!/usr/bin/env bash
# Keeps the Windows code paths compilable: every source file is parsed by
# the MinGW-w64 cross compiler with _WIN32 defined (syntax and types only;
# nothing is linked). The Linux headers of the libraries stand in for their
# Windows builds. Exits 77 (skipped) when the cross compiler is missing.
# Usage: bash check_syntax.sh SOURCE_DIR
set -u
SRC=$(realpath "$1")
CXX=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++ || true)
[ -n "$CXX" ] || { echo "no MinGW-w64 cross compiler: skipped"; exit 77; }

INC=$(mktemp -d)
trap 'rm -rf "$INC"' EXIT
# Only the third-party headers, not the whole Linux include tree.
ln -s /usr/include/nlohmann "$INC/nlohmann"
ln -s /usr/include/xxhash.h "$INC/xxhash.h"
mkdir -p "$INC/sdl" && ln -s /usr/include/x86_64-linux-gnu/SDL2 "$INC/sdl/SDL2"
FLAGS=(-std=c++20 -fsyntax-only -I"$SRC/src" -I"$INC" -I/usr/include/imgui -I/usr/include/SDL2
       -I"$INC/sdl" -I/usr/include/freetype2
       -DKALVO_VERSION='"0.0.0"' -DKALVO_VERSION_SHORT='"0.0"')  # the build sets the real one

failures=0
while IFS= read -r file; do
    if ! out=$("$CXX" "${FLAGS[@]}" "$file" 2>&1); then
        echo "FAIL: $file"
        echo "$out" | grep -E 'error' | head -5
        failures=$((failures + 1))
    fi
done < <(find "$SRC/src" -name '*.cpp' | sort)
if [ "$failures" -gt 0 ]; then
    echo "$failures file(s) do not compile for Windows"
    exit 1
fi
echo "every source file compiles for Windows"
