#!/usr/bin/env bash
# Pictures of the chat for people: starts a headless server and two clients
# under Xvfb, lets them chat, and saves PNG pictures of both main windows, of
# every dialog and of the help window.
#
#   tools/screenshots.sh [--docs] [OUTPUT_DIR]     default: build/screenshots
#
# --docs also copies the README's pictures (Ann's resized main window and
# her connection dialog) to docs/. QT_SCALE_FACTOR=2 in the environment
# takes the pictures at twice the size, as on a HiDPI screen.
#
# Uses the programs in $CHAT_BUILD_DIR (default build/); builds them first when
# they are missing. Needs xvfb-run (package xvfb). The pictures are taken by
# chatclient-screenshots, a whole client driven by a script (QWidget::grab).
set -euo pipefail

DOCS=""
if [ "${1:-}" = "--docs" ]; then
    DOCS=1
    shift
fi
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${CHAT_BUILD_DIR:-$ROOT/build}"
OUT="$(mkdir -p "${1:-$BUILD_DIR/screenshots}" && cd "${1:-$BUILD_DIR/screenshots}" && pwd)"
SERVER="$BUILD_DIR/server/chatserver"
CLIENT="$BUILD_DIR/tools/screenshots/chatclient-screenshots"

if [ ! -x "$SERVER" ] || [ ! -x "$CLIENT" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja >/dev/null
    cmake --build "$BUILD_DIR" --target chatserver chatclient-screenshots
fi
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 1; }

WORK="$(mktemp -d)"
SERVER_PID=""
cleanup() {
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null && wait "$SERVER_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# The server picks a free port and says which.
: >"$WORK/server.ini"
mkfifo "$WORK/server.in"
"$SERVER" --headless --port 0 --config "$WORK/server.ini" <"$WORK/server.in" >"$WORK/server.log" 2>&1 &
SERVER_PID=$!
exec 3>"$WORK/server.in" # keeps the server's standard input open
# Waits up to 10 s for the log line "<what> on port N" and prints N.
port_after() {
    local port=""
    for _ in $(seq 100); do
        port="$(sed -n "s/.*$1 on port \([0-9]*\).*/\1/p" "$WORK/server.log" | head -n 1)"
        [ -n "$port" ] && break
        sleep 0.1
    done
    echo "$port"
}
PORT="$(port_after listening)"
[ -n "$PORT" ] || { echo "the server did not start:" >&2; cat "$WORK/server.log" >&2; exit 1; }
# Its framed port is free-picked too, so the clients are told it.
FRAMED_PORT="$(port_after "framed transport")"
[ -n "$FRAMED_PORT" ] || { echo "the server has no framed port:" >&2; cat "$WORK/server.log" >&2; exit 1; }
echo "server on port $PORT, framed transport on port $FRAMED_PORT"

# Both clients on one X display, so that they see each other's lines. Ann
# comes first and stays longer, in a larger window and with the time on each
# line; Bob joins, talks, and Ann also saves every dialog. Each keeps its
# settings in a file of its own, never the user's.
printf '[View]\nTimestamps=true\n' >"$WORK/ann.ini"
: >"$WORK/bob.ini"
export CLIENT PORT FRAMED_PORT OUT WORK
xvfb-run -a -s "-screen 0 2560x1600x24" bash -c '
    "$CLIENT" --server-port "$PORT" --framed-port "$FRAMED_PORT" --transfer-port 26711 --host 127.0.0.1 --name "Ann Archer" --nick ann --connect \
        --settings "$WORK/ann.ini" --screenshot-size 860x560 \
        --say "Hello everybody!" --say "Lunch at noon?" \
        --screenshot-dir "$OUT" --screenshot-prefix client-ann- --screenshot-delay 4000 --screenshot-dialogs &
    ann=$!
    sleep 1
    "$CLIENT" --server-port "$PORT" --framed-port "$FRAMED_PORT" --transfer-port 26712 --host 127.0.0.1 --name "Bob Baker" --nick bob --connect \
        --settings "$WORK/bob.ini" \
        --say "Hi Ann, hi all" --say "/whois ann" --say "Noon is fine." \
        --screenshot-dir "$OUT" --screenshot-prefix client-bob- --screenshot-delay 2500 &
    bob=$!
    wait "$ann" "$bob"
'
echo "pictures in $OUT:"
ls -1 "$OUT"
if [ -n "$DOCS" ]; then
    cp "$OUT/client-ann-main.png" "$ROOT/docs/client.png"
    cp "$OUT/client-ann-connection.png" "$ROOT/docs/connection.png"
    echo "README pictures: docs/client.png docs/connection.png"
fi
