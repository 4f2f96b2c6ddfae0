#!/bin/sh
# Takes a picture of the main window as it opens, under a virtual X server: docs/mainwindow.png, and
# with the simulator pictures of the pages at work: docs/livepage.png, noreply.png, statusbar.png,
# settingspage.png, portdetection.png, recordspage.png (a recorder of 9 records, so that all their decoded
# lines fit the page, whose clock runs 12 s behind), and docs/workspace.png: "记录分析" after a download of
# a full record memory (about six minutes).
# With the recorder simulator built (bin/kt3650-sim) the program opens its port on a simulated recorder.
# Usage: scripts/screenshots.sh BUILD_DIR
set -eu

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
sim_pid=""
full_pid=""
cleanup() {
    for pid in $sim_pid $full_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The program keeps its settings beside itself: it gets a folder of its own, with one account whose
# login is remembered, so that Enter in the login window opens the main window.
cp "$build/bin/kt3650" "$work/"
printf '1,2,2\r\n' >"$work/ModSet.set"
printf '"demo","demo"\r\n' >"$work/login.set"
printf '"demo","demo"\r\n' >"$work/startlogin.set"

# start_simulator NAME RECORDS FD [TIME]: a simulator on $work/NAME holding RECORDS minute records, its clock
# at TIME ("yyyy-MM-dd hh:mm:ss", else this computer's); its process id lands in $started. Its command input
# stays open on descriptor FD of this shell.
start_simulator() {
    mkfifo "$work/$1.in"
    "$build/bin/kt3650-sim" --link "$work/$1" --station 2 --records "$2" --interval 60 \
        --time "${4:-$(date '+%Y-%m-%d %H:%M:%S')}" <"$work/$1.in" >"$work/$1.out" &
    started=$!
    eval "exec $3>\"\$work/\$1.in\""
    tries=0
    until grep -q '^READY' "$work/$1.out" 2>/dev/null; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "simulator did not become ready" >&2
            exit 1
        fi
        sleep 0.1
    done
}

if [ -x "$build/bin/kt3650-sim" ]; then
    start_simulator ttyKT 9 3 "$(date -d '-12 seconds' '+%Y-%m-%d %H:%M:%S')"
    sim_pid=$started
    printf '1,"%s"\r\n' "$work/ttyKT" >"$work/ports.set"
    printf '1,9600\r\n' >"$work/comm.set"
else
    echo "no simulator in $build/bin: the window opens without a port" >&2
    # Port 26 is not in the port list: the program starts with its port closed and says nothing.
    printf '26,9600\r\n' >"$work/comm.set"
fi

# main_window_picture FILE [ARGUMENT]: the main window as it opens after the login, to $work/FILE.
main_window_picture() {
xvfb-run -a -s "-screen 0 1024x768x24" sh -eu -c '
    work=$1
    "$work/kt3650" ${3:+"$3"} &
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
    xwd -root -silent | /usr/bin/convert xwd:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/$2"
' sh "$work" "$1" "${2:-}"
    mkdir -p "$repo/docs"
    cp "$work/$1" "$repo/docs/$1"
    echo "wrote $repo/docs/$1"
}

main_window_picture mainwindow.png
# The English interface: the translation lives beside the program, as in the build.
cp -r "$build/bin/translations" "$work/"
main_window_picture mainwindow-en.png --lang=en

# The pages at work: a live reading, the clock and interval read, records downloaded and decoded.
if [ -n "$sim_pid" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/kt3650-pageshot" "$work/ttyKT" "$repo/docs"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/kt3650-pageshot" "$work/ttyKT" "$repo/docs" --lang=en
fi

# The page "记录分析" with a full record memory from a second simulator.
if [ -n "$sim_pid" ]; then
    start_simulator ttyFull 5461 4
    full_pid=$started
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/kt3650-pageshot" "$work/ttyFull" "$repo/docs" --workspace
    # A cold store's archive range judged against its limits (no port): docs/workspace-limits.png, and
    # docs/report.png: the first page of its "生成报告" (through pdftoppm).
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/kt3650-pageshot" none "$repo/docs" --limits
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/kt3650-pageshot" none "$repo/docs" --limits --lang=en
fi
