#!/usr/bin/env bash
# The browser test of the web build (tools/web/test.js): headless Chromium as a phone plays level 1
# by touch, reloads, and starts again offline. Needs build-web/ (tools/web/build.sh).
#   tools/web/test.sh            exit 0 when every check passed; screenshots in build-web/test-artifacts/
# puppeteer-core (drives the system's Chromium; no browser is downloaded) is installed once into
# TARVO_WEB_CACHE (default ~/.cache/tarvo-web).
set -euo pipefail
cd "$(dirname "$0")/../.."
CACHE=${TARVO_WEB_CACHE:-$HOME/.cache/tarvo-web}
PUPPETEER_VERSION=24.43.1
NODE_DIR=$CACHE/node-puppeteer-$PUPPETEER_VERSION
if [ ! -f "$NODE_DIR/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$NODE_DIR"
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$NODE_DIR" --no-audit --no-fund --silent \
    "puppeteer-core@$PUPPETEER_VERSION" >/dev/null
fi
NODE_PATH=$NODE_DIR/node_modules exec node tools/web/test.js "$@"
