#!/usr/bin/env python3
"""Cross-promotion icons: one 256x256 app icon per record of the catalogue
(assets/Config/VeskGames.json, games + appleStoreExtra), written to
assets/UI/Art/ICON/<iconName>.png.  Python 3 standard library only.

    python3 tools/art/gen_icons.py              # all of them
    python3 tools/art/gen_icons.py maze racer   # only paths containing a filter

gen_art.py runs this too.  Every iconName needs a design in DESIGNS; a
name that is also one of the game's own app icons is left alone.
"""
import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (Canvas, Capsule, Circle, Ellipse, HalfPlane, Polygon, Rect,  # noqa: E402
                    RoundRect, arc_points, encode_png, mix, render_and_write, rgb, ring, stroke,
                    union, vgrad, with_alpha)
import gen_art  # noqa: E402
from gen_art import (OUT, PAL, PINK, WHITE, cloud_shape, draw_monster, draw_unit,  # noqa: E402
                     outlined, question_mark, rounded_poly, shade_bottom, shine, sparkle,
                     star_shape)

ROOT = gen_art.ROOT
CATALOGUE = 'assets/Config/VeskGames.json'
ICON_DIR = gen_art.APP_ICON_DIR
SIZE = 256

# ---------------------------------------------------------------------------
# shared look

FRAME = RoundRect(12, 12, 244, 244, 52)
FRAME_W = 7
W = 7          # outline of the emblem's main parts
WD = 5         # outline of small details


def tone(hexstr, light=0.42, dark=0.3):
    b = rgb(hexstr)
    return {'base': b, 'light': mix(b, WHITE, light), 'dark': mix(b, OUT, dark)}


def part(cv, s, p, w=W, sh=8, gl=0.45, dx=0.0):
    """Outlined flat part: light-to-base fill, darker bottom band, top shine."""
    bb = s.bbox()
    paint = vgrad(bb[1], p['light'], bb[3], p['base']) if bb else p['base']
    outlined(cv, s, paint, w)
    if sh:
        shade_bottom(cv, s, sh, p['dark'])
    if gl:
        shine(cv, s, inset=w, thick=7, alpha=gl, dx=dx)


def flat(cv, s, color, w=WD):
    outlined(cv, s, color, w)


def backdrop(cv, bg):
    cv.fill(FRAME.grow(FRAME_W), OUT)
    cv.fill(FRAME, vgrad(12, bg['light'], 244, bg['base']))
    cv.fill(Circle(128, 124, 96), WHITE, 0.12)


def finish(cv):
    """Lip along the bottom edge and the outline drawn last, so nothing spills."""
    cv.fill(FRAME - FRAME.move(0, -10), OUT, 0.22)
    cv.fill(Capsule(64, 24, 192, 24, 3.5), WHITE, 0.35)
    cv.fill(FRAME.grow(FRAME_W) - FRAME, OUT)


def clip(s):
    return s & FRAME


def oval(cx, cy, rx, ry, n=96):
    """Ellipse as a polygon: exact distances, so rings and outlines of it stay clean."""
    return Polygon(arc_points(cx, cy, rx, ry, 0, 360, n)[:-1])


def digit_strokes(ch, x, y, w, h):
    cx = x + w / 2
    if ch == '1':
        return [[(x + w * 0.15, y + h * 0.22), (x + w * 0.6, y), (x + w * 0.6, y + h)]]
    if ch == '2':
        top = arc_points(cx, y + h * 0.27, w / 2, h * 0.27, 195, 385)
        return [top + [(x, y + h), (x + w, y + h)]]
    if ch == '3':
        up = arc_points(cx, y + h * 0.25, w * 0.46, h * 0.25, 200, 450)
        lo = arc_points(cx, y + h * 0.73, w / 2, h * 0.27, 270, 520)
        return [up, lo]
    raise ValueError(ch)


def digits(text, x, y, w, h, r, gap):
    parts = []
    for ch in text:
        parts += [stroke(pl, r) for pl in digit_strokes(ch, x, y, w, h)]
        x += w + gap
    return union(parts)


def drop(cx, cy, r):
    return Circle(cx, cy, r) | rounded_poly([(cx - r * 0.92, cy - r * 0.4), (cx, cy - r * 2.3),
                                             (cx + r * 0.92, cy - r * 0.4)], 1)


def eyes(cv, pts, rx, ry, glint=True):
    for x, y in pts:
        cv.fill(Ellipse(x, y, rx, ry), OUT)
        if glint:
            cv.fill(Circle(x + rx * 0.35, y - ry * 0.4, rx * 0.42), WHITE)


def cat_head(cx, cy, s):
    head = Ellipse(cx, cy, 56 * s, 46 * s)
    ear = rounded_poly([(cx - 52 * s, cy - 8 * s), (cx - 44 * s, cy - 66 * s), (cx - 8 * s, cy - 40 * s)], 5 * s)
    inner = rounded_poly([(cx - 42 * s, cy - 20 * s), (cx - 38 * s, cy - 52 * s), (cx - 18 * s, cy - 38 * s)], 3 * s)
    return head, ear | ear.mirror(cx), inner | inner.mirror(cx)


def cat_face(cv, cx, cy, s, whiskers=True):
    eyes(cv, [(cx - 22 * s, cy - 4 * s), (cx + 22 * s, cy - 4 * s)], 6 * s, 9 * s)
    cv.fill(Ellipse(cx - 36 * s, cy + 12 * s, 9 * s, 5.5 * s) | Ellipse(cx + 36 * s, cy + 12 * s, 9 * s, 5.5 * s),
            PINK, 0.6)
    nose = rounded_poly([(cx - 6 * s, cy + 6 * s), (cx + 6 * s, cy + 6 * s), (cx, cy + 12 * s)], 1.5 * s)
    cv.fill(nose.grow(1.5 * s), OUT)
    cv.fill(stroke(arc_points(cx - 6 * s, cy + 13 * s, 6 * s, 6 * s, 20, 160), 2.2 * s)
            | stroke(arc_points(cx + 6 * s, cy + 13 * s, 6 * s, 6 * s, 20, 160), 2.2 * s), OUT)
    if whiskers:
        for sgn in (-1, 1):
            for dy, ty in ((6, 2), (14, 18)):
                cv.fill(Capsule(cx + sgn * 40 * s, cy + dy * s, cx + sgn * 66 * s, cy + ty * s, 1.8 * s), OUT)


def fish(cx, cy, s, ang):
    """(whole, body, tail) of a fish facing right, turned by ang about its centre."""
    body = Ellipse(cx, cy, 36 * s, 24 * s)
    tail = rounded_poly([(cx - 28 * s, cy), (cx - 56 * s, cy - 24 * s), (cx - 56 * s, cy + 24 * s)], 3 * s)
    return (body | tail).rot(ang, cx, cy), body.rot(ang, cx, cy), tail.rot(ang, cx, cy)


# ---------------------------------------------------------------------------
# emblems (256x256 canvas coordinates)

def e_kitten_fishing(cv):
    water_pts = [(x, 196 + 5 * math.sin(2 * math.pi * x / 64)) for x in range(0, 264, 8)]
    water = clip(Polygon(water_pts + [(256, 256), (0, 256)]))
    cv.fill(water.grow(4) & FRAME, OUT)
    cv.fill(water, vgrad(196, rgb('#4FA8EE'), 244, rgb('#2C7FC4')))
    cv.fill(clip(stroke(water_pts, 2.5)), WHITE, 0.7)
    cv.fill(Capsule(150, 222, 186, 222, 3), WHITE, 0.4)
    # rod and line
    tip = (206, 40)
    rod = Capsule(108, 214, tip[0], tip[1], 6)
    line = stroke([tip, (200, 80), (194, 108)], 2)
    cv.fill(line, OUT)
    whole, body, tail = fish(186, 148, 1.0, -100)
    o = PAL['orange']
    outlined(cv, whole, o['base'], W)
    cv.fill(tail, o['dark'])
    cv.fill(body, vgrad(110, o['light'], 190, o['base']))
    cv.fill(body - body.move(-6, 0), o['dark'])
    cv.fill(Circle(176, 130, 6), OUT)
    cv.fill(Circle(178, 128, 2.2), WHITE)
    cv.fill(Capsule(194, 108, 194, 116, 3), OUT)
    cv.fill(ring(Circle(189, 150, 21), 2.5) & HalfPlane(-1, 0, -186), o['dark'], 0.8)
    # the cat
    head, ears, inner = cat_head(84, 178, 1.0)
    c = tone('#F2F2F6', 0.5, 0.18)
    outlined(cv, head | ears, c['base'], W)
    cv.fill(inner, PINK)
    cv.fill(head - head.move(0, -8), c['dark'])
    stripes = union([Capsule(84, 136, 84, 150, 4), Capsule(68, 140, 70, 152, 3.5), Capsule(100, 140, 98, 152, 3.5)])
    cv.fill(stripes, rgb('#F2A33A'))
    cat_face(cv, 84, 180, 1.0)
    cv.fill(rod.grow(WD), OUT)
    cv.fill(rod, PAL['wood']['base'])
    cv.fill(Capsule(112, 210, 136, 170, 6), rgb('#C65B3A'))
    paw = Ellipse(124, 200, 17, 13)
    flat(cv, paw, c['base'])


