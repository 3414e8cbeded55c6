"""What the level tools share about the level format (docs/assets.md): reading and writing level files,
the tile palettes and a tile map's resolved legend, and repeated pieces written out copy by copy."""
import copy
import glob
import json
import os
import re
import struct

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
EMPTY_CELLS = ".  "
# A copy of a repeated piece is named by the entry's name followed by its number.
NUMBERED = re.compile(r"^(.*?)(0|[1-9][0-9]*)$")


def level_files(argv_files):
    return argv_files or sorted(glob.glob(os.path.join(ASSETS, "WLevel", "*.json")))


def shown(path):
    return os.path.relpath(path)


def read_level(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def level_text(level):
    return json.dumps(level, indent=1, ensure_ascii=False) + "\n"


def write_level(path, level):
    with open(path, "w", encoding="utf-8") as f:
        f.write(level_text(level))


def rewrite_levels(argv, change, done, pending_verb, what):
    """The command line of a level tool: `change(level, palettes)` rewrites a parsed level and returns how
    many `what` it changed; [--check] [LEVEL.json ...] as the tools document. Returns the exit code."""
    check = "--check" in argv
    palettes = load_palettes()
    pending = []
    for path in level_files([a for a in argv if a != "--check"]):
        level = read_level(path)
        n = change(level, palettes)
        if not n:
            continue
        pending.append((path, n))
        if not check:
            write_level(path, level)
    for path, n in pending:
        print((pending_verb if check else done) + f" {n} {what} of {shown(path)}")
    return 1 if check and pending else 0


def parse_legend(entries):
    """[(char, sprite)] of a legend list, or None when an entry is not "c=Sprite", gives an empty cell
    or repeats a character (the game refuses such a legend)."""
    if not isinstance(entries, list):
        return None
    out, seen = [], set()
    for e in entries:
        if not isinstance(e, str) or len(e) < 3 or e[1] != "=" or e[0] in EMPTY_CELLS or e[0] in seen:
            return None
        seen.add(e[0])
        out.append((e[0], e[2:]))
    return out


def load_palettes(assets=ASSETS):
    """{"Palettes/Name": [(char, sprite)]} of every good palette of the assets folder."""
    out = {}
    for path in sorted(glob.glob(os.path.join(assets, "Palettes", "**", "*.json"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        entries = parse_legend(doc.get("legend")) if isinstance(doc, dict) and doc.get("kind") == "palette" else None
        if entries:
            out[os.path.relpath(path, assets)[: -len(".json")].replace(os.sep, "/")] = entries
    return out


def resolved_legend(comp, palettes):
    """{char: sprite} that a tile map component draws with: its palette's entries, then its own legend over
    them; None when the palette is unknown or the legend is bad."""
    out = {}
    if comp.get("palette"):
        if comp["palette"] not in palettes:
            return None
        out.update(palettes[comp["palette"]])
    own = parse_legend(comp.get("legend", []))
    if own is None:
        return None
    out.update(own)
    return out


def f32(x):
    """x as the game stores it (a 32-bit float)."""
    return struct.unpack("f", struct.pack("f", x))[0]


def copy_position(first, spacing, i):
    """Where the game puts copy i of a repeated piece whose first copy is written at `first`."""
    return [f32(p + i * d) for p, d in zip(first, spacing)]


def expand(obj):
    """The object tree with every repeated piece written out copy by copy and every palette reference
    replaced by the legend it stands for (the format before palettes and repeats)."""
    obj = copy.deepcopy(obj)
    _expand_in_place(obj, load_palettes())
    return obj


def _expand_in_place(obj, palettes):
    for comp in obj.get("components", []):
        if comp.get("type") == "TileMap" and comp.get("palette"):
            legend = resolved_legend(comp, palettes)
            at = list(comp).index("palette")
            items = [(k, v) for k, v in comp.items() if k not in ("palette", "legend")]
            items.insert(min(at, len(items)), ("legend", [c + "=" + s for c, s in legend.items()]))
            comp.clear()
            comp.update(items)
    children = []
    for child in obj.get("children", []):
        _expand_in_place(child, palettes)
        rep = child.get("repeat")
        if rep is None:
            children.append(child)
            continue
        if "prefab" in child and ("name" not in child or "pos" not in child):
            raise ValueError("a repeated prefab instance needs its name and pos written out to be expanded")
        first = rep.get("first", 0)
        spacing = list(rep["spacing"])
        pos = list(child.get("pos", [0, 0]))
        pos += [0] * (len(spacing) - len(pos))
        spacing += [0] * (len(pos) - len(spacing))
        for i in range(rep["count"]):
            c = copy.deepcopy(child)
            del c["repeat"]
            c["name"] = child.get("name", "") + str(first + i)
            if i:
                p = copy_position(pos, spacing, i)
                c["pos"] = [int(v) if float(v).is_integer() else v for v in p]
            children.append(c)
    if "children" in obj:
        obj["children"] = children
