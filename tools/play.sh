#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to tarvo.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
exec build/tarvo "$@"