def e_box_mover(cv):
    floor = union([Rect(x, 0, x + 2, 256) for x in (64, 128, 192)] + [Rect(0, y, 256, y + 2) for y in (64, 128, 192)])
    cv.fill(clip(floor), WHITE, 0.1)
    # storage target
    tx, ty = 190, 190
    tgt = Circle(tx, ty, 30)
    cv.fill(ring(tgt.grow(3), 14), OUT)
    cv.fill(ring(tgt, 8), PAL['yellow']['base'])
    cv.fill(Circle(tx, ty, 12).grow(3), OUT)
    cv.fill(Circle(tx, ty, 12), PAL['yellow']['base'])
    arrow = (Capsule(134, 148, 160, 148, 6) | rounded_poly([(154, 132), (176, 148), (154, 164)], 3)).rot(45, 155, 148)
    flat(cv, arrow, WHITE)
    cv.set_transform(0.86, 32, 32)
    gen_art.w_box(cv)
    cv.set_transform()


def e_bubble_planet(cv):
    cx, cy, tilt = 128, 136, -18
    band = oval(cx, cy, 106, 32) - oval(cx, cy, 92, 20)
    back = (band & HalfPlane(0, 1, cy)).rot(tilt, cx, cy)
    front = (band & HalfPlane(0, -1, -cy)).rot(tilt, cx, cy)
    y = PAL['yellow']
    outlined(cv, back, y['dark'], WD)
    planet = Circle(cx, cy, 60)
    t = PAL['teal']
    part(cv, planet, t, sh=10, gl=0.5)
    cv.fill((Ellipse(110, 118, 22, 12) | Ellipse(150, 160, 18, 9)) & planet.grow(-2), t['dark'], 0.5)
    outlined(cv, front, y['base'], WD)
    cv.fill((oval(cx, cy, 101, 28) - oval(cx, cy, 97, 24)).rot(tilt, cx, cy) & front, y['light'])
    for bx, by, r, col in ((58, 58, 22, '#FF8FB8'), (198, 64, 16, '#7FC3FF'), (206, 194, 18, '#FFE066'),
                           (50, 196, 12, '#9EF0A0'), (150, 40, 9, '#FFFFFF')):
        b = Circle(bx, by, r)
        cv.fill(b.grow(WD), OUT)
        cv.fill(b, with_alpha(rgb(col), 0.9))
        cv.fill(Ellipse(bx - r * 0.35, by - r * 0.4, r * 0.38, r * 0.22).rot(-35, bx - r * 0.35, by - r * 0.4),
                WHITE, 0.9)


def e_paper_plane(cv):
    house = rgb('#3E6F9E')
    roofs = []
    for x0, x1, top, peak in ((14, 76, 196, 168), (70, 124, 206, 184), (120, 190, 190, 156), (184, 244, 200, 176)):
        roofs.append(Rect(x0, top, x1, 256) | Polygon([(x0 - 6, top + 2), ((x0 + x1) / 2, peak), (x1 + 6, top + 2)]))
    town = clip(union(roofs))
    cv.fill(town.grow(5) & FRAME, OUT)
    cv.fill(town, house)
    for wx, wy in ((36, 210), (54, 210), (92, 218), (146, 204), (164, 204), (146, 226), (206, 214), (224, 214)):
        cv.fill(RoundRect(wx - 5, wy - 6, wx + 5, wy + 6, 2), rgb('#FFE066'))
    # dotted trail behind the plane
    for x, y in arc_points(86, 130, 50, 34, 110, 300, 11):
        cv.fill(Circle(x, y, 4.5), WHITE, 0.85)
    nose = (220, 52)
    wing = [nose, (56, 108), (122, 122)]
    keel = [nose, (122, 122), (112, 160)]
    body = [nose, (122, 122), (140, 172)]
    allp = Polygon(wing) | Polygon(keel) | Polygon(body)
    cv.fill(allp.grow(W), OUT)
    cv.fill(Polygon(body), rgb('#DCE2EC'))
    cv.fill(Polygon(keel), rgb('#AEB8C9'))
    cv.fill(Polygon(wing), WHITE)
    cv.fill(stroke([nose, (122, 122)], 2.5) | stroke([(122, 122), (140, 172)], 2.5), OUT)


PIXEL_CARROT = [
    '..........g.',
    '.......g.gGg',
    '........gGg.',
    '.......OGgGG',
    '......OOOg..',
    '.....OoOOO..',
    '....OOOOoO..',
    '...OOOoOO...',
    '..OoOOOO....',
    '..OOOOo.....',
    '.OOoO.......',
    '.OO.........',
    'O...........',
]


def e_pixel_farm(cv):
    cell = 14
    ox, oy = 128 - 6 * cell + 4, 128 - 6.5 * cell
    cols = {'O': rgb('#FF8A2A'), 'o': rgb('#D2621A'), 'G': rgb('#8EE27A'), 'g': rgb('#3A9A45')}
    cells = []
    for j, row in enumerate(PIXEL_CARROT):
        for i, ch in enumerate(row):
            if ch != '.':
                cells.append((Rect(ox + i * cell, oy + j * cell, ox + (i + 1) * cell, oy + (j + 1) * cell), ch))
    allc = union([s for s, _ in cells])
    cv.fill(allc.grow(W).move(0, 6), OUT, 0.25)
    cv.fill(allc.grow(W), OUT)
    for s, ch in cells:
        cv.fill(s.grow(0.5), cols[ch])
    for j, row in enumerate(PIXEL_CARROT):
        for i, ch in enumerate(row):
            if ch == 'O' and (j == 0 or PIXEL_CARROT[j - 1][i] == '.'):
                x, y = ox + i * cell, oy + j * cell
                cv.fill(Rect(x + 3, y + 3, x + 8, y + 8), WHITE, 0.6)
    # pixel sparkles
    for x, y, k in ((52, 60, 6), (196, 196, 7), (60, 200, 5)):
        plus = (Rect(x - k / 2, y - k * 1.5, x + k / 2, y + k * 1.5)
                | Rect(x - k * 1.5, y - k / 2, x + k * 1.5, y + k / 2))
        cv.fill(plus.grow(3), OUT)
        cv.fill(plus, PAL['yellow']['light'])


def e_midnight_noodles(cv):
    moon = Circle(62, 54, 24) - Circle(74, 46, 20)
    flat(cv, moon, rgb('#FFE9A6'))
    for x, y, r in ((110, 34, 6), (150, 26, 4), (34, 104, 4), (226, 112, 5)):
        cv.fill(sparkle(x, y, r), rgb('#FFF3C4'))
    for x in (76, 100):
        s = stroke([(x, 130), (x - 8, 114), (x + 4, 100), (x - 4, 86)], 4)
        cv.fill(s, WHITE, 0.5)
    broth = Ellipse(128, 152, 84, 16)
    cv.fill(broth.grow(WD), OUT)
    cv.fill(broth, rgb('#F4B45A'))
    egg = Ellipse(84, 150, 17, 9)
    cv.fill(egg.grow(3), OUT)
    cv.fill(egg, WHITE)
    cv.fill(Ellipse(86, 150, 8, 5), rgb('#FFB52E'))
    naru = Ellipse(184, 150, 15, 8)
    cv.fill(naru.grow(3), OUT)
    cv.fill(naru, WHITE)
    cv.fill(ring(Ellipse(184, 150, 8, 4), 2), PINK)
    for x, y in ((110, 146), (118, 156), (210, 154), (62, 156)):
        cv.fill(Circle(x, y, 3.2).grow(1.5), OUT)
        cv.fill(Circle(x, y, 3.2), PAL['green']['light'])
    strands = union([stroke([(x, 96), (x - 5, 110), (x + 5, 124), (x - 5, 138), (x, 152)], 4.5)
                     for x in (134, 148, 162)])
    cv.fill(strands.grow(4), OUT)
    cv.fill(strands, rgb('#FFE07A'))
    bowl = (Ellipse(128, 152, 88, 72) & HalfPlane(0, -1, -152)) | RoundRect(98, 214, 158, 226, 4)
    r = PAL['red']
    outlined(cv, bowl, vgrad(152, r['light'], 226, r['base']), W)
    cv.fill(bowl - bowl.move(0, -10), r['dark'])
    cv.fill(Rect(40, 166, 216, 178) & bowl, WHITE, 0.9)
    cv.fill(union([Circle(x, 172, 3) for x in range(60, 200, 20)]) & bowl, r['base'])
    sticks = Capsule(110, 96, 226, 52, 5.5) | Capsule(114, 108, 228, 72, 5.5)
    cv.fill(sticks.grow(WD), OUT)
    cv.fill(sticks, PAL['wood']['light'])
    cv.fill(sticks - sticks.move(0, -3), PAL['wood']['base'])


