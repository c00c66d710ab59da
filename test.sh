#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest: the normal build's suite,
# then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# then a short run of every fuzz target, then the Debian packages' check.
#   ./test.sh           all four
#   ./test.sh --quick   the normal build's suite only
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
quick=0
if [ "${1:-}" = "--quick" ]; then
    quick=1
    shift
fi
source "$ROOT/tools/setup.sh" all
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@")
count=$(cd "$BUILD_DIR" && ctest -N "$@" | sed -n 's/^Total Tests: //p')
passed=$count
if [ "$quick" -eq 0 ]; then
    echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    "$ROOT/tools/sanitize.sh"
    echo "== a short run of every fuzz target"
    "$ROOT/tools/fuzz-smoke.sh"
    echo "== the Debian packages, built and checked"
    "$ROOT/tools/package-check.sh"
    # Each step above stops the script on its first failure: every test
    # twice, the five fuzz targets, the package check.
    passed=$((count * 2 + 5 + 1))
fi
echo "test.sh: $passed passed, 0 failed"
