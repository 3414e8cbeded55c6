#!/usr/bin/env bash
# Installs what Tarvo needs to build, run and test on Debian 12, and the packages named as arguments
# (tools/web/setup.sh adds the browser build's). Idempotent; run as root (or with sudo).
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config
      libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
      libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-wqy-zenhei fonts-dejavu-core python3 "$@")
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