def e_mini_racer(cv):
    road = clip(Rect(0, 184, 256, 256))
    cv.fill(road.grow(5) & FRAME, OUT)
    cv.fill(road, rgb('#5A6179'))
    for x in (30, 86, 142, 198):
        cv.fill(RoundRect(x, 214, x + 32, 222, 4), WHITE, 0.8)
    for y, x0, x1 in ((104, 20, 56), (128, 12, 44), (152, 24, 50)):
        cv.fill(Capsule(x0, y, x1, y, 4), WHITE, 0.8)
    body = rounded_poly([(44, 176), (48, 140), (96, 130), (122, 98), (176, 98), (204, 130), (232, 140),
                         (234, 176)], 8)
    spoiler = RoundRect(38, 112, 66, 122, 4) | RoundRect(50, 118, 58, 136, 2)
    r = PAL['red']
    part(cv, spoiler, r, w=WD, sh=0, gl=0)
    part(cv, body, r, sh=10, gl=0)
    win = rounded_poly([(128, 108), (170, 108), (190, 132), (122, 132)], 4)
    cv.fill(win.grow(4), OUT)
    cv.fill(win, rgb('#BDE3FF'))
    cv.fill(Polygon([(140, 110), (154, 110), (142, 130), (130, 130)]) & win, WHITE, 0.7)
    cv.fill(Rect(48, 146, 232, 154) & body, WHITE, 0.9)
    disc = Circle(100, 152, 17)
    outlined(cv, disc, WHITE, 4)
    cv.fill(digits('1', 93, 141, 12, 22, 3.2, 0), OUT)
    cv.fill(Capsule(60, 142, 230, 142, 2.5) & body.grow(-6), WHITE, 0.45)
    for x in (80, 196):
        wh = Circle(x, 178, 25)
        cv.fill(wh.grow(WD), OUT)
        cv.fill(wh, rgb('#3D4358'))
        cv.fill(Circle(x, 178, 11), PAL['steel']['base'])
        cv.fill(Circle(x, 178, 4), OUT)
    cv.fill(Circle(228, 150, 6), PAL['yellow']['light'])


def e_mushroom_hop(cv):
    cv.fill(Ellipse(128, 226, 50, 7), OUT, 0.18)
    for x, y, r in ((78, 212, 11), (98, 220, 8), (160, 218, 10), (180, 210, 7)):
        flat(cv, Circle(x, y, r), WHITE)
    stem = RoundRect(92, 116, 164, 198, (14, 14, 30, 30))
    cap = (Ellipse(128, 124, 94, 84) & HalfPlane(0, 1, 118)) | Capsule(44, 118, 212, 118, 10)
    cr = PAL['red']
    part(cv, stem, tone('#FFF4E0', 0.5, 0.12), sh=8, gl=0)
    cv.fill(stem & Rect(0, 116, 256, 136), rgb('#E7D6B8'))
    part(cv, cap, cr, sh=10, gl=0.0)
    spots = union([Circle(128, 62, 16), Circle(78, 92, 13), Circle(178, 90, 14), Circle(104, 112, 8),
                   Circle(156, 114, 9), Circle(50, 118, 7), Circle(206, 118, 7)]) & cap.grow(-3)
    cv.fill(spots, WHITE)
    shine(cv, cap, inset=10, thick=8, alpha=0.35)
    eyes(cv, [(112, 152), (144, 152)], 5.5, 8)
    cv.fill(Ellipse(100, 170, 8, 5) | Ellipse(156, 170, 8, 5), PINK, 0.6)
    mo = Ellipse(128, 168, 10, 9) & HalfPlane(0, -1, -166)
    cv.fill(mo, OUT)
    cv.fill(Ellipse(128, 174, 5, 3) & mo, PINK)


def e_rainy_postman(cv):
    for x, y in ((42, 56), (74, 30), (214, 60), (190, 32), (30, 138), (226, 150), (58, 206), (206, 214)):
        d = drop(x, y, 6).rot(15, x, y)
        cv.fill(d.grow(3), OUT)
        cv.fill(d, rgb('#BFE4FF'))
    cx, cy = 128, 112
    canopy = (Circle(cx, cy, 86) & HalfPlane(0, 1, cy)) - union([Circle(x, cy + 10, 22) for x in (64, 107, 149, 192)])
    canopy = canopy | Circle(cx, cy - 86, 7)
    hook = stroke([(cx, cy - 4), (cx, 196)] + arc_points(cx - 14, 196, 14, 14, 0, 160), 5)
    cv.fill(hook.grow(WD), OUT)
    cv.fill(hook, PAL['slate']['light'])
    y = PAL['yellow']
    part(cv, canopy, y, sh=0, gl=0)
    rib = stroke([(cx, 30), (104, 54), (90, 86), (86, 112)], 2.5)
    ribs = rib | rib.mirror(cx)
    cv.fill(ribs & canopy.grow(-3), y['dark'], 0.7)
    cv.fill((Circle(cx, cy, 86) & HalfPlane(0, 1, cy)).grow(-10) - Circle(cx, cy + 14, 86), WHITE, 0.35)
    env = RoundRect(112, 150, 214, 214, 8).rot(-8, 163, 182)
    part(cv, env, tone('#FFFFFF', 0, 0.12), sh=6, gl=0)
    flap = stroke([(116, 156), (164, 186), (210, 148)], 3).rot(-8, 163, 182) & env
    cv.fill(flap, OUT)
    stamp = RoundRect(186, 160, 202, 178, 2).rot(-8, 163, 182)
    cv.fill(stamp.grow(2), OUT)
    cv.fill(stamp, PAL['red']['base'])


def e_monster_defense(cv):
    st = tone('#B7BECB', 0.4, 0.3)
    merlons = union([RoundRect(x, 62, x + 22, 92, (4, 4, 0, 0)) for x in (38, 74, 110)])
    tower = RoundRect(42, 88, 128, 232, (4, 4, 0, 0)) | merlons | RoundRect(34, 84, 140, 100, 4)
    barrel = RoundRect(112, 104, 188, 130, 8).rot(-14, 120, 117)
    part(cv, barrel, PAL['slate'], w=W, sh=6, gl=0.4)
    cv.fill(RoundRect(176, 96, 190, 136, 5).rot(-14, 120, 117).grow(WD), OUT)
    cv.fill(RoundRect(176, 96, 190, 136, 5).rot(-14, 120, 117), PAL['slate']['dark'])
    outlined(cv, clip(tower), vgrad(60, st['light'], 232, st['base']), W)
    bricks = union([Rect(42, y, 128, y + 3) for y in (128, 160, 192)]
                   + [Rect(x, y0, x + 3, y0 + 32) for y0, xs in ((96, (84,)), (128, (64, 104)), (160, (84,)),
                                                                    (192, (64, 104))) for x in xs])
    cv.fill(bricks & tower, st['dark'], 0.7)
    door = RoundRect(68, 196, 102, 240, (17, 17, 0, 0))
    cv.fill(clip(door), OUT)
    ball = Circle(214, 70, 13)
    outlined(cv, ball, PAL['slate']['base'], WD)
    cv.fill(Circle(210, 66, 4), WHITE, 0.6)
    cv.set_transform(0.74, 140, 140)
    draw_monster(cv, 'walk1')
    cv.set_transform()


MAZE = 40, 32    # origin, cell


