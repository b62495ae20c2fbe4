#!/usr/bin/env bash
# Times a 15-photo slideshow made by wishreel-cli render against the same slideshow made by the
# ffmpeg program, in the same run, and prints both times, the ratio (ours / ffmpeg; target at most
# 0.22) and our peak memory (target at most 450 MB). With --floor it also times the encoder alone
# (slideshow_stages encode: the same 1320 pictures made first and held in memory, then only the
# H.264 encode; target: the render in at most 1.2 × that floor) and the photo decode alone (15
# decodes of the largest photo, as the render decodes; target for 24-megapixel photos: 1.0 s).
# Wall-clock and CPU seconds (user + system) are both printed: on a shared machine the CPU
# figures are the steadier ones.
#
# The peer does the same work: each photo is cut to its centred square and scaled to 1080 × 1080
# (timed as part of the peer), then an xfade circleopen chain with 2 s holds and 1 s transitions,
# the song looped, cut and faded out over the last second, at the engine's encoder settings
# (H.264 High yuv420p CRF 18 veryfast, AAC 48 kHz stereo 192 kb/s).
#
# usage: bench/render_vs_ffmpeg.sh [--floor] [PHOTO…]
#        (default: 15 generated camera-like JPEGs from 1.4 to 24 megapixels)
#        BUILD=build selects the build folder; --floor needs its slideshow_stages_bench target.
set -euo pipefail

floor=false
if [[ ${1:-} == --floor ]]; then
    floor=true
    shift
fi
build=${BUILD:-build}
cli=$build/src/cli/wishreel-cli
stages=$build/bench/slideshow_stages
song=${WISHREEL_RESOURCES:-$build/resources}/"Ravello Happy Birthday.mp3"
[[ -x $cli ]] || { echo "no $cli: build the project first" >&2; exit 2; }
[[ -f $song ]] || { echo "no song in the resource bundle: build it or set WISHREEL_RESOURCES" >&2; exit 2; }
! $floor || [[ -x $stages ]] || { echo "no $stages: build slideshow_stages_bench first" >&2; exit 2; }
command -v ffmpeg >/dev/null || { echo "the ffmpeg program is needed for the comparison" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "GNU time (/usr/bin/time, Debian package time) is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/camera_photos.sh"

photos=("$@")
if ((${#photos[@]} == 0)); then
    mapfile -t photos < <(cameraPhotos "$work")
fi
n=${#photos[@]}
((n >= 2)) || { echo "give at least two photos" >&2; exit 2; }

# Runs a command under GNU time; prints "wall_seconds peak_kb cpu_seconds".
measure() {
    /usr/bin/time -f "%e %M %U %S" -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" ||
        { cat "$work/stderr.txt" >&2; exit 1; }
    awk '{ print $1, $2, $3 + $4 }' "$work/time.txt"
}

read -r ours ours_kb ours_cpu < <(measure "$cli" render "${photos[@]}" --transition "Circle Open" \
    --song "$song" -o "$work/ours.mp4")

peer() {
    local inputs=() filter="" last="0:v" offset=2 total=$((3 * n - 1))
    for ((i = 0; i < n; i++)); do
        ffmpeg -v error -y -i "${photos[$i]}" \
            -vf "crop='min(iw,ih)':'min(iw,ih)',scale=1080:1080" "$work/square$i.png"
        local length=4
        ((i == 0 || i == n - 1)) && length=3
        inputs+=(-loop 1 -framerate 30 -t "$length" -i "$work/square$i.png")
    done
    for ((i = 1; i < n; i++)); do
        filter+="[$last][$i:v]xfade=transition=circleopen:duration=1:offset=$offset[v$i];"
        last="v$i"
        offset=$((offset + 3))
    done
    filter+="[$last]format=yuv420p[vout];[$n:a]afade=t=out:st=$((total - 1)):d=1[aout]"
    ffmpeg -v error -y "${inputs[@]}" -stream_loop -1 -i "$song" -filter_complex "$filter" \
        -map "[vout]" -map "[aout]" -t "$total" -r 30 \
        -c:v libx264 -preset veryfast -crf 18 -profile:v high -pix_fmt yuv420p \
        -c:a aac -ar 48000 -ac 2 -b:a 192k "$work/peer.mp4"
}
read -r theirs _ theirs_cpu < <(measure bash -c "$(declare -p photos work song n); $(declare -f peer); peer")

awk -v n="$n" -v ours="$ours" -v oc="$ours_cpu" -v theirs="$theirs" -v tc="$theirs_cpu" -v kb="$ours_kb" 'BEGIN {
    printf "photos: %d\n", n
    printf "wishreel-cli render:  %7.2f s wall %7.2f s CPU, peak %.0f MB (target <= 450)\n", ours, oc, kb / 1024
    printf "ffmpeg (xfade chain): %7.2f s wall %7.2f s CPU\n", theirs, tc
    printf "ratio render/ffmpeg: %.3f wall, %.3f CPU (target <= 0.22)\n", ours / theirs, oc / tc
}'
$floor || exit 0

# The encoder alone, and the photo decode alone, each as a process of its own.
read -r floor_wall floor_cpu < <("$stages" encode "${photos[@]}" 2>/dev/null)
largest=$(for p in "${photos[@]}"; do
    echo "$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0:s=x "$p" |
        awk -Fx '{ print $1 * $2 }') $p"
done | sort -n | tail -1 | cut -d' ' -f2-)
repeated=()
for ((i = 0; i < 15; i++)); do repeated+=("$largest"); done
read -r decode_wall decode_cpu < <("$stages" decode "${repeated[@]}" 2>/dev/null)
megapixels=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0:s=x "$largest" |
    awk -Fx '{ printf "%.1f", $1 * $2 / 1e6 }')
awk -v ours="$ours" -v oc="$ours_cpu" -v fw="$floor_wall" -v fc="$floor_cpu" -v dw="$decode_wall" \
    -v dc="$decode_cpu" -v mp="$megapixels" 'BEGIN {
    printf "x264 floor (encoder alone): %7.2f s wall %7.2f s CPU\n", fw, fc
    printf "ratio render/floor: %.3f wall, %.3f CPU (target <= 1.2)\n", ours / fw, oc / fc
    printf "decode of 15 x %s MP: %.2f s wall %.2f s CPU (target <= 1.0 s wall on 2 idle cores)\n", mp, dw, dc
}'
