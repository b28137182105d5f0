#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine with what the program needs, builds only
# the window (kalvo) and the command-line tool (kalvo-combine), and runs the
# window when a display is available; otherwise it says so in one line and
# runs the command-line tool on the sample workspace (extra arguments go to it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh app
cmake -S . -B build -G Ninja
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cmake --build build -j "${KALVO_JOBS:-$(nproc)}" --target kalvo kalvo-combine
  exec build/kalvo
fi
cmake --build build -j "${KALVO_JOBS:-$(nproc)}" --target kalvo-combine
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): running build/kalvo-combine on examples/sample_workspace.json instead of the window." >&2
exec build/kalvo-combine examples/sample_workspace.json "$@"
