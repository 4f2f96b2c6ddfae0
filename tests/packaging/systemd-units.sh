#!/bin/sh
# The systemd units of the README, as an administrator copies them:
#   1. every unit block under a line "`/etc/systemd/system/NAME`…:" is taken out of the README; `systemd-analyze
#      verify` passes on them without a word (kt3650ctl is this build's);
#   2. the download service's commands run as systemd runs them, in its state folder made empty, against the
#      simulator in place of /dev/ttyUSB0: the clock is set and the records land in the archive, the CSV and
#      the raw file, with no settings file in the folder and none missed;
#   3. when the recorder does not answer the clock command, that fails, and its "-" lets the download go on.
# Exits 77 (skipped) when systemd-analyze is not installed.
# Usage: systemd-units.sh README KT3650CTL KT3650_SIM
set -eu
readme=${1:?usage: $0 README KT3650CTL KT3650_SIM}
ctl=${2:?usage: $0 README KT3650CTL KT3650_SIM}
simulator=${3:?usage: $0 README KT3650CTL KT3650_SIM}
ctl=$(cd "$(dirname "$ctl")" && pwd)/$(basename "$ctl") # a unit takes absolute paths only

if ! command -v systemd-analyze >/dev/null 2>&1; then
    echo "SKIP: systemd-analyze is not installed (Debian package systemd)"
    exit 77
fi

work=$(mktemp -d)
sim_pid=""
cleanup() {
    [ -z "$sim_pid" ] || { kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; }
    exec 3>&- 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log "$work/sim.err"; do
        [ -f "$log" ] && { echo "---- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

# 1. The units, and systemd's own check of them.
mkdir "$work/units" "$work/verify"
awk -v out="$work/units" '
    /^`\/etc\/systemd\/system\/[^`]+`.*:$/ { name = $0; sub(/^`\/etc\/systemd\/system\//, "", name); sub(/`.*$/, "", name); next }
    name != "" && /^```ini$/ { file = out "/" name; inside = 1; next }
    inside && /^```$/ { inside = 0; name = ""; close(file); next }
    inside { print > file }
' "$readme"
units=$(ls "$work/units")
for unit in kt3650-download.service kt3650-download.timer kt3650-site.service kt3650-site.timer; do
    [ -s "$work/units/$unit" ] || fail "the README has no unit $unit (found: $units)"
done
for unit in $units; do
    sed "s|/usr/bin/kt3650ctl|$ctl|g" "$work/units/$unit" >"$work/verify/$unit"
done
if ! (cd "$work/verify" && systemd-analyze verify --man=no $units) >"$work/verify.log" 2>&1; then
    fail "systemd-analyze verify refused the README's units"
fi
[ ! -s "$work/verify.log" ] || fail "systemd-analyze verify has something to say about the README's units"

# 2. and 3. The download service's commands from an empty state folder.
mkfifo "$work/sim.in"
"$simulator" --link "$work/ttyKT" --station 2 --records 20 --time "2026-01-01 00:00:00" \
    <"$work/sim.in" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
exec 3>"$work/sim.in" # the simulator's command input, held open
tries=0
until grep -q '^READY' "$work/sim.out" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "the simulator did not become ready"
    sleep 0.1
done

# Each Exec line of the service with this test's paths; systemd's %% is a %.
exec_lines() {
    sed -n "s/^$1=//p" "$work/units/kt3650-download.service" |
        sed -e "s|%S|$work/state|g" -e "s|/var/lib/kt3650|$work/state/kt3650|g" \
            -e "s|/dev/ttyUSB0|$work/ttyKT|g" -e "s|/usr/bin/kt3650ctl|$ctl|g" -e 's/%%/%/g'
}

# A command to the simulator, once it has answered it.
sim_command() {
    answers=$(grep -c . "$work/sim.out")
    echo "$1" >&3
    tries=0
    until [ "$(grep -c . "$work/sim.out")" -gt "$answers" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || fail "the simulator did not answer \"$1\""
        sleep 0.05
    done
}

# Runs the service once as systemd does: the state folder made when missing, the ExecStartPre lines in order
# (a failure of one without "-" ends the run), then ExecStart. Sets pre_status and main_status. A second
# argument is a fault of the line while the ExecStartPre lines run.
run_service() {
    mkdir -p -m 700 "$work/state/kt3650"
    [ -z "${2:-}" ] || sim_command "fault $2"
    pre_status=0
    main_status=""
    exec_lines ExecStartPre >"$work/pre.lines"
    while IFS= read -r line; do
        case "$line" in
        -*) ignore=1 line=${line#-} ;;
        *) ignore=0 ;;
        esac
        status=0
        (cd "$work/state/kt3650" && eval "$line") >>"$work/pre-$1.log" 2>&1 || status=$?
        pre_status=$status
        [ "$status" -eq 0 ] || [ "$ignore" -eq 1 ] || return 0
    done <"$work/pre.lines"
    [ -z "${2:-}" ] || sim_command "fault none"
    main_status=0
    (cd "$work/state/kt3650" && eval "$(exec_lines ExecStart)") >"$work/main-$1.log" 2>&1 || main_status=$?
}

run_service first
[ "$pre_status" -eq 0 ] || fail "the clock command failed from an empty folder (status $pre_status)"
[ "$main_status" = 0 ] || fail "the download failed from an empty folder (status $main_status)"
day=$(date +%F)
state=$work/state/kt3650
[ "$(grep -c . "$state/records-$day.csv")" -eq 21 ] || fail "records-$day.csv does not hold the 20 records"
[ -s "$state/raw-$day.txt" ] || fail "no raw-$day.txt"
[ -s "$state/archive.sqlite" ] || fail "no archive.sqlite in the state folder"
grep -q '记录仪“冷库一号”：新增 20 条' "$work/main-first.log" || fail "the archive did not take the 20 records"
for file in comm.set ModSet.set ports.set; do
    [ ! -e "$state/$file" ] || fail "$file appeared in the state folder"
    ! grep -q "$file" "$work/pre-first.log" "$work/main-first.log" || fail "a command looked for $file"
done

rm -f "$state/records-$day.csv"
run_service second silent # the recorder does not answer the clock command, and answers again after it
[ "$pre_status" -eq 4 ] || fail "the clock command without an answer ended with status $pre_status, not 4"
[ "$main_status" = 0 ] || fail "the download did not run after the clock command failed (status $main_status)"
[ "$(grep -c . "$state/records-$day.csv")" -eq 21 ] || fail "the second download wrote no CSV of 20 records"
echo "the README's units pass systemd-analyze verify and download from an empty folder"
