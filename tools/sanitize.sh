#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# in a build folder of its own and runs every test under them.
#
#   tools/sanitize.sh [ctest arguments...]
#
# CHAT_SANITIZE_BUILD_DIR  build folder (default: build-sanitize)
# CHAT_SANITIZE_CXX        compiler (default: g++; clang++ works as well)
#
# Any sanitizer report fails the run: UBSan stops at the first finding,
# ASan at the first error, LeakSanitizer at exit of each test. Leaks of the
# Qt libraries' own one-time set-up are suppressed in tools/lsan.supp; the
# project's own code has no entry there.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${CHAT_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
CXX_COMPILER="${CHAT_SANITIZE_CXX:-g++}"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    # _GLIBCXX_ASSERTIONS bounds-checks std::array and friends, so an index
    # past one of the 100-slot tables is caught even inside a struct, where
    # ASan cannot see it.
    cmake -S "$ROOT" -B "$BUILD_DIR" "${generator[@]}" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER="$CXX_COMPILER" \
        -DCMAKE_CXX_FLAGS="-D_GLIBCXX_ASSERTIONS" \
        -DCHAT_SANITIZE=ON
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

cd "$BUILD_DIR"
# Sanitized code runs a few times slower: a longer per-test limit, and the
# same tests as the normal build.
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
