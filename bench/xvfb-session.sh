# Sourced by the desktop benchmarks: starts a virtual X server of 1600 x 1000
# pixels on a free display, gives every program an empty home folder (no saved
# state or first-run dialog differs between runs) and removes both on exit.
# Leaves the scratch folder in $work.
work=$(mktemp -d)
xvfb_pid=
cleanup_xvfb_session() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup_xvfb_session EXIT

display=:$((60 + RANDOM % 39))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
