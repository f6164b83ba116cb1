#!/usr/bin/env bash
# Configures (once) and builds Zephyne in ./build with Ninja.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${ZEPHYNE_BUILD_DIR:-$top/build}
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build_dir" "$@"