def maze_walls():
    o, c = MAZE
    lines = [
        [(0, 1), (0, 5), (5, 5), (5, 4)], [(5, 3), (5, 0), (1, 0)],
        [(1, 1), (3, 1)], [(4, 0), (4, 2), (2, 2), (2, 3)], [(1, 2), (1, 4), (3, 4)],
        [(3, 3), (4, 3), (4, 4)],
    ]
    return union([stroke([(o + x * c, o + y * c) for x, y in pl], 6) for pl in lines])


def e_tarvo_maze(cv):
    o, c = MAZE
    walls = maze_walls()
    cv.fill(RoundRect(o - 12, o - 12, o + 5 * c + 12, o + 5 * c + 12, 20), OUT, 0.25)
    route = [(0, 0), (1, 0), (2, 0), (3, 0), (3, 1), (2, 1), (1, 1), (1, 2), (1, 3), (2, 3), (3, 3), (3, 4),
             (4, 4), (4, 3), (5, 3)]
    pts = [(o + c * (i + 0.5), o + c * (j + 0.5)) for i, j in route]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        for t in (0.0, 0.5):
            cv.fill(Circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 3.2), PAL['yellow']['light'], 0.9)
    cv.fill(walls.grow(WD), OUT)
    cv.fill(walls, WHITE)
    cv.fill(walls - walls.move(0, -4), rgb('#C9D0DD'))
    bx, by = pts[0]
    ball = Circle(bx, by, 9)
    part(cv, ball, PAL['orange'], w=WD, sh=4, gl=0.5)
    eyes(cv, [(bx + 0.5, by - 1), (bx + 5.5, by - 1)], 1.8, 2.8, glint=False)
    star = star_shape(o + 5 * c + 18, o + 3.5 * c, 17, 0.5)
    part(cv, star, PAL['yellow'], w=WD, sh=3, gl=0)


def e_tarvo(cv):
    sky = FRAME
    cv.fill(sky, vgrad(12, rgb('#8FD3FF'), 244, rgb('#4A9BEA')))
    hill = Circle(128, 490, 280)
    cv.fill(hill.grow(5) & FRAME, OUT)
    cv.fill(hill & FRAME, rgb('#66C94C'))
    cv.fill((hill - hill.move(0, 8)) & FRAME, rgb('#98E676'))
    cl = cloud_shape(70, 54, 0.3)
    cv.fill(cl.grow(4), OUT)
    cv.fill(cl, WHITE)
    cv.set_transform(1.42, 131 - 64 * 1.42, 142 - 64 * 1.42)
    draw_unit(cv, 'win')
    cv.set_transform()


def e_doodle_kingdom(cv):
    road = stroke([(34, 214), (62, 200), (96, 208), (124, 194)], 7)
    cv.fill(road.grow(4), OUT)
    cv.fill(road, WHITE)
    for x, y in ((48, 207), (79, 204), (110, 201)):
        cv.fill(Circle(x, y, 2.5), PAL['yellow']['dark'])
    g = PAL['gold']
    tips = [(58, 62), (92, 96), (128, 48), (164, 96), (198, 62)]
    crown = rounded_poly([(62, 150), tips[0], tips[1], tips[2], tips[3], tips[4], (194, 150)], 3)
    band = RoundRect(56, 142, 200, 172, 8)
    balls = union([Circle(x, y, 10) for x, y in tips[::2]])
    part(cv, crown | band | balls, g, sh=0, gl=0)
    cv.fill(crown - crown.move(0, -8), g['dark'], 0.5)
    outlined(cv, band, vgrad(142, g['base'], 172, g['dark']), WD)
    for x, col in ((92, '#EE4B3E'), (128, '#4A9BEA'), (164, '#5CC65A')):
        gem = rounded_poly([(x - 10, 157), (x, 147), (x + 10, 157), (x, 167)], 1.5)
        cv.fill(gem.grow(3), OUT)
        cv.fill(gem, rgb(col))
    for x, y in tips[::2]:
        cv.fill(Circle(x - 3, y - 3, 3.5), WHITE, 0.8)
    # pencil
    a = -40
    body = RoundRect(136, 178, 230, 202, 3)
    tip = Polygon([(136, 178), (136, 202), (110, 190)])
    lead = Polygon([(119, 185.5), (119, 194.5), (110, 190)])
    eraser = RoundRect(222, 178, 240, 202, (0, 6, 6, 0))
    pen = (body | tip | eraser).rot(a, 136, 190)
    cv.fill(pen.grow(WD), OUT)
    cv.fill(body.rot(a, 136, 190), PAL['blue']['base'])
    cv.fill((body & Rect(130, 178, 240, 186)).rot(a, 136, 190), PAL['blue']['light'])
    cv.fill(tip.rot(a, 136, 190), rgb('#F3C98B'))
    cv.fill(lead.rot(a, 136, 190), OUT)
    cv.fill(eraser.rot(a, 136, 190), PINK)
    cv.fill(Rect(216, 178, 222, 202).rot(a, 136, 190), PAL['steel']['base'])


def e_subway_puzzle(cv):
    grid = union([Rect(x, 0, x + 2, 256) for x in range(32, 256, 32)]
                 + [Rect(0, y, 256, y + 2) for y in range(32, 256, 32)])
    cv.fill(clip(grid), rgb('#E2D6BA'), 0.7)
    lines = [
        ('#EE4B3E', [(40, 80), (100, 80), (156, 136), (216, 136)]),
        ('#4A9BEA', [(128, 40), (128, 216)]),
        ('#5CC65A', [(40, 176), (212, 176)]),
    ]
    for _, pts in lines:
        cv.fill(stroke(pts, 9).grow(WD), OUT)
    for col, pts in lines:
        cv.fill(stroke(pts, 9), rgb(col))
    for x, y in ((40, 80), (216, 136), (128, 40), (128, 216), (40, 176), (212, 176), (84, 176), (172, 176)):
        s = Circle(x, y, 10)
        cv.fill(s.grow(WD), OUT)
        cv.fill(s, WHITE)
    for x, y in ((128, 108), (128, 176)):
        s = Circle(x, y, 16)
        cv.fill(s.grow(WD), OUT)
        cv.fill(s, WHITE)
        cv.fill(ring(Circle(x, y, 9), 3.5), OUT)


def gear(cx, cy, r, teeth, tw, th):
    t = union([RoundRect(cx - tw / 2, cy - r - th, cx + tw / 2, cy - r + 6, 4).rot(k * 360 / teeth, cx, cy)
               for k in range(teeth)])
    return Circle(cx, cy, r) | t


def e_candy_factory(cv):
    g = gear(128, 128, 86, 10, 28, 18) - Circle(128, 128, 40)
    cv.fill(g, rgb('#E0609E'), 0.55)
    wrapL = rounded_poly([(88, 128), (34, 90), (44, 128), (34, 166)], 5)
    wrap = wrapL | wrapL.mirror(128)
    p = tone('#5FC9F8', 0.45, 0.3)
    part(cv, wrap, p, sh=6, gl=0)
    cv.fill(union([Capsule(56, 110, 62, 146, 2.5), Capsule(200, 110, 194, 146, 2.5)]), p['dark'], 0.8)
    ball = Circle(128, 128, 50)
    cv.fill(ball.grow(W), OUT)
    cv.fill(ball, WHITE)
    red = PAL['red']['base']
    for k in range(4):
        a0, a1 = math.radians(k * 90 + 10), math.radians(k * 90 + 55)
        band = Polygon([(128, 128), (128 + 80 * math.cos(a0), 128 + 80 * math.sin(a0)),
                        (128 + 80 * math.cos(a1), 128 + 80 * math.sin(a1))])
        cv.fill(band & ball, red)
    cv.fill(ball - ball.move(0, -8), OUT, 0.15)
    cv.fill(Ellipse(108, 104, 14, 8).rot(-35, 108, 104), WHITE, 0.85)
    for x, y, r in ((210, 52, 8), (46, 206, 7), (206, 206, 5)):
        cv.fill(sparkle(x, y, r), WHITE)


