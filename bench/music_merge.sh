#!/usr/bin/env bash
# Times giving a 44-second 1080 × 1080 slideshow-sized movie a new song
# (wishreel-cli music: song → M4A, silent copy, merge; the H.264 pictures are
# copied, only the song is encoded) against a full re-encode of the same movie
# through the engine (wishreel-cli export), in the same run, and prints the
# ratio (music / re-encode; the target is at most 0.2).
#
# usage: bench/music_merge.sh [BUILD_DIR] [ROUNDS]   (defaults: build, 2)
set -euo pipefail

source "$(dirname "$0")/common.sh" "$@"

# The inputs: a moving 1080 × 1080 picture with a tone of its own, as the movie
# maker writes them (H.264 High, AAC), and a 30-second MP3 song.
ffmpeg -v error -f lavfi -i testsrc2=size=1080x1080:rate=30:duration=44 \
    -f lavfi -i sine=frequency=440:sample_rate=48000:duration=44 \
    -c:v libx264 -preset veryfast -crf 18 -profile:v high -pix_fmt yuv420p -c:a aac -b:a 192k \
    -shortest "$work/movie.mp4"
ffmpeg -v error -f lavfi -i "sine=frequency=660:sample_rate=44100:duration=30" -c:a libmp3lame -b:a 192k \
    "$work/song.mp3"

# Rounds alternate and each side keeps its best time, since the machine is shared.
music=999999
full=999999
for ((round = 1; round <= rounds; round++)); do
    rm -f "$work/music.mp4" "$work/full.mp4"
    music=$(lesser "$music" "$(seconds "$cli" music "$work/movie.mp4" --song "$work/song.mp3" -o "$work/music.mp4")")
    full=$(lesser "$full" "$(seconds "$cli" export "$work/movie.mp4" -o "$work/full.mp4")")
done
[[ -s $work/music.mp4 && -s $work/full.mp4 ]] || { echo "a run wrote no movie" >&2; exit 1; }

printf 'new song (music):       %6.2f s (best of %d)\n' "$music" "$rounds"
printf 'full re-encode (export): %6.2f s (best of %d)\n' "$full" "$rounds"
printf 'ratio (music / export):  %6.3f  (target <= 0.2)\n' "$(echo "$music / $full" | bc -l)"
