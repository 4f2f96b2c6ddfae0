#!/bin/sh
# The build a server installs (the "server" preset: KT_DESKTOP=OFF, Ninja, in build-server/): configures and
# builds it, fails when kt3650ctl, kt3650d or the simulator is missing or links Qt Widgets or Qt Charts, then
# runs its tests (the layers below the window model and the server's programs). JOBS sets the build's
# parallelism.
set -eu
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
cmake --preset server >/dev/null
cmake --build --preset server -j"$jobs"
status=0
for program in build-server/bin/kt3650ctl build-server/bin/kt3650d build-server/bin/kt3650-sim; do
    [ -e "$program" ] || { echo "$program was not built" >&2; status=1; continue; }
    if readelf -d "$program" | grep -E 'NEEDED.*libQt6(Widgets|Charts)'; then
        echo "$program links Qt Widgets or Qt Charts" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] || exit 1
ctest --preset server
echo "server build: built and tested without Qt Widgets and Qt Charts"
