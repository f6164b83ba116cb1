#!/usr/bin/env bash
# Times the extraction side of zephyne-cli against its peers, side by side in
# one hyperfine run each (warm cache):
#   `zephyne-cli meta --hash` of a 1 GiB file   vs  sha256sum
#   `zephyne-cli text` of a 300-page PDF        vs  pdftotext (poppler's own)
# Usage: bench/extract_vs_peers.sh [RESULTS_FOLDER]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/install-deps.sh" "$top/scripts/packages.txt" "$top/bench/packages.txt"
"$top/scripts/build.sh" >/dev/null
cli=${ZEPHYNE_BUILD_DIR:-$top/build}/bin/zephyne-cli
results=${1:-/tmp/zephyne-bench/extract}
inputs=/tmp/zephyne-bench/extract-inputs
mkdir -p "$results" "$inputs"

big=$inputs/random-1g.bin
[ -f "$big" ] || head -c $((1024 * 1024 * 1024)) /dev/urandom > "$big"
hyperfine --warmup 2 --min-runs 8 -N \
    --export-markdown "$results/sha256-1g.md" \
    -n "sha256sum" "sha256sum $big" \
    -n "zephyne-cli meta --hash" "$cli meta --hash --json $big"

# 75 copies of a dense 4-page document: 300 pages of running text.
pdf=$inputs/dense-300-pages.pdf
if [ ! -f "$pdf" ]; then
    copies=()
    for _ in $(seq 75); do copies+=("$top/bench/data/dense-pages.pdf"); done
    pdfunite "${copies[@]}" "$pdf"
fi
hyperfine --warmup 2 --min-runs 8 -N \
    --export-markdown "$results/pdf-text-300-pages.md" \
    -n "pdftotext" "pdftotext $pdf -" \
    -n "zephyne-cli text" "$cli text $pdf"
