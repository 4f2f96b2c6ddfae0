#!/bin/sh
# Takes a picture of the main window as it opens, under a virtual X server: docs/mainwindow.png, and
# with the simulator pictures of the pages at work: docs/livepage.png, noreply.png, statusbar.png,
# settingspage.png, portdetection.png, recordspage.png. The simulated recorder holds 15 records (all their
# decoded lines fit the records page) and its clock runs 12 s behind.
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

# The program keeps its settings beside itself: it gets a folder of its own, with one account whose
# login is remembered, so that Enter in the login window opens the main window.
cp "$build/bin/kt3650" "$work/"
printf '1,2,2\r\n' >"$work/ModSet.set"
printf '"demo","demo"\r\n' >"$work/login.set"
printf '"demo","demo"\r\n' >"$work/startlogin.set"

if [ -x "$build/bin/kt3650-sim" ]; then
    mkfifo "$work/sim.in"
    behind=$(date -d '-12 seconds' '+%Y-%m-%d %H:%M:%S')
    "$build/bin/kt3650-sim" --link "$work/ttyKT" --station 2 --records 15 --interval 60 --time "$behind" \
        <"$work/sim.in" >"$work/sim.out" &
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
    trap "kill $app 2>/dev/null || true" EXIT
    login=$(timeout 20 xdotool search --sync --onlyvisible --name "^Login$" | head -n 1)
    # Enter logs in; the window may take a moment before it takes keys.
    tries=0
    until main=$(xdotool search --onlyvisible --name "Tarvelin" | head -n 1) && [ -n "$main" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 40 ]; then
            echo "the main window did not open" >&2
            exit 1
        fi
        xdotool key --window "$login" Return 2>/dev/null || true
        sleep 0.5
    done
    sleep 2 # the first paint
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xwd -root -silent | /usr/bin/convert xwd:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/mainwindow.png"
' sh "$work"

mkdir -p "$repo/docs"
cp "$work/mainwindow.png" "$repo/docs/mainwindow.png"
echo "wrote $repo/docs/mainwindow.png"

# The pages at work: a live reading, the clock and interval read, records downloaded and decoded.
if [ -n "$sim_pid" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/kt3650-pageshot" "$work/ttyKT" "$repo/docs"
fi
