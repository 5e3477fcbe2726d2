#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quillory with its tests and runs the whole suite:
# the release build first, then the address and undefined-behaviour sanitizer build.
# Set QUILLORY_SKIP_SANITIZER=1 to run only the release build.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
quillory_install_missing
root="$(quillory_root)"
werror=OFF
if [ "${CI:-}" = "true" ]; then
    werror=ON
fi
jobs="$(nproc)"

quillory_build release -DQUILLORY_WERROR="$werror" -DQUILLORY_TESTS=ON -DQUILLORY_BENCH=ON
(cd "$root/build/release" && ctest --output-on-failure -j "$jobs" --timeout 600)

if [ "${QUILLORY_SKIP_SANITIZER:-0}" != "1" ]; then
    quillory_build asan -DQUILLORY_WERROR="$werror" -DQUILLORY_TESTS=ON
    (cd "$root/build/asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" --timeout 900)
fi
