#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for a bounded time each, on the seeds in tests/fuzz/corpus.
# Fails on any crash, sanitizer report, uncaught exception, hang (-timeout), leak or memory blow-up.
#   tests/fuzz/run.sh [build folder] [seconds per harness] [harness names, default all]
# New inputs the fuzzer finds go to <build>/fuzz-corpus/<name> (the seeds stay as committed);
# a failing input is saved as <build>/fuzz-artifacts/<name>-crash-... and replays with
#   <build>/tests/fuzz/fuzz_<name> <that file>
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${1:-build-fuzz}")"
seconds="${2:-60}"
shift $(($# < 2 ? $# : 2))
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(scene walkthrough buildlist)

# The content copy sits on disk in the build folder, where directories and files behave as on a
# player's machine; the inputs the harnesses write go to a memory-backed folder when there is one.
mkdir -p "$build/fuzz-tmp"
export TMPDIR="$build/fuzz-tmp"
if [ -z "${CAMPUS_FUZZ_SCRATCH:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export CAMPUS_FUZZ_SCRATCH=/dev/shm
fi
for s in llvm-symbolizer-16 llvm-symbolizer; do
    if command -v "$s" >/dev/null; then export ASAN_SYMBOLIZER_PATH="$(command -v "$s")"; break; fi
done
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=()
summary=()
for name in "${names[@]}"; do
    exe="$build/tests/fuzz/fuzz_$name"
    if [ ! -x "$exe" ]; then
        echo "fuzz: no harness $exe (build the fuzz preset first)" >&2
        exit 2
    fi
    mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-artifacts"
    log="$build/fuzz-artifacts/$name.log"
    dict=()
    [ -f "$here/$name.dict" ] && dict=(-dict="$here/$name.dict")
    echo "== fuzz_$name for ${seconds}s"
    "$exe" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-" \
        "$build/fuzz-corpus/$name" "$here/corpus/$name" >"$log" 2>&1
    rc=$?
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    summary+=("fuzz_$name: ${runs:-?} executions in ${seconds}s, exit $rc")
    if [ $rc -ne 0 ]; then
        failed+=("$name")
        tail -n 60 "$log" >&2
    fi
done
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: FAILED: ${failed[*]} (logs and inputs in $build/fuzz-artifacts)" >&2
    exit 1
fi
echo "fuzz: no crash, hang or leak"
