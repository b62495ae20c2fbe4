#!/usr/bin/env bash
# Times trim + square of a 60-second 1920 × 1080 movie, range 10–40 s
# (wishreel-cli trim --square), against the ffmpeg program doing the same cut,
# crop and scale in one command at the same encoder settings, in the same run,
# and prints the ratio (ours / ffmpeg; the target is at most 0.9).
#
# usage: bench/trim_vs_ffmpeg.sh [BUILD_DIR] [ROUNDS]   (defaults: build, 2)
set -euo pipefail

source "$(dirname "$0")/common.sh" "$@"

# The input: a moving test picture with a tone, a keyframe every 2 s, as a camera writes it.
ffmpeg -v error -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=60 \
    -f lavfi -i sine=frequency=440:sample_rate=48000:duration=60 \
    -c:v libx264 -preset veryfast -crf 20 -g 60 -pix_fmt yuv420p -c:a aac -b:a 128k -shortest "$work/input.mp4"

# command… → "wall cpu" seconds (cpu = user + system, which a loaded machine disturbs less)
measure() {
    /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >/dev/null 2>&1
    awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time"
}

# Both sides at the engine's HighestQuality preset: H.264 High yuv420p CRF 18 veryfast with
# its rate cap, AAC 48 kHz stereo 192 kb/s, the index in front. ffmpeg seeks its input to
# the keyframe before 10 s, as we do. Rounds alternate and each side keeps its best times,
# since the machine is shared.
ours_wall=999999 ours_cpu=999999 peer_wall=999999 peer_cpu=999999
for ((round = 1; round <= rounds; round++)); do
    rm -f "$work/ours.mp4" "$work/peer.mp4"
    read -r wall cpu < <(measure "$cli" trim "$work/input.mp4" --from 10 --to 40 --square -o "$work/ours.mp4")
    ours_wall=$(lesser "$ours_wall" "$wall") ours_cpu=$(lesser "$ours_cpu" "$cpu")
    read -r wall cpu < <(measure ffmpeg -v error -y -ss 10 -t 30 -i "$work/input.mp4" \
        -vf crop=1080:1080,scale=1080:1080 -c:v libx264 -preset veryfast -crf 18 -profile:v high \
        -maxrate 25M -bufsize 31250k -pix_fmt yuv420p -c:a aac -ar 48000 -ac 2 -b:a 192k \
        -movflags +faststart "$work/peer.mp4")
    peer_wall=$(lesser "$peer_wall" "$wall") peer_cpu=$(lesser "$peer_cpu" "$cpu")
done
[[ -s $work/ours.mp4 ]] || { echo "wishreel-cli trim failed" >&2; exit 1; }

printf '                        wall s   cpu s  (best of %d)\n' "$rounds"
printf 'wishreel trim --square: %7.2f %7.2f\n' "$ours_wall" "$ours_cpu"
printf 'ffmpeg program:         %7.2f %7.2f\n' "$peer_wall" "$peer_cpu"
printf 'ratio (ours / ffmpeg):  %7.3f %7.3f  (target <= 0.9)\n' "$(echo "$ours_wall / $peer_wall" | bc -l)" \
    "$(echo "$ours_cpu / $peer_cpu" | bc -l)"
