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
    fuzz_log="$(mktemp)"
    trap 'rm -f "$fuzz_log"' EXIT
    "$ROOT/tools/fuzz-smoke.sh" | tee "$fuzz_log"
    # Every target of the list, counted from what the run says ran.
    fuzz_listed=$(grep -cE '^fuzz_' "$ROOT/fuzz/targets.txt")
    fuzz_ran=$(sed -n 's/^fuzz-smoke.sh: \([0-9]*\) of [0-9]* targets ran$/\1/p' "$fuzz_log")
    if [ "${fuzz_ran:-0}" -lt "$fuzz_listed" ]; then
        echo "test.sh: ${fuzz_ran:-0} of the $fuzz_listed fuzz targets in fuzz/targets.txt ran"
        exit 1
    fi
    echo "== the Debian packages, built and checked"
    "$ROOT/tools/package-check.sh"
    # Each step above stops the script on its first failure: every test
    # twice, every fuzz target, the package check.
    passed=$((count * 2 + fuzz_ran + 1))
fi
echo "test.sh: $passed passed, 0 failed"
