#!/usr/bin/env bash
# Fetches the sources of the libraries the game links (Debian source packages) and builds them with
# Emscripten into a prefix that is reused while nothing of its inputs changes.
#
#   tools/web/deps.sh            prints the prefix (building it first when it is missing)
#
# TARVO_WEB_CACHE (default ~/.cache/tarvo-web) holds the fetched sources (src/) and the built prefixes
# (deps-KEY/). KEY is a digest of the source package versions, the compiler and this script, so a
# change of any of them builds a new prefix beside the old one.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
CACHE=${TARVO_WEB_CACHE:-$HOME/.cache/tarvo-web}
SRC=$CACHE/src
JOBS=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Source package = version built. The versions are the inputs of the build: a version the mirror no
# longer carries (a security update replaced it) is replaced by the mirror's one, with a warning.
PACKAGES=(
  libsdl2=2.26.5+dfsg-1
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
  box2d=2.4.1-3
  sqlite3=3.40.1-2+deb12u2
  openssl=3.0.20-1~deb12u2
)

log() { echo "tools/web/deps.sh: $*" >&2; }

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# apt-get source needs deb-src entries; they mirror the deb entries of the machine.
ensure_deb_src() {
  if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return; fi
  log "adding deb-src entries (/etc/apt/sources.list.d/tarvo-web-src.sources) and updating the lists"
  local f=/etc/apt/sources.list.d/tarvo-web-src.sources tmp
  tmp=$(mktemp)
  for s in /etc/apt/sources.list.d/*.sources; do
    [ -e "$s" ] || continue
    [ "$s" = "$f" ] && continue
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb($|[ \n])/ && /deb\.debian\.org|debian/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' "$s" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
    [ -s "$tmp.list" ] && $SUDO cp "$tmp.list" /etc/apt/sources.list.d/tarvo-web-src.list
  fi
  [ -s "$tmp" ] && $SUDO cp "$tmp" "$f"
  rm -f "$tmp" "$tmp.list"
  $SUDO apt-get update -qq
}

# Unpacks each source package once into $SRC/NAME-VERSION/ and prints "name=version" lines of what
# was unpacked.
fetch_sources() {
  mkdir -p "$SRC"
  local entry name want have dir
  for entry in "${PACKAGES[@]}"; do
    name=${entry%%=*}
    want=${entry#*=}
    dir=$SRC/$name-$want
    if [ ! -f "$dir/.unpacked" ]; then
      ensure_deb_src
      have=$want
      if ! (cd "$SRC" && apt-get source -qq --download-only "$name=$want" >/dev/null 2>&1); then
        have=$(apt-cache showsrc "$name" | awk '/^Version:/{print $2; exit}')
        log "WARNING: $name $want is not on the mirror; building $have instead (update PACKAGES)"
        dir=$SRC/$name-$have
        (cd "$SRC" && apt-get source -qq --download-only "$name=$have" >/dev/null 2>&1)
      fi
      if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir"
        dpkg-source -x "$SRC/${name}_${have#*:}.dsc" "$dir" >/dev/null
        touch "$dir/.unpacked"
      fi
      echo "$name=$have"
    else
      echo "$name=$want"
    fi
  done
}

mapfile -t FETCHED < <(fetch_sources)
srcdir() { # srcdir NAME -> its unpacked folder
  local e
  for e in "${FETCHED[@]}"; do [ "${e%%=*}" = "$1" ] && { echo "$SRC/$1-${e#*=}"; return; }; done
  return 1
}

KEY=$( { printf '%s\n' "${FETCHED[@]}"; emcc --version | head -n1; cat "$HERE/deps.sh"; } | sha256sum | cut -c1-16)
PREFIX=$CACHE/deps-$KEY
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

log "building the libraries into $PREFIX"
rm -rf "$PREFIX" "$PREFIX.build"
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$PREFIX.build"
BUILD=$PREFIX.build
# -O2 for all libraries; no threads (the game runs on the browser's main thread).
export CFLAGS="-O2" CXXFLAGS="-O2"
CM=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -Wno-dev)

cmake_lib() { # cmake_lib NAME OPTIONS...
  local name=$1; shift
  log "  $name"
  "${CM[@]}" -S "$(srcdir "$name")" -B "$BUILD/$name" "$@" >"$BUILD/$name.log" 2>&1 \
    && cmake --build "$BUILD/$name" -j"$JOBS" >>"$BUILD/$name.log" 2>&1 \
    && cmake --install "$BUILD/$name" >>"$BUILD/$name.log" 2>&1 \
    || { log "building $name failed; see $BUILD/$name.log"; tail -n 30 "$BUILD/$name.log" >&2; exit 1; }
}

cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
# PNG through the stb decoder the package carries: no libpng or zlib to build.
cmake_lib libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF
# The sounds are WAV files: every other decoder is left out.
cmake_lib libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
cmake_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SQLite: the single-file source is made by the package's own host tools, then compiled.
log "  sqlite3"
(
  cd "$BUILD" && mkdir -p sqlite3 && cd sqlite3
  "$(srcdir sqlite3)/configure" --disable-tcl >/dev/null 2>&1
  make -j"$JOBS" sqlite3.c >sqlite3.log 2>&1
  # Threads and WAL need what the browser's file system lacks (locks, shared memory).
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL=1 -DSQLITE_OMIT_LOAD_EXTENSION=1 -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c sqlite3.c -o sqlite3.o
  emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$PREFIX/include/"
) || { log "building sqlite3 failed"; exit 1; }

# libcrypto alone (the game uses its digests): plain C, no sockets, threads, modules or engines, so
# nothing the browser lacks. libssl is not built.
log "  openssl (libcrypto)"
(
  mkdir -p "$BUILD/openssl" && cd "$BUILD/openssl" \
    && CC=emcc AR=emar RANLIB=emranlib perl "$(srcdir openssl)/Configure" linux-generic32 no-asm no-threads \
      no-shared no-sock no-dso no-engine no-module no-async no-afalgeng no-secure-memory no-ui-console no-stdio \
      no-tests --prefix="$PREFIX" --libdir=lib >openssl.log 2>&1 \
    && make -j"$JOBS" build_generated >>openssl.log 2>&1 \
    && make -j"$JOBS" libcrypto.a >>openssl.log 2>&1 \
    && cp libcrypto.a "$PREFIX/lib/" \
    && mkdir -p "$PREFIX/include/openssl" \
    && cp "$(srcdir openssl)"/include/openssl/*.h include/openssl/*.h "$PREFIX/include/openssl/"
) || { log "building openssl failed; see $BUILD/openssl/openssl.log"; tail -n 30 "$BUILD/openssl/openssl.log" >&2; exit 1; }

# nlohmann-json is headers only: the ones of the desktop build (nlohmann-json3-dev) are used as they are.
cp -r /usr/include/nlohmann "$PREFIX/include/"
mkdir -p "$PREFIX/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"

# The satellite libraries install no pkg-config files from their CMake builds; the game looks them up so.
write_pc() { # write_pc NAME VERSION REQUIRES LIB
  cat >"$PREFIX/lib/pkgconfig/$1.pc" <<PC
prefix=$PREFIX
Name: $1
Description: $1 for the browser build
Version: $2
Requires: $3
Libs: -L\${prefix}/lib -l$4
Cflags: -I\${prefix}/include/SDL2
PC
}
version_of() { srcdir "$1" | sed -E 's/.*-([0-9.]+)[+~-].*/\1/'; }
write_pc SDL2_ttf "$(version_of libsdl2-ttf)" "sdl2 freetype2" SDL2_ttf
write_pc SDL2_image "$(version_of libsdl2-image)" sdl2 SDL2_image
write_pc SDL2_mixer "$(version_of libsdl2-mixer)" sdl2 SDL2_mixer

printf '%s\n' "${FETCHED[@]}" >"$PREFIX/VERSIONS"
rm -rf "$BUILD"
touch "$PREFIX/.complete"
echo "$PREFIX"
