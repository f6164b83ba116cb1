#!/usr/bin/env bash
# Builds the libFuzzer targets in ./build-fuzz (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# New inputs collect in build-fuzz/corpus/TARGET (seeded from fuzz/corpus/TARGET);
# crashes land in build-fuzz/findings/TARGET. Copy an input worth keeping into
# fuzz/corpus/TARGET so that every ordinary build replays it.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$top/build-fuzz
seconds=${1:-180}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in "$top"/fuzz/target_*.cpp; do
        name=$(basename "$source" .cpp)
        targets+=("${name#target_}")
    done
fi
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHYNE_BUILD_FUZZ=ON >/dev/null
fi
ninja -C "$build_dir" -j2 "${targets[@]/#/fuzz_}"
for target in "${targets[@]}"; do
    corpus=$build_dir/corpus/$target
    findings=$build_dir/findings/$target
    mkdir -p "$corpus" "$findings"
    echo "== $target: ${seconds}s"
    "$build_dir/bin/fuzz_$target" "$corpus" "$top/fuzz/corpus/$target" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
        -artifact_prefix="$findings/" -print_final_stats=1 2>&1 | tail -n 20
done
