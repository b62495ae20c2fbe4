#!/usr/bin/env bash
# Times a 15-photo slideshow made by wishreel-cli render against the same
# slideshow made by the ffmpeg program, in the same run, and prints both times,
# the ratio (ours / ffmpeg; the target is at most 0.25) and our peak memory
# (target at most 600 MB).
#
# The peer does the same work: each photo is cut to its centred square and
# scaled to 1080 × 1080 (timed as part of the peer), then an xfade circleopen
# chain with 2 s holds and 1 s transitions, the song looped, cut and faded out
# over the last second, at the engine's encoder settings (H.264 High yuv420p
# CRF 18 veryfast, AAC 48 kHz stereo 192 kb/s).
#
# usage: bench/render_vs_ffmpeg.sh [PHOTO…]   (default: 15 generated 4000 × 3000 JPEGs)
#        BUILD=build selects the build folder.
set -euo pipefail

build=${BUILD:-build}
cli=$build/src/cli/wishreel-cli
song=$build/resources/"Ravello Happy Birthday.mp3"
[[ -x $cli ]] || { echo "no $cli: build the project first" >&2; exit 2; }
[[ -f $song ]] || { echo "no song in $build/resources: build the resource bundle first" >&2; exit 2; }
command -v ffmpeg >/dev/null || { echo "the ffmpeg program is needed for the comparison" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "GNU time (/usr/bin/time, Debian package time) is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

photos=("$@")
if ((${#photos[@]} == 0)); then
    for ((i = 0; i < 15; i++)); do
        ffmpeg -v error -f lavfi -i "testsrc2=size=4000x3000:rate=1,hue=h=$((i * 24))" -frames:v 1 -q:v 3 \
            "$work/photo$i.jpg"
        photos+=("$work/photo$i.jpg")
    done
fi
n=${#photos[@]}
((n >= 2)) || { echo "give at least two photos" >&2; exit 2; }

# Runs a command under GNU time; prints "seconds peak_kb".
measure() {
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" ||
        { cat "$work/stderr.txt" >&2; exit 1; }
    cat "$work/time.txt"
}

read -r ours ours_kb < <(measure "$cli" render "${photos[@]}" --transition "Circle Open" --song "$song" \
    -o "$work/ours.mp4")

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
export -f peer
read -r theirs _ < <(measure bash -c "$(declare -p photos work song n); $(declare -f peer); peer")

awk -v n="$n" -v ours="$ours" -v theirs="$theirs" -v kb="$ours_kb" 'BEGIN {
    printf "photos: %d\nwishreel-cli render: %.2f s, peak %.0f MB\nffmpeg (xfade chain): %.2f s\n", n, ours, kb / 1024, theirs
    printf "ratio ours/ffmpeg: %.3f (target <= 0.25)\npeak memory: %.0f MB (target <= 600)\n", ours / theirs, kb / 1024
}'
