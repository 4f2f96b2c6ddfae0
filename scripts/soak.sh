#!/bin/sh
# Long runs against the recorder simulator, outside CI: a cyclic live reading at 100 ms for
# SOAK_CYCLIC_SECONDS (default 600) and an item download of SOAK_RECORDS records (default 1000, about
# 8½ minutes at one record per 500 ms). Prints the resident memory at the start and the end of each run and
# fails when an exchange was missed, repeated or overlapped. 0 skips a run.
#   scripts/soak.sh BUILD_DIR
set -eu
build=${1:-build}
cd "$(dirname "$0")/.."
cmake --build "$build" --target kt_soak -j"${JOBS:-2}"
bin=$(cd "$build/bin" && pwd)
QT_QPA_PLATFORM=offscreen KT_BIN_DIR="$bin" "$bin/kt_soak" \
    --cyclic-seconds "${SOAK_CYCLIC_SECONDS:-600}" --records "${SOAK_RECORDS:-1000}"
