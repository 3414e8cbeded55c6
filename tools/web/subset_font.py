#!/usr/bin/python3
"""Cuts the game's CJK font down to the characters the game can show, for the browser build.

    subset_font.py SOURCE_ROOT FONT OUT

The characters are every one found in the assets (scenes, prefabs, levels, language tables) and in
the game's sources (a few texts live in code), plus printable ASCII, Latin-1 and the common
punctuation blocks. A character outside them is drawn by the fallback font (DejaVu Sans) or not at
all. OUT is written only when its content changes, so the link is not repeated for nothing.
"""
import io
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_EXT = {".json", ".txt"}
CODE_EXT = {".cpp", ".h"}
CODE_DIRS = ["engine", "foundation", "shell", "game", "actors", "scripting", "gadgets", "ui", "ads", "channels"]
ALWAYS = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x303F), (0xFF00, 0xFFEF)]


def characters(root):
    chars = set()
    for lo, hi in ALWAYS:
        chars.update(range(lo, hi + 1))
    folders = [(os.path.join(root, "assets"), TEXT_EXT)] + [(os.path.join(root, d), CODE_EXT) for d in CODE_DIRS]
    for folder, exts in folders:
        for dirpath, _, files in os.walk(folder):
            for name in files:
                if os.path.splitext(name)[1] not in exts:
                    continue
                with open(os.path.join(dirpath, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(ord(c) for c in f.read() if ord(c) >= 0x20)
    return chars


def main():
    root, font_file, out = sys.argv[1:4]
    chars = characters(root)
    font = TTFont(font_file, fontNumber=0, lazy=False)
    options = subset.Options()
    options.font_number = 0
    sub = subset.Subsetter(options)
    sub.populate(unicodes=chars)
    sub.subset(font)
    data = io.BytesIO()
    font.save(data)
    data = data.getvalue()
    if os.path.exists(out):
        with open(out, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    with open(out + ".tmp", "wb") as f:
        f.write(data)
    os.replace(out + ".tmp", out)
    print(f"subset_font.py: {len(chars)} characters, {len(data)} bytes in {out}")


if __name__ == "__main__":
    main()
