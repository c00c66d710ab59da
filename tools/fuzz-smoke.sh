#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each one briefly from the
# seed corpora that makeseeds writes from the catalogue. Exits non-zero on the
# first crash, leak, sanitizer report or broken invariant; the input that
# caused it is left in the build folder's fuzz-artifacts/.
#
#   tools/fuzz-smoke.sh                 about 12 s per target, a minute in all
#   FUZZ_SECONDS=600 tools/fuzz-smoke.sh  longer runs
#
# CHAT_FUZZ_BUILD_DIR  build folder (default: build-fuzz)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${CHAT_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_PER_TARGET="${FUZZ_SECONDS:-12}"
TARGETS=(fuzz_server_read fuzz_server_sequence fuzz_client_read fuzz_input_line fuzz_transfer fuzz_framed_port fuzz_unicode_fields)
# FUZZ_TARGETS="fuzz_framed_port" runs only the ones named.
[ -n "${FUZZ_TARGETS:-}" ] && read -r -a TARGETS <<<"$FUZZ_TARGETS"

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
for target in "${TARGETS[@]}"; do
    corpus="$BUILD_DIR/fuzz-corpus/$target"
    mkdir -p "$corpus"
    max_len=4096
    [ "$target" = fuzz_transfer ] && max_len=12000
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
    fi
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+.*DONE' "$BUILD_DIR/fuzz-$target.log" | tail -3 || true
done
exit "$status"
