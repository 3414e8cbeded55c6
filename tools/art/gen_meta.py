#!/usr/bin/env python3
"""Write the sprite settings (NAME.meta.json beside NAME.png) of every 9-slice sprite.

    python3 tools/art/gen_meta.py           # write the files
    python3 tools/art/gen_meta.py --check   # exit 1 when a file is missing or differs

The borders come from the sprite registry of gen_art.py (its `nine=` argument), so the README's
"9-slice, N px border" notes and the files always agree. The renderer reads
{ "pixelsPerUnit": 128, "pivot": [0.5, 0.5], "border": [left, bottom, right, top] }; only "border"
is written, the other settings keep their defaults.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_art  # noqa: E402  (importing builds the registry; nothing is rendered)


def meta_files():
    for path, _w, _h, _fn, _args, _note, nine in gen_art.SPRITES:
        if nine:
            yield path[:-len('.png')] + '.meta.json', {'border': [nine, nine, nine, nine]}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--root', default=gen_art.ROOT, help='repository root to write into')
    ap.add_argument('--check', action='store_true', help='only compare, write nothing')
    args = ap.parse_args()
    bad = 0
    count = 0
    for rel, meta in meta_files():
        text = json.dumps(meta) + '\n'
        full = os.path.join(args.root, rel)
        count += 1
        if args.check:
            try:
                with open(full, encoding='utf-8') as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                print('out of date:', rel)
                bad += 1
            continue
        with open(full, 'w', encoding='utf-8', newline='\n') as f:
            f.write(text)
    print(f'{count} meta files ' + ('checked' if args.check else 'written'))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
