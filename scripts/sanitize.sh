#!/usr/bin/env bash
# Builds the test suites with AddressSanitizer (leaks included) and UBSan into
# build-asan/ and runs them; any sanitizer report fails the run.
#   scripts/sanitize.sh [SUITE...]   (test executables, e.g. wishreel_media_tests; default: every suite)
# The resource bundle is not generated here: it comes from the normal build
# (build/resources) or WISHREEL_RESOURCES_DIR, so the suites that check the
# generated bundle itself are left to the normal run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
resources=${WISHREEL_RESOURCES_DIR:-$PWD/build/resources}
if [[ ! -d $resources ]]; then
    echo "no resource bundle at $resources: run scripts/build.sh first or set WISHREEL_RESOURCES_DIR" >&2
    exit 1
fi
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
start=$(date +%s)
CC=clang CXX=clang++ cmake -S . -B $build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DWISHREEL_SANITIZED=ON -DWISHREEL_BUILD_RESOURCES=OFF -DWISHREEL_RESOURCES_DIR="$resources" >/dev/null
targets=()
for suite in "$@"; do targets+=(--target "$suite"); done
cmake --build $build -j2 "${targets[@]}"
built=$(date +%s)

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
(cd $build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 ${1:+-R "^($(IFS='|'; echo "$*"))\$"}) || status=$?
minutes() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
echo "sanitizer run: build $(minutes $((built - start))), tests $(minutes $(($(date +%s) - built))) (min:s)"
exit $status
