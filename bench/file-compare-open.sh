#!/usr/bin/env bash
# Times how long Zephyne takes from being started on a pair of text files
# until the first rows of the comparison are painted, on a virtual X server.
# Pairs: 8,000 and 100,000 source-like lines with about 1% of the lines
# changed, and 1,000,000 lines. The program logs the moment of its first
# painted rows (logging category zephyne.timing).
# Usage: bench/file-compare-open.sh [RUNS]   (default 5; prints the median per pair)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-5}
zephyne=${ZEPHYNE_BUILD_DIR:-$top/build}/bin/zephyne

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((60 + RANDOM % 30))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

python3 - "$work" <<'PY'
import random, sys
words = ["value", "count", "index", "result", "buffer", "offset", "size", "name"]
for label, count in (("8k", 8000), ("100k", 100000), ("1m", 1000000)):
    rng = random.Random(count)
    left = []
    for i in range(count):
        a, b = rng.choice(words), rng.choice(words)
        left.append(f"    {a}_{i % 211} = compute({b}, {i % 97});" if i % 9 else "")
    right = []
    for line in left:
        roll = rng.random()
        if roll < 0.004:
            continue
        right.append(line + " // changed" if roll < 0.008 else line)
        if roll > 0.998:
            right.append("    added_line();")
    for side, lines in (("left", left), ("right", right)):
        with open(f"{sys.argv[1]}/{label}-{side}.txt", "w") as out:
            out.write("\n".join(lines) + "\n")
PY

# Milliseconds from starting the program until it logs its first painted
# rows; the program is then closed.
time_to_rows() {
    local log=$work/log start painted
    start=$(date +%s%3N)
    QT_LOGGING_RULES="zephyne.timing.info=true" "$zephyne" "$1" "$2" >"$log" 2>&1 &
    local pid=$!
    for _ in $(seq 1200); do
        painted=$(sed -n 's/.*first rows painted at \([0-9]*\) ms.*/\1/p' "$log")
        [ -n "$painted" ] && break
        sleep 0.05
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo $((painted - start))
}

for pair in 8k 100k 1m; do
    times=()
    for _ in $(seq "$runs"); do
        times+=("$(time_to_rows "$work/$pair-left.txt" "$work/$pair-right.txt")")
    done
    sorted=$(printf '%s\n' "${times[@]}" | sort -n)
    echo "$pair: median $(echo "$sorted" | sed -n "$(((runs + 1) / 2))p") ms (runs: $(echo $sorted))"
done
