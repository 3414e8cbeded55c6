#!/usr/bin/env bash
# Installs what the browser build and its test need on Debian 12 (with tools/setup.sh's packages).
# Idempotent; run as root (or with sudo).
set -euo pipefail
PKGS=(emscripten node-acorn nodejs dpkg-dev tcl python3-fonttools chromium gzip)
# A node.js from elsewhere brings its own npm (and conflicts with Debian's).
command -v npm >/dev/null || PKGS+=(npm)
exec "$(dirname "$0")/../setup.sh" "${PKGS[@]}"
