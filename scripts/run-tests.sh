#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (packages), configures, builds every
# target, runs the whole test suite, then builds the Debian package, checks
# it with lintian, installs it and runs it. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "${KALVO_JOBS:-$(nproc)}"
(cd build && ctest --output-on-failure)
# The Debian package: lintian, apt-get install, the installed programs.
scripts/check-package.sh build

# clang with AddressSanitizer and UndefinedBehaviorSanitizer: the core
# library, the command-line tool, the core tests and the fuzz harnesses.
# The build keeps the code compiling with clang; the harnesses run briefly.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVO_FUZZ=ON -DKALVO_BUILD_GUI=OFF -DKALVO_BUILD_BENCH=OFF
cmake --build build-fuzz -j "${KALVO_JOBS:-$(nproc)}"
(cd build-fuzz && ctest --output-on-failure -R '^fuzz\.')
