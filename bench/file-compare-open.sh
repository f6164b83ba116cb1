#!/usr/bin/env bash
# Times how long each desktop comparison program takes from being started on
# a pair of text files until its comparison is drawn, on a virtual X server,
# side by side in alternating rounds: Zephyne, Meld and KDiff3.
# Pairs: 8,000 and 100,000 source-like lines with about 1% of the lines
# changed, and 1,000,000 lines.
#
# Zephyne logs the moment of its first painted rows (logging category
# zephyne.timing). The peers log nothing, so the screen is polled
# (bench/tools/wait_for_colours.c) for the colours each draws only once its
# comparison is done: Meld's overview bars (A5FF4C inserted, 65B2FF changed),
# KDiff3's changed-line and overview colours (FFFF96, FF0000, 009600).
# Zephyne is polled the same way for its rows' background (242933, shown once
# the rows are painted), as a check that both ways of timing agree.
# Usage: bench/file-compare-open.sh [RUNS] [PAIRS...]
#        (default 3 runs; pairs 8k 100k 1m; prints the median per program)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-3}
shift || true
pairs=("$@")
[ ${#pairs[@]} -eq 0 ] && pairs=(8k 100k 1m)
timeout_seconds=${ZP_BENCH_TIMEOUT:-180}
"$top/scripts/install-deps.sh" "$top/bench/packages.txt" "$top/bench/desktop-peers.txt"
"$top/scripts/build.sh" --target zephyne >&2
zephyne=${ZEPHYNE_BUILD_DIR:-$top/build}/bin/zephyne

. "$top/bench/xvfb-session.sh"
wait_for_colours=$work/wait_for_colours
cc -O2 -o "$wait_for_colours" "$top/bench/tools/wait_for_colours.c" -lX11

python3 - "$work" "${pairs[@]}" <<'PY'
import random, sys
words = ["value", "count", "index", "result", "buffer", "offset", "size", "name"]
sizes = {"8k": 8000, "100k": 100000, "1m": 1000000}
for label in sys.argv[2:]:
    count = sizes[label]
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

stop_program() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    pkill -f -- "$work/.*-left.txt" 2>/dev/null || true
    sleep 0.5
}

# Milliseconds from starting Zephyne until it logs its first painted rows, and
# until its rows show on the screen.
time_zephyne() {
    local log=$work/log start painted polled
    start=$(date +%s%3N)
    QT_LOGGING_RULES="zephyne.timing.info=true" "$zephyne" "$1" "$2" >"$log" 2>&1 &
    local pid=$!
    polled=$("$wait_for_colours" "$start" 50000 "$timeout_seconds" 242933 || true)
    for _ in $(seq 600); do
        painted=$(sed -n 's/.*first rows painted at \([0-9]*\) ms.*/\1/p' "$log")
        [ -n "$painted" ] && break
        sleep 0.05
    done
    stop_program "$pid"
    echo "$([ -n "$painted" ] && echo $((painted - start)) || echo failed) $polled"
}

# Milliseconds from starting a peer until its difference colours show.
time_peer() {
    local program=$1 left=$2 right=$3 start polled
    shift 3
    start=$(date +%s%3N)
    "$program" "$left" "$right" >/dev/null 2>&1 &
    local pid=$!
    polled=$("$wait_for_colours" "$start" 300 "$timeout_seconds" "$@" || true)
    stop_program "$pid"
    echo "$polled"
}

summarise() {
    local values=$1
    local numbers
    numbers=$(tr ' ' '\n' <<< "$values" | grep -E '^[0-9]+$' || true)
    if [ -z "$numbers" ]; then echo "-"; else median <<< "$numbers"; fi
}

printf '%-6s %-22s %10s   %s\n' pair program "median ms" "all runs (ms)"
for pair in "${pairs[@]}"; do
    left=$work/$pair-left.txt right=$work/$pair-right.txt
    logged="" polled="" meld="" kdiff3=""
    for _ in $(seq "$runs"); do
        read -r one two <<< "$(time_zephyne "$left" "$right")"
        logged+="$one " polled+="${two:-timeout} "
        meld+="$(time_peer meld "$left" "$right" A5FF4C 65B2FF) "
        kdiff3+="$(time_peer kdiff3 "$left" "$right" FFFF96 FF0000 009600) "
    done
    printf '%-6s %-22s %10s   %s\n' "$pair" "zephyne (logged)" "$(summarise "$logged")" "$logged"
    printf '%-6s %-22s %10s   %s\n' "$pair" "zephyne (screen)" "$(summarise "$polled")" "$polled"
    printf '%-6s %-22s %10s   %s\n' "$pair" "meld (screen)" "$(summarise "$meld")" "$meld"
    printf '%-6s %-22s %10s   %s\n' "$pair" "kdiff3 (screen)" "$(summarise "$kdiff3")" "$kdiff3"
done
