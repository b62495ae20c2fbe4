#!/usr/bin/env bash
# Installs what is missing, builds, and opens Wishreel.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "wishreel: no display found (set DISPLAY or WAYLAND_DISPLAY to open the window)" >&2
    exit 1
fi
exec build/src/app/wishreel "$@"
