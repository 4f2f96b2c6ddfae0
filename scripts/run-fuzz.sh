#!/bin/sh
# Builds the libFuzzer targets (preset "fuzz") and runs each for SECONDS (default 30) on its seed corpus in
# fuzz/corpus/<target>/. Fails when any target finds a crash, a sanitizer report, a leak, a timeout or runs
# out of memory; the input that did it is left in build-fuzz/fuzz-findings/. FUZZ_JOBS targets run at once
# (default 2), JOBS compile jobs build them (default 2).
set -eu
seconds=${1:-30}
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build-fuzz

cmake --preset fuzz >/dev/null
cmake --build "$build" --target fuzzers -j"${JOBS:-2}"

targets=$(sed -n 's/^kt_add_fuzzer(\([a-z0-9_]*\).*/\1/p' fuzz/CMakeLists.txt)
findings=$build/fuzz-findings
logs=$build/fuzz-logs
mkdir -p "$findings" "$logs"

# One target: the grown corpus stays in the build folder, the committed seeds are only read.
run_one() {
    t=$1
    mkdir -p "$build/fuzz-corpus/$t"
    if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/bin/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/$t-" "$build/fuzz-corpus/$t" "$root/fuzz/corpus/$t" \
        >"$logs/$t.log" 2>&1; then
        echo "ok $t"
    else
        echo "FAIL $t"
    fi
}

started=$(date +%s)
results=$logs/results
: >"$results"
running=0
for t in $targets; do
    run_one "$t" >>"$results" &
    running=$((running + 1))
    if [ "$running" -ge "${FUZZ_JOBS:-2}" ]; then
        wait
        running=0
    fi
done
wait

printf '%-24s %12s %8s %8s %8s\n' target executions exec/s cov ft
for t in $targets; do
    log=$logs/$t.log
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    cov=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    ft=$(echo "$last" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
    printf '%-24s %12s %8s %8s %8s\n' "$t" "${runs:--}" "${speed:--}" "${cov:--}" "${ft:--}"
done
echo "fuzzing took $(($(date +%s) - started)) s"

if grep -q '^FAIL' "$results"; then
    for t in $(sed -n 's/^FAIL //p' "$results"); do
        echo "---- $t: $logs/$t.log"
        grep -E 'ERROR|SUMMARY|contract broken|fatal:|Test unit written' "$logs/$t.log" | head -n 20
    done
    exit 1
fi
