#!/usr/bin/env bash
# Times the decoration jobs on a 44-second 1080 × 1080 movie (the length of a
# 15-photo slideshow) against the ffmpeg program, in one run, and prints the
# ratios and our peak memory:
#   theme bake / ffmpeg overlaying the looped GIF       (target <= 0.9)
#   theme bake / plain ffmpeg transcode (the floor)     (target <= 1.3)
#   frame + 5 stickers composition / the floor          (target <= 1.3)
#   peak memory of either job                           (target <= 400 MB)
# Every side encodes at the engine's settings (H.264 High yuv420p CRF 18
# veryfast; sound that is encoded is AAC 48 kHz stereo 192 kb/s). Rounds
# alternate and each side keeps its best time, since the machine is shared;
# CPU seconds (user + system) are printed beside the wall-clock seconds, as they
# suffer less from other processes.
#
# usage: bench/decorations.sh [BUILD_DIR] [ROUNDS] [THEME]   (defaults: build, 2, Snowfall)
set -euo pipefail

build=${1:-build}
rounds=${2:-2}
theme=${3:-Snowfall}
tool=$build/bench/decorations
resources=${WISHREEL_RESOURCES:-$build/resources}
gif=$resources/$theme.gif
[[ -x $tool ]] || { echo "no $tool: build the decorations_bench target first" >&2; exit 2; }
[[ -f $gif ]] || { echo "no $gif: build the resource bundle or set WISHREEL_RESOURCES" >&2; exit 2; }
command -v ffmpeg >/dev/null || { echo "the ffmpeg program is needed for the comparison" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "GNU time (/usr/bin/time, Debian package time) is needed" >&2; exit 2; }
export WISHREEL_RESOURCES=$resources

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The input: a moving picture with a tone, written as the engine writes its slideshows.
ffmpeg -v error -f lavfi -i testsrc2=size=1080x1080:rate=30:duration=44 \
    -f lavfi -i sine=frequency=440:sample_rate=48000:duration=44 \
    -c:v libx264 -preset veryfast -crf 18 -profile:v high -pix_fmt yuv420p \
    -c:a aac -ar 48000 -ac 2 -b:a 192k -shortest "$work/input.mp4"

encode=(-c:v libx264 -preset veryfast -crf 18 -profile:v high -pix_fmt yuv420p -c:a aac -ar 48000 -ac 2 -b:a 192k)

# Runs a command under GNU time; prints "wall cpu peak_kb".
measure() {
    /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" ||
        { cat "$work/stderr.txt" >&2; exit 1; }
    awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time.txt"
}

declare -A wall cpu peak
keep() { # name wall cpu kb: keeps the best times and the largest peak
    local name=$1
    if [[ -z ${wall[$name]:-} ]] || (($(echo "$2 < ${wall[$name]}" | bc -l))); then wall[$name]=$2; fi
    if [[ -z ${cpu[$name]:-} ]] || (($(echo "$3 < ${cpu[$name]}" | bc -l))); then cpu[$name]=$3; fi
    if [[ -z ${peak[$name]:-} ]] || (($4 > ${peak[$name]})); then peak[$name]=$4; fi
}

for ((round = 1; round <= rounds; round++)); do
    keep theme $(measure "$tool" theme "$work/input.mp4" "$gif")
    keep peer $(measure ffmpeg -v error -y -i "$work/input.mp4" -stream_loop -1 -i "$gif" \
        -filter_complex "[1:v]scale=1080:1080[theme];[0:v][theme]overlay=shortest=1" "${encode[@]}" "$work/peer.mp4")
    keep floor $(measure ffmpeg -v error -y -i "$work/input.mp4" "${encode[@]}" "$work/floor.mp4")
    keep compose $(measure "$tool" compose "$work/input.mp4")
done

line() { printf '%-40s %8.2f s wall %8.2f s cpu\n' "$1" "${wall[$2]}" "${cpu[$2]}"; }
ratio() { # label a b target
    printf '%-40s %8.3f wall %8.3f cpu   (target <= %s)\n' "$1" \
        "$(echo "${wall[$2]} / ${wall[$3]}" | bc -l)" "$(echo "${cpu[$2]} / ${cpu[$3]}" | bc -l)" "$4"
}
echo "44 s 1080 x 1080 movie, theme $theme, best of $rounds"
line "theme bake (wishreel)" theme
line "ffmpeg overlay of the looped GIF (peer)" peer
line "ffmpeg transcode (floor)" floor
line "frame + 5 stickers (wishreel)" compose
ratio "theme bake / peer" theme peer 0.9
ratio "theme bake / floor" theme floor 1.3
ratio "composition / floor" compose floor 1.3
printf '%-40s %8.0f MB theme %8.0f MB composition   (target <= 400)\n' "peak memory" \
    "$(echo "${peak[theme]} / 1024" | bc -l)" "$(echo "${peak[compose]} / 1024" | bc -l)"