def e_deep_sea_diver(cv):
    for x, y, r in ((206, 62, 10), (220, 34, 7), (190, 36, 5), (40, 76, 6)):
        b = Circle(x, y, r)
        cv.fill(ring(b, 3), WHITE, 0.85)
        cv.fill(Circle(x - r * 0.35, y - r * 0.35, r * 0.25), WHITE, 0.85)
    weed = stroke([(36, 240), (44, 214), (32, 192), (42, 170)], 6) | stroke([(222, 240), (214, 216), (226, 196)], 6)
    cv.fill(clip(weed.grow(WD)), OUT)
    cv.fill(clip(weed), PAL['green']['base'])
    g = tone('#F2A63A', 0.45, 0.3)
    collar = RoundRect(58, 184, 198, 222, 14)
    part(cv, collar, g, sh=6, gl=0)
    for x in (78, 128, 178):
        cv.fill(Circle(x, 203, 5), g['dark'])
    helm = Circle(128, 120, 74)
    part(cv, helm, g, sh=10, gl=0.5, dx=-6)
    for sx in (62, 194):
        sw = Circle(sx, 128, 15)
        cv.fill(sw.grow(WD), OUT)
        cv.fill(sw, rgb('#8FD3FF'))
    frame_r = Circle(128, 120, 46)
    cv.fill(frame_r.grow(WD), OUT)
    cv.fill(frame_r, PAL['steel']['base'])
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        cv.fill(Circle(128 + 39 * math.cos(a), 120 + 39 * math.sin(a), 3.5), PAL['steel']['dark'])
    glass = Circle(128, 120, 33)
    cv.fill(glass.grow(3), OUT)
    cv.fill(glass, vgrad(88, rgb('#BDE6FF'), 152, rgb('#4A9BEA')))
    cv.fill(Ellipse(114, 106, 12, 7).rot(-40, 114, 106), WHITE, 0.85)
    cv.fill(Capsule(138, 138, 148, 128, 3), WHITE, 0.5)


def e_starry_piano(cv):
    for x, y, r in ((40, 48, 5), (226, 108, 4), (60, 118, 4), (140, 30, 4)):
        cv.fill(sparkle(x, y, r), rgb('#FFF3C4'))
    big = star_shape(88, 80, 36, 0.5)
    part(cv, big, PAL['yellow'], sh=5, gl=0.5)
    small = star_shape(206, 52, 16, 0.5)
    part(cv, small, PAL['yellow'], w=WD, sh=3, gl=0)
    note_head = Ellipse(154, 114, 14, 10).rot(-20, 154, 114)
    note = note_head | RoundRect(161, 56, 169, 114, 2) | rounded_poly([(161, 54), (190, 70), (190, 84), (169, 72)], 2)
    cv.fill(note.grow(WD), OUT)
    cv.fill(note, WHITE)
    keys = RoundRect(28, 142, 228, 216, 10)
    cv.fill(keys.grow(W), OUT)
    cv.fill(keys, WHITE)
    cv.fill(keys - keys.move(0, -8), rgb('#DCE2EC'))
    kw = 200 / 7
    for i in range(1, 7):
        x = 28 + kw * i
        cv.fill(Rect(x - 2, 142, x + 2, 216), OUT)
    for i in (1, 2, 4, 5, 6):
        x = 28 + kw * i
        bk = RoundRect(x - 9, 136, x + 9, 184, (0, 0, 4, 4))
        cv.fill(bk, OUT)
        cv.fill(RoundRect(x - 5, 140, x - 1, 176, 2), WHITE, 0.25)
    cv.fill(Rect(24, 136, 232, 146) & keys.grow(W), OUT)


def e_panda_courier(cv):
    bam = tone('#7CD67E', 0.3, 0.25)
    for x in (34, 222):
        stalk = clip(RoundRect(x - 9, -10, x + 9, 270, 6))
        cv.fill(stalk, bam['base'], 0.6)
        for y in (60, 120, 180):
            cv.fill(Rect(x - 9, y, x + 9, y + 4) & stalk, bam['dark'], 0.6)
    blk = tone('#3E3F52', 0.25, 0.3)
    ears = Circle(72, 64, 26) | Circle(184, 64, 26)
    flat(cv, ears, blk['base'], W)
    cv.fill(Circle(72, 64, 12) | Circle(184, 64, 12), blk['light'], 0.6)
    head = Ellipse(128, 120, 82, 70)
    part(cv, head, tone('#FFFFFF', 0, 0.1), sh=10, gl=0)
    cap = (Ellipse(128, 84, 62, 44) & HalfPlane(0, 1, 80)) | RoundRect(66, 72, 190, 86, 6)
    visor = Ellipse(150, 84, 50, 9)
    r = PAL['red']
    part(cv, visor, r, w=WD, sh=0, gl=0)
    part(cv, cap, r, w=WD, sh=4, gl=0.4)
    cv.fill(Circle(128, 42, 6).grow(3), OUT)
    cv.fill(Circle(128, 42, 6), r['light'])
    for sgn in (-1, 1):
        patch = Ellipse(128 + sgn * 30, 120, 18, 24).rot(sgn * -35, 128 + sgn * 30, 120)
        cv.fill(patch, blk['base'])
        cv.fill(Circle(128 + sgn * 28, 116, 6), WHITE)
        cv.fill(Circle(128 + sgn * 28 + 1.5, 114, 2.2), OUT)
    cv.fill(Ellipse(80, 146, 10, 6) | Ellipse(176, 146, 10, 6), PINK, 0.6)
    cv.fill(Ellipse(128, 138, 10, 7), OUT)
    cv.fill(stroke(arc_points(121, 146, 7, 6, 20, 160), 2.4) | stroke(arc_points(135, 146, 7, 6, 20, 160), 2.4), OUT)
    box = RoundRect(84, 168, 172, 232, 6).rot(-6, 128, 200)
    bp = tone('#D9A066', 0.35, 0.3)
    part(cv, box, bp, sh=6, gl=0)
    cv.fill(RoundRect(120, 166, 136, 234, 0).rot(-6, 128, 200) & box, rgb('#F3E2C0'))
    cv.fill(stroke([(96, 214), (110, 214)], 2).rot(-6, 128, 200), bp['dark'])
    paws = Ellipse(88, 186, 16, 13) | Ellipse(168, 178, 16, 13)
    flat(cv, paws, blk['base'], WD)


def e_robot_repair(cv):
    sp = tone('#C5CDDA', 0.5, 0.3)
    body = clip(RoundRect(64, 196, 192, 290, 30))
    cv.fill(body.grow(W) & FRAME, OUT)
    cv.fill(body, vgrad(196, sp['base'], 244, sp['dark']))
    cv.fill(Circle(128, 224, 10), PAL['teal']['base'])
    neck = RoundRect(110, 170, 146, 200, 4)
    flat(cv, neck, sp['dark'], WD)
    ant = Capsule(128, 40, 128, 66, 4)
    flat(cv, ant, sp['dark'], WD)
    ab = Circle(128, 36, 11)
    part(cv, ab, PAL['red'], w=WD, sh=3, gl=0.5)
    ears = RoundRect(40, 98, 64, 142, 8) | RoundRect(192, 98, 216, 142, 8)
    flat(cv, ears, PAL['teal']['base'], W)
    head = RoundRect(56, 62, 200, 180, 30)
    part(cv, head, sp, sh=10, gl=0.5)
    for x in (72, 184):
        cv.fill(Circle(x, 78, 4), sp['dark'])
    for x in (98, 158):
        e = Circle(x, 114, 21)
        cv.fill(e.grow(4), OUT)
        cv.fill(e, rgb('#3D4358'))
        cv.fill(Circle(x, 114, 12), PAL['teal']['light'])
        cv.fill(Circle(x + 4, 110, 4), WHITE)
    mouth = RoundRect(94, 146, 162, 164, 7)
    cv.fill(mouth, OUT)
    for x in (106, 118, 130, 142, 152):
        cv.fill(Rect(x, 149, x + 4, 161) & mouth.grow(-3), PAL['teal']['light'])
    # wrench
    a = -45
    cx, cy = 182, 196
    handle = RoundRect(cx - 54, cy - 8, cx + 22, cy + 8, 8)
    headw = Circle(cx + 34, cy, 22) - RoundRect(cx + 38, cy - 8, cx + 70, cy + 8, 2)
    wr = (handle | headw).rot(a, cx, cy)
    st = PAL['steel']
    cv.fill(wr.grow(W), OUT)
    cv.fill(wr, st['base'])
    cv.fill((wr - wr.move(0, -5)), st['dark'])
    cv.fill(Circle(cx - 40, cy, 4).rot(a, cx, cy), st['dark'])


