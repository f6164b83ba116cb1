#!/usr/bin/env bash
# Times `zephyne-cli folders --content` on two equal trees of about 2 GB each
# (200 files of 10 MiB) against `cmp` run over the same file pairs one after
# another, both with the page cache warm, in the same run.
#
#   bench/folders_content_vs_cmp.sh [WORK_DIR]
#
# WORK_DIR (default /tmp/zephyne-bench-content) receives the trees; they are
# kept between runs and rebuilt only when missing.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${1:-/tmp/zephyne-bench-content}
build_dir=${ZEPHYNE_BUILD_DIR:-$top/build}
cli=$build_dir/bin/zephyne-cli

"$top/scripts/install-deps.sh" "$top/bench/packages.txt"
"$top/scripts/build.sh" --target zephyne-cli -j2 >/dev/null

if [ ! -f "$work/.complete" ]; then
    rm -rf "$work"
    mkdir -p "$work/left" "$work/right"
    echo "Building two equal trees of 2 GB in $work ..." >&2
    for ((index = 0; index < 200; ++index)); do
        head -c $((10 * 1024 * 1024)) /dev/urandom > "$work/left/file$index.bin"
        cp "$work/left/file$index.bin" "$work/right/file$index.bin"
    done
    touch "$work/.complete"
fi

cat > "$work/cmp-all.sh" <<SCRIPT
#!/usr/bin/env bash
for file in "$work"/left/*.bin; do cmp "\$file" "$work/right/\${file##*/}" || exit 1; done
SCRIPT
chmod +x "$work/cmp-all.sh"

hyperfine --warmup 1 --runs 5 --export-markdown "$work/hyperfine.md" \
    -n "cmp over the pairs, one after another" "'$work/cmp-all.sh'" \
    -n "zephyne-cli folders --content" "'$cli' folders --content '$work/left' '$work/right' >/dev/null"
