#!/usr/bin/env bash
# Installs what is missing, builds, and opens Wishreel. Without a display it
# renders a demo greeting instead: from the photos given as arguments, or from
# the sample photos of the build, into out/demo.mp4.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec build/src/app/wishreel "$@"
fi
echo "wishreel: no display found (set DISPLAY or WAYLAND_DISPLAY to open the window); rendering a demo movie instead" >&2
photos=("$@")
if ((${#photos[@]} == 0)); then
    photos=(build/resources/sample{1,2,3,4,5,6}.jpg)
fi
mkdir -p out
build/src/cli/wishreel-cli render "${photos[@]}" --transition Circle -o out/demo.mp4 >/dev/null
echo "Demo movie: $(pwd)/out/demo.mp4"
