#!/usr/bin/env bash
# Builds the Debian packages lanchat-client and lanchat-server: sets up and
# builds the project into build/ (see setup.sh), then runs CPack there.
# Prints the path of each package.
#   tools/package.sh
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/setup.sh" all
rm -f "$BUILD_DIR"/lanchat-*.deb
(cd "$BUILD_DIR" && cpack -G DEB)
ls "$BUILD_DIR"/lanchat-*.deb
