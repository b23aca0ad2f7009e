#!/usr/bin/env bash
# Installs what is missing, builds, and starts Brelvo Vuzivad. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh --target BrelvoZovadiv
BUILD_DIR="${BV_BUILD_DIR:-build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)."
  exec xvfb-run -a "$BUILD_DIR/BrelvoZovadiv" "$@"
fi
exec "$BUILD_DIR/BrelvoZovadiv" "$@"
