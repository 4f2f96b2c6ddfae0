#!/bin/sh
# The window program told to end by a signal, as a desktop session, systemd or Ctrl+C in a terminal does it.
# Under Xvfb, with COM1 on the simulator's line:
#   1. SIGTERM at the login window: the program ends with status 0;
#   2. logged in (the load step opened COM1, so its lock file is there, naming the program): SIGTERM and
#      SIGINT each end it with status 0, the lock file gone and login.set whole (its entry rehashed).
# The login is typed through xdotool. On a failure the program's output is printed.
# Usage: stop-signals.sh KT3650 KT3650_SIM
set -eu
program=${1:?usage: $0 KT3650 KT3650_SIM}
simulator=${2:?usage: $0 KT3650 KT3650_SIM}

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
sim_pid=""
stop() {
    for pid in "$@"; do
        [ -n "$pid" ] || continue
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
cleanup() {
    stop "$app_pid" "$sim_pid"
    exec 3>&- 2>/dev/null || true
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/app-*.log "$work/sim.err"; do
        [ -f "$log" ] && { echo "---- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

exec 4>"$work/display"
Xvfb -displayfd 4 -nolisten tcp -ac -screen 0 1024x768x24 >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 4>&-
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY

mkfifo "$work/sim.in"
"$simulator" --link "$work/ttyKT" --station 2 <"$work/sim.in" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
exec 3>"$work/sim.in" # holds the simulator's command input open
tries=0
until grep -q '^READY' "$work/sim.out" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "the simulator did not become ready"
    sleep 0.1
done

dir=$work/dir
mkdir -p "$dir" "$work/home" "$work/run"
chmod 700 "$work/run"
printf '1,9600\r\n' >"$dir/comm.set"
printf '1,2,2\r\n' >"$dir/ModSet.set"
printf '1,"%s"\r\n' "$work/ttyKT" >"$dir/ports.set"
printf '"operator","Kt-3650 pass"\r\n' >"$dir/login.set"

# The serial port's lock file: in the first lock folder the user may write, named after the device path.
lock=""
for d in /var/lock /etc/locks /var/spool/locks /var/spool/uucp "${TMPDIR:-/tmp}"; do
    if [ -d "$d" ] && [ -w "$d" ]; then
        lock=$d/LCK..$(echo "$work/ttyKT" | tr / _)
        break
    fi
done
[ -n "$lock" ] || fail "no folder for serial port lock files"

start_program() {
    env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" LANG=C.UTF-8 DISPLAY="$DISPLAY" \
        QT_QPA_PLATFORM=xcb "$program" --dir "$dir" >"$work/app-$1.log" 2>&1 &
    app_pid=$!
}

window_named() {
    timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

type_line() {
    xdotool type --delay 20 "$1"
    xdotool key Return
}

# Sends the signal and waits for the program's end: $status is its exit status, or "killed" when it had not
# ended after 10 s. A process that has ended but is not yet waited for is a zombie, which ps shows as Z.
end_with() {
    kill "-$1" "$app_pid"
    tries=0
    while [ "$(ps -o stat= -p "$app_pid" 2>/dev/null | cut -c1)" != Z ] && kill -0 "$app_pid" 2>/dev/null; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            stop "$app_pid"
            app_pid=""
            status=killed
            return
        fi
        sleep 0.1
    done
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
}

# 1. At the login window.
start_program login
login=$(window_named '^Login$') || true
[ -n "$login" ] || fail "the login window did not open"
end_with TERM
[ "$status" = 0 ] || fail "SIGTERM at the login window: exit status $status, not 0"

# 2. Logged in, COM1 open.
for signal in TERM INT; do
    start_program "$signal"
    login=$(window_named '^Login$') || true
    [ -n "$login" ] || fail "the login window did not open ($signal)"
    xdotool windowfocus --sync "$login"
    sleep 0.3
    type_line operator
    type_line 'Kt-3650 pass'
    main=$(window_named 'Tarvelin') || true
    [ -n "$main" ] || fail "the account did not log in ($signal)"
    tries=0
    until [ -f "$lock" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 50 ] || fail "no lock file $lock while COM1 is open ($signal)"
        sleep 0.1
    done
    grep -qw "$app_pid" "$lock" || fail "the lock file does not name the program: $(cat "$lock")"
    end_with "$signal"
    [ "$status" = 0 ] || fail "SIG$signal in the main window: exit status $status, not 0"
    [ ! -e "$lock" ] || fail "SIG$signal left the port's lock file $lock"
    grep -q '^"operator","\$argon2id\$' "$dir/login.set" || fail "login.set is not whole after SIG$signal"
    grep -q "signal" "$work/app-$signal.log" || fail "the program did not say why it ended ($signal)"
done
echo "SIGTERM and SIGINT end the window program with status 0 and without its port's lock file"
