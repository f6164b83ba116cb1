#!/usr/bin/env bash
# Times how long each desktop comparison program takes from being started to
# showing its window, on a virtual X server, side by side in one run:
# Zephyne, Meld and KDiff3 each compare the same two small text files.
# Usage: bench/launch-time.sh [RUNS]   (default 10; prints the median per program)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-10}
"$top/scripts/install-deps.sh" "$top/bench/packages.txt" "$top/bench/desktop-peers.txt"
"$top/scripts/build.sh" --target zephyne >&2
zephyne=${ZEPHYNE_BUILD_DIR:-$top/build}/bin/zephyne

. "$top/bench/xvfb-session.sh"
seq 1 2000 | sed 's/^/line /' > "$work/left.txt"
seq 1 2000 | sed 's/^/line /; 500s/$/ changed/' > "$work/right.txt"

# Milliseconds from starting the command until a window of its process is
# mapped (polled every 5 ms), then the program is closed.
time_to_window() {
    local start end pid
    start=$(date +%s%N)
    "$@" "$work/left.txt" "$work/right.txt" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "failed"; return; }
        sleep 0.005
    done
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

declare -A samples
programs=(zephyne meld kdiff3)
commands=("$zephyne" meld kdiff3)
for round in $(seq "$runs"); do
    for index in "${!programs[@]}"; do
        samples[${programs[$index]}]+="$(time_to_window ${commands[$index]}) "
    done
done

printf '%-10s %10s   %s\n' program "median ms" "all runs (ms)"
for name in "${programs[@]}"; do
    printf '%-10s %10s   %s\n' "$name" "$(tr ' ' '\n' <<< "${samples[$name]}" | grep -E '^[0-9]+$' | median)" "${samples[$name]}"
done
