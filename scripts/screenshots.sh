#!/bin/sh
# Takes a picture of the main window as it opens, under a virtual X server: docs/mainwindow.png.
# With the recorder simulator built (bin/kt3650-sim) the program opens its port on a simulated recorder.
# Usage: scripts/screenshots.sh BUILD_DIR
set -eu

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
sim_pid=""
cleanup() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The program keeps its settings beside itself: it gets a folder of its own.
cp "$build/bin/kt3650" "$work/"
printf '1,2,2\r\n' >"$work/ModSet.set"

if [ -x "$build/bin/kt3650-sim" ]; then
    mkfifo "$work/sim.in"
    "$build/bin/kt3650-sim" --link "$work/ttyKT" --station 2 --records 25 <"$work/sim.in" >"$work/sim.out" &
    sim_pid=$!
    exec 3>"$work/sim.in" # holds the simulator's command input open
    tries=0
    until grep -q '^READY' "$work/sim.out" 2>/dev/null; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "simulator did not become ready" >&2
            exit 1
        fi
        sleep 0.1
    done
    printf '1,"%s"\r\n' "$work/ttyKT" >"$work/ports.set"
    printf '1,9600\r\n' >"$work/comm.set"
else
    echo "no simulator in $build/bin: the window opens without a port" >&2
    # Port 26 is not in the port list: the program starts with its port closed and says nothing.
    printf '26,9600\r\n' >"$work/comm.set"
fi

xvfb-run -a -s "-screen 0 1024x768x24" sh -eu -c '
    work=$1
    "$work/kt3650" &
    app=$!
    tries=0
    until geometry=$(xwininfo -root -children | grep "(\"kt3650\" \"kt3650\")" | grep -o "[0-9]*x[0-9]*+[0-9]*+[0-9]*" | head -n 1) && [ -n "$geometry" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 200 ]; then
            echo "the main window did not appear" >&2
            kill "$app"
            exit 1
        fi
        sleep 0.1
    done
    sleep 2 # the first paint
    xwd -root -silent | /usr/bin/convert xwd:- -crop "$geometry" +repage "$work/mainwindow.png"
    kill "$app"
    wait "$app" || true
' sh "$work"

mkdir -p "$repo/docs"
cp "$work/mainwindow.png" "$repo/docs/mainwindow.png"
echo "wrote $repo/docs/mainwindow.png"
