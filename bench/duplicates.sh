#!/usr/bin/env bash
# Times `zephyne-cli duplicates --json` against jdupes, rdfind, fdupes and
# rmlint on one corpus of about 51,000 files and 3.7 GB, warm cache, and
# checks that zephyne-cli finds exactly the groups jdupes finds.
#
#   bench/duplicates.sh [RUNS]
#
# The corpus goes to $ZEPHYNE_BENCH_DATA/duplicates-corpus (default
# /work/bench-data), outside the source tree; it is built once and reused.
# Results go to $ZEPHYNE_BENCH_DATA/duplicates-results.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-5}
data=${ZEPHYNE_BENCH_DATA:-/work/bench-data}
corpus=$data/duplicates-corpus
results=$data/duplicates-results
build_dir=${ZEPHYNE_BUILD_DIR:-$top/build}
cli=$build_dir/bin/zephyne-cli

"$top/scripts/install-deps.sh" "$top/bench/packages.txt"
"$top/scripts/build.sh" --target zephyne-cli -j 2 >/dev/null

if [ ! -f "$corpus.complete" ]; then
    rm -rf "$corpus"
    python3 "$top/bench/make_duplicates_corpus.py" "$corpus"
    touch "$corpus.complete"
fi
mkdir -p "$results"
cd "$results"  # rmlint and rdfind write nothing here, but stay out of the tree anyway

echo "Warming the page cache"
find "$corpus" -type f -print0 | xargs -0 cat >/dev/null

echo "Checking the groups against jdupes"
"$cli" duplicates --json "$corpus" >zephyne.json
jdupes -r -q "$corpus" >jdupes.txt
python3 "$top/bench/compare_duplicate_groups.py" zephyne.json jdupes.txt

declare -A commands=(
    [zephyne-cli]="$cli duplicates --json $corpus"
    [jdupes]="jdupes -r -q $corpus"
    [rdfind]="rdfind -makeresultsfile false $corpus"
    [fdupes]="fdupes -r -q $corpus"
    [rmlint]="rmlint -T df -o fdupes:/dev/null $corpus"
)
order=(zephyne-cli jdupes rdfind fdupes rmlint)

echo "Peak memory (maximum resident set size)"
for name in "${order[@]}"; do
    # shellcheck disable=SC2086
    kilobytes=$(/usr/bin/time -f '%M' ${commands[$name]} 2>&1 >/dev/null | tail -1)
    printf '  %-12s %8s KB\n' "$name" "$kilobytes"
done | tee memory.txt

hyperfine_arguments=(--warmup 1 --runs "$runs" --export-json times.json --export-markdown times.md)
for name in "${order[@]}"; do
    hyperfine_arguments+=(--command-name "$name" "${commands[$name]}")
done
hyperfine "${hyperfine_arguments[@]}"

python3 - times.json <<'PYTHON'
import json, sys
times = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
ours = times.pop("zephyne-cli")
fastest = min(times.values(), key=lambda r: r["mean"])
print(f"zephyne-cli {ours['mean']:.3f} s (user {ours['user']:.2f} s, system {ours['system']:.2f} s)")
for name, r in sorted(times.items(), key=lambda item: item[1]["mean"]):
    print(f"  {name:8} {r['mean']:.3f} s (user {r['user']:.2f} s, system {r['system']:.2f} s), "
          f"zephyne-cli takes {ours['mean'] / r['mean']:.2f}x its time")
print(f"ratio to the fastest peer ({fastest['command']}): {ours['mean'] / fastest['mean']:.2f}")
PYTHON
