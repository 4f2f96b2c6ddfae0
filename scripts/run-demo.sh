#!/bin/sh
# Starts the program against the recorder simulator, so every command works without hardware.
# The program keeps its files beside its executable, so the demo runs a copy of it in demo/.
set -eu
BUILD=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
bin="$top/$BUILD/bin"
demo="$top/demo"
mkdir -p "$demo"
cp "$bin/kt3650" "$demo/kt3650"

link="$demo/ttyKT3650"
"$bin/kt3650-sim" --link "$link" --station 2 --records 120 --interval 60 >"$demo/simulator.log" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null || true' EXIT INT TERM
i=0
while [ ! -e "$link" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done

# COM1 is the simulator; the recorder answers as station 2 and measures soil moisture and humidity.
printf '1,"%s"\r\n' "$link" >"$demo/ports.set"
[ -f "$demo/comm.set" ] || printf '1,9600\r\n' >"$demo/comm.set"
[ -f "$demo/ModSet.set" ] || printf '3,2,2\r\n' >"$demo/ModSet.set"
if [ ! -f "$demo/login.set" ]; then
    printf '"demo","demo1234"\r\n' >"$demo/initial-account.set"
    echo "Demo login: user name demo, password demo1234"
fi

echo "Simulator on $link (COM1). Program folder: $demo"
"$demo/kt3650"
