#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quillory with its tests and runs the whole suite:
#   1. the release build's suite (unit, component, golden, end-to-end and crash tests, and the
#      fuzz corpora replayed);
#   2. the same suite under the address and undefined-behaviour sanitizers;
#   3. the fuzz targets, each for a bounded time (scripts/fuzz.sh);
#   4. the Debian package, unpacked and run from elsewhere, and its validators
#      (scripts/package-test.sh);
#   5. the web build (scripts/web.sh build) and its tests in headless Chromium (tests/web/run.sh).
# QUILLORY_SKIP_SANITIZER=1, QUILLORY_SKIP_FUZZ=1, QUILLORY_SKIP_PACKAGE=1 and QUILLORY_SKIP_WEB=1
# leave a stage out; --native runs only the first stage, for a quick local run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
quillory_install_missing
root="$(quillory_root)"
native_only=0
if [ "${1:-}" = "--native" ]; then
    native_only=1
fi
werror=OFF
if [ "${CI:-}" = "true" ]; then
    werror=ON
fi
jobs="$(nproc)"

quillory_build release -DQUILLORY_WERROR="$werror" -DQUILLORY_TESTS=ON -DQUILLORY_BENCH=ON
(cd "$root/build/release" && ctest --output-on-failure -j "$jobs" --timeout 600)
if [ "$native_only" = "1" ]; then
    exit 0
fi

if [ "${QUILLORY_SKIP_SANITIZER:-0}" != "1" ]; then
    quillory_build asan -DQUILLORY_WERROR="$werror" -DQUILLORY_TESTS=ON
    (cd "$root/build/asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" --timeout 900)
fi
if [ "${QUILLORY_SKIP_FUZZ:-0}" != "1" ]; then
    "$root/scripts/fuzz.sh"
fi
if [ "${QUILLORY_SKIP_PACKAGE:-0}" != "1" ]; then
    "$root/scripts/package-test.sh"
fi
if [ "${QUILLORY_SKIP_WEB:-0}" != "1" ]; then
    "$root/scripts/web.sh" build
    "$root/tests/web/run.sh"
fi
