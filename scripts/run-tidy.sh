#!/bin/sh
# clang-tidy as .clang-tidy configures it, over the program's own sources in the build folder's compile
# database (make build first). Fails when it reports anything in the program's folders; what it says about
# Qt's or the system's headers is left out.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${JOBS:-$(nproc)}
root=$(pwd)
report=$(mktemp)
trap 'rm -f "$report"' EXIT
run-clang-tidy -p "$build" -j "$jobs" -quiet "^$root/(model|link|device|records|archive|login|session|monitor|reports|app|ui|cli|service|sim)/" \
    >"$report" 2>&1 || true
found=$(sed 's/\x1b\[[0-9;]*m//g' "$report" | grep -E "^$root/[a-z]+/[^:]+:[0-9]+:[0-9]+: (warning|error):" | sort -u || true)
if [ -n "$found" ]; then
    echo "$found" >&2
    exit 1
fi
echo "clang-tidy: nothing found in $(grep -c '^clang-tidy' "$report") files"
