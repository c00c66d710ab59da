#!/bin/sh
# Builds and runs the file-transfer benchmark: a 1 GiB file between a sending
# and a receiving client process on loopback, progress lines into a real chat
# view, against a socat copy of the same file with 64 KiB buffers.
#
#   bench/transfer_bench.sh [BUILD_DIR] [--size BYTES] [--dir FOLDER] [--no-view-run] [--encrypted]
#
# BUILD_DIR defaults to ./build beside this folder. --no-view-run also times a
# transfer whose progress lines go nowhere, to show what the chat view costs.
# --encrypted also runs the transfer as two clients of an encrypted room make it
# (bound by the offer's secret, inside TLS); its key line says encrypted=yes.
# The last line printed is the key=value summary.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
case "${1:-}" in
    ""|-*) ;;
    *) build=$1; shift ;;
esac
command -v socat >/dev/null || { echo "socat is needed" >&2; exit 2; }
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
    cmake -S "$here" -B "$build" -G Ninja >/dev/null
fi
log=$(mktemp)
if ! cmake --build "$build" --target transfer_bench >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
fi
rm -f "$log"
QT_QPA_PLATFORM=offscreen exec "$build/bench/transfer_bench" "$@"