def e_old_town_treasure(cv):
    tiles = []
    for j, y in enumerate(range(16, 256, 34)):
        off = 0 if j % 2 == 0 else 28
        for x in range(-40 + off, 256, 56):
            tiles.append(RoundRect(x + 3, y + 3, x + 53, y + 31, 8))
    cv.fill(clip(union(tiles)), WHITE, 0.1)
    g = PAL['gold']
    wood = PAL['wood']
    box = RoundRect(48, 128, 208, 212, 8)
    lid = RoundRect(48, 76, 208, 132, (44, 44, 4, 4))
    part(cv, box, wood, sh=8, gl=0)
    part(cv, lid, wood, sh=0, gl=0.45)
    for s in (box, lid):
        cv.fill(ring(s, 7), wood['dark'], 0.8)
    for x in (76, 168):
        b = Rect(x, 70, x + 14, 216)
        cv.fill((b & (box | lid)).grow(3), OUT)
        cv.fill(b & (box | lid), g['base'])
        cv.fill(Rect(x + 9, 70, x + 14, 216) & (box | lid), g['dark'])
    cv.fill(Rect(44, 126, 212, 134), OUT)
    plate = RoundRect(112, 116, 144, 156, 6)
    outlined(cv, plate, vgrad(116, g['light'], 156, g['base']), WD)
    cv.fill(Circle(128, 130, 5) | rounded_poly([(125, 132), (131, 132), (133, 146), (123, 146)], 1), OUT)
    for x, y in ((36, 222), (56, 226), (200, 224), (220, 220)):
        c = Ellipse(x, y, 15, 8)
        outlined(cv, c, vgrad(y - 8, g['light'], y + 8, g['base']), 4)
        cv.fill(c - c.move(0, -3), g['dark'])
    for x, y, r in ((46, 58, 12), (212, 50, 9), (228, 150, 7), (26, 150, 6)):
        sp = sparkle(x, y, r)
        cv.fill(sp.grow(2.5), OUT)
        cv.fill(sp, PAL['yellow']['light'])


def e_stickman_dash(cv):
    for y, x0, x1 in ((96, 24, 74), (132, 18, 62), (168, 30, 70)):
        cv.fill(Capsule(x0, y, x1, y, 5), WHITE, 0.7)
    r = 9
    back = [stroke([(134, 102), (104, 116), (88, 94)], r),      # arm
            stroke([(120, 152), (96, 184), (64, 178)], r)]      # leg
    front = [stroke([(144, 92), (120, 152)], r),                 # torso
             stroke([(120, 152), (156, 170), (150, 214)], r),    # leg
             stroke([(138, 102), (172, 118), (196, 96)], r),     # arm
             Circle(160, 60, 22)]                               # head
    cv.fill(union(back + front).grow(6), OUT)
    cv.fill(union(back), rgb('#DCE2EC'))
    cv.fill(union(front), WHITE)
    cv.fill(Capsule(58, 228, 200, 228, 4), OUT, 0.25)


def e_number_garden(cv):
    for x, y, r in ((46, 58, 9), (212, 44, 8), (220, 120, 6), (34, 128, 6)):
        d = drop(x, y, r)
        cv.fill(d.grow(3), OUT)
        cv.fill(d, rgb('#7FC3FF'))
    stem = Capsule(128, 92, 128, 160, 5)
    cv.fill(stem.grow(WD), OUT)
    cv.fill(stem, PAL['green']['dark'])
    leaf = Ellipse(100, 132, 24, 11).rot(-30, 100, 132)
    leaf2 = Ellipse(156, 124, 24, 11).rot(30, 156, 124)
    part(cv, leaf | leaf2, PAL['green'], w=WD, sh=0, gl=0)
    petals = union([Circle(128 + 30 * math.cos(math.radians(k * 60 - 90)),
                           74 + 30 * math.sin(math.radians(k * 60 - 90)), 21) for k in range(6)])
    part(cv, petals, tone('#FF7FA8', 0.45, 0.25), sh=6, gl=0)
    centre = Circle(128, 74, 20)
    part(cv, centre, PAL['yellow'], w=WD, sh=4, gl=0.5)
    eyes(cv, [(121, 72), (135, 72)], 2.6, 3.8, glint=False)
    cv.fill(stroke(arc_points(128, 77, 5, 4, 20, 160), 1.8), OUT)
    tc = tone('#E0794A', 0.35, 0.3)
    pot = rounded_poly([(72, 176), (184, 176), (170, 230), (86, 230)], 4)
    rim = RoundRect(62, 156, 194, 180, 8)
    part(cv, pot, tc, sh=8, gl=0)
    part(cv, rim, tc, sh=5, gl=0.4)
    t = digits('123', 96, 186, 16, 28, 3.6, 8)
    cv.fill(t.grow(3), OUT)
    cv.fill(t, WHITE)


def e_moon_bakery(cv):
    for x, y, r in ((40, 48, 7), (88, 30, 5), (32, 116, 5), (224, 170, 5)):
        cv.fill(sparkle(x, y, r), rgb('#FFF3C4'))
    moon = Circle(154, 92, 64)
    mp = tone('#FFE9A6', 0.5, 0.15)
    part(cv, moon, mp, sh=0, gl=0.5)
    for x, y, r in ((130, 68, 13), (182, 110, 16), (176, 58, 8), (126, 122, 7)):
        cv.fill(Circle(x, y, r) & moon, mp['dark'])
    bp = tone('#E9973F', 0.45, 0.28)
    segs = [Ellipse(44, 200, 16, 12).rot(40, 44, 200), Ellipse(212, 200, 16, 12).rot(-40, 212, 200),
            Ellipse(72, 186, 26, 22).rot(28, 72, 186), Ellipse(184, 186, 26, 22).rot(-28, 184, 186),
            Ellipse(128, 174, 40, 36)]
    whole = union(segs)
    cv.fill(whole.grow(W), OUT)
    cv.fill(whole, vgrad(138, bp['light'], 214, bp['base']))
    for s in segs[2:]:
        cv.fill(ring(s.grow(2), 3.5) & whole.grow(-2), bp['dark'])
    cv.fill(whole - whole.move(0, -8), bp['dark'], 0.7)
    for s in segs[2:]:
        bb = s.bbox()
        cx = (bb[0] + bb[2]) / 2
        cv.fill(Ellipse(cx, bb[1] + (bb[3] - bb[1]) * 0.28, (bb[2] - bb[0]) * 0.22, 4) & s, WHITE, 0.5)


def e_island_diary(cv):
    sun = Circle(150, 150, 56)
    cv.fill(sun, rgb('#FFE066'))
    cv.fill(ring(sun.grow(8), 6), rgb('#FFE066'), 0.5)
    sea_pts = [(x, 170 + 4 * math.sin(2 * math.pi * x / 56)) for x in range(0, 264, 8)]
    sea = clip(Polygon(sea_pts + [(256, 256), (0, 256)]))
    cv.fill(sea.grow(5) & FRAME, OUT)
    cv.fill(sea, vgrad(170, rgb('#3FD0D4'), 244, rgb('#1E9FB8')))
    for y, x0, x1 in ((204, 28, 60), (222, 180, 214), (196, 198, 224)):
        cv.fill(Capsule(x0, y, x1, y, 3), WHITE, 0.6)
    sand = Ellipse(112, 190, 78, 26) & HalfPlane(0, 1, 196)
    sand = sand | RoundRect(34, 186, 190, 198, 6)
    part(cv, sand, tone('#FFD98A', 0.4, 0.25), sh=6, gl=0)
    trunk = stroke([(104, 190), (110, 160), (122, 126), (138, 92)], 8)
    cv.fill(trunk.grow(WD), OUT)
    cv.fill(trunk, PAL['wood']['base'])
    for k, (x, y) in enumerate([(108, 170), (114, 148), (122, 126), (130, 106)]):
        cv.fill(Capsule(x - 7, y, x + 7, y - 3, 1.6), PAL['wood']['dark'], 0.8)
    top = (138, 90)
    leaves = []
    for ang, ln in ((-170, 52), (-130, 48), (-60, 50), (-15, 54), (30, 46), (160, 44)):
        a = math.radians(ang)
        ex, ey = top[0] + ln * math.cos(a), top[1] + ln * math.sin(a)
        mx, my = top[0] + ln * 0.5 * math.cos(a), top[1] + ln * 0.5 * math.sin(a) - 8
        leaves.append(stroke([top, (mx, my), (ex, ey + 10)], 9))
    fronds = union(leaves)
    part(cv, fronds, PAL['green'], w=WD, sh=0, gl=0)
    for x, y in ((132, 100), (146, 100)):
        flat(cv, Circle(x, y, 7), rgb('#8A5A33'), 4)
    # bottle with a note
    bt = RoundRect(180, 180, 222, 200, 9).rot(-20, 201, 190) | RoundRect(216, 178, 232, 186, 3).rot(-20, 201, 190)
    cv.fill(bt.grow(WD), OUT)
    cv.fill(bt, rgb('#B9F0E6'))
    cv.fill(RoundRect(190, 184, 210, 196, 2).rot(-20, 201, 190), WHITE)


