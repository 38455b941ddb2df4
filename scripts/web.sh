#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL2) in one command:
#   scripts/web.sh            install the toolchain, build the libraries once, build the page
#   scripts/web.sh --serve    the same, then serve the page on http://127.0.0.1:8080/ for play
#   scripts/web.sh --test     the same, then the browser test (headless Chromium)
#   scripts/web.sh --deps     only the toolchain and the libraries
# Everything comes from Debian's packages: the compiler is Debian's emscripten, and SDL2,
# freetype, libpng, libjpeg-turbo, zlib and SQLite are built from Debian's own
# source packages into build/web-deps/prefix, once; later runs reuse that prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mode=build
port=${SHAPEGATE_WEB_PORT:-8080}
case "${1:-}" in
  "") ;;
  --serve) mode=serve ;;
  --test) mode=test ;;
  --deps) mode=deps ;;
  -h | --help)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *)
    echo "web.sh: unknown option '$1' (try --help)" >&2
    exit 2
    ;;
esac

# SHAPEGATE_WEB_DEPS puts the libraries elsewhere, to share them between clones on one machine.
deps="${SHAPEGATE_WEB_DEPS:-$root/build/web-deps}"
prefix="$deps/prefix"
jobs=${SHAPEGATE_WEB_JOBS:-6}
export NODE_PATH=/usr/share/nodejs  # Debian's node modules (acorn) for emscripten's JS steps
# emscripten's commands run "python3" from PATH; a version manager's shim there costs a few
# tenths of a second each time, and the libraries' configure checks run it hundreds of times.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

install_toolchain() {
  scripts/install-deps.sh
  local wanted=(emscripten dpkg-dev tcl chromium ca-certificates brotli python3)
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # Node.js and npm may come from elsewhere than Debian (a machine's own Node.js carries npm).
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  local need_src=0
  # Debian's source packages come from the same archive hosts as its binaries: a deb-src twin
  # of each configured deb entry.
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    need_src=1
  fi
  if [ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ]; then return; fi
  if [ $need_src -eq 1 ]; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        $sudo tee /etc/apt/sources.list.d/shapegate-deb-src.sources >/dev/null
    else
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        $sudo tee /etc/apt/sources.list.d/shapegate-deb-src.list >/dev/null
    fi
  fi
  $sudo apt-get update -q
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# One Debian source package, unpacked (with Debian's patches) under build/web-deps/src.
fetch_source() {
  local package=$1 version=${2:-}
  local dir="$deps/src/$package"
  [ -d "$dir" ] && return
  mkdir -p "$deps/downloads/$package" "$deps/src"
  (
    cd "$deps/downloads/$package"
    apt-get source --download-only "$package${version:+=$version}" >/dev/null
    dpkg-source --no-check -x ./*.dsc "$dir" >/dev/null
  )
}

# Each library is built once: its stamp holds a hash of its own recipe (the function that
# builds it), so changing one recipe rebuilds that library alone. Build folders are kept, so a
# rebuild does not run the slow configure checks again.
build_one() {
  local name=$1
  local hash
  hash=$( (declare -f "build_$name"; echo "${cm[*]}") | sha256sum | cut -c1-16)
  [ "$(cat "$deps/stamps/$name" 2>/dev/null)" = "$hash" ] && return
  echo "Building $name for the web"
  local start=$SECONDS
  "build_$name"
  mkdir -p "$deps/stamps"
  echo "$hash" >"$deps/stamps/$name"
  echo "  $name: $((SECONDS - start)) s"
}

flags="-O2 -pthread"
# Optimised through the build type, not the flags: the configure checks (hundreds of small
# programs, each linked by emscripten) then link unoptimised, several times faster.
cm=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_C_FLAGS=-pthread -DCMAKE_CXX_FLAGS=-pthread -DBUILD_SHARED_LIBS=OFF)
b="$deps/obj"

cmake_library() {
  local source=$1 folder=$2
  shift 2
  emcmake cmake -S "$deps/src/$source" -B "$b/$folder" "${cm[@]}" "$@" >"$b/$folder.log" 2>&1 ||
    { tail -30 "$b/$folder.log"; return 1; }
  cmake --build "$b/$folder" -j"$jobs" >>"$b/$folder.log" 2>&1 || { tail -30 "$b/$folder.log"; return 1; }
  cmake --install "$b/$folder" >>"$b/$folder.log" 2>&1
}

# zlib: its CMake wants a file Debian's tarball leaves out; its sources compile on their own.
build_zlib() {
  fetch_source zlib 1:1.2.13.dfsg-1
  local z="$deps/src/zlib"
  mkdir -p "$b/zlib"
  cp "$z/zconf.h.in" "$b/zlib/zconf.h"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc $flags -DHAVE_UNISTD_H -I"$b/zlib" -I"$z" -c "$z/$c.c" -o "$b/zlib/$c.o"
  done
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "$b"/zlib/*.o
  cp "$z/zlib.h" "$b/zlib/zconf.h" "$prefix/include/"
}

build_sdl2() {
  fetch_source libsdl2
  cmake_library libsdl2 sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON
}

build_freetype() {
  fetch_source freetype
  cmake_library freetype freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"
}

# libpng and libjpeg-turbo: the banner pictures' decoders, as on the desktop (the security
# suite's newest libpng source is not always on the archive: this one is).
build_png() {
  fetch_source libpng1.6 1.6.39-2+deb12u5
  cmake_library libpng1.6 png -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}

# Its type-size checks come out wrong under emscripten: WebAssembly's size_t and long are 4 bytes.
build_jpeg() {
  fetch_source libjpeg-turbo
  cmake_library libjpeg-turbo jpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE \
    -DUNSIGNED_LONG=4
}

# SQLite: its one-file build, made by its own makefile. One page, one connection: no WAL (its
# shared-memory index has nothing to share in a browser), no loadable extensions.
build_sqlite() {
  fetch_source sqlite3
  mkdir -p "$b/sqlite"
  [ -f "$b/sqlite/sqlite3.c" ] ||
    (cd "$b/sqlite" && "$deps/src/sqlite3/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  emcc $flags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_THREADSAFE=1 -c "$b/sqlite/sqlite3.c" \
    -o "$b/sqlite/sqlite3.o"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite/sqlite3.o"
  cp "$b/sqlite/sqlite3.h" "$prefix/include/"
}

# The header-only libraries are Debian's own (libglm-dev, nlohmann-json3-dev, libcli11-dev).
build_headers() {
  mkdir -p "$prefix/host-include"
  ln -sfn /usr/include/glm "$prefix/host-include/glm"
  ln -sfn /usr/include/nlohmann "$prefix/host-include/nlohmann"
  ln -sfn /usr/include/CLI "$prefix/host-include/CLI"
}

build_deps() {
  mkdir -p "$prefix/lib" "$prefix/include" "$b"
  for library in zlib sdl2 freetype png jpeg sqlite headers; do build_one $library; done
}

install_toolchain
build_deps
[ $mode = deps ] && exit 0

cmake --preset web -DSHAPEGATE_WEB_PREFIX="$prefix"
cmake --build --preset web -j"$jobs"
echo "The page: build/web/app/shapegate.html"

case $mode in
  serve) exec python3 scripts/web_server.py build/web/app --port "$port" ;;
  test) exec ctest --preset web ;;
esac
