#!/bin/sh
# The remembered login against a real Secret Service: a fresh home and keyring in a private D-Bus session.
# A login remembered in one run fills both boxes at the next run, another program folder naming the same
# user gets no password, and no file of the program's folder and no log line holds the password. Without any session bus, remembering fails and an unticked login works.
# Usage: loginkeyring.sh PATH_OF_loginkeyringcheck
set -eu

check=$1
password='Kt3650-Remember-Me-7Qx'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/home" "$work/run" "$work/data" "$work/program" "$work/program-other" "$work/program-nobus"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

printf '"operator","%s"\r\n' "$password" > "$work/program/initial-account.set"
printf '"operator","%s"\r\n' "$password" > "$work/program-nobus/initial-account.set"
printf '"operator",""\r\n' > "$work/program-other/startlogin.set"

status=0
dbus-run-session -- sh -c '
    eval "$(printf %s pw | gnome-keyring-daemon --unlock --components=secrets)"
    "$1" remember "$2" "$3" && "$1" absent "$4" "$3" && "$1" recall "$2" "$3"
' sh "$check" "$work/program" "$password" "$work/program-other" > "$work/log" 2>&1 || status=$?
cat "$work/log"
[ "$status" -eq 0 ] || { echo "FAIL: the keyring steps failed ($status)"; exit 1; }

grep -q '^"operator",""' "$work/program/startlogin.set" || { echo "FAIL: startlogin.set has no remembered entry"; exit 1; }
[ ! -e "$work/program/initial-account.set" ] || { echo "FAIL: initial-account.set was not removed"; exit 1; }

DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/no-bus-here" \
    "$check" unreachable "$work/program-nobus" "$password" > "$work/log-nobus" 2>&1 || status=$?
cat "$work/log-nobus"
[ "$status" -eq 0 ] || { echo "FAIL: the step without a keyring failed ($status)"; exit 1; }
! grep -q '"operator"' "$work/program-nobus/startlogin.set" ||
    { echo "FAIL: startlogin.set names a login whose password the keyring did not take"; exit 1; }

if grep -rlF -- "$password" "$work/program" "$work/program-nobus" "$work/log" "$work/log-nobus"; then
    echo "FAIL: the files above hold the password"
    exit 1
fi
echo "PASS"
