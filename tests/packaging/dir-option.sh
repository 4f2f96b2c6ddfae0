#!/bin/sh
# kt3650 --dir FOLDER: the login window opens on FOLDER (created when missing), which gains startlogin.set;
# a --dir that names a file ends the program at once with status 2 and writes nothing.
# Usage: dir-option.sh PROGRAM
set -eu
program=${1:?usage: $0 PROGRAM}
work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$work/home"

touch "$work/a-file"
status=0
"$program" --dir "$work/a-file" 2>"$work/refused.log" || status=$?
[ "$status" -eq 2 ] || { echo "FAIL: --dir naming a file ended with $status" >&2; exit 1; }
grep -q 'a-file is not a folder' "$work/refused.log" || { echo "FAIL: no reason given" >&2; exit 1; }
[ ! -e "$work/home" ] || { echo "FAIL: the refused start created $work/home" >&2; exit 1; }

"$program" --dir "$work/site/one" >"$work/app.log" 2>&1 &
pid=$!
tries=0
until [ -f "$work/site/one/startlogin.set" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "FAIL: no startlogin.set in the --dir folder" >&2
        cat "$work/app.log" >&2
        exit 1
    fi
    sleep 0.1
done
[ ! -e "$work/home/.local/share/kt3650" ] || { echo "FAIL: the user's data folder was made too" >&2; exit 1; }
echo "--dir: refused a file, used and created a folder"