def e_quiz_quest(cv):
    bub = RoundRect(40, 40, 216, 186, 40) | rounded_poly([(70, 170), (112, 170), (58, 224)], 4)
    part(cv, bub, tone('#FFFFFF', 0, 0.12), sh=10, gl=0)
    q = question_mark(128, 112, 1.6)
    cv.fill(q.grow(WD), OUT)
    cv.fill(q, PAL['orange']['base'])
    cv.fill(q - q.move(0, -5), PAL['orange']['dark'])
    for x, y, r in ((212, 206, 14), (186, 224, 8), (36, 48, 9)):
        sp = sparkle(x, y, r)
        cv.fill(sp.grow(3), OUT)
        cv.fill(sp, PAL['yellow']['base'])


def e_bounce_ball(cv):
    cols = ['#EE4B3E', '#FF9A2E', '#FFD23F', '#5CC65A', '#C49DFF']
    for j, y in enumerate((42, 74)):
        for i in range(5):
            if (j, i) == (1, 3):
                continue
            x = 30 + i * 40
            b = RoundRect(x, y, x + 36, y + 24, 6)
            p = tone(cols[(i + j) % 5], 0.4, 0.3)
            part(cv, b, p, w=WD, sh=5, gl=0)
    for k in range(4):
        cv.fill(Circle(96 + k * 12, 196 - k * 16, 6 + k * 1.5), WHITE, 0.18 + 0.18 * k)
    ball = Circle(160, 136, 22)
    part(cv, ball, PAL['orange'], w=W, sh=6, gl=0.6)
    pad = RoundRect(60, 206, 160, 224, 9)
    part(cv, pad, tone('#FFFFFF', 0, 0.15), w=W, sh=5, gl=0)


def e_snow_rescue(cv):
    mt = clip(Polygon([(-10, 256), (84, 140), (118, 172), (176, 116), (270, 256)]))
    cv.fill(mt.grow(W) & FRAME, OUT)
    cv.fill(mt, vgrad(116, rgb('#8E9BB8'), 244, rgb('#6A7695')))
    snow = clip(Polygon([(84, 140), (66, 162), (80, 160), (92, 172), (104, 160), (118, 172), (140, 150),
                         (152, 162), (166, 148), (178, 160), (196, 144), (176, 116), (118, 172)]))
    snow = snow & mt
    cv.fill(snow, WHITE)
    for x, y in ((40, 60), (70, 36), (222, 200), (38, 170), (220, 150), (150, 208)):
        cv.fill(Circle(x, y, 4), WHITE, 0.9)
    rope = Capsule(150, 126, 150, 170, 2)
    cv.fill(rope, OUT)
    lr = Circle(150, 176, 11)
    cv.fill(lr.grow(WD), OUT)
    cv.fill(ring(lr, 7), PAL['orange']['base'])
    r = PAL['red']
    tail = Capsule(60, 72, 122, 86, 9)
    part(cv, tail, r, w=WD, sh=0, gl=0)
    blades = Capsule(56, 54, 56, 86, 4) | Capsule(40, 70, 72, 70, 4)
    cv.fill(blades.grow(4), OUT)
    cv.fill(blades, PAL['slate']['light'])
    cv.fill(Circle(56, 70, 5), OUT)
    skids = Capsule(110, 130, 196, 130, 4) | Capsule(132, 112, 128, 130, 3) | Capsule(172, 112, 176, 130, 3)
    cv.fill(skids.grow(3), OUT)
    cv.fill(skids, PAL['slate']['light'])
    body = Ellipse(154, 88, 52, 34)
    part(cv, body, r, sh=8, gl=0.45)
    win = Ellipse(154, 88, 52, 34) & Ellipse(196, 80, 34, 28)
    cv.fill(win.grow(3) & body, OUT)
    cv.fill(win.grow(-1), rgb('#BDE3FF'))
    cv.fill(Ellipse(180, 72, 6, 10).rot(30, 180, 72) & win, WHITE, 0.7)
    cv.fill(Rect(112, 94, 172, 100) & body, WHITE, 0.85)
    mast = RoundRect(148, 46, 160, 56, 3)
    rotor = Capsule(84, 46, 224, 46, 5)
    cv.fill((mast | rotor).grow(WD), OUT)
    cv.fill(mast | rotor, PAL['slate']['base'])


def e_haunted_night(cv):
    moon = Circle(190, 64, 32)
    cv.fill(moon.grow(10), rgb('#FFF3C4'), 0.18)
    flat(cv, moon, rgb('#FFF3C4'))
    house = rgb('#142E2E')
    hs = clip(Rect(24, 150, 104, 256) | Polygon([(14, 154), (64, 104), (114, 154)]) | Rect(78, 112, 92, 140)
              | Rect(160, 170, 230, 256) | Polygon([(152, 174), (195, 136), (238, 174)]))
    cv.fill(hs.grow(4) & FRAME, OUT)
    cv.fill(hs, house)
    for x, y in ((46, 172), (82, 172), (176, 190), (212, 190)):
        cv.fill(RoundRect(x - 7, y - 9, x + 7, y + 9, 2), rgb('#FFD23F'), 0.9)
    bumps = union([Circle(x, 186, 14) for x in (90, 118, 146, 174)])
    ghost = Circle(132, 114, 56) | RoundRect(76, 112, 188, 186, 0) | bumps
    ghost = ghost - union([Circle(x, 200, 14) for x in (104, 132, 160)])
    arms = Ellipse(72, 140, 14, 10).rot(-30, 72, 140) | Ellipse(192, 132, 14, 10).rot(30, 192, 132)
    wp = tone('#FFFFFF', 0, 0.14)
    flat(cv, arms, wp['base'], W)
    part(cv, ghost, wp, sh=8, gl=0)
    eyes(cv, [(112, 110), (150, 110)], 8, 11)
    cv.fill(Ellipse(131, 140, 9, 12), OUT)
    cv.fill(Ellipse(131, 146, 5, 4), PINK)
    cv.fill(Ellipse(96, 130, 9, 5) | Ellipse(168, 130, 9, 5), PINK, 0.6)


def e_time_photo(cv):
    sl = tone('#4B5268', 0.35, 0.3)
    top = RoundRect(84, 58, 164, 96, 10)
    flash = RoundRect(170, 68, 208, 96, 6)
    btn = RoundRect(50, 70, 76, 96, (6, 6, 0, 0))
    part(cv, btn, PAL['red'], w=WD, sh=0, gl=0)
    part(cv, top, sl, sh=0, gl=0.4)
    part(cv, flash, PAL['steel'], w=WD, sh=4, gl=0)
    cv.fill(RoundRect(176, 74, 202, 88, 3), WHITE)
    body = RoundRect(30, 90, 226, 210, 22)
    part(cv, body, sl, sh=10, gl=0.35)
    band = Rect(30, 120, 226, 180) & body
    cv.fill(band, rgb('#9E6534'))
    cv.fill(union([Circle(x, y, 1.8) for x in range(40, 226, 10) for y in (130, 150, 170)]) & band, rgb('#7E4E28'))
    lens = Circle(128, 150, 52)
    part(cv, lens, PAL['steel'], sh=6, gl=0)
    cv.fill(ring(Circle(128, 150, 44), 3), PAL['steel']['dark'])
    glass = Circle(128, 150, 36)
    cv.fill(glass.grow(3), OUT)
    cv.fill(glass, vgrad(114, rgb('#6FA8E8'), 186, rgb('#22407A')))
    hands = Capsule(128, 150, 128, 126, 4) | Capsule(128, 150, 146, 160, 4)
    cv.fill(hands, WHITE)
    cv.fill(Circle(128, 150, 5), PAL['gold']['base'])
    for k in range(12):
        a = math.radians(k * 30)
        cv.fill(Circle(128 + 29 * math.cos(a), 150 + 29 * math.sin(a), 1.8), WHITE, 0.7)
    cv.fill(Ellipse(110, 130, 10, 6).rot(-40, 110, 130), WHITE, 0.7)
    cv.fill(Circle(200, 108, 7), PAL['yellow']['base'])


