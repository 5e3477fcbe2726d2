#!/usr/bin/env bash
# Builds Quillory's Debian package on Debian 12 and writes it to build/package/, installing what the
# build needs first (as run.sh does). Install it with: sudo apt install ./build/package/quillory_*.deb
# The build folder is build/package-build: a release build for /usr, with Debian's hardening flags,
# that never falls back to this source tree's assets.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# dpkg-shlibdeps (dpkg-dev) works out the dependencies, from the programs CPack finds with file.
QUILLORY_PACKAGES+=(dpkg-dev file)
quillory_install_missing
# Debian's full hardening, bindnow included, as a Debian package build would use.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
root="$(quillory_root)"
build="$root/build/package-build"
out="$root/build/package"

# dpkg-buildflags maps the current folder out of file names in the binary: build from the root.
cd "$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DQUILLORY_TESTS=OFF -DQUILLORY_BENCH=OFF -DQUILLORY_BUILD_TREE_ASSETS=OFF \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -rf "$out"
(cd "$build" && cpack -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/quillory_*.deb
