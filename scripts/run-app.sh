#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and runs the program: the
# window when it has been built and a display is available, otherwise the
# command-line tool on the sample workspace (extra arguments go to it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "${KALVO_JOBS:-$(nproc)}"
if [ -x build/kalvo ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/kalvo
fi
exec build/kalvo-combine examples/sample_workspace.json "$@"
