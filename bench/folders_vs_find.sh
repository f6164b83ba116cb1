#!/usr/bin/env bash
# Times `zephyne-cli folders --json` on two trees of about 100,000 entries each
# against `find` listing the same two trees with sizes (the floor: no
# comparison can list the trees faster), and measures the CLI's peak memory.
#
#   bench/folders_vs_find.sh [WORK_DIR]
#
# WORK_DIR (default /tmp/zephyne-bench-folders) receives the trees; they are
# kept between runs and rebuilt only when missing. With ZP_BENCH_MILLION=1 it
# also builds a tree of 1,001,110 entries (ten folders per level, four
# levels, 99 files in each innermost folder; bench/make_folder_tree.py) and
# times the comparison of that tree with itself against find listing it twice.
# With ZP_BENCH_REFERENCE_CLI=/path/to/another/zephyne-cli (an earlier build)
# that build runs in the same hyperfine run, and its JSON must be
# byte-identical to this build's.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:-/tmp/zephyne-bench-folders}
build_dir=${ZEPHYNE_BUILD_DIR:-$top/build}
cli=$build_dir/bin/zephyne-cli

"$top/scripts/install-deps.sh" "$top/bench/packages.txt"
"$top/scripts/build.sh" --target zephyne-cli bench_folder_sort -j2 >/dev/null

# 20 top folders x 20 subfolders x 250 files, plus the folders: 100,420 entries.
# The right tree differs from the left in a few sizes, a few one-sided files
# and one one-sided folder, so every status shows up.
make_tree() {
    local root=$1 variant=$2
    mkdir -p "$root"
    for ((top_index = 0; top_index < 20; ++top_index)); do
        for ((sub_index = 0; sub_index < 20; ++sub_index)); do
            local folder="$root/Project $top_index/part$sub_index"
            mkdir -p "$folder"
            for ((file_index = 0; file_index < 250; ++file_index)); do
                local size=$(( (file_index * 7 + sub_index) % 64 ))
                if [ "$variant" = right ] && (( file_index % 97 == 0 )); then size=$((size + 1)); fi
                printf '%*s' "$size" '' > "$folder/file$file_index.txt"
            done
        done
    done
    if [ "$variant" = right ]; then
        mkdir -p "$root/only on the right"
        : > "$root/only on the right/new.txt"
        rm -f "$root/Project 3/part7/file42.txt"
    else
        : > "$root/Project 0/left-only.txt"
    fi
}

if [ ! -f "$work/.complete" ]; then
    rm -rf "$work"
    echo "Building two trees of about 100,000 entries in $work ..." >&2
    make_tree "$work/left" left
    make_tree "$work/right" right
    touch "$work/.complete"
fi

left_count=$(find "$work/left" | wc -l)
right_count=$(find "$work/right" | wc -l)
echo "Entries: left $left_count, right $right_count" >&2

reference=${ZP_BENCH_REFERENCE_CLI:-}
reference_run=()
if [ -n "$reference" ]; then
    reference_run=(-n "reference zephyne-cli folders --json" "'$reference' folders --json '$work/left' '$work/right' >/dev/null; test \$? -le 1")
fi
hyperfine --warmup 2 --runs 10 --export-markdown "$work/hyperfine.md" \
    -n "find (listing floor)" "find '$work/left' '$work/right' -printf '%s %p\n' >/dev/null" \
    -n "zephyne-cli folders --json" "'$cli' folders --json '$work/left' '$work/right' >/dev/null; test \$? -le 1" \
    "${reference_run[@]}"

if [ -n "$reference" ]; then
    "$cli" folders --json "$work/left" "$work/right" >"$work/this.json" || true
    "$reference" folders --json "$work/left" "$work/right" >"$work/reference.json" || true
    if cmp -s "$work/this.json" "$work/reference.json"; then
        echo "JSON byte-identical to the reference build's" >&2
    else
        echo "JSON DIFFERS from the reference build's: $work/this.json $work/reference.json" >&2
    fi
fi

echo >&2
echo "CPU time (user + system) and peak memory, mean of 5 runs:" >&2
for label in find zephyne-cli; do
    if [ "$label" = find ]; then
        command=(find "$work/left" "$work/right" -printf '%s %p\n')
    else
        command=("$cli" folders --json "$work/left" "$work/right")
    fi
    rm -f "$work/time-$label.txt"
    for _ in 1 2 3 4 5; do
        /usr/bin/time -o "$work/time-$label.txt" -a -f 'T %U %S %M' "${command[@]}" >/dev/null 2>&1 || true
    done
    grep '^T ' "$work/time-$label.txt" | awk -v label="$label" '
        { user += $2; sys += $3; if ($4 > peak) peak = $4 }
        END { printf "  %s: %.2f + %.2f = %.2f s CPU, peak %.1f MiB\n", label, user / NR, sys / NR, (user + sys) / NR, peak / 1024 }' >&2
done

if [ "${ZP_BENCH_MILLION:-0}" = 1 ]; then
    million=$work/million
    if [ ! -f "$work/.complete-million" ]; then
        rm -rf "$million"
        echo "Building a tree of 1,001,110 entries in $million ..." >&2
        python3 "$top/bench/make_folder_tree.py" "$million"
        touch "$work/.complete-million"
    fi
    hyperfine --warmup 1 --runs 5 --export-markdown "$work/hyperfine-million.md" \
        -n "find (listing floor)" "find '$million' '$million' -printf '%s %p\n' >/dev/null" \
        -n "zephyne-cli folders --json" "'$cli' folders --json '$million' '$million' >/dev/null; test \$? -le 1"
    /usr/bin/time -v "$cli" folders --json "$million" "$million" 2>"$work/time-million.txt" >/dev/null || true
    echo "  zephyne-cli on the million-entry tree: $(grep 'Maximum resident set size' "$work/time-million.txt" | awk '{print $NF}') KiB" >&2
fi

sort_bench=$build_dir/bin/bench_folder_sort
if [ -x "$sort_bench" ]; then
    echo >&2
    ZP_BENCH_LEFT="$work/left" ZP_BENCH_RIGHT="$work/right" "$sort_bench" --benchmark_min_time=1
fi
