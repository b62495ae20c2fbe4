#!/usr/bin/env bash
# "For messages": a 44 s (15 photos) and a 14 s (5 photos) fully decorated greeting made to fit
# 16 MB by `wishreel-cli export --max-size 16`, as the share screen's Save does. Prints each movie's
# size before and after against the limit (target: at most 16 MB and at least 97 % of it when the
# movie was larger), and the fitting's wall time against one plain x264 transcode of the same movie
# by the ffmpeg program at the engine's preset (the two passes cost about two transcodes).
#
# usage: bench/message_size.sh [BUILD_DIR]   (default: build)
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
source "$(dirname "$0")/camera_photos.sh"
export WISHREEL_RESOURCES=${WISHREEL_RESOURCES:-$build/resources}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
limit=16000000

mapfile -t photos < <(cameraPhotos "$work")
decorations=(--transition "Circle Open" --filter 4 --glitter 2 --frame 5 --theme Snowfall
    --sticker Bday1@250,300 --text "Happy birthday Mia" --text-color "#FFD700")
for count in 15 5; do
    movie=$work/greeting$count.mp4
    "$cli" render "${photos[@]:0:$count}" "${decorations[@]}" -o "$movie" >/dev/null 2>&1
    fit=$(seconds "$cli" export "$movie" --max-size 16 -o "$work/fitted$count.mp4")
    plain=$(seconds ffmpeg -v error -y -i "$movie" -c:v libx264 -preset veryfast -crf 18 -c:a copy \
        "$work/plain$count.mp4")
    before=$(stat -c %s "$movie")
    after=$(stat -c %s "$work/fitted$count.mp4")
    verdict=$( ((before <= limit)) && echo "already within the limit" ||
        { ((after <= limit && after * 100 >= limit * 97)) && echo "met" || echo "missed"; })
    printf '%2d photos: %.2f MB -> %.2f MB = %.3f of the limit (%s); export %.1f s = %.2f x a plain transcode (%.1f s)\n' \
        "$count" "$(echo "$before / 1000000" | bc -l)" "$(echo "$after / 1000000" | bc -l)" \
        "$(echo "$after / $limit" | bc -l)" "$verdict" "$fit" "$(echo "$fit / $plain" | bc -l)" "$plain"
done
