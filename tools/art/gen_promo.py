#!/usr/bin/env python3
"""Pictures of the promotion slideshow: assets/UI/Art/AdsImage/ads_game.png and ads_group.png,
the two rows of the UI manager's promotion list, 960x540. Python 3 standard library only.

    python3 tools/art/gen_promo.py

gen_art.py runs this too.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import Canvas, Circle, Rect, RoundRect, encode_png, render_and_write, rgb, vgrad  # noqa: E402
import gen_art  # noqa: E402
from gen_art import OUT, PAL, PINK, WHITE, cloud_shape, draw_unit, outlined, shine, sparkle, star_shape  # noqa: E402
import gen_icons  # noqa: E402
from gen_icons import part  # noqa: E402

ROOT = gen_art.ROOT
PW, PH = 960, 540
# The slideshow covers the whole screen with its picture, so the pictures are full-bleed: what a wider
# or taller screen cuts off is sky or ground.
CARD = Rect(0, 0, PW, PH)


def card_back(cv, top, bottom):
    cv.fill(CARD, vgrad(0, rgb(top), PH, rgb(bottom)))


def card_finish(cv):
    pass


def cloud(cv, cx, cy, k):
    c = cloud_shape(cx, cy, k) & CARD
    cv.fill(c.grow(4) & CARD, OUT)
    cv.fill(c, WHITE)
    cv.fill(c - c.move(0, -6), rgb('#DCE9F7'))


def hill(cv, cx, cy, r, base, light):
    h = Circle(cx, cy, r)
    cv.fill(h.grow(5) & CARD, OUT)
    cv.fill(h & CARD, rgb(base))
    cv.fill((h - h.move(0, 10)) & CARD, rgb(light))


def unit(cv, pose, x, y, k):
    """The game's unit (drawn in a 128 box) with its top-left corner at (x, y), scaled by k."""
    cv.set_transform(k, x, y)
    draw_unit(cv, pose)
    cv.set_transform()


def ads_game(cv):
    """Tarvo Maze: the unit jumps into a maze board, the star waits at its exit."""
    card_back(cv, '#8FD3FF', '#4A9BEA')
    cv.fill(Circle(760, 120, 160) & CARD, WHITE, 0.12)
    cloud(cv, 170, 110, 0.55)
    cloud(cv, 470, 70, 0.4)
    hill(cv, 220, 1180, 720, '#66C94C', '#98E676')
    hill(cv, 880, 1120, 600, '#4FB544', '#7FD966')
    # the maze board of the promoted game, drawn as its icon's emblem at twice its size
    k, ox, oy = 2.0, 470, 50
    o, c = gen_icons.MAZE
    board = RoundRect(o - 14, o - 14, o + 5 * c + 14, o + 5 * c + 14, 22)
    cv.set_transform(k, ox + 8, oy + 10)
    cv.fill(board, OUT, 0.25)
    cv.set_transform(k, ox, oy)
    outlined(cv, board, vgrad(o - 14, rgb('#7C84A0'), o + 5 * c + 14, rgb('#5A6179')), 5)
    gen_icons.e_tarvo_maze(cv)  # the promoted game's own emblem: route, walls, ball and star
    cv.set_transform()
    for x, y, r in ((900, 150, 14), (862, 96, 9), (430, 230, 10)):
        sp = sparkle(x, y, r)
        cv.fill(sp.grow(3), OUT)
        cv.fill(sp, PAL['yellow']['base'])
    # the unit leaps towards the maze's entrance
    arc = [(150 + 30 * i, 360 - 150 * math.sin(math.pi * i / 10)) for i in range(0, 10)]
    for i, (x, y) in enumerate(arc[1:-1]):
        cv.fill(Circle(x, y, 5), WHITE, 0.35 + 0.05 * i)
    unit(cv, 'jump', 250, 150, 1.7)
    card_finish(cv)


def bubble(cv, x0, y0, x1, y1, tail_x, tail_dir, fill):
    body = RoundRect(x0, y0, x1, y1, 26)
    tail = gen_art.rounded_poly([(tail_x - 18, y1 - 4), (tail_x + 18, y1 - 4), (tail_x + 26 * tail_dir, y1 + 34)], 4)
    b = body | tail
    outlined(cv, b, rgb(fill), 6)
    shine(cv, b, inset=6, thick=6, alpha=0.5)
    return (x0 + x1) / 2, (y0 + y1) / 2


def ads_group(cv):
    """The studio's chat group: three units chatting in bubbles over a warm evening hill."""
    card_back(cv, '#FFE08A', '#FFA94D')
    cv.fill(Circle(480, 560, 420) & CARD, WHITE, 0.12)
    hill(cv, 480, 1260, 850, '#66C94C', '#98E676')
    # the three chatters
    unit(cv, 'idle', 110, 300, 1.45)
    unit(cv, 'win', 385, 270, 1.55)
    unit(cv, 'walk1', 670, 300, 1.45)
    # their bubbles: a heart, a star and a line of dots
    hx, hy = bubble(cv, 70, 60, 300, 220, 210, 1, '#FFFFFF')
    heart = gen_art._heart(hx, hy + 4, 1.35)
    outlined(cv, heart, PINK, 5)
    shine(cv, heart, inset=5, thick=5, alpha=0.5)
    sx, sy = bubble(cv, 360, 30, 600, 200, 490, 0, '#FFFFFF')
    st = star_shape(sx, sy + 2, 58, 0.5)
    part(cv, st, PAL['yellow'], w=5, sh=4, gl=0.4)
    dx, dy = bubble(cv, 660, 60, 890, 220, 770, -1, '#FFFFFF')
    for i in (-1, 0, 1):
        d = Circle(dx + 58 * i, dy, 17)
        outlined(cv, d, PAL['blue']['base'], 4)
    for x, y, r in ((330, 250, 12), (630, 250, 12), (470, 235, 9)):
        sp = sparkle(x, y, r)
        cv.fill(sp.grow(3), OUT)
        cv.fill(sp, WHITE)
    card_finish(cv)


PICTURES = {'ads_game': ads_game, 'ads_group': ads_group}
AD_DIR = 'assets/UI/Art/AdsImage'


def render(name):
    cv = Canvas(PW, PH)
    PICTURES[name](cv)
    return f'{AD_DIR}/{name}.png', encode_png(PW, PH, cv.to_rgba8())


def run(root=ROOT, filters=(), jobs=1):
    """Render and write the pictures (those whose path holds one of `filters`); returns the paths."""
    todo = [n for n in PICTURES if not filters or any(f in f'{AD_DIR}/{n}.png' for f in filters)]
    return render_and_write(render, todo, root, jobs)

def main():
    for path in run(jobs=os.cpu_count() or 1):
        print('wrote', path)


if __name__ == '__main__':
    main()
