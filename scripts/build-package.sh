#!/usr/bin/env bash
# Builds the Debian package kalvo_<version>_<arch>.deb in build/: sets up
# the packages (scripts/install-deps.sh), configures, builds the installed
# programs and files only (not the tests and benchmarks) and runs CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "${KALVO_JOBS:-$(nproc)}" \
  --target kalvo kalvo-combine kalvo_icon_files kalvo_compressed_docs
cd build
cpack -G DEB
