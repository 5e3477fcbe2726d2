#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and libFuzzer (address and undefined-behaviour
# sanitizers on) in build/fuzz, and runs each for a bounded time from its seed corpus. Exits
# non-zero when any target finds a crash, a leak, a timeout or a broken check; the input that did
# it is kept in build/fuzz/findings/. New inputs go to build/fuzz/work/, never into the repository.
#   QUILLORY_FUZZ_SECONDS  seconds per target (default 30)
#   QUILLORY_FUZZ_JOBS     targets run side by side (default 2)
#   QUILLORY_FUZZ_TARGETS  the targets to run, separated by spaces (default: all of fuzz/fuzz_*.cpp)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
quillory_install_missing
root="$(quillory_root)"
build="$root/build/fuzz"
seconds="${QUILLORY_FUZZ_SECONDS:-30}"
jobs="${QUILLORY_FUZZ_JOBS:-2}"
targets="${QUILLORY_FUZZ_TARGETS:-$(cd "$root/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//' | tr '\n' ' ')}"

# Without the function check: clang 14 cannot place its prologue data beside the fuzzer's coverage
# counters ("Cannot represent a difference across sections").
sanitizers="-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQUILLORY_FUZZ=ON -DQUILLORY_TESTS=OFF -DQUILLORY_BENCH=OFF \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
# shellcheck disable=SC2086 # one target per word
cmake --build "$build" -j "$(nproc)" --target $targets

# The store targets write and fsync a database per input: in memory when the machine has a tmpfs.
scratch="$build/tmp"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch="$(mktemp -d /dev/shm/quillory-fuzz-XXXXXX)"
    trap 'rm -rf "$scratch"' EXIT
fi
mkdir -p "$scratch" "$build/findings"

run_target() {
    local target="$1"
    mkdir -p "$build/work/$target"
    if TMPDIR="$scratch" ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" \
        "$build/work/$target" "$root/fuzz/corpus/$target" >"$build/$target.log" 2>&1; then
        echo "$target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$') inputs, no finding"
    else
        echo "$target: FOUND A PROBLEM (build/fuzz/$target.log, build/fuzz/findings/)"
        tail -n 40 "$build/$target.log"
        return 1
    fi
}

failed=0
running=0
for target in $targets; do
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"
