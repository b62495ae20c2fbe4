#!/usr/bin/env bash
# The longest time the window stands still on the first road through the app
# (home → pick photos → editor and its render → transition tap and re-render →
# share screen → save → back home). Runs the app suite's end-to-end test
# headless, whose watchdog (a 10 ms timer on the GUI thread) records how late
# each tick ran, and prints the longest stall and its phase against the target
# (at most 50 ms; the test itself fails above 150 ms).
#
# usage: bench/gui_stall.sh [BUILD_DIR] [ROUNDS]   (defaults: build, 3)
set -euo pipefail

build=${1:-build}
rounds=${2:-3}
tests=$build/tests/app/app_tests
[[ -x $tests ]] || { echo "no $tests: build the app_tests target first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen WISHREEL_HEADLESS=1

echo "load: $(uptime | sed 's/.*load average: //')"
worst=0
for ((round = 1; round <= rounds; ++round)); do
    "$tests" --gtest_filter='EndToEnd.PhotosBecomeASavedMovie' >"$work/run.log" 2>&1 || true
    line=$(grep -E '^longest GUI stall' "$work/run.log") || { cat "$work/run.log" >&2; exit 1; }
    echo "round $round: $line"
    ms=$(sed -nE 's/^longest GUI stall ([0-9.]+) ms.*/\1/p' <<<"$line")
    if (($(echo "$ms > $worst" | bc -l))); then worst=$ms; fi
done
if (($(echo "$worst <= 50" | bc -l))); then verdict=met; else verdict="not met"; fi
echo "longest GUI stall over $rounds rounds: $worst ms (target at most 50 ms: $verdict)"
