#!/usr/bin/env bash
# Builds Zephyne in ./build-sanitize as a Debug build under AddressSanitizer
# (with LeakSanitizer) and UndefinedBehaviorSanitizer, then runs the whole
# ctest suite, which includes the replay of every fuzz seed (fuzz.replay_*).
# Any sanitizer report fails the test that caused it; scripts/lsan.supp
# names the system libraries whose own leaks are not reported.
#   scripts/sanitize.sh [--build-only] [CTEST ARGUMENTS...]
# ZEPHYNE_SANITIZE_DIR picks another build folder, ZEPHYNE_JOBS the build's jobs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${ZEPHYNE_SANITIZE_DIR:-$top/build-sanitize}
build_only=false
if [ "${1:-}" = "--build-only" ]; then
    build_only=true
    shift
fi
"$top/scripts/install-deps.sh"
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEPHYNE_BUILD_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
        >/dev/null
fi
cmake --build "$build_dir" -j "${ZEPHYNE_JOBS:-$(nproc)}"
if $build_only; then
    exit 0
fi
# A sanitizer report exits with its own status, never one the tests expect
# from zephyne-cli (1 means "differences found").
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:exitcode=86
export LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build_dir"
if [ $# -gt 0 ]; then
    exec ctest --output-on-failure -j "$(nproc)" "$@"
fi
# Two groups of File Compare tests start media players. GStreamer, GLib and
# PulseAudio are built without frame pointers, so their allocations are
# traced back to them (and their own leaks left out) only with full
# unwinding, which makes every allocation several times slower: those tests
# alone run with it.
players='^filecompare[.](FileCompareController|MediaInspectPanes)[.]'
status=0
ctest --output-on-failure -j "$(nproc)" -E "$players" || status=$?
ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0 ctest --output-on-failure -j "$(nproc)" -R "$players" || status=$?
exit $status
