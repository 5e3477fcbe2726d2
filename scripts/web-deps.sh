#!/usr/bin/env bash
# The web build's libraries, built with emscripten from Debian's own source packages into one
# prefix per set of versions. Sourced by web.sh; needs `root`, `jobs` and `pin` set by it.
#   quillory_web_deps_key      prints the key: the source versions, emcc's and this recipe's
#   quillory_web_deps_build D  builds every library missing from D/prefix (each one once)
# The sources come from a private apt configuration (a deb-src entry for the bookworm suite, its
# own lists and cache under the cache folder), so the system's apt is never touched.

# Bump when a recipe below changes what it builds, so old prefixes are not reused.
QUILLORY_WEB_RECIPE=1
QUILLORY_WEB_SOURCES=(libsdl2 libsdl2-image libsdl2-mixer sqlite3 libzstd lz4 libpng1.6 libjpeg-turbo zlib)

web_apt_dir() { echo "$QUILLORY_WEB_CACHE/apt"; }

web_apt() {
    local dir
    dir="$(web_apt_dir)"
    "$@" -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/parts" \
        -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" -o APT::Sandbox::User=root
}

# The private source lists, fetched once a day at most (kept when the network is away).
web_apt_update() {
    local dir
    dir="$(web_apt_dir)"
    mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/parts"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
        >"$dir/sources.list"
    local have
    have="$(find "$dir/lists" -maxdepth 1 -name '*Sources*' 2>/dev/null)"
    if [ -z "$(find "$dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null)" ]; then
        if ! web_apt apt-get update -qq; then
            # Offline: lists fetched before still name the versions the cache was built from.
            [ -n "$have" ] || { echo "web.sh: cannot fetch the bookworm source lists" >&2; return 1; }
            echo "web.sh: cannot refresh the bookworm source lists; using the ones from before" >&2
        fi
    fi
}

web_source_version() {
    web_apt apt-cache showsrc "$1" | awk -v p="$1" '$1 == "Package:" { ok = ($2 == p) } ok && $1 == "Version:" { print $2; exit }'
}

quillory_web_deps_key() {
    web_apt_update
    local line="recipe=$QUILLORY_WEB_RECIPE emcc=$(emcc -dumpversion)" package version
    for package in "${QUILLORY_WEB_SOURCES[@]}"; do
        version="$(web_source_version "$package")"
        if [ -z "$version" ]; then
            echo "web.sh: no source package $package in bookworm" >&2
            return 1
        fi
        line+=" $package=$version"
    done
    echo "$line" | sha256sum | cut -c1-16
}

