#!/usr/bin/env bash
# The editor's re-render after a transition tap against a full render of the
# same photos by wishreel-cli, in the same run. The editor holds its photos
# decoded and keeps their movie pictures from the first render, so a re-render
# only blends and encodes; the command line also reads and decodes the files.
# Prints both times and the ratio (editor / command line; target at most 1.3).
#
# The editor's time runs from the re-render request (what a tap in the
# transition strip calls) until the new movie is loaded in its player; it is
# measured by the editor suite's soak test with these photos and one re-render.
# Both use transition 1 of the catalogue and the editor's default song.
#
# usage: bench/retap.sh [BUILD_DIR] [ROUNDS] [PHOTO…]   (defaults: build, 2, 15 generated 4000 × 3000 JPEGs)
set -euo pipefail
source "$(dirname "$0")/common.sh" "$@"
shift $(($# < 2 ? $# : 2))
tests=$build/tests/editor/editor_tests
[[ -x $tests ]] || { echo "no $tests: build the editor_tests target first" >&2; exit 2; }

photos=("$@")
if ((${#photos[@]} == 0)); then
    for ((i = 0; i < 15; i++)); do
        ffmpeg -v error -f lavfi -i "testsrc2=size=4000x3000:rate=1,hue=h=$((i * 24))" -frames:v 1 -q:v 3 \
            "$work/photo$i.jpg"
        photos+=("$work/photo$i.jpg")
    done
fi

export QT_QPA_PLATFORM=offscreen WISHREEL_HEADLESS=1 WISHREEL_SOAK_RENDERS=1
WISHREEL_SOAK_PHOTOS=$(IFS=:; echo "${photos[*]}")
export WISHREEL_SOAK_PHOTOS
song="Ravello Happy Birthday"

echo "load: $(uptime | sed 's/.*load average: //')"
best_cli="" best_editor=""
for ((round = 1; round <= rounds; ++round)); do
    cli_s=$(seconds "$cli" render "${photos[@]}" --transition 1 --song "$song" -o "$work/cli.mp4")
    [[ -s $work/cli.mp4 ]] || { echo "wishreel-cli render made no movie" >&2; exit 1; }
    rm -f "$work/cli.mp4"
    TMPDIR=$work "$tests" --gtest_filter='EditorRendering.RepeatedRerendersKeepMemoryFlat' >"$work/run.log" 2>&1 || true
    editor_s=$(sed -nE 's/^re-render 1: [0-9]+ MB, ([0-9.]+) s$/\1/p' "$work/run.log")
    [[ -n $editor_s ]] || { cat "$work/run.log" >&2; exit 1; }
    printf 'round %d: wishreel-cli render %.2f s, editor re-render %.2f s\n' "$round" "$cli_s" "$editor_s"
    best_cli=$(lesser "$cli_s" "${best_cli:-$cli_s}")
    best_editor=$(lesser "$editor_s" "${best_editor:-$editor_s}")
done
awk -v n="${#photos[@]}" -v cli="$best_cli" -v ed="$best_editor" 'BEGIN {
    ratio = ed / cli
    printf "photos: %d (best of the rounds)\nwishreel-cli render: %.2f s\neditor re-render: %.2f s\n", n, cli, ed
    printf "ratio editor/cli: %.2f (target <= 1.3: %s)\n", ratio, ratio <= 1.3 ? "met" : "not met"
}'
