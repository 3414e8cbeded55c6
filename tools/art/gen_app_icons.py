#!/usr/bin/env python3
"""The game's desktop icon at the usual theme sizes, box-filtered down from the 512 px app icon
(assets/UI/Art/ICON/icon_512.png) into packaging/icons/<size>/tarvo.png.  Python 3 standard library only.

    python3 tools/art/gen_app_icons.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import decode_png, encode_png  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
SOURCE = os.path.join(ROOT, 'assets', 'UI', 'Art', 'ICON', 'icon_512.png')
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def shrink(w, h, rgba, size):
    """Average of the source pixels falling into each target pixel, with premultiplied alpha."""
    acc = [[0.0, 0.0, 0.0, 0.0, 0] for _ in range(size * size)]
    for y in range(h):
        ty = y * size // h
        row = y * w * 4
        for x in range(w):
            tx = x * size // w
            i = row + x * 4
            a = rgba[i + 3]
            cell = acc[ty * size + tx]
            cell[0] += rgba[i] * a
            cell[1] += rgba[i + 1] * a
            cell[2] += rgba[i + 2] * a
            cell[3] += a
            cell[4] += 1
    out = bytearray(size * size * 4)
    for k, (r, g, b, a, n) in enumerate(acc):
        if a > 0:
            out[k * 4:k * 4 + 3] = bytes(min(255, round(c / a)) for c in (r, g, b))
        out[k * 4 + 3] = min(255, round(a / n))
    return bytes(out)


def main():
    with open(SOURCE, 'rb') as f:
        w, h, rgba = decode_png(f.read())
    for size in SIZES:
        dest = os.path.join(ROOT, 'packaging', 'icons', str(size), 'tarvo.png')
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        px = rgba if size == w else shrink(w, h, rgba, size)
        with open(dest, 'wb') as f:
            f.write(encode_png(size, size, px))
        print(dest)


if __name__ == '__main__':
    main()
