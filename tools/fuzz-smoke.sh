#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each one briefly from the
# seed corpora that makeseeds writes from the catalogue. The targets are the
# ones fuzz/targets.txt lists. Exits non-zero on a crash, leak, sanitizer
# report or broken invariant (the input that caused it is left in the build
# folder's fuzz-artifacts/), and when fewer targets ran than were asked for;
# its last line says how many ran: "fuzz-smoke.sh: 7 of 7 targets ran".
#
#   tools/fuzz-smoke.sh                 about 12 s per target, a minute in all
#   FUZZ_SECONDS=600 tools/fuzz-smoke.sh  longer runs
#
# CHAT_FUZZ_BUILD_DIR  build folder (default: build-fuzz)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${CHAT_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_PER_TARGET="${FUZZ_SECONDS:-12}"
# The list: a name a line, and the longest input where the default is too short.
declare -A MAX_LEN=()
TARGETS=()
while read -r name max_len _; do
    TARGETS+=("$name")
    MAX_LEN[$name]="${max_len:-4096}"
done < <(grep -E '^fuzz_' "$ROOT/fuzz/targets.txt")
if [ "${#TARGETS[@]}" -eq 0 ]; then
    echo "fuzz-smoke.sh: no targets in $ROOT/fuzz/targets.txt" >&2
    exit 1
fi
# FUZZ_TARGETS="fuzz_framed_port" runs only the ones named.
if [ -n "${FUZZ_TARGETS:-}" ]; then
    read -r -a TARGETS <<<"$FUZZ_TARGETS"
    for target in "${TARGETS[@]}"; do
        if [ -z "${MAX_LEN[$target]:-}" ]; then
            echo "fuzz-smoke.sh: $target is not in fuzz/targets.txt" >&2
            exit 1
        fi
    done
fi

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD_DIR" "${generator[@]}" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHAT_FUZZ=ON
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target makeseeds "${TARGETS[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

SEEDS="$BUILD_DIR/fuzz-seeds"
rm -rf "$SEEDS"
"$BUILD_DIR/fuzz/makeseeds" "$SEEDS"
ARTIFACTS="$BUILD_DIR/fuzz-artifacts"
mkdir -p "$ARTIFACTS"

status=0
ran=0
for target in "${TARGETS[@]}"; do
    corpus="$BUILD_DIR/fuzz-corpus/$target"
    mkdir -p "$corpus"
    max_len="${MAX_LEN[$target]}"
    echo "== $target: ${SECONDS_PER_TARGET}s"
    # New inputs go to the corpus folder (kept between runs); the seeds are
    # read only.
    if ! "$BUILD_DIR/fuzz/$target" "$corpus" "$SEEDS/$target" \
            -dict="$ROOT/fuzz/chat.dict" \
            -max_total_time="$SECONDS_PER_TARGET" \
            -max_len="$max_len" \
            -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 \
            -artifact_prefix="$ARTIFACTS/$target-" 2>"$BUILD_DIR/fuzz-$target.log"; then
        status=1
        echo "!! $target failed; log: $BUILD_DIR/fuzz-$target.log"
        grep -E 'invariant broken|ERROR: |SUMMARY: |runtime error|Test unit written' -A2 "$BUILD_DIR/fuzz-$target.log" | head -20 || true
    else
        # It ran when it passed and its final figures name the inputs it tried.
        units=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$BUILD_DIR/fuzz-$target.log" | tail -1)
        if [ "${units:-0}" -gt 0 ]; then
            ran=$((ran + 1))
        else
            status=1
            echo "!! $target tried no input; log: $BUILD_DIR/fuzz-$target.log"
        fi
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+.*DONE' "$BUILD_DIR/fuzz-$target.log" | tail -3 || true
done
[ "$ran" -lt "${#TARGETS[@]}" ] && status=1
echo "fuzz-smoke.sh: $ran of ${#TARGETS[@]} targets ran"
exit "$status"
