#!/usr/bin/env bash
# Quillory in the browser.
#   scripts/web.sh build         installs what is missing (emscripten and the host tools the
#                                libraries' sources need), builds the libraries from Debian's
#                                source packages once (cached by their versions), builds the app
#                                with the `web` preset and writes the site to build/web/site/
#   scripts/web.sh serve [PORT]  serves build/web/site on 127.0.0.1:PORT (8080)
# QUILLORY_WEB_CACHE is where the libraries are kept
# (default ${XDG_CACHE_HOME:-$HOME/.cache}/quillory/web-deps); QUILLORY_WEB_JOBS the build jobs (every
# core this process may use), QUILLORY_WEB_CPUS the cores they run on (those same cores).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
root="$(quillory_root)"
source "$root/scripts/web-deps.sh"

QUILLORY_WEB_CACHE="${QUILLORY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillory/web-deps}"
jobs="${QUILLORY_WEB_JOBS:-$(nproc)}"
pin="${QUILLORY_WEB_CPUS:-$(taskset -pc $$ | sed 's/.*: //')}"
site="$root/build/web/site"
# emcc's JavaScript tools find their node modules here on Debian.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# and run with the system's Python they were packaged for, whatever python3 is first on PATH.
if [ -x /usr/bin/python3 ]; then
    export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
fi

usage() {
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
}

stage_started=$SECONDS
stage_name=""
web_step=""
stage() {
    if [ -n "$stage_name" ]; then
        echo "== $stage_name: $((SECONDS - stage_started)) s"
    fi
    stage_name="$1"
    stage_started=$SECONDS
    [ -z "$stage_name" ] || echo "== $stage_name"
}

on_exit() {
    local status=$?
    if [ "$status" -ne 0 ] && [ -n "$stage_name" ]; then
        echo "web.sh: failed in the stage \"$stage_name\"${web_step:+ (building $web_step)} after $((SECONDS - stage_started)) s" >&2
    fi
}
trap on_exit EXIT

build() {
    local total=$SECONDS key deps
    stage "packages"
    quillory_install_missing "${QUILLORY_WEB_PACKAGES[@]}"
    stage "libraries"
    mkdir -p "$QUILLORY_WEB_CACHE"
    key="$(quillory_web_deps_key)"
    deps="$QUILLORY_WEB_CACHE/$key"
    echo "  cache: $deps"
    quillory_web_deps_build "$deps"
    web_step=""
    stage "configure"
    mkdir -p "$root/build"
    (cd "$root" && cmake --preset web -DQUILLORY_WEB_DEPS="$deps/prefix" >"$root/build/web-configure.log" 2>&1) ||
        { tail -n 40 "$root/build/web-configure.log" >&2; return 1; }
    stage "app"
    (cd "$root" && taskset -c "$pin" cmake --build --preset web -j "$jobs")
    stage "site"
    write_site
    stage ""
    echo "site: $site ($(du -sh "$site" | cut -f1), built in $((SECONDS - total)) s)"
}

# The app's files come from the build; the rest of the site is the repository's web/site as it is.
write_site() {
    local out="$root/build/web/app"
    rm -rf "$site" && mkdir -p "$site"
    cp "$out"/index.html "$out"/index.js "$out"/index.wasm "$out"/index.data "$site/"
    if [ -d "$root/web/site" ]; then
        cp -R "$root/web/site/." "$site/"
    fi
    # The offline worker caches what this list names, under a key of the files' contents.
    "$root/web/make-site-list.sh" "$site"
}

serve() {
    local port="${1:-8080}"
    case "$port" in
        '' | *[!0-9]*) echo "web.sh: the port must be a number, not \"$port\"" >&2 && exit 2 ;;
    esac
    if [ ! -f "$site/index.html" ]; then
        echo "web.sh: no site in $site; run scripts/web.sh build first" >&2
        exit 1
    fi
    quillory_install_missing python3
    echo "Serving $site on http://127.0.0.1:$port/ (Ctrl-C ends it)"
    exec python3 "$root/scripts/web-serve.py" "$site" "$port"
}

case "${1:-}" in
    build) build ;;
    serve) serve "${2:-8080}" ;;
    *) usage ;;
esac
