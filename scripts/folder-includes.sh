#!/bin/sh
# Counts the quoted includes between the program's folders: one line per pair, "from -> to count", for the
# folders that hold sources (tests/, bench/ and fuzz/ left out), a folder's includes of itself left out.
set -eu
cd "$(dirname "$0")/.."
for dir in */; do
    dir=${dir%/}
    case "$dir" in tests | bench | fuzz | build* | docs | packaging | scripts | translations) continue ;; esac
    grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$dir" --include='*.h' --include='*.cpp' \
        2>/dev/null | sed -E 's/.*"([a-z]+)\//\1/' | grep -vx "$dir" | sed "s|^|$dir -> |" || true
done | sort | uniq -c | awk '{ printf "%-10s -> %-10s %4d\n", $2, $4, $1 }'
