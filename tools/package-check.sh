#!/usr/bin/env bash
# Builds the Debian packages (tools/package.sh) and checks them without
# installing anything: their fields and contents, the menu entries, the
# manual pages, the service unit, and the packaged server itself, unpacked
# into a temporary folder and started headless on a free port.
#   tools/package-check.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${CHAT_BUILD_DIR:-$ROOT/build}"

"$ROOT/tools/package.sh"

fail() {
    echo "package-check: $*" >&2
    exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $BUILD_DIR/CMakeCache.txt"
arch=$(dpkg --print-architecture)
client_deb="$BUILD_DIR/lanchat-client_${version}_${arch}.deb"
server_deb="$BUILD_DIR/lanchat-server_${version}_${arch}.deb"
[ -f "$client_deb" ] || fail "missing $client_deb"
[ -f "$server_deb" ] || fail "missing $server_deb"

tmp=$(mktemp -d)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# Control fields: name, version from the project, computed library
# dependencies, a description.
check_fields() {
    local deb=$1 name=$2
    [ "$(dpkg-deb -f "$deb" Package)" = "$name" ] || fail "$deb: Package is not $name"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb: Version is not $version"
    dpkg-deb -f "$deb" Depends | grep -q 'libqt6core6' || fail "$deb: Depends lacks the Qt libraries: $(dpkg-deb -f "$deb" Depends)"
    dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "$deb: Depends lacks libc6"
    [ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 3 ] || fail "$deb: no long description"
}
check_fields "$client_deb" lanchat-client
check_fields "$server_deb" lanchat-server
dpkg-deb -f "$server_deb" Depends | grep -q 'libqt6widgets6' || fail "server: Depends lacks Qt Widgets (its window)"
dpkg-deb -f "$server_deb" Depends | grep -q 'libqt6sql6-sqlite' || fail "server: Depends lacks Qt SQL's SQLite driver (its history)"

# Contents: each program with its entry, icons, manual page and documents;
# the server also with its unit and example settings. No file in both, so
# that both install on one machine.
dpkg-deb -c "$client_deb" | awk '{print $6}' | sed 's|^\./|/|' > "$tmp/client.list"
dpkg-deb -c "$server_deb" | awk '{print $6}' | sed 's|^\./|/|' > "$tmp/server.list"
expect() {
    local list=$1
    shift
    local path
    for path in "$@"; do
        grep -qx -- "$path" "$tmp/$list.list" || fail "$list package lacks $path"
    done
}
for program in client server; do
    expect "$program" \
        "/usr/bin/chat$program" \
        "/usr/share/applications/chat$program.desktop" \
        "/usr/share/icons/hicolor/scalable/apps/chat$program.svg" \
        "/usr/share/icons/hicolor/48x48/apps/chat$program.png" \
        "/usr/share/icons/hicolor/256x256/apps/chat$program.png" \
        "/usr/share/man/man1/chat$program.1.gz" \
        "/usr/share/doc/lanchat-$program/README.md" \
        "/usr/share/doc/lanchat-$program/protocol.md"
done
expect server /usr/lib/systemd/system/chatserver.service /etc/xdg/lanchat/chatserver.ini
grep -q 'chatserver' "$tmp/client.list" && fail "client package holds server files: $(grep chatserver "$tmp/client.list")"
grep -q 'chatclient' "$tmp/server.list" && fail "server package holds client files: $(grep chatclient "$tmp/server.list")"
shared=$(comm -12 <(grep -v '/$' "$tmp/client.list" | sort) <(grep -v '/$' "$tmp/server.list" | sort))
[ -z "$shared" ] || fail "files in both packages: $shared"

# The example settings are a conffile: an upgrade keeps the operator's edits.
dpkg-deb -e "$server_deb" "$tmp/server-control"
grep -qx /etc/xdg/lanchat/chatserver.ini "$tmp/server-control/conffiles" || fail "server: settings file is not a conffile"

dpkg-deb -x "$client_deb" "$tmp/client"
dpkg-deb -x "$server_deb" "$tmp/server"

# Menu entries.
desktop-file-validate "$tmp/client/usr/share/applications/chatclient.desktop" \
    "$tmp/server/usr/share/applications/chatserver.desktop" || fail "desktop-file-validate"
grep -q '^Categories=.*Chat' "$tmp/client/usr/share/applications/chatclient.desktop" || fail "client entry not in Chat"
grep -qx 'Name=Chat Server' "$tmp/server/usr/share/applications/chatserver.desktop" || fail "server entry not named Chat Server"

# Manual pages: they format without a warning.
for page in "$tmp/client/usr/share/man/man1/chatclient.1.gz" "$tmp/server/usr/share/man/man1/chatserver.1.gz"; do
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
done

# The packaged server runs from where it was unpacked.
server_bin="$tmp/server/usr/bin/chatserver"
[ "$("$server_bin" --version)" = "chatserver $version" ] || fail "chatserver --version: $("$server_bin" --version)"

# A headless start on free ports with the shipped example settings (which
# must read as the defaults), its log read through a pipe as the journal
# would, and a clean quit from standard input.
mkfifo "$tmp/in"
XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" "$server_bin" --headless --port 0 \
    --config "$tmp/server/etc/xdg/lanchat/chatserver.ini" < "$tmp/in" > "$tmp/out" 2>&1 &
server_pid=$!
exec 3> "$tmp/in"
for _ in $(seq 100); do
    grep -q '^framed transport on port ' "$tmp/out" && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
done
port=$(sed -n 's/^listening on port \([0-9]*\)$/\1/p' "$tmp/out")
[ -n "$port" ] && [ "$port" -gt 0 ] || fail "packaged server did not start: $(cat "$tmp/out")"
exec 4<> "/dev/tcp/127.0.0.1/$port" || fail "no connection to the packaged server on port $port"
exec 4>&-
echo quit >&3
exec 3>&-
status=0
wait "$server_pid" || status=$?
server_pid=
[ "$status" -eq 0 ] || fail "packaged server ended with status $status: $(cat "$tmp/out")"

# The service unit: it runs the installed program headless, and systemd
# accepts it and rates its hardening.
unit="$tmp/server/usr/lib/systemd/system/chatserver.service"
grep -qx 'ExecStart=/usr/bin/chatserver --headless' "$unit" || fail "unit: $(grep ExecStart "$unit")"
if command -v systemd-analyze >/dev/null; then
    # Verified as it would run from the unpacked program (the installed one
    # is not there).
    mkdir "$tmp/unit"
    sed "s|^ExecStart=/usr/bin/chatserver|ExecStart=$server_bin|" "$unit" > "$tmp/unit/chatserver.service"
    systemd-analyze verify --man=no "$tmp/unit/chatserver.service" || fail "systemd-analyze verify"
    exposure=$(systemd-analyze security --offline=true "$tmp/unit/chatserver.service" 2>/dev/null \
        | sed -n 's/.*Overall exposure level for chatserver.service: \([0-9.]*\).*/\1/p')
    [ -n "$exposure" ] || fail "systemd-analyze security gave no rating"
    awk -v e="$exposure" 'BEGIN { exit !(e <= 2.0) }' || fail "unit exposure $exposure (want 2.0 or less)"
    echo "package-check: unit verified, exposure $exposure"
else
    echo "package-check: systemd-analyze not found: the unit was not verified"
fi

echo "package-check: $(basename "$client_deb") and $(basename "$server_deb") are sound"
