#!/usr/bin/env bash
# Runs the standard server load scenarios against a fresh chatserver each,
# building server_load and chatserver first when needed.
#
#   bench/server_load.sh [--quick] [--transport WHICH] [--build-dir DIR] [SCENARIO...]
#
# --transport picks the server's transports to load: legacy, framed, tls (the
# framed port inside TLS), both (legacy and framed, the default), all, or a
# list such as framed,tls. Each scenario then runs once per transport, each
# time against a fresh server (--framed-port 0 for the framed and tls runs),
# and prints one block of figures per transport.
#
# Scenarios (default: a b c d):
#   a  100 clients register at once                  goal: all NickLists in < 0.5 s
#   b  busy room: 100 clients x 20 lines, one line every 5 s per client at a
#      random phase (about 100 s; --quick sends 4 lines, about 20 s)
#                                                    goal: 100 % intact, p99 < 20 ms
#   c  100 clients x 100 lines at 10 lines/s each
#   d  100 clients x 100 lines, unthrottled (each client writes all its lines at once)
#   e  100 clients x 100 lines, unthrottled but one line in flight per client
#      (the next leaves when the client has seen its own line come back)
#   f  churn: 15 connect-register-chat-leave cycles/s from one address (127.0.0.2),
#      at most 20 at once, for 30 s, while an observer chats 20 lines/s
#   g  churn: 33 cycles/s from one address
#   h  churn: 15 cycles/s from 20 addresses (127.0.0.2 .. 127.0.0.21)
#   i  churn: 33 cycles/s from 20 addresses
#                                                    goal: observer p99 < 250 ms,
#                                                    or the churner refused and the room unaffected
#      Churn keys: cycles= completed= refused= cut= timed_out= skipped=
#      observer_lines= observer_missing= observer_p50_ms= observer_p99_ms=
#      observer_max_ms= notice_delay_max_ms= (the longest a Joined or Left
#      took to reach the observer) refused_log_lines=
#
# Each scenario prints its figures; the last line of each is key=value pairs,
# transports= and then every key once per transport, prefixed legacy_, framed_
# or tls_:
#   clients= registered_s= consistent_lists= deliveries_expected=
#   deliveries_received= intact_pct= merged_reads= deliveries_per_s= p50_ms=
#   p99_ms= server_cpu_s= cpu_us_per_delivery= server_rss_mib= ...
# On the legacy port a line is intact when its bytes arrive whole with nothing
# the server glued to them, and merged_reads counts reads that a receiver
# taking one read as one message would misread. On the framed port a line is
# intact only when it arrives as one frame holding exactly that line
# (broken_frames counts the others); reads carrying several frames are normal
# there.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
quick=0
transport=both
scenarios=()

while [ $# -gt 0 ]; do
    case "$1" in
        --quick) quick=1 ;;
        --transport) [ $# -ge 2 ] || { echo "server_load.sh: --transport needs legacy, framed, tls, both or all" >&2; exit 2; }
                     shift; transport="$1" ;;
        --transport=*) transport="${1#*=}" ;;
        --build-dir) shift; build="$1" ;;
        --build-dir=*) build="${1#*=}" ;;
        -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
        a|b|c|d|e|f|g|h|i) scenarios+=("$1") ;;
        *) echo "server_load.sh: unknown argument: $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done
[ ${#scenarios[@]} -gt 0 ] || scenarios=(a b c d)
for t in ${transport//,/ }; do
    case "$t" in
        legacy|framed|tls|both|all) ;;
        *) echo "server_load.sh: --transport must be legacy, framed, tls, both, all or a list such as framed,tls" >&2; exit 2 ;;
    esac
done

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja >/dev/null
fi
if ! out="$(ninja -C "$build" -j2 server_load chatserver 2>&1)"; then
    echo "$out" >&2
    echo "server_load.sh: the build failed" >&2
    exit 1
fi

driver="$build/bench/server_load"
server="$build/server/chatserver"

run() {
    echo
    echo "=== $1"
    shift
    "$driver" --server "$server" --transport "$transport" "$@"
}

busy_lines=20
[ "$quick" = 1 ] && busy_lines=4

for s in "${scenarios[@]}"; do
    case "$s" in
        a) run "a: 100 clients register at once (goal: under 0.5 s)" \
               --label a-register --clients 100 --lines 0 ;;
        b) run "b: busy room, 100 clients x $busy_lines lines, one every 5 s at a random phase (goal: 100 % intact, p99 under 20 ms)" \
               --label b-busy-room --clients 100 --lines "$busy_lines" --rate 0.2 ;;
        c) run "c: 100 clients x 100 lines at 10 lines/s each" \
               --label c-10-per-s --clients 100 --lines 100 --rate 10 ;;
        d) run "d: 100 clients x 100 lines, unthrottled" \
               --label d-unthrottled --clients 100 --lines 100 ;;
        e) run "e: 100 clients x 100 lines, unthrottled, one line in flight per client" \
               --label e-one-in-flight --clients 100 --lines 100 --window 1 ;;
        f) run "f: churn, 15 cycles/s from one address (goal: observer p99 under 250 ms)" \
               --label f-churn-15-one --churn 15 --addresses 1 ;;
        g) run "g: churn, 33 cycles/s from one address (goal: observer p99 under 250 ms)" \
               --label g-churn-33-one --churn 33 --addresses 1 ;;
        h) run "h: churn, 15 cycles/s from 20 addresses (goal: observer p99 under 250 ms)" \
               --label h-churn-15-twenty --churn 15 --addresses 20 ;;
        i) run "i: churn, 33 cycles/s from 20 addresses (goal: observer p99 under 250 ms)" \
               --label i-churn-33-twenty --churn 33 --addresses 20 ;;
    esac
done
