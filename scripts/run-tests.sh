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
