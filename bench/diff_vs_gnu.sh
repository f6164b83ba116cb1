#!/usr/bin/env bash
# Times `zephyne-cli diff` (unified output and --json) against GNU diff on the
# same file pairs, side by side in one hyperfine run per pair (warm cache),
# and counts the changed lines each prints beside `diff --minimal`'s; first
# the start alone (`--version` of each) and the shared objects zephyne-cli loads.
# Usage: bench/diff_vs_gnu.sh [RESULTS_FOLDER]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/install-deps.sh" "$top/scripts/packages.txt" "$top/bench/packages.txt"
"$top/scripts/build.sh" >/dev/null
cli=${ZEPHYNE_BUILD_DIR:-$top/build}/bin/zephyne-cli
results=${1:-/tmp/zephyne-bench/diff}
pairs=/tmp/zephyne-bench/diff-pairs
mkdir -p "$results"
[ -f "$pairs/disjoint-1m.right" ] || python3 "$top/bench/make_diff_pairs.py" "$pairs"

# Lines removed or added in a unified diff, its two header lines left out.
changed_lines() {
    { "$@" || true; } | awk '/^(---|\+\+\+) / && !body { next } /^@@/ { body = 1 } /^[-+]/ && body { n++ } END { print n + 0 }'
}

# The start alone: each program prints its version and exits.
hyperfine --warmup 3 --min-runs 20 -N --export-markdown "$results/start.md" \
    -n "GNU diff --version" "diff --version" \
    -n "zephyne-cli --version" "$cli --version"
echo "zephyne-cli --version: $(LD_DEBUG=libs "$cli" --version 2>&1 >/dev/null | grep -c 'calling init') shared objects" \
    | tee "$results/start-objects.txt"

for pair in scattered-8k disjoint-8k fourchanges-12k scattered-200k scattered-1m disjoint-1m; do
    left=$pairs/$pair.left
    right=$pairs/$pair.right
    hyperfine --warmup 3 --min-runs 10 -N --ignore-failure \
        --export-markdown "$results/$pair.md" \
        -n "GNU diff" "diff $left $right" \
        -n "zephyne-cli diff" "$cli diff $left $right" \
        -n "zephyne-cli diff --json" "$cli diff --json $left $right"
    # diff --minimal takes hours on disjoint million-line files; every line differs there anyway.
    [[ $pair == disjoint-* ]] || echo "$pair: changed lines: GNU diff $(changed_lines diff -u "$left" "$right")," \
        "diff --minimal $(changed_lines diff -u --minimal "$left" "$right")," \
        "zephyne-cli $(changed_lines "$cli" diff "$left" "$right")" | tee -a "$results/changed-lines.txt"
    for command in "diff $left $right" "$cli diff $left $right" "$cli diff --json $left $right"; do
        # diff's own exit status 1 (files differ) is not a failure here.
        peak=$( { /usr/bin/time -f '%M' $command >/dev/null || true; } 2>&1 | tail -n 1)
        echo "$pair: peak memory ${peak} KiB: ${command%% *} ${command#* * }" | tee -a "$results/memory.txt"
    done
done
