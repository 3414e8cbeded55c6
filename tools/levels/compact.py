#!/usr/bin/env python3
"""Rewrites level files in the compact form of the asset format (docs/assets.md), changing nothing the
game loads:
  - a tile map legend made of a palette's entries becomes a reference to that palette ("palette"),
    keeping in "legend" only the entries the palette lacks or draws otherwise;
  - a run of sibling objects that differ only in a numbered name (Art0, Art1, ... or Cloud1, Cloud2, ...)
    and in a position that moves by the same step each time becomes one entry with "repeat". The copies
    keep their names and their order, so whatever refers to one of them still finds it.
Safe to run again, and on levels written in the old format: a level already compact stays as it is.

    python3 tools/levels/compact.py [--check] [LEVEL.json ...]   (default: every assets/WLevel/*.json)
    python3 tools/levels/compact.py --expand LEVEL.json           the old, written-out form, to standard output

--check changes nothing and exits 1 when a level would change.
"""
import json
import sys

import levelfmt

MAX_COPIES = 256  # what the game accepts in one repeat
MIN_FROM_PALETTE = 2  # a palette reference replaces at least this many entries


def short_number(x):
    x = round(x, 6)
    return int(x) if float(x).is_integer() else x


def palette_for(comp, palettes):
    """(palette name, entries left in the map's own legend) for a map whose legend is mostly a palette's."""
    own = levelfmt.parse_legend(comp.get("legend"))
    if not own or comp.get("palette"):
        return None
    chars = {c for c, _ in own}
    rows = comp.get("rows", [])
    # A character the legend lacks is a mistake the game refuses; a palette could hide it.
    if not isinstance(rows, list) or any(not isinstance(r, str) or set(r) - chars - set(levelfmt.EMPTY_CELLS) for r in rows):
        return None
    best = None
    for name, entries in sorted(palettes.items()):
        given = dict(entries)
        left = [(c, s) for c, s in own if given.get(c) != s]
        taken = len(own) - len(left)
        if taken < MIN_FROM_PALETTE or taken < len(left):
            continue
        if best is None or len(left) < len(best[1]):
            best = (name, left)
    return best


def use_palettes(obj, palettes):
    changed = 0
    for comp in obj.get("components", []):
        if not isinstance(comp, dict) or comp.get("type") != "TileMap":
            continue
        found = palette_for(comp, palettes)
        if not found:
            continue
        name, left = found
        items = []
        for k, v in comp.items():
            if k == "legend":
                items.append(("palette", name))
                if left:
                    items.append(("legend", [c + "=" + s for c, s in left]))
            else:
                items.append((k, v))
        comp.clear()
        comp.update(items)
        changed += 1
    for child in obj.get("children", []):
        if isinstance(child, dict):
            changed += use_palettes(child, palettes)
    return changed


def numbered(obj):
    """(base name, number, position) of an object that can be a copy of a repeated piece, else None."""
    if not isinstance(obj, dict) or "repeat" in obj or not isinstance(obj.get("name"), str):
        return None
    m = levelfmt.NUMBERED.match(obj["name"])
    pos = obj.get("pos")
    if not m or not isinstance(pos, list) or len(pos) not in (2, 3):
        return None
    if not all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in pos):
        return None
    return m.group(1), int(m.group(2)), pos


def rest(obj):
    return json.dumps({k: v for k, v in obj.items() if k not in ("name", "pos")}, sort_keys=True)


def run_from(children, i):
    """How many siblings from children[i] on form one repeated piece, and its spacing."""
    head = numbered(children[i])
    if head is None or i + 1 >= len(children):
        return 1, None
    base, first, pos = head
    nxt = numbered(children[i + 1])
    if nxt is None or nxt[0] != base or nxt[1] != first + 1 or len(nxt[2]) != len(pos) or rest(children[i + 1]) != rest(children[i]):
        return 1, None
    spacing = [short_number(b - a) for a, b in zip(pos, nxt[2])]
    if not any(spacing):
        return 1, None
    n = 1
    while i + n < len(children) and n < MAX_COPIES:
        cur = numbered(children[i + n])
        if cur is None or cur[0] != base or cur[1] != first + n or len(cur[2]) != len(pos) or rest(children[i + n]) != rest(children[i]):
            break
        # The game works each copy's place out from the first: it must come out as written.
        if levelfmt.copy_position(pos, spacing, n) != [levelfmt.f32(v) for v in cur[2]]:
            break
        n += 1
    return n, spacing


def use_repeats(obj):
    changed = 0
    children = obj.get("children")
    if not isinstance(children, list):
        return 0
    for child in children:
        changed += use_repeats(child) if isinstance(child, dict) else 0
    out, i = [], 0
    while i < len(children):
        n, spacing = run_from(children, i)
        if n < 2:
            out.append(children[i])
            i += 1
            continue
        base, first, _ = numbered(children[i])
        repeat = {"count": n, "spacing": spacing}
        if first:
            repeat["first"] = first
        entry = {}
        for k, v in children[i].items():
            entry[k] = base if k == "name" else v
            if k == "name":
                entry["repeat"] = repeat
        out.append(entry)
        changed += 1
        i += n
    obj["children"] = out
    return changed


def compact(level, palettes):
    """Rewrites one parsed level in place; returns how many legends and runs it replaced."""
    root = level.get("root")
    if not isinstance(root, dict):
        return 0
    return use_palettes(root, palettes) + use_repeats(root)


def main(argv):
    if argv[:1] == ["--expand"]:
        if len(argv) != 2:
            print("usage: compact.py --expand LEVEL.json", file=sys.stderr)
            return 2
        level = levelfmt.read_level(argv[1])
        level["root"] = levelfmt.expand(level["root"])
        sys.stdout.write(levelfmt.level_text(level))
        return 0
    return levelfmt.rewrite_levels(argv, compact, "compacted", "would compact", "legend(s) and run(s)")

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
