#!/usr/bin/env bash
# Builds the browser version of Tarvo into build-web/: a static folder to serve as it is (index.html,
# tarvo.js, tarvo.wasm, tarvo.data with the assets and fonts, the manifest, icons and service worker).
#
#   tools/web/build.sh           set up, fetch and build the libraries (cached), build the game
#
# The libraries are built from Debian's source packages by tools/web/deps.sh and kept in
# ~/.cache/tarvo-web (TARVO_WEB_CACHE); the game's objects in .build-web/.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
tools/web/setup.sh
PREFIX=$(tools/web/deps.sh)

OUT=$ROOT/build-web
OBJ=$ROOT/.build-web
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# pkg-config and the package searches see only the browser libraries.
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig PKG_CONFIG_PATH=
emcmake cmake -S . -B "$OBJ" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$OUT" "${launcher[@]}" >/dev/null
cmake --build "$OBJ" -j"${JOBS:-$(nproc)}"

cp "$OUT/tarvo.html" "$OUT/index.html"
# The service worker's cache is named after this build's files: a new build replaces the old cache.
digest=$(cat "$OUT/tarvo.js" "$OUT/tarvo.wasm" "$OUT/tarvo.data" "$OUT/tarvo.html" | sha256sum | cut -c1-12)
sed "s/@TARVO_BUILD@/$digest/" web/sw.js >"$OUT/sw.js"
echo "build-web/ is ready (build $digest): serve it, e.g. python3 -m http.server -d build-web 8080"
