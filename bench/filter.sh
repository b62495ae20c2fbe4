#!/usr/bin/env bash
# Times recolouring a 44-second 1080 × 1080 movie through a colour look
# (wishreel-cli filter) against the ffmpeg program doing the same with its lut3d
# filter (the same table, written as a .cube file, trilinear) and against a plain
# ffmpeg transcode of the movie (decode and encode, no filter: the floor), all at
# the same encoder settings, in one run; prints both ratios.
#
# usage: bench/filter.sh [BUILD_DIR] [ROUNDS] [LOOK]   (defaults: build, 2, 5)
set -euo pipefail

source "$(dirname "$0")/common.sh" "$@"
look=${3:-5}
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time (Debian package time) is needed for the peak memory" >&2; exit 2; }
resources=${WISHREEL_RESOURCES:-$build/resources}
lookup=$resources/BD$((look + 1)).png
[[ -f $lookup ]] || { echo "no lookup image $lookup (set WISHREEL_RESOURCES)" >&2; exit 2; }
export WISHREEL_RESOURCES=$resources

# The input: a moving test picture with a tone, square as the slideshows are.
ffmpeg -v error -f lavfi -i testsrc2=size=1080x1080:rate=30:duration=44 \
    -f lavfi -i sine=frequency=440:sample_rate=48000:duration=44 \
    -c:v libx264 -preset veryfast -crf 20 -pix_fmt yuv420p -c:a aac -b:a 192k -shortest "$work/input.mp4"

# The lookup image as a .cube table: 64 levels per axis, red fastest. Tile b (row by row) holds
# blue level b; inside it, column r and row g.
ffmpeg -v error -i "$lookup" -f rawvideo -pix_fmt rgb24 - | python3 -c '
import sys
data = sys.stdin.buffer.read()
out = ["LUT_3D_SIZE 64"]
for b in range(64):
    for g in range(64):
        for r in range(64):
            i = (((b // 8) * 64 + g) * 512 + (b % 8) * 64 + r) * 3
            out.append("%.6f %.6f %.6f" % (data[i] / 255, data[i + 1] / 255, data[i + 2] / 255))
print("\n".join(out))' >"$work/look.cube"

# Every side at the engine's HighestQuality preset: H.264 High yuv420p CRF 18 veryfast,
# AAC 48 kHz stereo 192 kb/s. Rounds alternate and each side keeps its best time,
# since the machine is shared.
encode=(-c:v libx264 -preset veryfast -crf 18 -profile:v high -pix_fmt yuv420p -c:a aac -ar 48000 -ac 2 -b:a 192k)
ours=999999
lut=999999
floor=999999
for ((round = 1; round <= rounds; round++)); do
    rm -f "$work"/out-*.mp4
    ours=$(lesser "$ours" "$(seconds "$cli" filter "$work/input.mp4" --look "$look" -o "$work/out-ours.mp4")")
    lut=$(lesser "$lut" "$(seconds ffmpeg -v error -y -i "$work/input.mp4" \
        -vf "lut3d=file=$work/look.cube:interp=trilinear" "${encode[@]}" "$work/out-lut.mp4")")
    floor=$(lesser "$floor" "$(seconds ffmpeg -v error -y -i "$work/input.mp4" "${encode[@]}" "$work/out-floor.mp4")")
done
[[ -s $work/out-ours.mp4 ]] || { echo "wishreel-cli filter wrote nothing" >&2; exit 1; }
peak=$(peakMegabytes "$cli" filter "$work/input.mp4" --look "$look" -o "$work/out-peak.mp4")

printf 'wishreel filter:            %6.2f s (best of %d)\n' "$ours" "$rounds"
printf 'ffmpeg lut3d:               %6.2f s\n' "$lut"
printf 'ffmpeg transcode (floor):   %6.2f s\n' "$floor"
printf 'ratio ours / lut3d:         %6.3f  (target <= 0.35)\n' "$(echo "$ours / $lut" | bc -l)"
printf 'ratio ours / floor:         %6.3f  (target <= 1.3)\n' "$(echo "$ours / $floor" | bc -l)"
printf 'peak memory of the filter:  %6d MB (target <= 400)\n' "$peak"
