#!/usr/bin/env bash
# Two PDFs compared page by page (text and a picture on every page):
#  1. classification of a PAGES-page pair (default 300) by Zephyne, side by
#     side in the same run with `pdftoppm -r 36` drawing both files, the floor
#     for touching every page once (one after the other, and both at once on
#     two cores);
#  2. the File Compare section (offscreen) on the same pair and on a
#     2,000-page pair: time to the first row on screen, and peak memory while
#     scrolling through the whole list with its previews.
# Usage: bench/pdf-pages.sh [RUNS] [PAGES]   (default 3 runs, 300 pages; medians)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-3}
pages=${2:-300}
build_dir=${ZEPHYNE_BUILD_DIR:-$top/build}
"$top/scripts/build.sh" --target bench_pdf_pages zephyne_pdfreader >/dev/null
bench=$build_dir/bin/bench_pdf_pages

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/small" "$work/large" "$work/out"
"$bench" write "$work/small" "$pages"
"$bench" write "$work/large" 2000
ls -l "$work"/small/*.pdf "$work"/large/*.pdf | awk '{print $5, $9}'

milliseconds() { date +%s%3N; }
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

zephyne=() sequential=() parallel=()
for run in $(seq "$runs"); do
    start=$(milliseconds)
    "$bench" classify "$work/small/left.pdf" "$work/small/right.pdf" >"$work/classify.txt"
    zephyne+=($(( $(milliseconds) - start )))
    cat "$work/classify.txt"

    start=$(milliseconds)
    pdftoppm -r 36 "$work/small/left.pdf" "$work/out/l"
    pdftoppm -r 36 "$work/small/right.pdf" "$work/out/r"
    sequential+=($(( $(milliseconds) - start )))
    rm -f "$work"/out/*

    start=$(milliseconds)
    pdftoppm -r 36 "$work/small/left.pdf" "$work/out/l" &
    pdftoppm -r 36 "$work/small/right.pdf" "$work/out/r"
    wait
    parallel+=($(( $(milliseconds) - start )))
    rm -f "$work"/out/*
    echo "run $run: zephyne ${zephyne[-1]} ms, pdftoppm one after the other ${sequential[-1]} ms, both at once ${parallel[-1]} ms"
done
z=$(printf '%s\n' "${zephyne[@]}" | median)
s=$(printf '%s\n' "${sequential[@]}" | median)
p=$(printf '%s\n' "${parallel[@]}" | median)
echo "median of $runs, $pages pages: zephyne $z ms; pdftoppm -r 36 both files $s ms one after the other ($(awk "BEGIN {printf \"%.2f\", $z/$s}")x), $p ms both at once ($(awk "BEGIN {printf \"%.2f\", $z/$p}")x)"

echo "section, $pages pages:"
"$bench" show "$work/small/left.pdf" "$work/small/right.pdf"
echo "section, 2000 pages:"
"$bench" show "$work/large/left.pdf" "$work/large/right.pdf"
