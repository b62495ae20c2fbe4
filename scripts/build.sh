#!/usr/bin/env bash
# Configures and builds the project (and its resource bundle) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DWISHREEL_WERROR=ON >/dev/null
cmake --build build -j2
