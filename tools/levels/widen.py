#!/usr/bin/env python3
"""Extends the edge tile maps of level files so the stage fills the widest and squarest screens.

The camera shows x within 8.9 of its centre on a 16:9 screen, but 11.7 on 21:9 phones and 12 on 4:3
tablets, where it also shows y from -9 to 9. A level is drawn for 16:9 first; this tool grows the tile
maps that form its edges so no sky shows past the outer walls or under the ground:
  - maps starting at the level's leftmost tile column reach boundaryLeft - 12.5,
  - maps ending at its rightmost column reach boundaryRight + 12.5,
  - maps reaching down to y -4.5 or lower reach -9.5, maps reaching up to the 16:9 top (4.95) reach 9.5.
The added cells repeat the edge cells (a top-left corner becomes plain top, a fill edge plain fill),
so colliders grow with them. The tool only adds cells where the unit cannot go.

    python3 tools/levels/widen.py [--check] [LEVEL.json ...]   (default: every assets/WLevel/*.json)

--check changes nothing and exits 1 when a level would change (tests and CI use it).
"""
import glob
import json
import math
import os
import sys

MARGIN_X = 12.5
BOTTOM, TOP = -9.5, 9.5
BOTTOM_EDGE, TOP_EDGE = -4.5, 4.95
# A cell that stops being an edge once the map grows past it.
INNER_X = {"L": "T", "R": "T", "[": "l", "]": "l"}
INNER_Y = {"T": "l", "L": "[", "R": "]"}


def referenced_names(value, out):
    """Every path segment of every string in the level but object names: what its wiring points at."""
    if isinstance(value, dict):
        for k, v in value.items():
            if k != "name":
                referenced_names(v, out)
    elif isinstance(value, list):
        for v in value:
            referenced_names(v, out)
    elif isinstance(value, str):
        for part in value.replace(":", "/").split("/"):
            out.add(part.split(".")[0])
    return out


def tile_maps(obj, wired, x=0.0, y=0.0, out=None, root=True):
    """(object, tile map component, world x, world y) of every scenery tile map below obj: not turned or
    scaled, and neither it nor an object above it named by the level's wiring (it may move or vanish)."""
    if out is None:
        out = []
    pos = obj.get("pos", [0, 0])
    x += pos[0]
    y += pos[1] if len(pos) > 1 else 0
    if obj.get("rot") or obj.get("scale") or (not root and obj.get("name") in wired) or "prefab" in obj:
        return out
    comps = obj.get("components", [])
    if any(c.get("type") == "TileMap" for c in comps) and all(c.get("type") == "TileMap" for c in comps):
        out.append((obj, next(c for c in comps if c.get("type") == "TileMap"), x, y))
    for child in obj.get("children", []):
        tile_maps(child, wired, x, y, out, False)
    return out


def bounds(comp, x, y):
    cw, ch = comp.get("cellSize", [1, 1])
    rows = comp["rows"]
    w = max(len(r) for r in rows)
    return x, y, x + w * cw, y + len(rows) * ch


WALL = set("#s")


def grow(comp, obj, left=0, right=0, down=0, up=0):
    """Adds whole columns / rows of repeated edge cells on each side; moves the object for left / down."""
    cw, ch = comp.get("cellSize", [1, 1])
    w = max(len(r) for r in comp["rows"])
    rows = [r.ljust(w, ".") for r in comp["rows"]]
    if left:
        rows = [INNER_X.get(r[0], r[0]) * (left + 1) + r[1:] for r in rows]
    if right:
        rows = [r[:-1] + INNER_X.get(r[-1], r[-1]) * (right + 1) for r in rows]
    if down:
        rows = rows[:-1] + ["".join(INNER_Y.get(c, c) for c in rows[-1])] * (down + 1)
    if up:
        rows = [rows[0]] * up + rows
    comp["rows"] = [r.rstrip(".") or "." for r in rows]
    if left or down:
        pos = list(obj.get("pos", [0, 0])) + [0] * (2 - len(obj.get("pos", [0, 0])))
        pos[0] = round(pos[0] - left * cw, 6)
        pos[1] = round(pos[1] - down * ch, 6)
        obj["pos"] = [int(v) if float(v).is_integer() else v for v in pos]


def steps(distance, cell):
    return max(0, math.ceil(distance / cell - 1e-6))


def widen(level):
    """Grows the edge maps of one level (a parsed file); returns how many maps changed."""
    root = level["root"]
    gl = next((c for c in root.get("components", []) if c.get("type") == "GameLevel"), None)
    if gl is None:
        return 0
    left = gl.get("boundaryLeft", 0) - MARGIN_X
    right = gl.get("boundaryRight", 0) + MARGIN_X
    maps = tile_maps(root, referenced_names(level, set()))
    if not maps:
        return 0
    before = [json.dumps(c["rows"]) + json.dumps(o.get("pos")) for o, c, _, _ in maps]
    art_left = min(bounds(c, x, y)[0] for _, c, x, y in maps)
    art_right = max(bounds(c, x, y)[2] for _, c, x, y in maps)
    edge = []
    # Sideways first: the maps at the level's outer columns reach past the widest view.
    for i, (obj, comp, x, y) in enumerate(maps):
        cw = comp.get("cellSize", [1, 1])[0]
        x0, _, x1, _ = bounds(comp, x, y)
        at_left, at_right = x0 <= art_left + 1e-6, x1 >= art_right - 1e-6
        if at_left or at_right:
            edge.append(i)
        add_left = steps(x0 - left, cw) if at_left else 0
        grow(comp, obj, left=add_left, right=steps(right - x1, cw) if at_right else 0)
        maps[i] = (obj, comp, x - add_left * cw, y)
    # Then down and up: ground to below the squarest view, walls to above it; an outer wall standing
    # on nothing goes down to the next map under it.
    rects = [bounds(c, x, y) for _, c, x, y in maps]
    for i, (obj, comp, x, y) in enumerate(maps):
        ch = comp.get("cellSize", [1, 1])[1]
        x0, y0, x1, y1 = rects[i]
        down = up = 0
        wall = all(set(r) <= WALL | {"."} for r in comp["rows"])
        if y0 <= BOTTOM_EDGE + 1e-6:
            down = steps(y0 - BOTTOM, ch)
        elif i in edge and wall:
            floor = max([r[3] for j, r in enumerate(rects) if j != i and r[3] <= y0 + 1e-6 and r[0] < x1 and r[2] > x0],
                        default=BOTTOM)
            down = steps(y0 - floor, ch)
        if y1 >= TOP_EDGE - 1e-6 and not any(c in INNER_Y for c in comp["rows"][0]):
            up = steps(TOP - y1, ch)
        grow(comp, obj, down=down, up=up)
    after = [json.dumps(c["rows"]) + json.dumps(o.get("pos")) for o, c, _, _ in maps]
    return sum(a != b for a, b in zip(before, after))


def main(argv):
    check = "--check" in argv
    files = [a for a in argv if a != "--check"]
    if not files:
        here = os.path.dirname(os.path.abspath(__file__))
        files = sorted(glob.glob(os.path.join(here, "..", "..", "assets", "WLevel", "*.json")))
    pending = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            level = json.load(f)
        n = widen(level)
        if not n:
            continue
        pending.append((path, n))
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(json.dumps(level, indent=1, ensure_ascii=False) + "\n")
    for path, n in pending:
        print(("would widen" if check else "widened") + f" {n} tile map(s) of {os.path.relpath(path)}")
    return 1 if check and pending else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