# web_fetch PACKAGE: the unpacked source tree's path, in the build folder.
web_fetch() {
    local package="$1" dir="$build_dir/src/$1"
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir" && mkdir -p "$dir"
        (cd "$dir" && web_apt apt-get source -qq --only-source "$package/bookworm" >/dev/null 2>"$dir/fetch.log") ||
            { cat "$dir/fetch.log" >&2; echo "web.sh: cannot fetch the source of $package" >&2; return 1; }
        touch "$dir/.unpacked"
    fi
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

web_cmake() {
    local source="$1" binary="$2"
    shift 2
    taskset -c "$pin" emcmake cmake -S "$source" -B "$binary" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY "$@" >"$binary.log" 2>&1 ||
        { tail -n 30 "$binary.log" >&2; return 1; }
}

web_ninja() {
    taskset -c "$pin" cmake --build "$1" -j "$jobs" "${@:2}" >>"$1.log" 2>&1 || { tail -n 30 "$1.log" >&2; return 1; }
}

# web_objects LIBRARY FILE...: compiles the C files straight into prefix/lib/LIBRARY.a, for the
# libraries whose own build does not fit emscripten (or wants tools the tarball lacks).
web_objects() {
    local library="$1" objects="$build_dir/obj/$1"
    shift
    rm -rf "$objects" && mkdir -p "$objects"
    printf '%s\n' "$@" | taskset -c "$pin" xargs -P "$jobs" -I{} sh -c \
        'emcc -O2 $WEB_CFLAGS -c "$1" -o "$2/$(echo "$1" | tr / _).o"' _ {} "$objects" ||
        { echo "web.sh: compiling $library failed" >&2; return 1; }
    rm -f "$prefix/lib/$library.a"
    emar rcs "$prefix/lib/$library.a" "$objects"/*.o
}

build_zlib() {
    local src
    src="$(web_fetch zlib)"
    (cd "$src" && WEB_CFLAGS="-DZ_HAVE_UNISTD_H" web_objects libz adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c \
        gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
    cp "$src/zlib.h" "$prefix/include/"
    # As zlib's configure writes it: the library was built with unistd.h, and so must its users be.
    sed 's/^#ifndef Z_HAVE_UNISTD_H$/#define Z_HAVE_UNISTD_H\n&/' "$src/zconf.h" >"$prefix/include/zconf.h"
}

build_libpng() {
    local src
    src="$(web_fetch libpng1.6)"
    cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
    (cd "$src" && WEB_CFLAGS="-I$prefix/include -DPNG_ARM_NEON_OPT=0" web_objects libpng png.c pngerror.c \
        pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c \
        pngwrite.c pngwtran.c pngwutil.c)
    cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/"
}

build_zstd() {
    local src
    src="$(web_fetch libzstd)"
    (cd "$src/lib" && WEB_CFLAGS="-DZSTD_DISABLE_ASM -DZSTD_MULTITHREAD=0" web_objects libzstd \
        common/*.c compress/*.c decompress/*.c)
    cp "$src/lib/zstd.h" "$src/lib/zstd_errors.h" "$src/lib/zdict.h" "$prefix/include/"
}

# Only the block format: the undo history's tiles use nothing else.
build_lz4() {
    local src
    src="$(web_fetch lz4)"
    (cd "$src/lib" && web_objects liblz4 lz4.c)
    cp "$src/lib/lz4.h" "$prefix/include/"
}

# The amalgamation is generated on this machine (it needs tclsh and a host compiler), then
# compiled for the web with exclusive locking, so the write-ahead log needs no shared memory.
build_sqlite() {
    local src
    src="$(web_fetch sqlite3)"
    mkdir -p "$build_dir/sqlite-host"
    if [ ! -f "$build_dir/sqlite-host/sqlite3.c" ]; then
        (cd "$build_dir/sqlite-host" && "$src/configure" >configure.log 2>&1 &&
            taskset -c "$pin" make -j "$jobs" sqlite3.c >make.log 2>&1) ||
            { echo "web.sh: generating the SQLite amalgamation failed (see $build_dir/sqlite-host)" >&2; return 1; }
    fi
    (cd "$build_dir/sqlite-host" && WEB_CFLAGS="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_DEFAULT_LOCKING_MODE=1" web_objects libsqlite3 sqlite3.c)
    cp "$build_dir/sqlite-host/sqlite3.h" "$prefix/include/"
}

build_libjpeg_turbo() {
    local src
    src="$(web_fetch libjpeg-turbo)"
    # Its size checks go wrong under emcc: give the answers for wasm32.
    web_cmake "$src" "$build_dir/jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
        -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF -DSIZE_T=4 -DHAVE_SIZE_T=TRUE -DUNSIGNED_LONG=4 \
        -DHAVE_UNSIGNED_LONG=TRUE
    web_ninja "$build_dir/jpeg" --target turbojpeg-static
    cp "$build_dir/jpeg/libturbojpeg.a" "$prefix/lib/"
    cp "$src/turbojpeg.h" "$prefix/include/"
}

build_sdl2() {
    local src
    src="$(web_fetch libsdl2)"
    web_cmake "$src" "$build_dir/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
    web_ninja "$build_dir/sdl2" --target install
}

build_sdl2_image() {
    local src
    src="$(web_fetch libsdl2-image)"
    web_cmake "$src" "$build_dir/sdl2-image" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
    web_ninja "$build_dir/sdl2-image" --target install
}

build_sdl2_mixer() {
    local src
    src="$(web_fetch libsdl2-mixer)"
    web_cmake "$src" "$build_dir/sdl2-mixer" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
        -DSDL2MIXER_WAVE=ON
    web_ninja "$build_dir/sdl2-mixer" --target install
}

# quillory_web_deps_build FOLDER: FOLDER/prefix gets every library; one stamp per library, so an
# interrupted build goes on where it stopped and a finished one costs nothing.
quillory_web_deps_build() {
    local folder="$1"
    prefix="$folder/prefix"
    build_dir="$folder/build"
    mkdir -p "$prefix/include" "$prefix/lib" "$build_dir"
    local step started
    for step in zlib libpng zstd lz4 sqlite libjpeg_turbo sdl2 sdl2_image sdl2_mixer; do
        if [ -f "$folder/done-$step" ]; then
            continue
        fi
        started=$SECONDS
        web_step="$step" # named by web.sh's exit trap should the build stop here
        "build_$step"
        touch "$folder/done-$step"
        echo "  $step: $((SECONDS - started)) s"
    done
}
