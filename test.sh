#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds (warnings are
# errors), and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/check-format.sh
scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
cd ..
# Every suite again under AddressSanitizer and UBSan (on two cores without
# ccache: about 10 minutes of build and 5 of tests), then each fuzz target
# briefly.
scripts/sanitize.sh
for target in photo gif lookup movie song project; do
    scripts/fuzz.sh "$target" 30
done
