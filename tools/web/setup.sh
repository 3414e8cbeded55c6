#!/usr/bin/env bash
# Installs what the browser build and its test need on Debian 12 (beside tools/setup.sh's packages).
# Idempotent; run as root (or with sudo).
set -euo pipefail
PKGS=(emscripten node-acorn nodejs dpkg-dev tcl cmake ninja-build nlohmann-json3-dev
      fonts-wqy-zenhei fonts-dejavu-core python3-fonttools chromium python3 gzip)
# A node.js from elsewhere brings its own npm (and conflicts with Debian's).
command -v npm >/dev/null || PKGS+=(npm)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "${missing[@]}"
fi
