#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from the .clang-format style
# and lists those files. Fix them with: clang-format -i FILE…
set -euo pipefail
cd "$(dirname "$0")/.."
report=$(git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror 2>&1 || true)
if [[ -n "$report" ]]; then
    echo "These files differ from .clang-format (run clang-format -i on them):" >&2
    grep -oE '^[^:]+\.(cpp|h):' <<<"$report" | sort -u | sed 's/:$//; s/^/  /' >&2
    exit 1
fi
