#!/usr/bin/env bash
# Times a 1080p, 20-second transcode through an export session (wishreel-cli
# export) against the ffmpeg program at the same encoder settings, in the same
# run, and prints the ratio (ours / ffmpeg; the target is at most 1.1).
#
# usage: bench/transcode.sh [BUILD_DIR] [ROUNDS]   (defaults: build, 2)
set -euo pipefail

source "$(dirname "$0")/common.sh" "$@"

# The input: a moving test picture with a tone, as a phone would record it.
ffmpeg -v error -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=20 \
    -f lavfi -i sine=frequency=440:sample_rate=44100:duration=20 \
    -c:v libx264 -preset veryfast -crf 20 -pix_fmt yuv420p -c:a aac -b:a 128k -shortest "$work/input.mp4"

# Both sides at the engine's HighestQuality preset: H.264 High yuv420p CRF 18 veryfast,
# AAC 48 kHz stereo 192 kb/s. Rounds alternate and each side keeps its best time,
# since the machine is shared.
ours=999999
peer=999999
for ((round = 1; round <= rounds; round++)); do
    rm -f "$work/ours.mp4" "$work/peer.mp4"
    ours=$(lesser "$ours" "$(seconds "$cli" export "$work/input.mp4" -o "$work/ours.mp4")")
    peer=$(lesser "$peer" "$(seconds ffmpeg -v error -y -i "$work/input.mp4" -c:v libx264 -preset veryfast -crf 18 \
        -profile:v high -pix_fmt yuv420p -c:a aac -ar 48000 -ac 2 -b:a 192k "$work/peer.mp4")")
done

printf 'wishreel export session: %6.2f s (best of %d)\n' "$ours" "$rounds"
printf 'ffmpeg program:          %6.2f s (best of %d)\n' "$peer" "$rounds"
printf 'ratio (ours / ffmpeg):   %6.3f  (target <= 1.1)\n' "$(echo "$ours / $peer" | bc -l)"
