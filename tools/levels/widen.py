#!/usr/bin/env python3
"""Extends the edge tile maps of level files so the stage fills the widest and squarest screens.

The camera shows x within 8.9 of its centre on a 16:9 screen, but 11.7 on 21:9 phones and 12 on 4:3
tablets, where it also shows y from -9 to 9. A level is drawn for 16:9 first; this tool grows the tile
maps that form its edges so no sky shows past the outer walls or under the ground:
  - maps starting at the level's leftmost tile column reach boundaryLeft - 12.5,
  - maps ending at its rightmost column reach boundaryRight + 12.5,
  - maps reaching down to y -4.5 or lower reach -9.5, maps reaching up to the 16:9 top (4.95) reach 9.5.
The added cells repeat the edge cells (a top-left corner becomes plain top, a fill edge plain fill),
so colliders grow with them. The tool only adds cells where the unit cannot go. What a character is
comes from the map's palette and legend (the sprites it draws), so any terrain palette works.

    python3 tools/levels/widen.py [--check] [LEVEL.json ...]   (default: every assets/WLevel/*.json)

--check changes nothing and exits 1 when a level would change (tests and CI use it).
"""
import json
import math
import sys

import levelfmt

MARGIN_X = 12.5
BOTTOM, TOP = -9.5, 9.5
BOTTOM_EDGE, TOP_EDGE = -4.5, 4.95
# The terrain sprite a cell becomes once the map grows past it ("Art/terrain/" and an optional
# "_white" around these names).
TERRAIN, TINTED = "Art/terrain/", "_white"
INNER_X = {"ground_top_left": "ground_top", "ground_top_right": "ground_top", "ground_fill_left": "ground_fill",
           "ground_fill_right": "ground_fill"}
INNER_Y = {"ground_top": "ground_fill", "ground_top_left": "ground_fill_left", "ground_top_right": "ground_fill_right"}
WALL = {TERRAIN + "brick", TERRAIN + "stone"}


def inner_chars(legend, table):
    """{edge character: the character it becomes} of a map's legend ({char: sprite}) under `table`."""
    char_of = {s: c for c, s in legend.items()}
    out = {}
    for c, sprite in legend.items():
        if not sprite.startswith(TERRAIN):
            continue
        name = sprite[len(TERRAIN):]
        tint = TINTED if name.endswith(TINTED) else ""
        name = name[: len(name) - len(tint)]
        target = TERRAIN + table.get(name, "") + tint
        if name in table and target in char_of:
            out[c] = char_of[target]
    return out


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


def tile_maps(obj, wired, palettes, x=0.0, y=0.0, out=None, root=True):
    """(object, tile map component, world x, world y, legend) of every scenery tile map below obj: not
    turned, scaled or repeated, its legend known, and neither it nor an object above it named by the
    level's wiring (it may move or vanish)."""
    if out is None:
        out = []
    pos = obj.get("pos", [0, 0])
    x += pos[0]
    y += pos[1] if len(pos) > 1 else 0
    if obj.get("rot") or obj.get("scale") or (not root and obj.get("name") in wired) or "prefab" in obj or "repeat" in obj:
        return out
    comps = obj.get("components", [])
    if any(c.get("type") == "TileMap" for c in comps) and all(c.get("type") == "TileMap" for c in comps):
        comp = next(c for c in comps if c.get("type") == "TileMap")
        legend = levelfmt.resolved_legend(comp, palettes)
        if legend is not None:
            out.append((obj, comp, x, y, legend))
    for child in obj.get("children", []):
        tile_maps(child, wired, palettes, x, y, out, False)
    return out


def bounds(comp, x, y):
    cw, ch = comp.get("cellSize", [1, 1])
    rows = comp["rows"]
    w = max(len(r) for r in rows)
    return x, y, x + w * cw, y + len(rows) * ch


def grow(comp, obj, legend, left=0, right=0, down=0, up=0):
    """Adds whole columns / rows of repeated edge cells on each side; moves the object for left / down."""
    cw, ch = comp.get("cellSize", [1, 1])
    w = max(len(r) for r in comp["rows"])
    rows = [r.ljust(w, ".") for r in comp["rows"]]
    inner_x, inner_y = inner_chars(legend, INNER_X), inner_chars(legend, INNER_Y)
    if left:
        rows = [inner_x.get(r[0], r[0]) * (left + 1) + r[1:] for r in rows]
    if right:
        rows = [r[:-1] + inner_x.get(r[-1], r[-1]) * (right + 1) for r in rows]
    if down:
        rows = rows[:-1] + ["".join(inner_y.get(c, c) for c in rows[-1])] * (down + 1)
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


def widen(level, palettes):
    """Grows the edge maps of one level (a parsed file); returns how many maps changed."""
    root = level["root"]
    gl = next((c for c in root.get("components", []) if c.get("type") == "GameLevel"), None)
    if gl is None:
        return 0
    left = gl.get("boundaryLeft", 0) - MARGIN_X
    right = gl.get("boundaryRight", 0) + MARGIN_X
    maps = tile_maps(root, referenced_names(level, set()), palettes)
    if not maps:
        return 0
    before = [json.dumps(c["rows"]) + json.dumps(o.get("pos")) for o, c, _, _, _ in maps]
    art_left = min(bounds(c, x, y)[0] for _, c, x, y, _ in maps)
    art_right = max(bounds(c, x, y)[2] for _, c, x, y, _ in maps)
    edge = []
    # Sideways first: the maps at the level's outer columns reach past the widest view.
    for i, (obj, comp, x, y, legend) in enumerate(maps):
        cw = comp.get("cellSize", [1, 1])[0]
        x0, _, x1, _ = bounds(comp, x, y)
        at_left, at_right = x0 <= art_left + 1e-6, x1 >= art_right - 1e-6
        if at_left or at_right:
            edge.append(i)
        add_left = steps(x0 - left, cw) if at_left else 0
        grow(comp, obj, legend, left=add_left, right=steps(right - x1, cw) if at_right else 0)
        maps[i] = (obj, comp, x - add_left * cw, y, legend)
    # Then down and up: ground to below the squarest view, walls to above it; an outer wall standing
    # on nothing goes down to the next map under it.
    rects = [bounds(c, x, y) for _, c, x, y, _ in maps]
    for i, (obj, comp, x, y, legend) in enumerate(maps):
        ch = comp.get("cellSize", [1, 1])[1]
        x0, y0, x1, y1 = rects[i]
        down = up = 0
        wall = all(c in levelfmt.EMPTY_CELLS or legend.get(c) in WALL for r in comp["rows"] for c in r)
        if y0 <= BOTTOM_EDGE + 1e-6:
            down = steps(y0 - BOTTOM, ch)
        elif i in edge and wall:
            floor = max([r[3] for j, r in enumerate(rects) if j != i and r[3] <= y0 + 1e-6 and r[0] < x1 and r[2] > x0],
                        default=BOTTOM)
            down = steps(y0 - floor, ch)
        if y1 >= TOP_EDGE - 1e-6 and not any(c in inner_chars(legend, INNER_Y) for c in comp["rows"][0]):
            up = steps(TOP - y1, ch)
        grow(comp, obj, legend, down=down, up=up)
    after = [json.dumps(c["rows"]) + json.dumps(o.get("pos")) for o, c, _, _, _ in maps]
    return sum(a != b for a, b in zip(before, after))


def main(argv):
    return levelfmt.rewrite_levels(argv, widen, "widened", "would widen", "tile map(s)")

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
