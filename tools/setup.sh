#!/usr/bin/env bash
# Installs what is missing (from tools/debian-packages.txt), then configures
# the project into build/ and builds what the caller needs:
#   source tools/setup.sh programs   chatserver and chatclient and what they
#                                    need, no tests, benchmarks or tools (chat.sh)
#   source tools/setup.sh all        everything: the programs, the tests, the
#                                    benchmarks, the tools (test.sh, package.sh)
set -euo pipefail

case "${1:-}" in
programs) SETUP_TARGETS=(--target chatserver chatclient) ;;
all) SETUP_TARGETS=() ;;
*)
    echo "setup.sh: source it with 'programs' or 'all'" >&2
    exit 2
    ;;
esac

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${CHAT_BUILD_DIR:-$ROOT/build}"

missing_packages() {
    local pkg
    grep -v -e '^#' -e '^[[:space:]]*$' "$ROOT/tools/debian-packages.txt" | while read -r pkg; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            echo "$pkg"
        fi
    done
}

install_missing() {
    local missing
    missing="$(missing_packages | tr '\n' ' ')"
    missing="${missing%" "}"
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        # shellcheck disable=SC2086
        apt-get install -y -qq --no-install-recommends $missing
    else
        echo "These Debian packages are missing. Run this once, then start again:"
        echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends $missing"
        exit 1
    fi
}

build_project() {
    local generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$BUILD_DIR" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${SETUP_TARGETS[@]}"
}

install_missing
build_project
