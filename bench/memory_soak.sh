#!/usr/bin/env bash
# Resident memory of the editor over 30 re-renders of a 3-photo slideshow, the
# photos at camera size (default: 3 generated 4000 × 3000 JPEGs). Runs the
# editor suite's soak test headless with real-size photos and prints the curve,
# then the growth from the 2nd to the last re-render against the target
# (at most 80 MB).
#
# usage: bench/memory_soak.sh [BUILD_DIR] [PHOTO…]   (default build dir: build)
set -euo pipefail

build=${1:-build}
shift || true
tests=$build/tests/editor/editor_tests
[[ -x $tests ]] || { echo "no $tests: build the editor_tests target first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

photos=("$@")
if ((${#photos[@]} == 0)); then
    command -v ffmpeg >/dev/null || { echo "the ffmpeg program makes the default photos" >&2; exit 2; }
    for i in 1 2 3; do
        # Camera-like: a detailed picture with sensor noise, so the JPEG is as large as a real one.
        ffmpeg -v error -f lavfi -i "testsrc2=size=4000x3000,hue=h=$((i * 100)),noise=alls=30:allf=t" \
            -frames:v 1 -q:v 2 "$work/photo$i.jpg"
        photos+=("$work/photo$i.jpg")
    done
fi

export TMPDIR=$work QT_QPA_PLATFORM=offscreen
export WISHREEL_SOAK_RENDERS=30
WISHREEL_SOAK_PHOTOS=$(IFS=:; echo "${photos[*]}")
export WISHREEL_SOAK_PHOTOS
"$tests" --gtest_filter='EditorRendering.RepeatedRerendersKeepMemoryFlat' >"$work/run.log" 2>&1 || true

grep -E '^re-render [0-9]+:' "$work/run.log" || { cat "$work/run.log" >&2; exit 1; }
growth=$(sed -nE 's/^growth from re-render 2 to [0-9]+: (-?[0-9]+) MB$/\1/p' "$work/run.log")
[[ -n $growth ]] || { cat "$work/run.log" >&2; exit 1; }
if ((growth <= 80)); then verdict=met; else verdict="not met"; fi
echo "growth from the 2nd to the 30th re-render: $growth MB (target at most 80 MB: $verdict)"
