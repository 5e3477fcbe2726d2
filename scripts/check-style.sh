#!/usr/bin/env bash
# The style checks: every tracked C++ file as .clang-format lays it out, and no clang-tidy finding
# (.clang-tidy) in any source of the release build, tests and benchmarks included. Each check
# names the files that fail it and ends with one summary line; the script fails if either does.
#   scripts/check-style.sh [format|tidy|tidy-code]    (default: format and tidy, format first)
# tidy-code leaves the sources of tests/ out: CI runs that, since the tests' gtest and gmock
# templates make up two thirds of clang-tidy's time; run the whole tidy before changing tests.
# clang-tidy needs the release build's compile_commands.json; the script configures the release
# preset for it (configuring is enough: the only files the build makes before compiling are the
# per-level include folders, and configure makes those). QUILLORY_JOBS sets how many clang-tidy
# processes run at once (default: every core this process may use).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
root="$(quillory_root)"
cd "$root"

what="${1:-all}"
case "$what" in
all | format | tidy | tidy-code) ;;
*)
    echo "usage: $0 [format|tidy|tidy-code]" >&2
    exit 2
    ;;
esac
jobs="${QUILLORY_JOBS:-$(nproc)}"

quillory_install_missing "${QUILLORY_STYLE_PACKAGES[@]}"

# The settings are pinned for version 14; another version may lay out or report differently.
warn_unless_14() {
    local tool="$1" version
    version="$("$tool" --version)"
    if [[ "$version" != *"version 14."* ]]; then
        echo "note: $tool is not version 14 (${version%%$'\n'*}); results may differ" >&2
    fi
}

check_format() {
    warn_unless_14 clang-format
    local files
    mapfile -t files < <(git ls-files '*.h' '*.cpp')
    if [ ${#files[@]} -eq 0 ]; then
        echo "format: FAILED: git lists no C++ files (not a checkout?)" >&2
        return 1
    fi
    local drifted
    mapfile -t drifted < <(printf '%s\0' "${files[@]}" |
        xargs -0 -n 16 -P "$jobs" sh -c \
            'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh |
        sort)
    if [ ${#drifted[@]} -ne 0 ]; then
        printf '  %s\n' "${drifted[@]}"
        echo "format: FAILED: ${#drifted[@]} of ${#files[@]} files drift from .clang-format" \
            "(fix one with: clang-format -i FILE)"
        return 1
    fi
    echo "format: ok: ${#files[@]} files as .clang-format lays them out"
}

check_tidy() {
    warn_unless_14 clang-tidy
    local started=$SECONDS
    # Configuring needs the build's own packages (CMake finds SDL2 and the codecs).
    quillory_install_missing
    cmake --preset release -S "$root" -DQUILLORY_TESTS=ON -DQUILLORY_BENCH=ON >/dev/null
    local database="$root/build/release/compile_commands.json"
    local sources
    # A source compiled into several targets (tools/library_anchor.cpp) is checked once.
    mapfile -t sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" | sort -u |
        if [ "$what" = "tidy-code" ]; then grep -v "^$root/tests/"; else cat; fi)
    if [ ${#sources[@]} -eq 0 ]; then
        echo "tidy: FAILED: no sources in $database" >&2
        return 1
    fi

    logs="$(mktemp -d)"
    trap 'rm -rf "$logs"' EXIT
    local index=0 source
    for source in "${sources[@]}"; do
        printf '%s\0%s\0' "$source" "$logs/$index"
        index=$((index + 1))
    done | xargs -0 -n 2 -P "$jobs" sh -c \
        'clang-tidy -p "$0" --quiet "$1" >"$2.log" 2>&1; echo $? >"$2.rc"' "$root/build/release"

    # A header's finding comes once per source that includes it, and under two names: from the
    # source tree and through the build's per-level include folders. Each is listed once.
    local findings
    mapfile -t findings < <(cat "$logs"/*.log |
        grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' |
        sed -e "s#^$root/##" -e 's#^build/release/levels/[^/]*/##' |
        sort -t: -k1,1 -k2,2n -k3,3n | uniq)
    # A source that failed without a finding (a crash, a compile database problem) also fails.
    local broken=() rc
    for ((index = 0; index < ${#sources[@]}; index++)); do
        rc="$(cat "$logs/$index.rc")"
        if [ "$rc" != "0" ] && ! grep -qE '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$logs/$index.log"; then
            broken+=("${sources[$index]#"$root/"}")
            sed 's/^/    /' "$logs/$index.log" | tail -n 20
        fi
    done

    local took="$((SECONDS - started)) s with $jobs jobs"
    if [ ${#findings[@]} -ne 0 ] || [ ${#broken[@]} -ne 0 ]; then
        if [ ${#findings[@]} -ne 0 ]; then
            printf '  %s\n' "${findings[@]}"
        fi
        if [ ${#broken[@]} -ne 0 ]; then
            printf '  clang-tidy failed on %s\n' "${broken[@]}"
        fi
        local files
        files="$(printf '%s\n' "${findings[@]}" | cut -d: -f1 | sort -u | grep -c . || true)"
        echo "tidy: FAILED: ${#findings[@]} findings in $files files, ${#broken[@]} sources not checked" \
            "(${#sources[@]} sources, $took; details: clang-tidy -p build/release FILE)"
        return 1
    fi
    echo "tidy: ok: no findings in ${#sources[@]} sources and the headers they include ($took)"
}

status=0
if [ "$what" = "all" ] || [ "$what" = "format" ]; then
    check_format || status=1
fi
if [ "$what" != "format" ]; then
    check_tidy || status=1
fi
exit "$status"
