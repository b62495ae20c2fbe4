#!/usr/bin/env bash
# Times the final movie of a fully decorated 15-photo greeting (look, glitter, theme, frame,
# five stickers, a caption, the song) made in one pass by `wishreel-cli render`, against x264
# alone encoding the same pictures (the movie's own frames decoded to a raw file first, untimed,
# then encoded by the ffmpeg program at the engine's settings, without sound: the floor), in the
# same run, and prints the ratio (target <= 1.3), our peak memory (target <= 450 MB), the plain
# slideshow's render and its own floor (slideshow_stages encode) beside it, and the picture of the
# movie rendered again from its saved project file against the first (PSNR; target >= 50 dB:
# nothing stacks generations).
#
# usage: bench/greeting_render.sh [BUILD_DIR] [ROUNDS]   (defaults: build, 2)
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
source "$(dirname "$0")/camera_photos.sh"
stages=$build/bench/slideshow_stages
[[ -x $stages ]] || { echo "no $stages: build slideshow_stages_bench first" >&2; exit 2; }
export WISHREEL_RESOURCES=${WISHREEL_RESOURCES:-$build/resources}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

mapfile -t photos < <(cameraPhotos "$work")
decorations=(--transition "Circle Open" --filter 4 --glitter 2 --frame 5 --theme Snowfall
    --sticker Bday1@250,300 --sticker Bday2@800,300,20 --sticker Love2@540,540 --sticker Cards1@250,800,-15
    --sticker summer1@800,800 --text "Happy birthday Mia" --text-color "#FFD700")

cpuSeconds() { # command… → "wall cpu" seconds
    /usr/bin/time -f "%e %U %S" -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" ||
        { cat "$work/stderr.txt" >&2; exit 1; }
    awk '{ print $1, $2 + $3 }' "$work/time.txt"
}
declare -A best # name → "wall cpu", the least of each
keep() {
    local name=$1 wall=$2 cpu=$3
    local old=${best[$name]:-}
    if [[ -z $old ]]; then best[$name]="$wall $cpu"; return; fi
    read -r ow oc <<<"$old"
    best[$name]="$(lesser "$wall" "$ow") $(lesser "$cpu" "$oc")"
}
"$cli" render "${photos[@]}" "${decorations[@]}" -o "$work/frames.mp4" >/dev/null 2>&1
ffmpeg -v error -i "$work/frames.mp4" -f rawvideo -pix_fmt yuv420p "$work/frames.yuv"
for ((round = 1; round <= rounds; round++)); do
    keep decoratedFloor $(cpuSeconds ffmpeg -v error -y -f rawvideo -pix_fmt yuv420p -s 1080x1080 -r 30 \
        -i "$work/frames.yuv" -c:v libx264 -preset veryfast -crf 18 -profile:v high -pix_fmt yuv420p \
        "$work/floor.mp4")
    keep greeting $(cpuSeconds "$cli" render "${photos[@]}" "${decorations[@]}" \
        --save-project "$work/greeting.json" -y -o "$work/greeting.mp4")
    keep plain $(cpuSeconds "$cli" render "${photos[@]}" --transition "Circle Open" -y -o "$work/plain.mp4")
    keep floor $("$stages" encode "${photos[@]}" 2>/dev/null)
done
peak=$(peakMegabytes "$cli" render "${photos[@]}" "${decorations[@]}" -o "$work/peak.mp4")
"$cli" render --project "$work/greeting.json" -o "$work/again.mp4" >/dev/null 2>&1
psnr=$(ffmpeg -i "$work/greeting.mp4" -i "$work/again.mp4" -lavfi psnr -f null - 2>&1 |
    sed -n 's/.*PSNR.*average:\([^ ]*\).*/\1/p' | tail -1)

read -r gw gc <<<"${best[greeting]}"
read -r pw pc <<<"${best[plain]}"
read -r fw fc <<<"${best[floor]}"
read -r dw dc <<<"${best[decoratedFloor]}"
awk -v dw="$dw" -v dc="$dc" -v gw="$gw" -v gc="$gc" -v pw="$pw" -v pc="$pc" -v fw="$fw" -v fc="$fc" -v peak="$peak" -v psnr="$psnr" \
    -v rounds="$rounds" 'BEGIN {
    printf "15 photos, best of %d\n", rounds
    printf "decorated greeting, one pass: %7.2f s wall %7.2f s CPU, peak %d MB (target <= 450)\n", gw, gc, peak
    printf "plain slideshow:              %7.2f s wall %7.2f s CPU\n", pw, pc
    printf "x264 alone on its frames:     %7.2f s wall %7.2f s CPU\n", dw, dc
    printf "floor of the plain slideshow: %7.2f s wall %7.2f s CPU\n", fw, fc
    printf "ratio greeting/its floor: %.3f wall, %.3f CPU (target <= 1.3)\n", gw / dw, gc / dc
    printf "ratio plain/its floor:    %.3f wall, %.3f CPU\n", pw / fw, pc / fc
    printf "rendered again from its project: PSNR %s dB (target >= 50; inf: the same pictures)\n", psnr
}'
