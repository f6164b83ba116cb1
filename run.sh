#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Zephyne desktop program with
# the given arguments; returns when its window closes.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" >&2
build_dir=${ZEPHYNE_BUILD_DIR:-$top/build}
exec "$build_dir/bin/zephyne" "$@"
