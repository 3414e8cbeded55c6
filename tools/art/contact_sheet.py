#!/usr/bin/env python3
"""Lay every PNG under a folder on one grid image (no labels).

    python3 tools/art/contact_sheet.py [folder] [output] [--cell 144] [--cols 12]

Defaults: assets/Art -> docs/art/contact_sheet.png.  Files are placed in
sorted path order on a checkerboard (so transparency shows); large images
are scaled down to fit a cell, tiny ones (like 1x1 fills) are scaled up.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import Canvas, decode_png, encode_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def collect(folder):
    found = []
    for base, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            if name.lower().endswith('.png'):
                found.append(os.path.join(base, name))
    return sorted(found, key=lambda p: os.path.relpath(p, folder))


def fit(cv, box):
    w, h = cv.w, cv.h
    if w <= box and h <= box and max(w, h) >= 16:
        return cv
    k = box / max(w, h)
    if max(w, h) < 16:
        k = min(32 / max(w, h), k)
    return cv.resized(max(1, round(w * k)), max(1, round(h * k)))


def checker(w, h, size=8):
    light, dark = (236, 238, 243), (214, 218, 226)
    cv = Canvas(w, h)
    b = cv.buf
    for y in range(h):
        for x in range(w):
            c = light if ((x // size) + (y // size)) % 2 == 0 else dark
            i = (y * w + x) * 4
            b[i], b[i + 1], b[i + 2], b[i + 3] = c[0], c[1], c[2], 1.0
    return cv


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('folder', nargs='?', default=os.path.join(ROOT, 'assets', 'Art'))
    ap.add_argument('output', nargs='?', default=os.path.join(ROOT, 'docs', 'art', 'contact_sheet.png'))
    ap.add_argument('--cell', type=int, default=144)
    ap.add_argument('--cols', type=int, default=12)
    args = ap.parse_args()

    files = collect(args.folder)
    if not files:
        sys.exit(f'no PNG files under {args.folder}')
    cell, pad = args.cell, 8
    cols = min(args.cols, len(files))
    rows = (len(files) + cols - 1) // cols
    W, H = cols * cell, rows * cell
    sheet = Canvas(W, H)
    bg = (58, 62, 80)
    for i in range(W * H):
        sheet.buf[i * 4:i * 4 + 4] = [bg[0], bg[1], bg[2], 1.0]
    tile = checker(cell - 4, cell - 4)
    for n, path in enumerate(files):
        with open(path, 'rb') as f:
            w, h, data = decode_png(f.read())
        img = fit(Canvas.from_rgba8(w, h, data), cell - 2 * pad)
        cx, cy = (n % cols) * cell, (n // cols) * cell
        sheet.composite(tile, 1.0, cx + 2, cy + 2)
        sheet.composite(img, 1.0, cx + (cell - img.w) // 2, cy + (cell - img.h) // 2)
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    with open(args.output, 'wb') as f:
        f.write(encode_png(W, H, sheet.to_rgba8(bleed=0)))
    print(f'{len(files)} images -> {args.output} ({W}x{H})')


if __name__ == '__main__':
    main()
