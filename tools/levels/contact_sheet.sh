#!/usr/bin/env bash
# Renders the start of every level of a category headless and lays them on one picture:
#   tools/levels/contact_sheet.sh Easy          -> docs/levels/Easy.png
# Categories: Easy Normal Hard Hell EX EX_SCALE. Needs a built tarvo (tools/build.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
category=${1:-Easy}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/shots" docs/levels
n=0
while read -r id cat name; do
  [ "$cat" = "$category" ] && [ -f "assets/WLevel/$name.json" ] || continue
  build/tarvo --headless --data-dir "$tmp/data" --level "$id" --seconds 1 --screen 960x540 \
    --screenshot "$tmp/shots/$(printf '%03d' "$id")_$name.png" >/dev/null 2>&1 || echo "no picture of $name" >&2
  n=$((n + 1))
done < <(build/tarvo --list-levels)
[ "$n" -gt 0 ] || { echo "no level of $category exists yet" >&2; exit 1; }
python3 tools/art/contact_sheet.py "$tmp/shots" "docs/levels/$category.png" --cell 480 --cols 4
echo "docs/levels/$category.png: $n levels"
