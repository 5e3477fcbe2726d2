#!/usr/bin/env bash
# The package stage: builds the Debian package (package.sh), unpacks it into a scratch root, moves
# that root elsewhere and runs the unpacked program there on a script of its own, so it can only
# have found its assets beside itself; then checks the package with lintian, desktop-file-validate
# and appstreamcli. Prints one line per check and exits 1 when any failed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
QUILLORY_PACKAGES+=(lintian desktop-file-utils appstream dpkg-dev file)
quillory_install_missing
root="$(quillory_root)"
"$root/scripts/package.sh" >/dev/null

failures=0
pass() { echo "ok: $1"; }
fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}
# check WHAT COMMAND...: runs the command quietly, its output shown only when it fails.
check() {
    local what="$1" output
    shift
    if output="$("$@" 2>&1)"; then
        pass "$what"
    else
        fail "$what"
        printf '%s\n' "$output" >&2
    fi
}

debs=("$root"/build/package/quillory_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: package.sh should write one .deb to build/package/, found: ${debs[*]}" >&2
    exit 1
fi
deb="${debs[0]}"
version="$(dpkg-deb -f "$deb" Version)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/unpacked"
# The unpacked tree moved as a whole to a folder of another depth: only ../share/quillory from
# the program's own folder leads to the assets now.
mkdir -p "$scratch/elsewhere/deeper"
mv "$scratch/unpacked" "$scratch/elsewhere/deeper/root"
tree="$scratch/elsewhere/deeper/root"
program="$tree/usr/bin/quillory"
work="$scratch/work"
mkdir -p "$work"

# run_program ARGS...: the unpacked program from the scratch folder, headless, with no display and
# the asset variable as $assets_variable says (unset by default); its status, stdout and stderr
# land in $status, $work/out and $work/err.
assets_variable=(-u QUILLORY_ASSETS)
run_program() {
    status=0
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "${assets_variable[@]}" "$program" "$@") \
        >"$work/out" 2>"$work/err" || status=$?
}

# --- what the package holds
check "the control file depends on SDL2, found from the shared libraries" \
    grep -q "libsdl2-2.0-0" <(dpkg-deb -f "$deb" Depends)
if grep -qF "$root" "$program"; then
    fail "the packaged program names the source tree $root (it must not fall back to it)"
else
    pass "the packaged program holds no path of the source tree"
fi
check "the installed assets are the runtime files of assets/, sources and notes left out" \
    diff -r --exclude=src --exclude=README.md "$root/assets" "$tree/usr/share/quillory"
for size in 48 64 128 256 512; do
    check "the ${size} pixel icon is ${size} x ${size}" \
        grep -q "PNG image data, $size x $size," \
        <(file "$tree/usr/share/icons/hicolor/${size}x${size}/apps/org.quillory.Quillory.png")
done
check "the scalable icon is an SVG" \
    grep -q "SVG" <(file "$tree/usr/share/icons/hicolor/scalable/apps/org.quillory.Quillory.svg")
check "the changelog's latest entry is version $version" \
    test "$(dpkg-parsechangelog -l "$root/packaging/changelog" -S Version)" = "$version"
check "the AppStream metadata has a release $version" \
    grep -q "<release version=\"$version\"" "$tree/usr/share/metainfo/org.quillory.Quillory.metainfo.xml"

# --- the unpacked program
run_program --version
if [ "$status" -eq 0 ] && grep -Eqx "quillory $version( \(.+\))?" "$work/out"; then
    pass "--version prints quillory $version"
else
    fail "--version: status $status, printed '$(cat "$work/out")'"
fi

cat >"$work/paint.txt" <<'SCRIPT'
open-board PackageTest -1
wait 2
canvas blank.png
drag 100 80 520 280 12
drag 120 300 560 60 12
wait 2
canvas painted.png
screenshot shot.png
SCRIPT
run_program --headless --size 640x360 --data-dir "$work/data" --script paint.txt
if [ "$status" -eq 0 ]; then
    pass "the moved program ran a script from the scratch folder"
else
    fail "the moved program ran a script: status $status, stderr: $(cat "$work/err")"
fi
check "the screenshot is a 640 x 360 PNG" grep -q "PNG image data, 640 x 360," <(file "$work/shot.png")
check "the canvas is an RGBA PNG" grep -q "PNG image data, .*RGBA" <(file "$work/painted.png")
files_differ() { ! cmp -s "$1" "$2"; }
check "the strokes changed the canvas" files_differ "$work/blank.png" "$work/painted.png"
check "the data folder holds the preference file" test -s "$work/data/preferences.db"

mv "$tree/usr/share/quillory" "$tree/usr/share/quillory-away"
run_program --headless --data-dir "$work/data" --script paint.txt
expected="quillory: cannot find the asset folder; looked in $tree/usr/share/quillory, QUILLORY_ASSETS (unset)"
if [ "$status" -eq 1 ] && [ "$(cat "$work/err")" = "$expected" ]; then
    pass "without its assets the program says where it looked, in one line, and exits 1"
else
    fail "without its assets: status $status, stderr: $(cat "$work/err")"
fi
assets_variable=("QUILLORY_ASSETS=$tree/usr/share/quillory-away")
run_program --headless --size 640x360 --data-dir "$work/data2" --script paint.txt
assets_variable=(-u QUILLORY_ASSETS)
check "QUILLORY_ASSETS leads the program to assets kept elsewhere" test "$status" -eq 0
mv "$tree/usr/share/quillory-away" "$tree/usr/share/quillory"

# --- the validators
lintian_status=0
lintian_report="$(lintian --fail-on error,warning --display-info "$deb" 2>&1)" || lintian_status=$?
lintian_report="$(grep -v "running with root privileges" <<<"$lintian_report" || true)"
echo "lintian says: ${lintian_report:-nothing}"
check "lintian finds no error or warning" test "$lintian_status" -eq 0
desktop_report="$(desktop-file-validate "$tree/usr/share/applications/org.quillory.Quillory.desktop" 2>&1)" ||
    fail "desktop-file-validate: $desktop_report"
# Its one hint, about two main categories, is what asking for both Education and Graphics means.
if grep -Eq ': (error|warning):' <<<"$desktop_report"; then
    fail "desktop-file-validate: $desktop_report"
else
    pass "desktop-file-validate finds no error or warning"
fi
check "appstreamcli validates the installed tree" appstreamcli validate-tree --no-net "$tree"
check "appstreamcli validates the metadata with explanations" \
    appstreamcli validate --no-net --explain "$tree/usr/share/metainfo/org.quillory.Quillory.metainfo.xml"
# man_page_is_quiet PAGE: formats the page as lintian does, failing on any warning from groff.
man_page_is_quiet() {
    local warnings
    warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)"
    printf '%s' "$warnings"
    [ -z "$warnings" ]
}
check "the manual page formats without warnings" man_page_is_quiet "$tree/usr/share/man/man6/quillory.6.gz"

if [ "$failures" -ne 0 ]; then
    echo "$failures package check(s) failed" >&2
    exit 1
fi
echo "package: all checks passed ($deb)"
