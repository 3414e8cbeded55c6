#!/usr/bin/env bash
# Soak: a seeded random player over every level that exists, for SECONDS of game time each.
#   tools/soak.sh [SECONDS] [SEED]          (defaults: 600 s, seed 1)
#   BUILD_DIR=build-asan tools/soak.sh 600  runs the sanitizer build
# Fails on a crash, a sanitizer report, an error-level log line, or a store that no longer reads back.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
seed=${2:-1}
bin=${BUILD_DIR:-build}/tarvo
[ -x "$bin" ] || { echo "build $bin first (tools/build.sh)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
levels=0
start=$(date +%s)
while read -r id cat name; do
  [ -f "assets/WLevel/$name.json" ] || continue
  levels=$((levels + 1))
  data="$tmp/$name"
  if ! "$bin" --headless --data-dir "$data" --level "$id" --monkey "$((seed + id))" --seconds "$seconds" \
       --report "$tmp/report.json" >"$tmp/out.log" 2>&1; then
    echo "FAIL $name: exit code $? (log: last lines below)"; tail -5 "$tmp/out.log"; fail=1; continue
  fi
  errors=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["errors"])' "$tmp/report.json")
  if [ "$errors" != 0 ]; then
    echo "FAIL $name: $errors error lines"
    python3 -c 'import json,sys; print("\n".join(json.load(open(sys.argv[1]))["errorLines"][:5]))' "$tmp/report.json"
    fail=1; continue
  fi
  if ! "$bin" --data-dir "$data" --dump-prefs | python3 -c 'import json,sys; json.load(sys.stdin)' 2>/dev/null; then
    echo "FAIL $name: the store does not read back"; fail=1; continue
  fi
  echo "ok   $name ($seconds s)"
done < <("$bin" --list-levels)
echo "$levels levels, $seconds game seconds each, $(( $(date +%s) - start )) s wall clock"
exit $fail
