#!/usr/bin/env bash
# Installs what building and testing Quillory needs on Debian 12, then configures and builds one
# CMake preset. Sourced by run.sh, test.sh, package.sh and package-test.sh; safe to run again (it
# installs only what is missing).
set -euo pipefail

QUILLORY_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
    libturbojpeg0-dev libpng-dev libsqlite3-dev libzstd-dev liblz4-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    strace
    clang libclang-rt-14-dev # scripts/fuzz.sh: clang with libFuzzer and the sanitizers' runtimes
)
# The style check's tools (scripts/check-style.sh), pinned by .clang-format and .clang-tidy to
# version 14, which is what Debian 12 ships. Kept apart so that run.sh does not install them.
QUILLORY_STYLE_PACKAGES=(clang-format clang-tidy)
# The web build's (scripts/web.sh): emscripten, and what building the libraries from Debian's
# source packages needs (dpkg-source, a host compiler and tclsh for SQLite's amalgamation).
QUILLORY_WEB_PACKAGES=(emscripten cmake ninja-build build-essential dpkg-dev tcl xz-utils python3)

quillory_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

# quillory_install_missing [package...]: the packages named, or QUILLORY_PACKAGES.
quillory_install_missing() {
    local wanted=("$@")
    if [ ${#wanted[@]} -eq 0 ]; then
        wanted=("${QUILLORY_PACKAGES[@]}")
    fi
    local missing=()
    for package in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    local attempt
    for attempt in 1 2 3 4 5; do
        # dpkg may be locked by another installer for a moment; try again after a pause.
        if $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"; then
            return 0
        fi
        echo "apt-get failed (attempt $attempt); retrying in 5 s" >&2
        sleep 5
    done
    echo "Could not install: ${missing[*]}" >&2
    return 1
}

# quillory_build PRESET [extra cmake arguments...]
quillory_build() {
    local preset="$1"
    shift
    local root
    root="$(quillory_root)"
    cmake --preset "$preset" -S "$root" "$@" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
}