def e_meow_match(cv):
    cols = ['#FFD23F', '#7FC3FF', '#8EE27A', '#C49DFF']
    for k, (x, y) in enumerate(((44, 52), (132, 52), (44, 140), (132, 140))):
        p = tone(cols[k], 0.45, 0.28)
        blk = RoundRect(x, y, x + 80, y + 76, 16)
        ear = rounded_poly([(x + 6, y + 12), (x + 10, y - 20), (x + 34, y + 4)], 3)
        ears = ear | ear.mirror(x + 40)
        s = blk | ears
        cv.fill(s.grow(W - 1), OUT)
        cv.fill(ears, p['base'])
        cv.fill(blk, vgrad(y, p['light'], y + 76, p['base']))
        cv.fill(blk - blk.move(0, -7), p['dark'])
        inner = rounded_poly([(x + 13, y + 8), (x + 15, y - 10), (x + 29, y + 4)], 2)
        cv.fill((inner | inner.mirror(x + 40)), PINK, 0.8)
        cat_face(cv, x + 40, y + 38, 0.6, whiskers=False)
    for x, y, r in ((222, 40, 10), (30, 226, 8)):
        sp = sparkle(x, y, r)
        cv.fill(sp.grow(2.5), OUT)
        cv.fill(sp, WHITE)


def e_spin_blocks(cv):
    cx, cy, a = 128, 128, -12
    cols = [('#FFD23F', -1, -1), ('#EE4B3E', 1, -1), ('#4A9BEA', -1, 1), ('#5CC65A', 1, 1)]
    tiles = []
    for col, sx, sy in cols:
        x0 = cx if sx > 0 else cx - 62
        y0 = cy if sy > 0 else cy - 62
        tiles.append((RoundRect(x0 + 3, y0 + 3, x0 + 59, y0 + 59, 10), col))
    allt = union([t for t, _ in tiles]).rot(a, cx, cy)
    cv.fill(allt.grow(W), OUT)
    for t, col in tiles:
        p = tone(col, 0.45, 0.28)
        s = t.rot(a, cx, cy)
        bb = t.bbox()
        cv.fill(s, p['base'])
        cv.fill(s - s.move(0, -6), p['dark'])
        cv.fill((Rect(bb[0], bb[1], bb[2], bb[1] + 10) & t).rot(a, cx, cy), p['light'])
    pic = gen_art._heart(cx, cy + 2, 0.85).rot(a, cx, cy)
    cv.fill(pic.grow(4), OUT)
    cv.fill(pic, WHITE)
    cv.fill((Rect(cx - 62, cy - 3, cx + 62, cy + 3) | Rect(cx - 3, cy - 62, cx + 3, cy + 62)).rot(a, cx, cy), OUT)
    for a0 in (-80, 100):
        R = 98
        arcs = stroke(arc_points(cx, cy, R, R, a0, a0 + 60), 6)
        e = math.radians(a0 + 60)
        px, py = cx + R * math.cos(e), cy + R * math.sin(e)
        dx, dy = -math.sin(e), math.cos(e)
        nx, ny = math.cos(e), math.sin(e)
        head = rounded_poly([(px + dx * 20, py + dy * 20), (px + nx * 15, py + ny * 15),
                             (px - nx * 15, py - ny * 15)], 2)
        arrow = arcs | head
        cv.fill(arrow.grow(WD), OUT)
        cv.fill(arrow, WHITE)


# iconName -> (background colour, emblem)
DESIGNS = {
    'icon_kitten_fishing': ('#F59AA8', e_kitten_fishing),
    'icon_box_mover': ('#5E6884', e_box_mover),
    'icon_bubble_planet': ('#9A5DE6', e_bubble_planet),
    'icon_paper_plane': ('#5CCDEA', e_paper_plane),
    'icon_pixel_farm': ('#7CCB52', e_pixel_farm),
    'icon_midnight_noodles': ('#26306B', e_midnight_noodles),
    'icon_mini_racer': ('#FFD23F', e_mini_racer),
    'icon_mushroom_hop': ('#86E5C8', e_mushroom_hop),
    'icon_rainy_postman': ('#8A9AB5', e_rainy_postman),
    'icon_monster_defense': ('#E5483F', e_monster_defense),
    'icon_tarvo_maze': ('#5552D8', e_tarvo_maze),
    'icon_tarvo': ('#4A9BEA', e_tarvo),
    'icon_doodle_kingdom': ('#CBB8F5', e_doodle_kingdom),
    'icon_subway_puzzle': ('#F3EAD3', e_subway_puzzle),
    'icon_candy_factory': ('#FF8CC0', e_candy_factory),
    'icon_deep_sea_diver': ('#0F6A94', e_deep_sea_diver),
    'icon_starry_piano': ('#4A2A8C', e_starry_piano),
    'icon_panda_courier': ('#3FA866', e_panda_courier),
    'icon_robot_repair': ('#F58A3A', e_robot_repair),
    'icon_old_town_treasure': ('#4F8592', e_old_town_treasure),
    'icon_stickman_dash': ('#C2E048', e_stickman_dash),
    'icon_number_garden': ('#FFEDB0', e_number_garden),
    'icon_moon_bakery': ('#7E2F6E', e_moon_bakery),
    'icon_island_diary': ('#FFC08A', e_island_diary),
    'icon_quiz_quest': ('#D64FB5', e_quiz_quest),
    'icon_bounce_ball': ('#1E88D8', e_bounce_ball),
    'icon_snow_rescue': ('#BCE6F7', e_snow_rescue),
    'icon_haunted_night': ('#1D4444', e_haunted_night),
    'icon_time_photo': ('#B07A52', e_time_photo),
    'icon_meow_match': ('#FF7F73', e_meow_match),
    'icon_spin_blocks': ('#22B5A8', e_spin_blocks),
}


# ---------------------------------------------------------------------------
# driver

def catalogue_icon_names(root=ROOT):
    """iconNames in catalogue order (games, then appleStoreExtra), no repeats."""
    with open(os.path.join(root, CATALOGUE), encoding='utf-8') as f:
        data = json.load(f)
    records = list(data.get('games', []))
    if data.get('appleStoreExtra'):
        records.append(data['appleStoreExtra'])
    names = []
    for r in records:
        n = r.get('iconName', '')
        if n and n not in names:
            names.append(n)
    return names


def draw_promo_icon(cv, name):
    bg_hex, emblem = DESIGNS[name]
    backdrop(cv, tone(bg_hex))
    emblem(cv)
    finish(cv)


def render(name):
    cv = Canvas(SIZE, SIZE)
    draw_promo_icon(cv, name)
    return f'{ICON_DIR}/{name}.png', encode_png(SIZE, SIZE, cv.to_rgba8())


def plan(filters=()):
    """(names to render, names skipped because the game owns that file)."""
    names = catalogue_icon_names()
    missing = [n for n in names if n not in DESIGNS]
    if missing:
        raise SystemExit('no icon design for: ' + ', '.join(missing))
    colours = [bg.upper() for bg, _ in DESIGNS.values()]
    same = sorted({c for c in colours if colours.count(c) > 1})
    if same:
        raise SystemExit('icon backgrounds used twice: ' + ', '.join(same))
    own = {p for p, *_ in gen_art.SPRITES if p.startswith(ICON_DIR + '/')}
    todo, clash = [], []
    for n in names:
        path = f'{ICON_DIR}/{n}.png'
        if filters and not any(f in path for f in filters):
            continue
        (clash if path in own else todo).append(n)
    return todo, clash


def unused_files(root=ROOT):
    """PNGs in the icon folder that neither generator writes."""
    wanted = {f'{n}.png' for n in catalogue_icon_names()}
    wanted |= {os.path.basename(p) for p, *_ in gen_art.SPRITES if p.startswith(ICON_DIR + '/')}
    d = os.path.join(root, ICON_DIR)
    return [n for n in sorted(os.listdir(d)) if n.endswith('.png') and n not in wanted] if os.path.isdir(d) else []


def run(root=ROOT, filters=(), jobs=1):
    """Render and write the icons; returns the written paths."""
    todo, clash = plan(filters)
    for n in clash:
        print(f'warning: {n} is one of the game\'s own app icons; left as it is')
    return render_and_write(render, todo, root, jobs)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('filters', nargs='*', help='only render paths containing one of these')
    ap.add_argument('-j', '--jobs', type=int, default=os.cpu_count() or 1)
    ap.add_argument('--root', default=ROOT, help='repository root to write into')
    args = ap.parse_args()
    written = run(args.root, args.filters, args.jobs)
    for n in unused_files(args.root):
        print(f'note: {ICON_DIR}/{n} is not in the catalogue')
    print(f'wrote {len(written)} icons')


if __name__ == '__main__':
    main()
