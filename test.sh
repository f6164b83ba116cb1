#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build_dir=${ZEPHYNE_BUILD_DIR:-$top/build}
cd "$build_dir"
ctest --output-on-failure -j "$(nproc)" "$@"
