#!/bin/sh
# The first start of an installed program, as an operator meets it. Installs the build into a scratch root,
# makes it read-only and starts the installed kt3650 under Xvfb with a fresh HOME (as an ordinary user
# when run as root, since root may write anywhere):
#   1. the login window, whose window class is the desktop entry's StartupWMClass, asks for the first
#      account; it is created and the main window opens; login.set lies in ~/.local/share/kt3650/;
#   2. with ports.set there pointing COM1 at the installed simulator, a second start logs in with that
#      account, picks COM1 on "仪器设置" and presses "保存": "Save successfully", and comm.set holds 1,9600;
#   3. nothing was written into the installation.
# The window is driven by keys through xdotool: Enter moves through the login boxes, Tab and the arrows
# through the main window. On a failure a picture of the screen is left in OUT_DIR.
# Usage: installed-first-start.sh BUILD_DIR OUT_DIR
set -eu
build=$(cd "${1:?usage: $0 BUILD_DIR OUT_DIR}" && pwd)
out=${2:?usage: $0 BUILD_DIR OUT_DIR}
mkdir -p "$out"

work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid=""
app_pid=""
sim_pid=""
stop() {
    for pid in "$@"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
cleanup() {
    stop "$app_pid" "$sim_pid"
    exec 3>&- 2>/dev/null || true
    stop "$xvfb_pid"
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        xwd -root -silent | convert xwd:- "$out/installed-first-start.png" 2>/dev/null &&
            echo "the screen: $out/installed-first-start.png" >&2
    fi
    for log in "$work"/app-*.log "$work/sim.err"; do
        [ -f "$log" ] && { echo "---- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

prefix=$work/usr
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install"
chmod -R a-w "$prefix"
home=$work/home
run=$work/run
mkdir -p "$home" "$run"
chmod 700 "$run"
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$home" "$run"
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi
# shellcheck disable=SC2086 # as_user is a command prefix
if $as_user sh -c "test -w '$prefix/bin'"; then
    fail "the installation is writable for the user that runs the program"
fi
find "$prefix" | sort >"$work/installed-before"
data=$home/.local/share/kt3650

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

# The program as a desktop would start it: a clean environment, no session bus, no keyring.
start_program() {
    # shellcheck disable=SC2086
    $as_user env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$run" LANG=C.UTF-8 DISPLAY="$DISPLAY" \
        QT_QPA_PLATFORM=xcb "$prefix/bin/kt3650" >"$work/app-$1.log" 2>&1 &
    app_pid=$!
}

# The first visible window whose name matches, within 20 s.
window_named() {
    timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

type_line() {
    xdotool type --delay 20 "$1"
    xdotool key Return
}

# 1. The first start: no data folder yet, the login window asks for the first account.
[ ! -e "$data" ] || fail "$data exists before the first start"
start_program first
login=$(window_named '^Login$') || true
[ -n "$login" ] || fail "the login window did not open"
class=$(xprop -id "$login" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
wm_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/kt3650.desktop")
[ "$class" = "$wm_class" ] || fail "the window class is \"$class\", the desktop entry says \"$wm_class\""
[ -d "$data" ] || fail "the first start did not create $data"
xdotool windowfocus --sync "$login"
sleep 0.3
type_line operator
type_line 'Kt-3650 pass'
type_line 'Kt-3650 pass'
main=$(window_named 'Tarvelin') || true
[ -n "$main" ] || fail "the first account did not open the main window"
grep -q '^"operator","\$argon2id\$' "$data/login.set" 2>/dev/null || fail "login.set in $data holds no hashed first account"
[ -f "$data/startlogin.set" ] || fail "no startlogin.set in $data"
stop "$app_pid"
app_pid=""

# 2. The second start saves the port settings, COM1 being the simulator.
mkfifo "$work/sim.in"
# shellcheck disable=SC2086
$as_user "$prefix/bin/kt3650-sim" --link "$run/ttyKT" --station 2 <"$work/sim.in" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
exec 3>"$work/sim.in" # holds the simulator's command input open
tries=0
until grep -q '^READY' "$work/sim.out" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "the simulator did not become ready"
    sleep 0.1
done
printf '1,"%s"\r\n' "$run/ttyKT" >"$work/ports.set"
# shellcheck disable=SC2086
$as_user cp "$work/ports.set" "$data/ports.set"

start_program second
login=$(window_named '^Login$') || true
[ -n "$login" ] || fail "the login window did not open at the second start"
xdotool windowfocus --sync "$login"
sleep 0.3
type_line operator
type_line 'Kt-3650 pass'
main=$(window_named 'Tarvelin') || true
[ -n "$main" ] || fail "the account from the first start did not log in"
xdotool windowfocus --sync "$main"
sleep 0.5
# Tab reaches the tab bar, Left shows "仪器设置", Tab reaches the port list, Down picks COM1 (which opens
# it); two more Tabs reach "保存", which the space bar presses.
for key in Tab Left Tab Down Tab Tab space; do
    xdotool key "$key"
    sleep 0.3
done
saved=$(window_named '^System Prompted$') || true
if [ -z "$saved" ]; then
    refused=$(xdotool search --onlyvisible --name '^System Information$' 2>/dev/null | head -n 1) || true
    [ -z "$refused" ] || fail "the port save said the port is in use"
    fail "the port save did not say \"Save successfully\""
fi
[ "$(od -An -c "$data/comm.set" 2>/dev/null | tr -d ' \n')" = '1,9600\r\n' ] ||
    fail "comm.set in $data does not hold 1,9600: $(od -An -c "$data/comm.set" 2>&1)"
stop "$app_pid"
app_pid=""

# 3. The installation is as it was installed.
find "$prefix" | sort >"$work/installed-after"
diff "$work/installed-before" "$work/installed-after" >&2 || fail "files appeared in the installation"
echo "first start of the installed program: login.set, startlogin.set, comm.set in $data"
