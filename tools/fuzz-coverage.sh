#!/usr/bin/env bash
# How much of the protocol, server and client code the fuzz corpora reach.
# Builds the fuzz targets once more with clang's source-based coverage (in
# build-fuzz-cov/), runs every target once over its corpus and seeds without
# fuzzing, and prints llvm-cov's report, one line per source file.
#
#   tools/fuzz-coverage.sh              report on the terminal
#   tools/fuzz-coverage.sh --html DIR   and an annotated copy of the sources in DIR
#
# The corpora are the ones tools/fuzz-smoke.sh and longer runs grow in
# build-fuzz/fuzz-corpus/ (CHAT_FUZZ_BUILD_DIR to read another folder).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CORPUS_BUILD="${CHAT_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
BUILD_DIR="$ROOT/build-fuzz-cov"
# The targets are the ones fuzz/targets.txt lists.
mapfile -t TARGETS < <(awk '/^fuzz_/ { print $1 }' "$ROOT/fuzz/targets.txt")

html=""
if [ "${1:-}" = "--html" ]; then
    [ -n "${2:-}" ] || { echo "usage: $0 [--html DIR]" >&2; exit 2; }
    html="$2"
fi

tool() {
    for name in "$1" "$1-14"; do
        command -v "$name" >/dev/null && { echo "$name"; return; }
    done
    echo "$1 not found: install the llvm package (apt-get install llvm)" >&2
    exit 1
}
PROFDATA="$(tool llvm-profdata)"
COV="$(tool llvm-cov)"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD_DIR" "${generator[@]}" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHAT_FUZZ=ON -DCHAT_FUZZ_COVERAGE=ON >/dev/null
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target fuzz_targets >/dev/null

SEEDS="$BUILD_DIR/fuzz-seeds"
rm -rf "$SEEDS"
# makeseeds is instrumented too; its own profile is not part of the report.
LLVM_PROFILE_FILE="$BUILD_DIR/makeseeds.profraw" "$BUILD_DIR/fuzz/makeseeds" "$SEEDS" >/dev/null
PROFILES="$BUILD_DIR/profiles"
rm -rf "$PROFILES"
mkdir -p "$PROFILES"

# Only coverage is wanted here; leaks and the like are the fuzz runs' business.
export ASAN_OPTIONS="detect_leaks=0"
objects=()
for target in "${TARGETS[@]}"; do
    inputs=("$SEEDS/$target")
    [ -d "$CORPUS_BUILD/fuzz-corpus/$target" ] && inputs+=("$CORPUS_BUILD/fuzz-corpus/$target")
    count=$(find "${inputs[@]}" -type f | wc -l)
    echo "== $target: $count inputs"
    LLVM_PROFILE_FILE="$PROFILES/$target.profraw" \
        "$BUILD_DIR/fuzz/$target" -runs=0 -max_len=12000 "${inputs[@]}" 2>"$PROFILES/$target.log"
    objects+=(-object "$BUILD_DIR/fuzz/$target")
done

"$PROFDATA" merge -sparse "$PROFILES"/*.profraw -o "$PROFILES/all.profdata"
ignore='(/fuzz/|_autogen/|^/usr/)'
"$COV" report "${objects[@]}" -instr-profile="$PROFILES/all.profdata" -ignore-filename-regex="$ignore"
if [ -n "$html" ]; then
    "$COV" show "${objects[@]}" -instr-profile="$PROFILES/all.profdata" -ignore-filename-regex="$ignore" \
        -format=html -output-dir="$html"
    echo "HTML report: $html/index.html"
fi
