#!/usr/bin/env bash
# Sets up, builds and starts the chat.
#   ./chat.sh                      the server (window if a display is present, else --headless), port 200
#   ./chat.sh server --port 2000   the server on another port (ports below 1024 need root)
#   ./chat.sh client [options]     a client; see ./chat.sh client --help
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The two programs only: ./test.sh builds the tests and benchmarks.
source "$ROOT/tools/setup.sh" programs

what="${1:-server}"
[ $# -gt 0 ] && shift
case "$what" in
server)
    mode=()
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        mode=(--headless)
        echo "No display: starting the server headless (type 'help' for its commands, Ctrl+C stops it)."
    fi
    echo "Start clients with:  $ROOT/chat.sh client --host localhost --nick ann --name Ann --connect"
    echo "(several clients on this machine: give each its own --transfer-port, or, to reach each other over the"
    echo " legacy port too, its own --transfer-address 127.0.0.2, 127.0.0.3, ...)"
    exec "$BUILD_DIR/server/chatserver" "${mode[@]}" "$@"
    ;;
client)
    exec "$BUILD_DIR/client/chatclient" "$@"
    ;;
*)
    echo "usage: $0 [server|client] [options]" >&2
    exit 2
    ;;
esac
