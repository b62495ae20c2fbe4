# The part every benchmark script shares; source it right after `set -euo pipefail`
# with the script's arguments: `source "$(dirname "$0")/common.sh" "$@"`.
# Sets build and rounds (the first two arguments; defaults build, 2), cli (the built
# wishreel-cli, which must exist) and work (a temporary folder removed on exit), and
# checks that the ffmpeg program is there.

build=${1:-build}
rounds=${2:-2}
cli=$build/src/cli/wishreel-cli
[[ -x $cli ]] || { echo "no $cli: build the wishreel-cli target first" >&2; exit 2; }
command -v ffmpeg >/dev/null || { echo "the ffmpeg program is needed for the comparison" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { # command… → wall-clock seconds
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
lesser() { if (($(echo "$1 < $2" | bc -l))); then echo "$1"; else echo "$2"; fi; }
peakMegabytes() { # command… → the largest resident size it reached, in MB
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%d", $1 / 1024 }'
}
