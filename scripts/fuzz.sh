#!/usr/bin/env bash
# Runs one libFuzzer target for SECONDS: scripts/fuzz.sh TARGET SECONDS
# TARGET is photo, gif, lookup, movie, song or project. Builds build-fuzz/ (clang, with
# coverage, AddressSanitizer and UBSan) and the seed corpora when missing. The
# fuzzer starts from the seeds and keeps what it finds in build-fuzz/corpus/TARGET.
# Exits non-zero on a crash, a leak, a sanitizer report or an input that takes
# longer than 10 s; the input is saved in build-fuzz/artifacts/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# != 2)); then
    echo "usage: $0 TARGET SECONDS (TARGET: photo gif lookup movie song project)" >&2
    exit 2
fi
target=$1 seconds=$2
case $target in
photo | gif | lookup | movie | song | project) ;;
*) echo "unknown fuzz target: $target" >&2 && exit 2 ;;
esac

build=build-fuzz
resources=${WISHREEL_RESOURCES_DIR:-$PWD/build/resources}
if [[ ! -f $build/CMakeCache.txt ]]; then
    CC=clang CXX=clang++ cmake -S . -B $build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWISHREEL_FUZZ=ON \
        -DWISHREEL_BUILD_RESOURCES=OFF -DWISHREEL_RESOURCES_DIR="$resources" >/dev/null
fi
cmake --build $build -j2 --target fuzz_"$target" >/dev/null
# Made again when a kind has no seeds yet (a kind added since they were made).
[[ -f $build/seeds/.complete && -d $build/seeds/$target ]] || scripts/make-fuzz-seeds.sh "$build/seeds"

corpus=$build/corpus/$target artifacts=$build/artifacts/$target
# A dictionary of the format's words, where the kind has one (fuzz/TARGET.dict).
dictionary=()
[[ -f fuzz/$target.dict ]] && dictionary=(-dict="fuzz/$target.dict")
mkdir -p "$corpus" "$artifacts"
log=$build/fuzz-$target.log
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
start=$(date +%s)
status=0
"$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${dictionary[@]}" \
    "$corpus" "$build/seeds/$target" >"$log" 2>&1 || status=$?
minutes=$(echo "scale=1; ($(date +%s) - $start) / 60" | bc)

execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
crashes=$(find "$artifacts" -type f | wc -l)
echo "fuzz $target: $execs execs in $minutes min, $coverage, corpus $(find "$corpus" -type f | wc -l) files, $crashes failing inputs"
if ((status != 0)); then
    grep -m1 -A30 -E '==ERROR|runtime error|ALARM|out-of-memory|deadly signal' "$log" >&2 || tail -30 "$log" >&2
    echo "fuzz $target FAILED (exit $status); see $log and $artifacts/" >&2
    exit 1
fi
