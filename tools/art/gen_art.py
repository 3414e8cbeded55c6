#!/usr/bin/env python3
"""Generate every Tarvo sprite from code (Python 3 standard library only).

    python3 tools/art/gen_art.py            # regenerate everything
    python3 tools/art/gen_art.py -j 1       # single process
    python3 tools/art/gen_art.py world/unit # only paths containing a filter

Output is deterministic: re-running produces byte-identical PNGs.
World sprites use 128 px per world unit; directional sprites face right.
The cross-promotion icons (gen_icons.py) are written in the same run.
"""
import argparse
import math
import os
import sys
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import (ATOP, ERASE, Canvas, Capsule, Circle, Ellipse, Grad, HalfPlane,  # noqa: E402
                    Polygon, Radial, Rect, RoundRect, arc, arc_points, desaturate,
                    encode_png, hgrad, mix, regular_points, rgb, ring, star_points,
                    stroke, union, vgrad, with_alpha)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = 'assets/Art'
APP_ICON_DIR = 'assets/UI/Art/ICON'

# ---------------------------------------------------------------------------
# palette

OUT = rgb('#2B2B3A')          # the one outline colour
WHITE = rgb('#FFFFFF')
BLACK = rgb('#000000')
CLEAR = (0, 0, 0, 0.0)
GLYPH_SHADE = rgb('#DCE2EC')


def pal(base, light, dark):
    return {'base': rgb(base), 'light': rgb(light), 'dark': rgb(dark)}


PAL = {
    'green': pal('#5CC65A', '#8EE27A', '#3A9A45'),
    'blue': pal('#4A9BEA', '#7FC3FF', '#2E6FC2'),
    'orange': pal('#FF9A2E', '#FFC168', '#D66F17'),
    'grey': pal('#A9AFBD', '#D0D5DE', '#7B8194'),
    'red': pal('#EE4B3E', '#FF7D6B', '#B5302A'),
    'purple': pal('#9B62E6', '#C49DFF', '#6E41B8'),
    'teal': pal('#2EC4B6', '#74E6D9', '#1A9386'),
    'yellow': pal('#FFD23F', '#FFEA8C', '#E09A1C'),
    'white': pal('#F3F6FB', '#FFFFFF', '#C9D0DD'),
    'slate': pal('#5A6179', '#7C84A0', '#3D4358'),
    'wood': pal('#D39A5B', '#EBBE83', '#9E6534'),
    'hazard': pal('#EE4B3E', '#FF7D6B', '#B5302A'),
    'monster': pal('#F2683A', '#FF9466', '#C4432A'),
    'gold': pal('#FFCB3A', '#FFE78A', '#D98F17'),
    'steel': pal('#C5CDDA', '#EEF2F8', '#8E98AB'),
}

PINK = rgb('#FF8FA3')
PALE_WOOD = pal('#E6E1DA', '#FAF7F2', '#B9B1A6')


def disabled(p):
    return {k: desaturate(v, 0.8, 0.25) for k, v in p.items()}


# ---------------------------------------------------------------------------
# drawing helpers

def outlined(cv, shape, paint, w=5, ink=OUT):
    cv.fill(shape.grow(w), ink)
    cv.fill(shape, paint)


def shade_bottom(cv, shape, depth, color, opacity=1.0):
    cv.fill(shape - shape.move(0, -depth), color, opacity)


def shine(cv, shape, inset=5, thick=6, alpha=0.5, dx=0.0, color=WHITE):
    inner = shape.grow(-inset)
    cv.fill(inner - inner.move(dx, thick), color, alpha)


def pill(cv, x0, x1, y, r, alpha=0.5, color=WHITE):
    cv.fill(Capsule(x0, y, x1, y, r), color, alpha)


def wrapped(shape, period_x=128, period_y=None):
    """Shape repeated one period each way, for seamless tiles."""
    parts = []
    ys = (0,) if period_y is None else (-period_y, 0, period_y)
    for dy in ys:
        for dx in (-period_x, 0, period_x):
            parts.append(shape.move(dx, dy))
    return union(parts)


def sparkle(cx, cy, r):
    k = r * 0.28
    return Polygon([(cx, cy - r), (cx + k, cy - k), (cx + r, cy), (cx + k, cy + k),
                    (cx, cy + r), (cx - k, cy + k), (cx - r, cy), (cx - k, cy - k)])


def rounded_poly(pts, r):
    """Polygon shrunk towards its centroid by r then grown by r (soft corners)."""
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    out = []
    for x, y in pts:
        dx, dy = x - cx, y - cy
        ln = math.hypot(dx, dy) or 1.0
        out.append((x - dx / ln * r, y - dy / ln * r))
    return Polygon(out).grow(r)


class Rng:
    """Small LCG so layouts never depend on the random module."""

    def __init__(self, seed):
        self.s = seed & 0xffffffff

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xffffffff
        return self.s / 4294967296.0

    def uni(self, a, b):
        return a + (b - a) * self.next()


# ---------------------------------------------------------------------------
# registry

SPRITES = []


def add(path, w, h, fn, *args, note='', nine=None):
    """Register a sprite; nine is the 9-slice border in px (checked on write)."""
    if nine:
        note = f'9-slice, {nine} px border' + (f'; {note}' if note else '')
    SPRITES.append((path, w, h, fn, args, note, nine))


# ---------------------------------------------------------------------------
# UI

def button_body(cv, w, h, p, state, r=16, lip=8, m=2, W=5, shine_alpha=0.5):
    """Rounded slab with a darker lip; pressed sinks, disabled is washed out."""
    x0, y0, x1, y1 = m + W, m + W, w - m - W, h - m - W
    ink = OUT
    if state == 'pressed':
        y0 += lip - 3
        lip = 3
        face_top, face_bot = mix(p['light'], p['base'], 0.6), mix(p['base'], p['dark'], 0.3)
        shine_alpha *= 0.5
    elif state == 'disabled':
        p = disabled(p)
        ink = mix(OUT, WHITE, 0.25)
        face_top, face_bot = p['light'], p['base']
        shine_alpha = 0.0
    else:
        face_top, face_bot = p['light'], p['base']
    s = RoundRect(x0, y0, x1, y1, r)
    face = s & s.move(0, -lip)
    cv.fill(s.grow(W), ink)
    cv.fill(s, p['dark'])
    cv.fill(face, vgrad(y0, face_top, y1 - lip, face_bot))
    rr = r[0] if isinstance(r, tuple) else r
    if shine_alpha > 0:
        pill(cv, x0 + max(rr * 0.8, 8), x1 - max(rr * 0.8, 8), y0 + 6, 3, shine_alpha)
    return s, face


def ui_button(cv, color, state):
    button_body(cv, 192, 96, PAL[color], state)


def ui_button_round(cv, state):
    p = PAL['blue']
    lip = 8
    if state == 'pressed':
        s = Circle(64, 66.5, 54.5)
        lip = 3
        top, bot = mix(p['light'], p['base'], 0.6), mix(p['base'], p['dark'], 0.3)
        ink, sh = OUT, 0.25
    elif state == 'disabled':
        p = disabled(p)
        s = Circle(64, 64, 57)
        top, bot = p['light'], p['base']
        ink, sh = mix(OUT, WHITE, 0.25), 0.0
    else:
        s = Circle(64, 64, 57)
        top, bot = p['light'], p['base']
        ink, sh = OUT, 0.5
    face = s & s.move(0, -lip)
    cv.fill(s.grow(5), ink)
    cv.fill(s, p['dark'])
    cv.fill(face, vgrad(8, top, 120, bot))
    if sh:
        shine(cv, face, inset=6, thick=7, alpha=sh)


def ui_panel_frame(cv):
    p = PAL['blue']
    s = RoundRect(8, 8, 248, 248, 30)
    cv.fill(s.grow(6), OUT)
    cv.fill(s, p['dark'])
    face = s & s.move(0, -6)
    cv.fill(face, vgrad(8, p['light'], 40, p['base']))
    pill(cv, 40, 216, 15, 3, 0.55)
    inner = RoundRect(26, 26, 230, 226, 14)
    cv.fill(inner.grow(3), rgb('#24508F'))
    cv.fill(inner, rgb('#FFF6E6'))
    cv.fill(inner - inner.move(0, 6), rgb('#F0E0C2'))


def ui_panel_inner(cv):
    s = RoundRect(4, 4, 124, 124, 18)
    cv.fill(s.grow(3), rgb('#D9C6A3'))
    cv.fill(s, rgb('#F4E7CD'))
    cv.fill(s - s.move(0, 5), rgb('#E3D1AE'))


def ui_panel_header(cv):
    p = PAL['orange']
    s, face = button_body(cv, 256, 96, p, 'normal', r=18, lip=6)


def ui_tab(cv, color):
    button_body(cv, 256, 96, PAL[color], 'normal', r=(22, 22, 10, 10), lip=6)


def ui_level_item(cv, locked):
    if locked:
        p = pal('#B9BECA', '#CDD1DA', '#8E94A4')
        button_body(cv, 160, 160, p, 'normal', r=24, lip=10, shine_alpha=0.25)
        cv.set_transform(0.62, 80 - 64 * 0.62, 76 - 64 * 0.62)
        draw_icon(cv, 'lock')
        cv.set_transform()
    else:
        p = {'base': rgb('#E9EEF6'), 'light': rgb('#FFFFFF'), 'dark': rgb('#B7C0D2')}
        button_body(cv, 160, 160, p, 'normal', r=24, lip=10, shine_alpha=0.0)


def star_shape(cx, cy, ro, ratio=0.5, soft=None):
    soft = ro * 0.09 if soft is None else soft
    return rounded_poly(star_points(cx, cy, ro, ro * ratio), soft)


def ui_star(cv, on):
    s = star_shape(32, 34, 27)
    if on:
        p = PAL['yellow']
        outlined(cv, s, vgrad(8, p['light'], 56, p['base']), w=4)
        shade_bottom(cv, s, 4, p['dark'])
        shine(cv, s, inset=4, thick=4, alpha=0.6)
    else:
        outlined(cv, s, rgb('#7C8397'), w=4)
        shade_bottom(cv, s, 4, rgb('#626A7F'))


def ui_progress_bg(cv):
    s = RoundRect(6, 6, 250, 42, 17)
    cv.fill(s.grow(4), OUT)
    cv.fill(s, rgb('#454B66'))
    cv.fill(s - s.move(0, 5), rgb('#33384F'))


def ui_progress_fill(cv):
    p = PAL['green']
    s = RoundRect(10, 10, 246, 38, 13)
    cv.fill(s, vgrad(10, p['light'], 38, p['base']))
    shade_bottom(cv, s, 5, p['dark'])
    pill(cv, 20, 236, 16, 2.5, 0.6)


def letter_strokes(ch, x, y, w, h):
    """Block capitals as polylines inside the box (x, y, w, h)."""
    if ch == 'N':
        return [[(x, y + h), (x, y), (x + w, y + h), (x + w, y)]]
    if ch == 'E':
        return [[(x + w, y), (x, y), (x, y + h), (x + w, y + h)], [(x, y + h / 2), (x + w * 0.8, y + h / 2)]]
    if ch == 'W':
        return [[(x, y), (x + w * 0.25, y + h), (x + w * 0.5, y + h * 0.35),
                 (x + w * 0.75, y + h), (x + w, y)]]
    raise ValueError(ch)


def text_shape(text, x, y, h, r, gap=None, widths=None):
    gap = h * 0.28 if gap is None else gap
    widths = widths or {}
    parts = []
    for ch in text:
        w = widths.get(ch, h * 0.62)
        for pl in letter_strokes(ch, x, y, w, h):
            parts.append(stroke(pl, r))
        x += w + gap
    return union(parts)


def ui_badge_new(cv):
    p = PAL['red']
    burst = Polygon(star_points(48, 48, 46, 39, n=14))
    outlined(cv, burst.grow(-4), vgrad(6, p['light'], 90, p['base']), w=4)
    shade_bottom(cv, burst.grow(-4), 5, p['dark'])
    widths = {'N': 13, 'E': 10, 'W': 20}
    total = 13 + 10 + 20 + 2 * 6
    t = text_shape('NEW', 48 - total / 2, 40, 16, 2.8, gap=6, widths=widths)
    outlined(cv, t, WHITE, w=3)


def ui_toast_bg(cv):
    s = RoundRect(4, 4, 124, 60, 18)
    cv.fill(s, with_alpha(OUT, 0.86))
    cv.fill(ring(s.grow(-2), 2.5), WHITE, 0.22)


def ui_studio_logo(cv):
    """The logo screen's badge: the unit cheering under a star in a round frame, on transparent."""
    c = Circle(256, 256, 226)
    cv.fill(c.grow(10), OUT)
    cv.fill(c, vgrad(30, rgb('#7FC3FF'), 482, rgb('#2E6FC2')))
    cv.fill(Circle(256, 230, 180), WHITE, 0.12)
    ground = Circle(256, 720, 330) & c
    cv.fill(ground.grow(5) & c, OUT)
    cv.fill(ground, rgb('#66C94C'))
    cv.fill((ground - ground.move(0, 9)) & c, rgb('#98E676'))
    st = star_shape(256, 118, 62, 0.5)
    outlined(cv, st, vgrad(56, PAL['yellow']['light'], 180, PAL['yellow']['base']), 6)
    shade_bottom(cv, st, 5, PAL['yellow']['dark'])
    shine(cv, st, inset=6, thick=7, alpha=0.45)
    k = 2.1
    cv.set_transform(k, 256 - 64 * k, 170)
    draw_unit(cv, 'win')
    cv.set_transform()
    cv.fill(c.grow(10) - c, OUT)


LOADING_FRAMES = 8


def ui_loading(cv, n):
    """Frame n of the loading ring: eight dots, the bright one n steps on, the two behind it fading."""
    for i in range(LOADING_FRAMES):
        a = math.radians(-90 + 360 * i / LOADING_FRAMES)
        x, y = 48 + 32 * math.cos(a), 48 + 32 * math.sin(a)
        lag = (n - i) % LOADING_FRAMES
        r = 10.5 if lag == 0 else 9 if lag == 1 else 8
        col = PAL['yellow']['base'] if lag == 0 else mix(PAL['yellow']['base'], WHITE, 0.5) if lag == 1 else WHITE
        dot = Circle(x, y, r)
        cv.fill(dot.grow(3.5), OUT)
        cv.fill(dot, col, 1.0 if lag < 3 else 0.75)


def ui_solid(cv, color):
    cv.fill(Rect(-1, -1, cv.w + 1, cv.h + 1), color)


def ui_checkbox(cv, on):
    s = RoundRect(7, 7, 57, 57, 12)
    p = PAL['white']
    cv.fill(s.grow(4), OUT)
    cv.fill(s, p['dark'])
    face = s & s.move(0, -5)
    cv.fill(face, vgrad(7, p['light'], 52, p['base']))
    if on:
        tick = stroke([(18, 33), (28, 43), (47, 20)], 5)
        cv.fill(tick.grow(3), OUT)
        cv.fill(tick, PAL['green']['base'])


def ui_slider_knob(cv):
    p = PAL['orange']
    s = Circle(32, 32, 25)
    cv.fill(s.grow(4), OUT)
    cv.fill(s, p['dark'])
    face = s & s.move(0, -5)
    cv.fill(face, vgrad(7, p['light'], 52, p['base']))
    shine(cv, face, inset=4, thick=5, alpha=0.5)


def ui_page_dot(cv, on):
    s = Circle(16, 16, 10)
    cv.fill(s.grow(3), OUT)
    cv.fill(s, PAL['yellow']['base'] if on else rgb('#8B92A6'))


# ---------------------------------------------------------------------------
# icons (white glyph, dark outline; 128x128 canvas coordinates)

def _speaker():
    box = RoundRect(18, 48, 42, 80, 4)
    cone = rounded_poly([(34, 50), (64, 24), (64, 104), (34, 78)], 3)
    return box | cone


def _note():
    h1 = Ellipse(40, 94, 16, 12).rot(-20, 40, 94)
    h2 = Ellipse(88, 84, 16, 12).rot(-20, 88, 84)
    s1 = RoundRect(46, 30, 56, 94, 2)
    s2 = RoundRect(94, 20, 104, 84, 2)
    beam = Polygon([(46, 26), (104, 14), (104, 34), (46, 46)])
    return union([h1, h2, s1, s2, beam])


def _arrow_right():
    shaft = RoundRect(18, 52, 70, 76, 7)
    head = rounded_poly([(58, 22), (110, 64), (58, 106)], 6)
    return shaft | head


def _heart(cx, cy, s):
    l = Circle(cx - 18 * s, cy - 12 * s, 22 * s)
    r = Circle(cx + 18 * s, cy - 12 * s, 22 * s)
    a = math.radians(40)
    lx = cx - 18 * s - 22 * s * math.cos(a)
    ly = cy - 12 * s + 22 * s * math.sin(a)
    tri = rounded_poly([(lx, ly), (2 * cx - lx, ly), (cx, cy + 36 * s)], 3 * s)
    mid = Polygon([(cx - 18 * s, cy - 12 * s), (cx + 18 * s, cy - 12 * s), (2 * cx - lx, ly), (lx, ly)])
    return union([l, r, tri, mid])


def _bubble(x0, y0, x1, y1, tail):
    return RoundRect(x0, y0, x1, y1, 15) | rounded_poly(tail, 2)


def icon_layers(name):
    g = []   # list of ('g' glyph | 'd' dark detail, shape)
    if name == 'pause':
        g.append(('g', RoundRect(32, 24, 56, 104, 8) | RoundRect(72, 24, 96, 104, 8)))
    elif name == 'play':
        g.append(('g', rounded_poly([(40, 22), (106, 64), (40, 106)], 8)))
    elif name == 'tip':
        bulb = Circle(64, 56, 27) | rounded_poly([(46, 70), (82, 70), (76, 90), (52, 90)], 3)
        bands = RoundRect(50, 91, 78, 99, 3) | RoundRect(52, 101, 76, 108, 3) | RoundRect(58, 110, 70, 115, 3)
        rays = union([Capsule(64 + 37 * math.cos(math.radians(a)), 56 + 37 * math.sin(math.radians(a)),
                              64 + 46 * math.cos(math.radians(a)), 56 + 46 * math.sin(math.radians(a)), 4)
                      for a in (-160, -125, -90, -55, -20)])
        g.append(('g', bulb | bands | rays))
        g.append(('d', stroke([(56, 70), (56, 60), (64, 66), (72, 60), (72, 70)], 2.5)))
    elif name == 'sound_on':
        waves = arc(60, 64, 22, -45, 45, 5) | arc(60, 64, 40, -48, 48, 5)
        g.append(('g', _speaker().move(-2, 0) | waves))
    elif name == 'sound_off':
        x = Capsule(80, 48, 108, 80, 6) | Capsule(80, 80, 108, 48, 6)
        g.append(('g', _speaker().move(-2, 0) | x))
    elif name == 'music_on':
        g.append(('g', _note()))
    elif name == 'music_off':
        g.append(('g', _note()))
        g.append(('g', Capsule(22, 22, 106, 106, 6)))
    elif name == 'home':
        roof = rounded_poly([(64, 16), (114, 62), (14, 62)], 5)
        body = RoundRect(28, 54, 100, 108, 6)
        chim = RoundRect(82, 24, 96, 50, 2)
        g.append(('g', roof | body | chim))
        g.append(('d', RoundRect(54, 76, 74, 108, (9, 9, 0, 0))))
    elif name == 'restart':
        c, R = (62, 68), 36
        body = arc(c[0], c[1], R, -20, 245, 8)
        a = math.radians(250)
        px, py = c[0] + R * math.cos(a), c[1] + R * math.sin(a)
        dx, dy = -math.sin(a), math.cos(a)        # clockwise tangent
        nx, ny = math.cos(a), math.sin(a)
        head = rounded_poly([(px + dx * 26, py + dy * 26),
                             (px + nx * 22 - dx * 4, py + ny * 22 - dy * 4),
                             (px - nx * 22 - dx * 4, py - ny * 22 - dy * 4)], 3)
        g.append(('g', body | head))
    elif name == 'next':
        g.append(('g', _arrow_right()))
    elif name == 'back':
        g.append(('g', _arrow_right().mirror(64)))
    elif name == 'close':
        g.append(('g', Capsule(34, 34, 94, 94, 11) | Capsule(94, 34, 34, 94, 11)))
    elif name == 'lock':
        shackle = stroke([(40, 62)] + arc_points(64, 44, 24, 24, 180, 360) + [(88, 62)], 8)
        body = RoundRect(24, 56, 104, 112, 12)
        g.append(('g', shackle | body))
        g.append(('d', Circle(64, 78, 8) | rounded_poly([(60, 80), (68, 80), (71, 98), (57, 98)], 2)))
    elif name == 'star':
        g.append(('g', star_shape(64, 68, 50, 0.5)))
    elif name == 'settings':
        teeth = union([RoundRect(55, 14, 73, 40, 4).rot(k * 45, 64, 64) for k in range(8)])
        gear = (Circle(64, 64, 36) | teeth) - Circle(64, 64, 15)
        g.append(('g', gear))
    elif name == 'achievements':
        cup = RoundRect(34, 20, 94, 46, (3, 3, 0, 0)) | (Ellipse(64, 46, 30, 30) & HalfPlane(0, -1, -46))
        handles = (ring(Circle(34, 44, 16), 7) & HalfPlane(1, 0, 40)) | (ring(Circle(94, 44, 16), 7) & HalfPlane(-1, 0, -88))
        stem = RoundRect(57, 72, 71, 92, 2)
        base = RoundRect(38, 92, 90, 108, 5) | RoundRect(46, 86, 82, 96, 3)
        g.append(('g', cup | handles | stem | base))
        g.append(('d', star_shape(64, 45, 13, 0.5, 1)))
    elif name == 'statistics':
        bars = RoundRect(20, 66, 42, 100, 5) | RoundRect(53, 42, 75, 100, 5) | RoundRect(86, 20, 108, 100, 5)
        g.append(('g', bars | RoundRect(12, 102, 116, 112, 5)))
    elif name == 'info':
        g.append(('g', Circle(64, 64, 48)))
        g.append(('d', Circle(64, 38, 8.5) | RoundRect(56.5, 53, 71.5, 94, 6)))
    elif name == 'share':
        dots = Circle(90, 30, 17) | Circle(36, 64, 17) | Circle(90, 98, 17)
        lines = Capsule(36, 64, 90, 30, 6) | Capsule(36, 64, 90, 98, 6)
        g.append(('g', dots | lines))
    elif name == 'rate':
        g.append(('g', _heart(64, 62, 1.18)))
    elif name == 'forum':
        g.append(('g', _bubble(12, 16, 80, 66, [(24, 58), (44, 58), (20, 82)])))
        g.append(('g', _bubble(44, 44, 116, 98, [(96, 90), (108, 90), (110, 114)])))
        g.append(('d', Circle(64, 71, 5.5) | Circle(80, 71, 5.5) | Circle(96, 71, 5.5)))
    elif name == 'more_games':
        sq = [RoundRect(x, y, x + 38, y + 38, 9) for x in (18, 72) for y in (18, 72)]
        g.append(('g', union(sq)))
    elif name == 'video':
        screen = RoundRect(14, 22, 114, 92, 12)
        stand = RoundRect(38, 100, 90, 110, 5) | RoundRect(57, 88, 71, 104, 2)
        g.append(('g', screen | stand))
        g.append(('d', rounded_poly([(52, 40), (82, 57), (52, 74)], 3)))
    elif name == 'checkpoint':
        pole = RoundRect(24, 14, 36, 110, 5)
        top = [(34, 22), (56, 14), (80, 26), (108, 18)]
        bot = [(108, 66), (80, 74), (56, 62), (34, 70)]
        flag = rounded_poly(top + bot, 3)
        base = RoundRect(12, 102, 50, 114, 5)
        g.append(('g', pole | flag | base))
    elif name == 'language':
        disc = Circle(64, 64, 48)
        g.append(('g', disc))
        inner = Circle(64, 64, 46)
        lines = (ring(Ellipse(64, 64, 22, 48), 5)
                 | Rect(61.5, 10, 66.5, 118) | Rect(10, 61.5, 118, 66.5)
                 | Rect(10, 38.5, 118, 43.5) | Rect(10, 84.5, 118, 89.5))
        g.append(('d', lines & inner))
    else:
        raise KeyError(name)
    return g


def draw_icon(cv, name, W=6):
    for kind, s in icon_layers(name):
        if kind == 'g':
            cv.fill(s.grow(W), OUT)
            cv.fill(s, WHITE)
            shade_bottom(cv, s, 4, GLYPH_SHADE)
        else:
            cv.fill(s, OUT)


ICON_NAMES = ['pause', 'play', 'tip', 'sound_on', 'sound_off', 'music_on', 'music_off', 'home',
              'restart', 'next', 'back', 'close', 'lock', 'star', 'settings', 'achievements',
              'statistics', 'info', 'share', 'rate', 'forum', 'more_games', 'video', 'checkpoint',
              'language']


# ---------------------------------------------------------------------------
# on-screen controls (192x192, translucent)

def control_button(cv, kind, pressed):
    base = Canvas(192, 192)
    c = Circle(96, 96, 82)
    base.fill(c.grow(5), OUT)
    base.fill(c, WHITE if pressed else rgb('#DDE6F5'))
    base.fill(ring(c, 6), WHITE)
    cv.composite(base, 0.55 if pressed else 0.32)
    glyph = Canvas(192, 192)
    if kind == 'left':
        g = rounded_poly([(54, 96), (124, 52), (124, 140)], 8)
    elif kind == 'right':
        g = rounded_poly([(138, 96), (68, 52), (68, 140)], 8)
    else:
        g = rounded_poly([(96, 48), (142, 112), (50, 112)], 8) | RoundRect(78, 100, 114, 140, 6)
    if pressed:
        g = g.scaled(0.92, 96, 96)
    glyph.fill(g.grow(6), OUT)
    glyph.fill(g, WHITE)
    shade_bottom(glyph, g, 5, GLYPH_SHADE)
    cv.composite(glyph, 1.0 if pressed else 0.8)


# ---------------------------------------------------------------------------
# terrain

GROUND = {
    'color': {
        'dirt': rgb('#B9773F'), 'dirt_light': rgb('#CB8B51'), 'dirt_dark': rgb('#8C5530'),
        'pebble': rgb('#9A6035'), 'pebble_hi': rgb('#D49A62'),
        'grass': rgb('#66C94C'), 'grass_light': rgb('#98E676'), 'grass_dark': rgb('#3E9D38'),
        'line': rgb('#5E3A22'),
    },
    'white': {
        'dirt': rgb('#C8C8C8'), 'dirt_light': rgb('#D8D8D8'), 'dirt_dark': rgb('#A2A2A2'),
        'pebble': rgb('#AAAAAA'), 'pebble_hi': rgb('#E2E2E2'),
        'grass': rgb('#F6F6F6'), 'grass_light': rgb('#FFFFFF'), 'grass_dark': rgb('#CDCDCD'),
        'line': rgb('#7A7A7A'),
    },
}


def _pebbles():
    rng = Rng(1234)
    out = []
    for i in range(9):
        x = (i * 47 + rng.uni(0, 30)) % 128
        y = (i * 71 + rng.uni(0, 40)) % 128
        rx = rng.uni(5, 9)
        ry = rx * rng.uni(0.55, 0.75)
        out.append((x, y, rx, ry, rng.uni(-25, 25)))
    return out


def ground_tile(cv, top, left, right, scheme):
    c = GROUND[scheme]
    W, big = 5, 64
    x0 = W if left else -big
    x1 = 128 - W if right else 128 + big
    y0 = W if top else -big
    r = (18 if (top and left) else 0, 18 if (top and right) else 0, 0, 0)
    sil = RoundRect(x0, y0, x1, 128 + big, r)
    cv.fill(sil.grow(W), OUT)
    cv.fill(sil, c['dirt'])
    for x, y, rx, ry, a in _pebbles():
        e = Ellipse(x, y, rx, ry).rot(a, x, y)
        peb = wrapped(e, 128, 128)
        cv.fill(peb & sil, c['pebble'])
        hi = wrapped(Ellipse(x - rx * 0.25, y - ry * 0.3, rx * 0.45, ry * 0.3).rot(a, x, y), 128, 128)
        cv.fill(hi & sil, c['pebble_hi'], 0.8)
    # little specks
    rng = Rng(99)
    for i in range(14):
        x, y = rng.uni(0, 128), rng.uni(0, 128)
        cv.fill(wrapped(Circle(x, y, 1.8), 128, 128) & sil, c['dirt_dark'], 0.6)
    if left:
        cv.fill(sil - sil.move(6, 0), c['dirt_light'], 0.7)
    if right:
        cv.fill(sil - sil.move(-6, 0), c['dirt_dark'], 0.6)
    if top:
        blobs = []
        for i in range(-1, 5):
            x = 16 + 32 * i
            rr = 12 if i % 2 == 0 else 9.5
            blobs.append(Circle(x, 32 + (2 if i % 2 else 0), rr))
        grass = Rect(-big, -big, 128 + big, 32) | union(blobs)
        cv.fill(grass.grow(3.5) & sil, c['line'])
        g = grass & sil
        cv.fill(g, c['grass'])
        cv.fill(g - g.move(0, -5), c['grass_dark'])
        band = sil.grow(-3) - sil.grow(-3).move(0, 6)
        cv.fill(band & grass, c['grass_light'])
        # tiny blade ticks
        for i in range(4):
            x = 10 + 32 * i
            cv.fill(Capsule(x, 16, x + 4, 22, 1.5) & sil.grow(-4), c['grass_dark'], 0.8)
            cv.fill(Capsule(x + 14, 20, x + 17, 25, 1.5) & sil.grow(-4), c['grass_dark'], 0.8)


def terrain_stone(cv):
    s = RoundRect(5, 5, 123, 123, 12)
    cv.fill(s.grow(5), OUT)
    p = PAL['grey']
    cv.fill(s, p['dark'])
    face = RoundRect(5, 5, 123, 115, 12) & s
    cv.fill(face, vgrad(5, p['light'], 115, p['base']))
    cv.fill(ring(face, 6) - face.move(6, 6), WHITE, 0.35)
    crack = stroke([(30, 40), (42, 52), (38, 64), (50, 74)], 2)
    cv.fill(crack, p['dark'])
    cv.fill(stroke([(92, 86), (100, 94), (98, 104)], 2), p['dark'])
    for x, y, r in ((84, 34, 5), (40, 96, 4), (100, 58, 3)):
        cv.fill(Circle(x, y, r), p['dark'], 0.45)


BRICK = pal('#C0693F', '#D9865A', '#8E4527')


def brick_pattern(cv, clip, p=BRICK, mortar=OUT, tile=True):
    cv.fill(clip, mortar)
    for row in range(4):
        y = row * 32
        off = 32 if row % 2 else 0
        for col in range(-1, 3):
            x = col * 64 + off
            b = RoundRect(x + 2.5, y + 2.5, x + 61.5, y + 29.5, 4)
            if tile:
                b = wrapped(b, 128)
            b = b & clip
            cv.fill(b, p['base'])
            cv.fill(b - b.move(0, -5), p['dark'])
            cv.fill(b - b.move(0, 4), p['light'])


def terrain_brick(cv):
    brick_pattern(cv, Rect(-2, -2, 130, 130))


def terrain_plank(cv):
    p = PAL['wood']
    cv.fill(Rect(-2, -2, 130, 130), OUT)
    seams = [20, 84, 52, 110]
    for row in range(4):
        y = row * 32
        board = Rect(-10, y + 2, 138, y + 30)
        cv.fill(board, p['base'])
        cv.fill(board - board.move(0, -5), p['dark'])
        cv.fill(board - board.move(0, 4), p['light'])
        rng = Rng(row * 17 + 5)
        for k in range(2):
            gy = y + rng.uni(11, 21)
            gx = rng.uni(0, 128)
            grain = wrapped(Capsule(gx, gy, gx + rng.uni(28, 44), gy, 1.4), 128)
            cv.fill(grain, p['dark'], 0.7)
        sx = seams[row]
        cv.fill(wrapped(Rect(sx - 2, y, sx + 2, y + 32), 128), OUT)
        for nx in (sx - 8, sx + 8):
            cv.fill(wrapped(Circle(nx, y + 16, 3), 128), rgb('#6B4428'))
            cv.fill(wrapped(Circle(nx - 0.8, y + 15.2, 1.2), 128), p['light'])


def cloud_tile_shape():
    parts = [Rect(-64, 30, 192, 100)]
    for i in range(-2, 7):
        x = 32 * i
        if i % 2 == 0:
            parts.append(Circle(x, 30, 25))
        else:
            parts.append(Circle(x, 36, 19))
        parts.append(Circle(x + 16, 98, 16))
    return union(parts)


def terrain_cloud(cv):
    s = cloud_tile_shape()
    cv.fill(s.grow(5), OUT)
    cv.fill(s, rgb('#FFFFFF'))
    cv.fill(s - s.move(0, -12), rgb('#D5E5F5'))
    cv.fill(s - s.move(0, -6), rgb('#BDD3EC'))


# ---------------------------------------------------------------------------
# the player

BODY = pal('#FFF7EA', '#FFFFFF', '#EAD8BD')
FEET = rgb('#4C6FD6')
LEAF = PAL['green']


def unit_parts(pose):
    """Returns dict of shapes + face settings for a pose (facing right)."""
    P = {'body': RoundRect(16, 30, 112, 114, 40), 'rot': 0.0, 'eyes_y': 64, 'eyes_x': (74, 96),
         'feet': [(46, 113, 0), (82, 113, 0)], 'hands': [], 'mouth': 'smile', 'eyes': 'open',
         'sprout': 0.0, 'sparkles': False}
    if pose == 'walk1':
        P.update(body=RoundRect(16, 27, 112, 111, 40), rot=5.0, eyes_y=61,
                 feet=[(34, 108, -25), (90, 114, 10)])
    elif pose == 'walk2':
        P.update(body=RoundRect(16, 30, 112, 114, 40), rot=2.0, feet=[(54, 114, 0), (76, 110, 15)])
    elif pose == 'jump':
        P.update(body=RoundRect(24, 26, 104, 110, 38), eyes_y=58, eyes_x=(70, 90),
                 feet=[(48, 112, -15), (78, 114, 15)], hands=[(20, 56), (112, 44)], mouth='o', sprout=-12.0)
    elif pose == 'fall':
        P.update(body=RoundRect(12, 36, 116, 112, 40), eyes_y=66, eyes_x=(74, 98), eyes='wide',
                 feet=[(38, 116, 20), (90, 117, -20)], hands=[(12, 44), (116, 40)], mouth='worry', sprout=25.0)
    elif pose == 'win':
        P.update(body=RoundRect(16, 28, 112, 112, 40), eyes_y=62, eyes='happy',
                 feet=[(44, 112, -10), (84, 112, 10)], hands=[(14, 34), (114, 34)], mouth='grin', sparkles=True)
    return P


def draw_unit(cv, pose):
    P = unit_parts(pose)
    W = 5
    body = P['body']
    bb = body.bbox()
    cx = (bb[0] + bb[2]) / 2
    top = bb[1]
    bottom = bb[3]
    rot = P['rot']
    if rot:
        body = body.rot(rot, cx, bottom)

    def tr(s):
        return s.rot(rot, cx, bottom) if rot else s

    # sprout behind the body
    sx, sy = cx - 3, top + 2
    tilt = P['sprout']
    stem = stroke([(sx, sy + 8), (sx - 1, sy - 4), (sx + 1, sy - 11)], 3).rot(tilt, sx, sy + 6)
    l1 = Ellipse(sx - 10, sy - 13, 10.5, 5.8).rot(-28, sx - 10, sy - 13).rot(tilt, sx, sy + 6)
    l2 = Ellipse(sx + 11, sy - 15, 10.5, 5.8).rot(22, sx + 11, sy - 15).rot(tilt, sx, sy + 6)
    sprout = tr(stem | l1 | l2)
    cv.fill(sprout.grow(4), OUT)
    cv.fill(sprout, LEAF['base'])
    cv.fill(tr(l1.grow(-3) | l2.grow(-3)) - tr((l1 | l2).move(0, 3)), LEAF['light'], 0.8)
    # back foot, back hand
    feet = [Ellipse(x, y, 15, 9).rot(a, x, y) for x, y, a in P['feet']]
    hands = [Circle(x, y, 9) for x, y in P['hands']]
    for f in feet[:1]:
        outlined(cv, f, FEET, W)
        shine(cv, f, 3, 4, 0.35)
    for h in hands[:1]:
        outlined(cv, h, BODY['base'], W)
    # body
    outlined(cv, body, vgrad(top, BODY['light'], bottom, BODY['base']), W)
    shade_bottom(cv, body, 9, BODY['dark'])
    shine(cv, body, inset=6, thick=7, alpha=0.9, dx=5)
    # front foot / hand
    for f in feet[1:]:
        outlined(cv, f, FEET, W)
        shine(cv, f, 3, 4, 0.35)
    for h in hands[1:]:
        outlined(cv, h, BODY['base'], W)
    # face
    ey = P['eyes_y']
    ex1, ex2 = P['eyes_x']
    if P['eyes'] == 'happy':
        for ex in (ex1, ex2):
            cv.fill(tr(stroke(arc_points(ex, ey + 4, 7, 7, 200, 340), 2.8)), OUT)
    else:
        rx, ry = (7, 9.5) if P['eyes'] == 'wide' else (5.5, 8.5)
        for ex in (ex1, ex2):
            cv.fill(tr(Ellipse(ex, ey, rx, ry)), OUT)
            cv.fill(tr(Circle(ex + 1.8, ey - 3.5, 2.4)), WHITE)
    cheeks = tr(Ellipse(ex1 - 11, ey + 15, 7, 4.5) | Ellipse(ex2 + 10, ey + 15, 6, 4.5))
    cv.fill(cheeks & body.grow(-2), PINK, 0.55)
    mx = (ex1 + ex2) / 2
    my = ey + 11
    m = P['mouth']
    if m == 'smile':
        cv.fill(tr(stroke(arc_points(mx, my - 2, 5.5, 5, 25, 155), 2.2)), OUT)
    elif m == 'o':
        cv.fill(tr(Ellipse(mx, my + 1, 4.5, 5.5)), OUT)
        cv.fill(tr(Ellipse(mx, my + 3.5, 2.8, 2.2)), PINK)
    elif m == 'worry':
        mo = Ellipse(mx, my + 2, 6, 4.5)
        cv.fill(tr(mo), OUT)
        cv.fill(tr(Ellipse(mx, my + 4, 3.5, 2)) & tr(mo), PINK)
    elif m == 'grin':
        mo = Ellipse(mx, my - 1, 9, 8) & HalfPlane(0, -1, -(my - 1))
        cv.fill(tr(mo), OUT)
        cv.fill(tr(Ellipse(mx, my + 6, 5, 3.2)) & tr(mo), PINK)
    if P['sparkles']:
        for x, y, r in ((12, 14, 8), (116, 12, 7), (7, 70, 5)):
            sp = sparkle(x, y, r)
            cv.fill(sp.grow(2.5), OUT)
            cv.fill(sp, PAL['yellow']['base'])


# ---------------------------------------------------------------------------
# world objects

def w_goal(cv):
    g = PAL['gold']
    outer = RoundRect(6, 30, 122, 252, (58, 58, 4, 4))
    inner = RoundRect(26, 50, 102, 252, (38, 38, 0, 0))
    cv.fill(outer.grow(5), OUT)
    cv.fill(inner, vgrad(50, rgb('#FFFFFF'), 252, rgb('#9FF0C8')))
    # light rays inside the doorway
    for i, x in enumerate((40, 64, 88)):
        beam = Polygon([(x - 5, 252), (x + 5, 252), (x + 2, 70), (x - 2, 70)])
        cv.fill(beam & inner, WHITE, 0.55)
    for x, y, r in ((46, 112, 7), (82, 150, 9), (54, 196, 6), (78, 92, 5)):
        cv.fill(sparkle(x, y, r), rgb('#FFF3A6'))
    frame = outer - inner
    cv.fill(inner.grow(3) - inner, OUT)
    cv.fill(frame, vgrad(30, g['light'], 252, g['base']))
    cv.fill((frame - frame.move(-5, 0)) & HalfPlane(-1, 0, -64), g['dark'], 0.8)
    shine(cv, outer, inset=4, thick=6, alpha=0.6)
    cv.fill(Rect(0, 240, 128, 256) & outer.grow(5), OUT)
    cv.fill(RoundRect(2, 242, 126, 254, 4), g['dark'])
    st = star_shape(64, 34, 24)
    outlined(cv, st, vgrad(10, PAL['yellow']['light'], 58, PAL['yellow']['base']), 5)
    shade_bottom(cv, st, 4, PAL['yellow']['dark'])


def w_goal_arrow(cv):
    p = PAL['yellow']
    s = RoundRect(46, 8, 82, 60, 8) | rounded_poly([(14, 54), (114, 54), (64, 114)], 7)
    outlined(cv, s, vgrad(8, p['light'], 114, p['base']), 5)
    shade_bottom(cv, s, 6, p['dark'])
    shine(cv, RoundRect(46, 8, 82, 60, 8), inset=5, thick=5, alpha=0.6)


def w_speech_bubble(cv):
    body = RoundRect(7, 7, 185, 106, 28)
    tail = rounded_poly([(22, 96), (52, 96), (16, 134)], 3)
    s = body | tail
    outlined(cv, s, WHITE, 5)
    shade_bottom(cv, body, 5, rgb('#DCE3EE'))


def w_spike(cv):
    p = PAL['hazard']
    W = 4
    base = RoundRect(5, 50, 123, 60, 4)
    tris = []
    for i in range(4):
        x = i * 30 + 6
        tris.append(rounded_poly([(x, 54), (x + 14.5, 7), (x + 29, 54)], 1.5))
    allt = union(tris)
    cv.fill((allt | base).grow(W), OUT)
    cv.fill(base, PAL['slate']['base'])
    for i, t in enumerate(tris):
        cx = i * 30 + 6 + 14.5
        cv.fill(t, p['base'])
        cv.fill(t & HalfPlane(-1, 0, -cx), p['dark'])
        cv.fill(t & HalfPlane(0, 1, 22), WHITE)
    cv.fill(base - base.move(0, -3), PAL['slate']['dark'])


def cloud_shape(cx, cy, k=1.0):
    parts = [Circle(60, 78, 34), Circle(108, 54, 42), Circle(160, 60, 38), Circle(200, 82, 30),
             RoundRect(26, 70, 230, 114, 22)]
    return union([p.scaled(k, 128, 64).move(cx - 128, cy - 64) for p in parts])


def w_cloud(cv):
    s = cloud_shape(128, 62)
    outlined(cv, s, WHITE, 5)
    cv.fill(s - s.move(0, -14), rgb('#DDEAF7'))
    cv.fill(s - s.move(0, -6), rgb('#C2D7EE'))
    shine(cv, Circle(108, 54, 42), inset=8, thick=7, alpha=0.0)


def w_spring(cv, compressed):
    base = RoundRect(18, 106, 110, 122, 5)
    top_y = 58 if compressed else 28
    coil_top = top_y + 20
    n = 2 if compressed else 4
    pts = []
    for i in range(n + 1):
        y = 104 - (104 - coil_top) * i / n
        pts.append((34 if i % 2 == 0 else 94, y))
    coil = stroke(pts, 5)
    st = PAL['steel']
    cv.fill(coil.grow(4), OUT)
    cv.fill(coil, st['base'])
    cv.fill(coil - coil.move(0, -2.5), st['dark'])
    outlined(cv, base, PAL['slate']['base'], 5)
    shade_bottom(cv, base, 4, PAL['slate']['dark'])
    pad = RoundRect(12, top_y, 116, top_y + 20, 9)
    p = PAL['teal']
    outlined(cv, pad, vgrad(top_y, p['light'], top_y + 20, p['base']), 5)
    shade_bottom(cv, pad, 5, p['dark'])
    pill(cv, 24, 104, top_y + 5, 2.2, 0.6)


PIPE = pal('#4CC46A', '#8FE89E', '#2A8C47')


def pipe_paint(x0, x1):
    p = PIPE
    return hgrad(x0, x1, [(0.0, p['base']), (0.12, p['light']), (0.3, p['base']),
                          (0.75, p['base']), (1.0, p['dark'])])


def w_pipe_top(cv):
    body = Rect(22, 40, 234, 140)
    cv.fill(body.grow(5), OUT)
    cv.fill(body, pipe_paint(22, 234))
    lip = RoundRect(7, 7, 249, 62, 10)
    outlined(cv, lip, pipe_paint(7, 249), 5)
    shade_bottom(cv, lip, 6, PIPE['dark'], 0.8)
    cv.fill(Rect(22, 62, 234, 72) & body, PIPE['dark'], 0.5)


def w_pipe_body(cv):
    body = Rect(22, -10, 234, 140)
    cv.fill(body.grow(5), OUT)
    cv.fill(body, pipe_paint(22, 234))


def block_rivets(cv, s, color, hi):
    b = s.bbox()
    for x, y in ((b[0] + 13, b[1] + 13), (b[2] - 13, b[1] + 13), (b[0] + 13, b[3] - 19), (b[2] - 13, b[3] - 19)):
        cv.fill(Circle(x, y, 5), color)
        cv.fill(Circle(x - 1.2, y - 1.5, 2), hi)


def question_mark(cx, cy, k=1.0):
    hook = stroke(arc_points(cx, cy - 14 * k, 16 * k, 15 * k, 195, 395) + [(cx, cy + 6 * k), (cx, cy + 12 * k)], 7 * k)
    dot = Circle(cx, cy + 30 * k, 7.5 * k)
    return hook | dot


def w_question_box(cv, used):
    s = RoundRect(7, 7, 121, 121, 14)
    if used:
        p = pal('#B98555', '#CC9B6C', '#8A5C34')
    else:
        p = PAL['yellow']
    cv.fill(s.grow(5), OUT)
    cv.fill(s, p['dark'])
    face = s & s.move(0, -7)
    cv.fill(face, vgrad(7, p['light'], 114, p['base']))
    if not used:
        shine(cv, face, inset=5, thick=5, alpha=0.6)
        block_rivets(cv, s, p['dark'], p['light'])
        q = question_mark(64, 58)
        cv.fill(q.grow(4).move(0, 4), p['dark'], 0.6)
        outlined(cv, q, WHITE, 4)
    else:
        block_rivets(cv, s, p['dark'], p['light'])


def w_brick(cv):
    s = RoundRect(5, 5, 123, 123, 8)
    cv.fill(s.grow(5), OUT)
    brick_pattern(cv, s, tile=False)


def w_brick_piece(cv):
    s = RoundRect(6, 6, 58, 58, 6)
    cv.fill(s.grow(4), OUT)
    cv.fill(s, BRICK['base'])
    cv.fill(s - s.move(0, -5), BRICK['dark'])
    cv.fill(s - s.move(0, 4), BRICK['light'])
    cv.fill(Rect(30, 6, 34, 30) & s, OUT)
    cv.fill(Rect(6, 28, 58, 32) & s, OUT)


def w_coin(cv):
    g = PAL['gold']
    s = Ellipse(64, 64, 42, 52)
    outlined(cv, s, vgrad(12, g['light'], 116, g['base']), 5)
    shade_bottom(cv, s, 7, g['dark'])
    inner = Ellipse(64, 62, 29, 38)
    cv.fill(ring(inner, 4), g['dark'], 0.8)
    bar = RoundRect(58, 40, 70, 84, 6)
    cv.fill(bar.move(0, 3), g['dark'], 0.8)
    cv.fill(bar, g['light'])
    shine(cv, s, inset=6, thick=6, alpha=0.7, dx=-5)


def w_key(cv, tintable=False):
    # The tintable key is pale steel, so a red, yellow or blue tint shows as that colour.
    g = PAL['steel'] if tintable else PAL['gold']
    bow = Circle(36, 64, 24) - Circle(36, 64, 11)
    shaft = RoundRect(52, 57, 118, 71, 4)
    teeth = RoundRect(92, 64, 102, 88, 3) | RoundRect(106, 64, 116, 94, 3)
    s = bow | shaft | teeth
    outlined(cv, s, vgrad(40, g['light'], 94, g['base']), 5)
    shade_bottom(cv, s, 4, g['dark'])
    shine(cv, Circle(36, 64, 24), inset=4, thick=5, alpha=0.6)


def w_door(cv, tintable=False):
    # The tintable door is pale wood with the same grain, for the coloured doors of the key puzzles.
    p = PALE_WOOD if tintable else PAL['wood']
    s = RoundRect(10, 12, 118, 252, (54, 54, 4, 4))
    cv.fill(s.grow(5), OUT)
    cv.fill(s, vgrad(12, p['light'], 252, p['base']))
    for x in (37, 64, 91):
        cv.fill(Rect(x - 2, 0, x + 2, 256) & s, p['dark'])
    band_c = PAL['slate']
    for y in (80, 204):
        b = Rect(0, y, 128, y + 14) & s
        cv.fill(b, band_c['base'])
        cv.fill(b - b.move(0, -4), band_c['dark'])
        for x in (24, 104):
            cv.fill(Circle(x, y + 7, 3), band_c['light'])
    cv.fill(ring(s, 6), p['dark'], 0.9)
    plate = RoundRect(78, 124, 104, 168, 6)
    g = PAL['gold']
    outlined(cv, plate, g['base'], 3)
    cv.fill(Circle(91, 140, 4.5) | rounded_poly([(88.5, 142), (93.5, 142), (95, 156), (87, 156)], 1), OUT)
    cv.fill(Rect(0, 246, 128, 256) & s.grow(5), OUT)


def w_lever(cv, on):
    sl = PAL['slate']
    ang = 35.0 if on else -35.0
    px, py = 64, 100
    a = math.radians(ang)
    ex, ey = px + 62 * math.sin(a), py - 62 * math.cos(a)
    stick = Capsule(px, py, ex, ey, 6)
    outlined(cv, stick, PAL['steel']['base'], 4)
    knob = Circle(ex, ey, 14)
    kp = PAL['green'] if on else PAL['grey']
    outlined(cv, knob, kp['base'], 5)
    shade_bottom(cv, knob, 4, kp['dark'])
    shine(cv, knob, 4, 5, 0.6)
    base = RoundRect(22, 92, 106, 122, (30, 30, 5, 5))
    outlined(cv, base, vgrad(92, sl['light'], 122, sl['base']), 5)
    shade_bottom(cv, base, 5, sl['dark'])
    lamp = Circle(64, 108, 7)
    outlined(cv, lamp, PAL['green']['light'] if on else rgb('#3A3F55'), 3)


MON = PAL['monster']
MON_FEET = rgb('#9C3320')


def draw_monster(cv, frame):
    W = 5
    if frame == 'flat':
        body = RoundRect(10, 90, 118, 122, (16, 16, 8, 8))
        horns = [rounded_poly([(26, 96), (16, 80), (40, 92)], 1.5), rounded_poly([(102, 96), (112, 80), (88, 92)], 1.5)]
        for h in horns:
            outlined(cv, h, WHITE, W)
        outlined(cv, body, vgrad(90, MON['light'], 122, MON['base']), W)
        shade_bottom(cv, body, 6, MON['dark'])
        for cx in (46, 82):
            cv.fill(Capsule(cx - 6, 100, cx + 6, 110, 2.5) | Capsule(cx + 6, 100, cx - 6, 110, 2.5), OUT)
        cv.fill(stroke([(52, 116), (58, 113), (64, 116), (70, 113), (76, 116)], 2), OUT)
        return
    bob = -2 if frame == 'walk1' else 0
    feet = [(34, 110, -20), (90, 113, 5)] if frame == 'walk1' else [(42, 113, -5), (86, 110, 20)]
    body = RoundRect(16, 36 + bob, 112, 112 + bob, (38, 38, 20, 20))
    horns = [rounded_poly([(30, 50 + bob), (24, 14 + bob), (52, 40 + bob)], 2),
             rounded_poly([(98, 50 + bob), (104, 14 + bob), (76, 40 + bob)], 2)]
    for h in horns:
        outlined(cv, h, WHITE, W)
        cv.fill(h & HalfPlane(0, -1, -(34 + bob)), rgb('#E3E7EF'))
    fs = [Ellipse(x, y, 15, 9).rot(a, x, y) for x, y, a in feet]
    outlined(cv, fs[0], MON_FEET, W)
    outlined(cv, body, vgrad(36, MON['light'], 112, MON['base']), W)
    shade_bottom(cv, body, 8, MON['dark'])
    shine(cv, body, inset=6, thick=6, alpha=0.45, dx=4)
    outlined(cv, fs[1], MON_FEET, W)
    ey = 66 + bob
    for cx in (50, 84):
        e = Ellipse(cx, ey, 12, 13)
        outlined(cv, e, WHITE, 3)
        cv.fill(Circle(cx + 4, ey + 2, 6.5), OUT)
        cv.fill(Circle(cx + 6, ey - 0.5, 2.2), WHITE)
    cv.fill(Capsule(34, 46 + bob, 60, 56 + bob, 4.5) | Capsule(100, 46 + bob, 74, 56 + bob, 4.5), OUT)
    mouth = RoundRect(42, 84 + bob, 92, 102 + bob, (4, 4, 11, 11))
    cv.fill(mouth, OUT)
    for x in (46, 76):
        cv.fill(Polygon([(x, 84 + bob), (x + 6, 94 + bob), (x + 12, 84 + bob)]) & mouth, WHITE)
    cv.fill(Ellipse(67, 100 + bob, 9, 4) & mouth, rgb('#C4435A'))


def w_bullet(cv):
    p = PAL['hazard']
    s = RoundRect(16, 6, 90, 42, (6, 18, 18, 6))
    outlined(cv, s, vgrad(6, p['light'], 42, p['base']), 4)
    shade_bottom(cv, s, 5, p['dark'])
    band = Rect(16, 0, 34, 48) & s
    cv.fill(band, PAL['slate']['base'])
    cv.fill(Rect(32, 0, 35, 48) & s, OUT)
    pill(cv, 42, 78, 13, 2.5, 0.65)
    # speed streaks behind
    for y, x0 in ((14, 2), (34, 5)):
        cv.fill(Capsule(x0, y, 9, y, 2.2), OUT, 0.5)
    cv.fill(Capsule(66, 21, 78, 25, 2.5), OUT)
    cv.fill(Circle(72, 30, 3.5), OUT)


def w_shooter(cv):
    sl = PAL['slate']
    hz = PAL['hazard']
    barrel = RoundRect(66, 34, 112, 94, 6)
    rim = RoundRect(104, 26, 123, 102, 6)
    outlined(cv, barrel, vgrad(34, sl['light'], 94, sl['base']), 5)
    shade_bottom(cv, barrel, 6, sl['dark'])
    body = RoundRect(6, 14, 84, 122, 14)
    outlined(cv, body, vgrad(14, sl['light'], 122, sl['base']), 5)
    shade_bottom(cv, body, 8, sl['dark'])
    shine(cv, body, 5, 6, 0.35)
    outlined(cv, rim, vgrad(26, hz['light'], 102, hz['base']), 5)
    shade_bottom(cv, rim, 6, hz['dark'])
    cv.fill(RoundRect(110, 40, 117, 88, 3), OUT)
    # warning eye on the body
    eye = Circle(45, 66, 17)
    outlined(cv, eye, WHITE, 4)
    cv.fill(Circle(50, 68, 8), hz['base'])
    cv.fill(Circle(52, 68, 4), OUT)
    cv.fill(Capsule(26, 42, 58, 50, 4), OUT)
    for x, y in ((18, 26), (72, 26), (18, 108), (72, 108)):
        cv.fill(Circle(x, y, 3.5), sl['dark'])


def w_box(cv):
    p = PAL['wood']
    s = RoundRect(5, 5, 123, 123, 8)
    cv.fill(s.grow(5), OUT)
    cv.fill(s, p['base'])
    inner = RoundRect(22, 22, 106, 106, 3)
    cv.fill(inner.grow(3), p['dark'])
    cv.fill(inner, vgrad(22, mix(p['base'], p['dark'], 0.25), 106, mix(p['base'], p['dark'], 0.45)))
    for y in (49, 78):
        cv.fill(Rect(22, y - 1.5, 106, y + 1.5), p['dark'], 0.6)
    brace = Polygon([(22, 94), (94, 22), (106, 22), (106, 34), (34, 106), (22, 106)])
    cv.fill(brace.grow(3) & inner.grow(3), p['dark'])
    cv.fill(brace & inner, p['base'])
    cv.fill((brace - brace.move(0, -4)) & inner, p['dark'], 0.6)
    frame = s - inner.grow(3)
    cv.fill((frame - frame.move(0, 5)) & s, p['light'], 0.7)
    for x, y in ((13, 13), (115, 13), (13, 115), (115, 115)):
        cv.fill(Circle(x, y, 3.5), rgb('#6B4428'))


def w_checkpoint(cv, taken):
    st = PAL['steel']
    pole = RoundRect(22, 22, 34, 184, 5)
    outlined(cv, pole, hgrad(22, 34, [(0, st['light']), (1, st['dark'])]), 5)
    ball = Circle(28, 18, 10)
    outlined(cv, ball, PAL['gold']['base'], 5)
    shine(cv, ball, 3, 4, 0.6)
    if taken:
        p = PAL['green']
        top = [(34, 30), (60, 22), (86, 34), (118, 26)]
        bot = [(118, 82), (86, 90), (60, 78), (34, 86)]
        flag = rounded_poly(top + bot, 3)
        outlined(cv, flag, vgrad(22, p['light'], 90, p['base']), 5)
        shade_bottom(cv, flag, 5, p['dark'])
        tick = stroke([(58, 56), (70, 67), (92, 42)], 5)
        cv.fill(tick.grow(3), OUT)
        cv.fill(tick, WHITE)
    else:
        flag = rounded_poly([(34, 110), (86, 118), (74, 140), (88, 160), (34, 156)], 3)
        outlined(cv, flag, rgb('#E4E8F0'), 5)
        shade_bottom(cv, flag, 5, rgb('#B4BBCA'))
    base = RoundRect(8, 176, 48, 188, 5)
    outlined(cv, base, PAL['slate']['base'], 4)


def w_particle(cv):
    cv.fill(Circle(16, 16, 15), Radial(16, 16, 15, [(0.0, rgb('#FFFFFF', 1.0)), (0.35, rgb('#FFFFFF', 0.85)),
                                                      (1.0, rgb('#FFFFFF', 0.0))]))


def w_fish(cv):
    p = PAL['monster']
    body = Ellipse(66, 66, 44, 32)
    tail = rounded_poly([(30, 66), (6, 38), (6, 94)], 4)
    fin = rounded_poly([(46, 42), (60, 12), (74, 40)], 2) | rounded_poly([(70, 40), (86, 16), (94, 44)], 2)
    belly_fin = rounded_poly([(56, 92), (70, 112), (80, 92)], 2)
    for f in (tail, belly_fin):
        outlined(cv, f, p['dark'], 5)
    outlined(cv, fin, WHITE, 5)
    cv.fill(fin & HalfPlane(0, 1, 30), WHITE)
    cv.fill(fin & HalfPlane(0, -1, -30), p['light'])
    outlined(cv, body, vgrad(34, p['light'], 98, p['base']), 5)
    belly = Ellipse(70, 84, 34, 16) & body.grow(-1)
    cv.fill(belly, rgb('#FFE2C6'))
    shade_bottom(cv, body, 6, p['dark'])
    shine(cv, body, 6, 6, 0.5, dx=4)
    cv.fill(arc(40, 66, 22, -35, 35, 2.5), p['dark'], 0.8)
    eye = Circle(88, 56, 10)
    outlined(cv, eye, WHITE, 3)
    cv.fill(Circle(91, 57, 5), OUT)
    cv.fill(Capsule(78, 42, 98, 48, 3.5), OUT)
    mouth = Polygon([(110, 66), (96, 72), (110, 78)])
    cv.fill(mouth.grow(1.5), OUT)
    cv.fill(Polygon([(100, 71), (103, 75), (106, 71)]), WHITE)


def w_ball(cv):
    c = Circle(64, 64, 56)
    cv.fill(c.grow(5), OUT)
    cv.fill(c, WHITE)
    cols = [PAL['blue']['base'], PAL['yellow']['base'], PAL['green']['base']]
    for i in range(6):
        if i % 2:
            continue
        a0 = math.radians(-90 + i * 60 - 30)
        a1 = math.radians(-90 + i * 60 + 30)
        wedge = Polygon([(64, 64), (64 + 90 * math.cos(a0), 64 + 90 * math.sin(a0)),
                         (64 + 90 * math.cos(a1), 64 + 90 * math.sin(a1))])
        cv.fill(wedge & c, cols[i // 2])
    cv.fill(c - c.move(-6, -8), OUT, 0.18)
    cv.fill(Circle(64, 64, 11), WHITE)
    cv.fill(ring(Circle(64, 64, 11), 2.5), OUT, 0.5)
    cv.fill(Ellipse(40, 36, 14, 8).rot(-40, 40, 36), WHITE, 0.7)


WATER = rgb('#3FA9F5', 0.72)


def water_top_y(x):
    return 12 + 4 * math.sin(2 * math.pi * x / 64)


def w_water(cv, surface):
    if surface:
        pts = [(x, water_top_y(x)) for x in range(-8, 137, 4)]
        s = Polygon(pts + [(136, 140), (-8, 140)])
        cv.fill(s, WATER)
        crest = stroke(pts, 2.5)
        cv.fill(crest, WHITE, 0.9)
        cv.fill(wrapped(Capsule(20, 30, 38, 30, 2), 128), WHITE, 0.35)
        cv.fill(wrapped(Capsule(84, 36, 96, 36, 2), 128), WHITE, 0.35)
    else:
        cv.fill(Rect(-1, -1, 129, 129), WATER)
    cv.fill(wrapped(Capsule(50, 78, 64, 78, 2), 128, 128), WHITE, 0.25)
    cv.fill(wrapped(Capsule(100, 110, 118, 110, 2), 128, 128), WHITE, 0.25)


def w_grass(cv):
    p = PAL['green']
    blades = [
        [(22, 124), (14, 84), (38, 122)],
        [(32, 124), (44, 66), (56, 124)],
        [(50, 124), (64, 56), (78, 124)],
        [(72, 124), (88, 70), (94, 124)],
        [(88, 124), (114, 86), (106, 124)],
    ]
    shapes = [rounded_poly(b, 1.5) for b in blades]
    allb = union(shapes)
    cv.fill(allb.grow(4), OUT)
    for i, s in enumerate(shapes):
        cv.fill(s, vgrad(60, p['light'], 124, p['base'] if i % 2 else p['dark']))
    cv.fill(allb - allb.move(0, -5), p['dark'])


def w_plank(cv):
    p = PAL['wood']
    s = RoundRect(5, 5, 123, 27, 6)
    outlined(cv, s, vgrad(5, p['light'], 27, p['base']), 4)
    shade_bottom(cv, s, 4, p['dark'])
    cv.fill(Capsule(28, 15, 62, 15, 1.3), p['dark'], 0.7)
    cv.fill(Capsule(74, 12, 98, 12, 1.3), p['dark'], 0.7)
    for x in (15, 113):
        cv.fill(Circle(x, 16, 3), rgb('#6B4428'))


def w_clock_face(cv):
    c = Circle(128, 128, 112)
    p = PAL['blue']
    cv.fill(c.grow(6), OUT)
    cv.fill(c, vgrad(16, p['light'], 240, p['base']))
    shade_bottom(cv, c, 8, p['dark'])
    face = Circle(128, 128, 92)
    cv.fill(face.grow(4), OUT)
    cv.fill(face, rgb('#FFF8EC'))
    cv.fill(face - face.move(0, 8), rgb('#EBDDC4'))
    for i in range(12):
        a = i * 30
        if i % 3 == 0:
            t = RoundRect(123, 44, 133, 66, 4)
        else:
            t = RoundRect(124.5, 44, 131.5, 56, 3)
        cv.fill(t.rot(a, 128, 128), OUT)
    shine(cv, c, 5, 7, 0.5)


def w_clock_hand(cv):
    hand = Capsule(128, 142, 128, 60, 6) | rounded_poly([(116, 66), (128, 40), (140, 66)], 2)
    cv.fill(hand.grow(3), WHITE)
    cv.fill(hand, OUT)
    cap = Circle(128, 128, 13)
    outlined(cv, cap, PAL['gold']['base'], 4)
    cv.fill(Circle(125, 125, 4), WHITE, 0.7)


def w_number_box(cv):
    p = pal('#7A84EC', '#A3ABFF', '#4F58B8')
    s = RoundRect(7, 7, 121, 121, 14)
    cv.fill(s.grow(5), OUT)
    cv.fill(s, p['dark'])
    face = s & s.move(0, -7)
    cv.fill(face, vgrad(7, p['light'], 114, p['base']))
    shine(cv, face, 5, 5, 0.5)
    win = RoundRect(26, 24, 102, 98, 10)
    cv.fill(win.grow(4), OUT)
    cv.fill(win, rgb('#FFF8EC'))
    cv.fill(win - win.move(0, 6), rgb('#E6D8BE'))
    block_rivets(cv, s, p['dark'], p['light'])


# --- props of the hazards and gadgets

def w_super_star(cv):
    g = PAL['gold']
    s = star_shape(64, 68, 58, 0.5, 8)
    outlined(cv, s, vgrad(10, g['light'], 124, g['base']), 5)
    shade_bottom(cv, s, 7, g['dark'])
    shine(cv, s, 6, 6, 0.6)
    for cx in (52, 76):
        cv.fill(RoundRect(cx - 4, 56, cx + 4, 76, 4), OUT)
        cv.fill(Circle(cx - 1, 61, 1.8), WHITE)
    for x, y, r in ((18, 20, 7), (112, 26, 6), (108, 108, 5)):
        cv.fill(sparkle(x, y, r), WHITE)


def w_mushroom(cv):
    cap = Ellipse(64, 58, 56, 40) & HalfPlane(0, 1, 76)
    stem = RoundRect(40, 66, 88, 118, 16)
    outlined(cv, stem, vgrad(66, rgb('#FFF3DC'), 118, rgb('#F0D8B0')), 5)
    shade_bottom(cv, stem, 6, rgb('#D7B98C'))
    for cx in (54, 74):
        cv.fill(RoundRect(cx - 4, 80, cx + 4, 98, 4), OUT)
    r = PAL['red']
    outlined(cv, cap, vgrad(18, r['light'], 76, r['base']), 5)
    cv.fill(cap - cap.move(0, -6), r['dark'])
    for x, y, rr in ((64, 34, 12), (30, 54, 9), (98, 54, 9)):
        cv.fill(Circle(x, y, rr) & cap, WHITE)
    shine(cv, cap, 6, 5, 0.4)


# --- the extra levels' puzzles

def w_potion(cv):
    """A round flask with a white drink, tinted per potion at draw time."""
    glass = Circle(64, 84, 38) | RoundRect(50, 22, 78, 60, 6)
    cv.fill(glass.grow(5), OUT)
    cv.fill(glass, rgb('#E4ECF4'))
    drink = Circle(64, 84, 32) & HalfPlane(0, -1, -66)
    cv.fill(drink, vgrad(66, WHITE, 116, rgb('#D6DCE6')))
    cv.fill(drink - drink.move(0, -6), rgb('#C2C9D6'))
    cork = RoundRect(46, 8, 82, 28, 6)
    outlined(cv, cork, vgrad(8, PAL['wood']['light'], 28, PAL['wood']['base']), 5)
    shine(cv, Circle(64, 84, 38), inset=6, thick=6, alpha=0.7, dx=-6)
    for x, y, r in ((52, 88, 5), (74, 100, 4)):
        cv.fill(Circle(x, y, r), WHITE, 0.8)


def w_card(cv, face):
    """A playing card of the memory game: its back, or its light face for a number on top."""
    s = RoundRect(10, 6, 118, 186, 14)
    cv.fill(s.grow(5), OUT)
    if face:
        p = PAL['white']
        cv.fill(s, vgrad(6, p['light'], 186, p['base']))
        cv.fill(ring(s.grow(-8), 4), p['dark'])
        return
    p = PAL['purple']
    cv.fill(s, vgrad(6, p['light'], 186, p['base']))
    inner = RoundRect(24, 20, 104, 172, 8)
    cv.fill(ring(inner, 5), p['dark'])
    outlined(cv, question_mark(64, 88, 1.3), WHITE, 4)
    shine(cv, s, 6, 6, 0.5)


def w_battery(cv):
    """A battery standing on its minus pole, plus cap up."""
    body = RoundRect(28, 26, 100, 122, 10)
    cap = RoundRect(50, 8, 78, 28, 4)
    cv.fill((body | cap).grow(5), OUT)
    cv.fill(cap, PAL['grey']['base'])
    cv.fill(body, vgrad(26, PAL['slate']['light'], 122, PAL['slate']['base']))
    top = body & HalfPlane(0, 1, 58)
    cv.fill(top, vgrad(26, PAL['gold']['light'], 58, PAL['gold']['base']))
    cv.fill(Rect(56, 74, 72, 80), WHITE)
    cv.fill(Rect(61, 69, 67, 85), WHITE)
    shine(cv, body, 6, 6, 0.5)


def w_pan(cv):
    sl = PAL['slate']
    hz = PAL['hazard']
    handle = RoundRect(124, 40, 188, 54, 7)
    outlined(cv, handle, vgrad(40, rgb('#8A5A3A'), 54, rgb('#5E3A22')), 4)
    bowl = RoundRect(10, 34, 132, 82, (6, 6, 24, 24))
    outlined(cv, bowl, vgrad(34, sl['light'], 82, sl['dark']), 5)
    rim = RoundRect(4, 28, 138, 42, 7)
    outlined(cv, rim, vgrad(28, PAL['steel']['light'], 42, PAL['steel']['dark']), 4)
    glow = Ellipse(71, 36, 54, 6)
    cv.fill(glow, hz['light'], 0.9)
    for x in (40, 70, 100):
        flame = rounded_poly([(x - 9, 28), (x, 6), (x + 9, 28)], 3)
        outlined(cv, flame, vgrad(6, PAL['yellow']['light'], 28, hz['base']), 3)


def w_wheel(cv):
    st = PAL['steel']
    tyre = Circle(64, 64, 58) - Circle(64, 64, 42)
    cv.fill(Circle(64, 64, 58).grow(5), OUT)
    cv.fill(tyre, PAL['slate']['base'])
    cv.fill(ring(Circle(64, 64, 50), 3), PAL['slate']['dark'])
    rim = Circle(64, 64, 42)
    cv.fill(rim, st['light'])
    for i in range(6):
        spoke = Capsule(64, 64, 64, 26, 5).rot(i * 60, 64, 64)
        cv.fill(spoke.grow(2.5), OUT)
        cv.fill(spoke, st['base'])
    hub = Circle(64, 64, 12)
    outlined(cv, hub, PAL['red']['base'], 4)
    cv.fill(Circle(60, 60, 4), WHITE, 0.7)
    cv.fill(Rect(60, 4, 68, 20) & tyre, WHITE, 0.6)


def w_lever_base(cv):
    sl = PAL['slate']
    base = RoundRect(14, 14, 114, 56, (34, 34, 6, 6))
    outlined(cv, base, vgrad(14, sl['light'], 56, sl['base']), 5)
    shade_bottom(cv, base, 6, sl['dark'])
    pin = Circle(64, 22, 9)
    outlined(cv, pin, PAL['steel']['base'], 3)
    lamp = Circle(64, 40, 6)
    outlined(cv, lamp, PAL['green']['light'], 3)


def w_lever_bar(cv):
    stick = Capsule(16, 90, 16, 26, 6)
    outlined(cv, stick, PAL['steel']['base'], 4)
    knob = Circle(16, 18, 12)
    outlined(cv, knob, PAL['red']['base'], 4)
    shade_bottom(cv, knob, 4, PAL['red']['dark'])
    shine(cv, knob, 3, 4, 0.6)


DOG = pal('#D9A066', '#F0C493', '#A8733F')


def draw_dog(cv, frame):
    W = 5
    step = frame == 'walk1'
    legs = [(34, 96, 34 + (6 if step else -6)), (50, 96, 50 + (-6 if step else 6)),
            (78, 96, 78 + (6 if step else -6)), (92, 96, 92 + (-6 if step else 6))]
    for x0, y0, x1 in legs:
        leg = Capsule(x0, y0, x1, 116, 6)
        outlined(cv, leg, DOG['dark'], W)
    tail = Capsule(20, 72, 6, 50, 5)
    outlined(cv, tail, DOG['base'], W)
    body = RoundRect(18, 62, 102, 104, 20)
    outlined(cv, body, vgrad(62, DOG['light'], 104, DOG['base']), W)
    shade_bottom(cv, body, 6, DOG['dark'])
    head = Ellipse(98, 56, 24, 22)
    ear = rounded_poly([(84, 42), (90, 18), (102, 40)], 3)
    outlined(cv, ear, DOG['dark'], W)
    outlined(cv, head, vgrad(34, DOG['light'], 78, DOG['base']), W)
    snout = Ellipse(116, 64, 10, 8)
    outlined(cv, snout, rgb('#FBE3C5'), 3)
    cv.fill(Circle(122, 60, 4), OUT)
    cv.fill(Circle(100, 50, 4.5), OUT)
    cv.fill(Circle(101.5, 48.5, 1.5), WHITE)
    cv.fill(RoundRect(40, 60, 86, 66, 3), PAL['red']['base'])


def w_lid(cv):
    st = PAL['steel']
    s = RoundRect(6, 14, 186, 42, 12)
    outlined(cv, s, vgrad(14, st['light'], 42, st['dark']), 5)
    knob = RoundRect(80, 4, 112, 18, 6)
    outlined(cv, knob, PAL['slate']['base'], 4)
    for x in (30, 96, 162):
        cv.fill(Circle(x, 30, 4), PAL['slate']['dark'])
    pill(cv, 20, 172, 20, 2.2, 0.6)


def w_box_white(cv):
    p = PAL['white']
    s = RoundRect(5, 5, 123, 123, 10)
    cv.fill(s.grow(5), OUT)
    cv.fill(s, p['base'])
    inner = RoundRect(24, 24, 104, 104, 6)
    cv.fill(ring(inner, 6), p['dark'])
    cv.fill(s - s.move(0, -7), p['dark'])
    shine(cv, s, 6, 6, 0.7)


def w_wall_white(cv):
    p = PAL['white']
    s = Rect(0, 0, 128, 128)
    cv.fill(s, p['base'])
    for y in (0, 64):
        cv.fill(Rect(0, y, 128, y + 5), p['dark'])
    for x, y in ((0, 5), (64, 5), (32, 69), (96, 69)):
        cv.fill(Rect(x, y, x + 5, y + 59), p['dark'])
    cv.fill(Rect(0, 0, 5, 128), OUT)
    cv.fill(Rect(123, 0, 128, 128), OUT)


# ---------------------------------------------------------------------------
# app icon

def app_icon(cv, size):
    big = Canvas(512, 512)
    s = RoundRect(0, 0, 512, 512, 110)
    big.fill(s, vgrad(0, rgb('#8FD3FF'), 512, rgb('#4A9BEA')))
    hill = Circle(256, 980, 560)
    big.fill(hill.grow(10) & s, OUT)
    big.fill(hill & s, rgb('#66C94C'))
    big.fill((hill - hill.move(0, 14)) & s, rgb('#98E676'))
    cl = cloud_shape(128, 64, 0.55)
    big.fill(cl.move(-40, 20).grow(5), OUT)
    big.fill(cl.move(-40, 20), WHITE)
    big.set_transform(2.8, 262 - 64 * 2.8, 292 - 64 * 2.8)
    draw_unit(big, 'win')
    big.set_transform()
    if size == 512:
        cv.buf = big.buf
    else:
        cv.buf = big.resized(size, size).buf


# ---------------------------------------------------------------------------
# registry

def build_registry():
    for color in ('green', 'blue', 'orange', 'grey'):
        for state in ('normal', 'pressed', 'disabled'):
            add(f'{ART}/ui/button_{color}_{state}.png', 192, 96, ui_button, color, state,
                nine=32)
    for state in ('normal', 'pressed', 'disabled'):
        add(f'{ART}/ui/button_round_{state}.png', 128, 128, ui_button_round, state,
            note='blue; an icon goes on top')
    add(f'{ART}/ui/panel_frame.png', 256, 256, ui_panel_frame, nine=48)
    add(f'{ART}/ui/panel_header.png', 256, 96, ui_panel_header, nine=32)
    add(f'{ART}/ui/panel_inner.png', 128, 128, ui_panel_inner, nine=32, note='inset list area')
    for name, color in (('easy', 'green'), ('normal', 'blue'), ('hard', 'orange'), ('hell', 'red'),
                        ('ex', 'purple'), ('ex_scale', 'teal')):
        add(f'{ART}/ui/tab_{name}.png', 256, 96, ui_tab, color, nine=32, note=color)
    add(f'{ART}/ui/level_item.png', 160, 160, ui_level_item, False, nine=40, note='near-white, tintable')
    add(f'{ART}/ui/level_item_locked.png', 160, 160, ui_level_item, True, note='lock drawn in')
    add(f'{ART}/ui/star_on.png', 64, 64, ui_star, True)
    add(f'{ART}/ui/star_off.png', 64, 64, ui_star, False)
    add(f'{ART}/ui/progress_bar_bg.png', 256, 48, ui_progress_bg, nine=24)
    add(f'{ART}/ui/progress_bar_fill.png', 256, 48, ui_progress_fill,
        nine=24, note='drawn over the bg with the same rect')
    add(f'{ART}/ui/badge_new.png', 96, 96, ui_badge_new)
    add(f'{ART}/ui/toast_bg.png', 128, 64, ui_toast_bg, nine=24)
    add(f'{ART}/ui/studio_logo.png', 512, 512, ui_studio_logo,
        note='logo screen; transparent, so that its drop shadow is its silhouette')
    for n in range(LOADING_FRAMES):
        add(f'{ART}/ui/loading_{n}.png', 96, 96, ui_loading, n, note=f'loading ring, frame {n + 1} of {LOADING_FRAMES}')
    add(f'{ART}/ui/dim.png', 1, 1, ui_solid, BLACK, note='opaque black; use alpha mod')
    add(f'{ART}/ui/white.png', 1, 1, ui_solid, WHITE, note='opaque white; use colour/alpha mod')
    add(f'{ART}/ui/checkbox_off.png', 64, 64, ui_checkbox, False)
    add(f'{ART}/ui/checkbox_on.png', 64, 64, ui_checkbox, True)
    add(f'{ART}/ui/slider_knob.png', 64, 64, ui_slider_knob)
    add(f'{ART}/ui/page_dot_off.png', 32, 32, ui_page_dot, False)
    add(f'{ART}/ui/page_dot_on.png', 32, 32, ui_page_dot, True)

    for name in ICON_NAMES:
        add(f'{ART}/icons/{name}.png', 128, 128, draw_icon, name, note='white glyph, dark outline')

    for kind in ('left', 'right', 'jump'):
        add(f'{ART}/controls/btn_{kind}.png', 192, 192, control_button, kind, False, note='translucent')
        add(f'{ART}/controls/btn_{kind}_pressed.png', 192, 192, control_button, kind, True, note='translucent')

    for scheme, suffix in (('color', ''), ('white', '_white')):
        note = 'greyscale, tint at draw time' if suffix else ''
        add(f'{ART}/terrain/ground_top{suffix}.png', 128, 128, ground_tile, True, False, False, scheme,
            note=note or 'grass top, tiles horizontally')
        add(f'{ART}/terrain/ground_top_left{suffix}.png', 128, 128, ground_tile, True, True, False, scheme, note=note)
        add(f'{ART}/terrain/ground_top_right{suffix}.png', 128, 128, ground_tile, True, False, True, scheme, note=note)
        add(f'{ART}/terrain/ground_fill{suffix}.png', 128, 128, ground_tile, False, False, False, scheme,
            note=note or 'dirt, tiles both ways')
        add(f'{ART}/terrain/ground_fill_left{suffix}.png', 128, 128, ground_tile, False, True, False, scheme, note=note)
        add(f'{ART}/terrain/ground_fill_right{suffix}.png', 128, 128, ground_tile, False, False, True, scheme, note=note)
    add(f'{ART}/terrain/stone.png', 128, 128, terrain_stone, note='stone block')
    add(f'{ART}/terrain/brick.png', 128, 128, terrain_brick, note='brick wall, tiles both ways')
    add(f'{ART}/terrain/plank.png', 128, 128, terrain_plank, note='wooden platform, tiles both ways')
    add(f'{ART}/terrain/cloud.png', 128, 128, terrain_cloud, note='cloud platform, tiles horizontally')

    for pose in ('idle', 'walk1', 'walk2', 'jump', 'fall', 'win'):
        add(f'{ART}/world/unit_{pose}.png', 128, 128, draw_unit, pose, note='player, 1x1 unit')
    add(f'{ART}/world/goal.png', 128, 256, w_goal, note='1x2 units')
    add(f'{ART}/world/goal_arrow.png', 128, 128, w_goal_arrow, note='points down')
    add(f'{ART}/world/speech_bubble.png', 192, 144, w_speech_bubble,
        nine=64, note='tail in the bottom-left corner')
    add(f'{ART}/world/spike.png', 128, 64, w_spike, note='1 x 0.5 units, points up')
    add(f'{ART}/world/cloud.png', 256, 128, w_cloud, note='2x1 units')
    add(f'{ART}/world/spring.png', 128, 128, w_spring, False)
    add(f'{ART}/world/spring_compressed.png', 128, 128, w_spring, True)
    add(f'{ART}/world/pipe_top.png', 256, 128, w_pipe_top, note='2x1 units; body below it tiles with pipe_body')
    add(f'{ART}/world/pipe_body.png', 256, 128, w_pipe_body, note='2x1 units, tiles vertically')
    add(f'{ART}/world/question_box.png', 128, 128, w_question_box, False)
    add(f'{ART}/world/question_box_used.png', 128, 128, w_question_box, True)
    add(f'{ART}/world/brick.png', 128, 128, w_brick, note='breakable block')
    add(f'{ART}/world/brick_piece.png', 64, 64, w_brick_piece, note='debris, a quarter brick')
    add(f'{ART}/world/coin.png', 128, 128, w_coin)
    add(f'{ART}/world/key.png', 128, 128, w_key)
    add(f'{ART}/world/door.png', 128, 256, w_door, note='1x2 units, locked door')
    add(f'{ART}/world/key_tint.png', 128, 128, w_key, True, note='pale: takes the colour of its tint')
    add(f'{ART}/world/door_tint.png', 128, 256, w_door, True, note='1x2 units, pale: takes the colour of its tint')
    add(f'{ART}/world/lever_off.png', 128, 128, w_lever, False)
    add(f'{ART}/world/lever_on.png', 128, 128, w_lever, True)
    for frame in ('walk1', 'walk2', 'flat'):
        add(f'{ART}/world/monster_{frame}.png', 128, 128, draw_monster, frame)
    add(f'{ART}/world/bullet.png', 96, 48, w_bullet, note='0.75 x 0.375 units, flies right')
    add(f'{ART}/world/shooter.png', 128, 128, w_shooter, note='fires to the right')
    add(f'{ART}/world/box.png', 128, 128, w_box, note='pushable crate')
    add(f'{ART}/world/checkpoint_flag.png', 128, 192, w_checkpoint, False, note='1 x 1.5 units')
    add(f'{ART}/world/checkpoint_flag_taken.png', 128, 192, w_checkpoint, True, note='1 x 1.5 units')
    add(f'{ART}/world/particle.png', 32, 32, w_particle, note='soft white dot, tint freely')
    add(f'{ART}/world/fish.png', 128, 128, w_fish, note='faces right')
    add(f'{ART}/world/ball.png', 128, 128, w_ball)
    add(f'{ART}/world/water.png', 128, 128, w_water, True, note='surface, tiles horizontally')
    add(f'{ART}/world/water_fill.png', 128, 128, w_water, False, note='body, tiles both ways')
    add(f'{ART}/world/grass.png', 128, 128, w_grass, note='decoration, sits on the bottom edge')
    add(f'{ART}/world/plank.png', 128, 32, w_plank, note='1 x 0.25 units')
    add(f'{ART}/world/clock_face.png', 256, 256, w_clock_face, note='2x2 units')
    add(f'{ART}/world/clock_hand.png', 256, 256, w_clock_hand,
        note='same frame as the face, points up, rotate about the centre')
    add(f'{ART}/world/number_box.png', 128, 128, w_number_box, note='number drawn by the game in the window')

    add(f'{ART}/world/super_star.png', 128, 128, w_super_star, note='makes the unit invincible')
    add(f'{ART}/world/mushroom.png', 128, 128, w_mushroom)
    add(f'{ART}/world/potion.png', 128, 128, w_potion, note='size potion, white drink: tint at draw time')
    add(f'{ART}/world/card_back.png', 128, 192, w_card, False, note='1 x 1.5 units, memory card face down')
    add(f'{ART}/world/card_face.png', 128, 192, w_card, True, note='1 x 1.5 units, light face for a number on top')
    add(f'{ART}/world/battery.png', 128, 128, w_battery, note='plus cap up')
    add(f'{ART}/world/pan.png', 192, 96, w_pan, note='1.5 x 0.75 units, hot pan, handle to the right')
    add(f'{ART}/world/wheel.png', 128, 128, w_wheel, note='spins about the centre')
    add(f'{ART}/world/lever_base.png', 128, 64, w_lever_base, note='1 x 0.5 units; the bar pivots at (64, 22)')
    add(f'{ART}/world/lever_bar.png', 32, 128, w_lever_bar, note='0.25 x 1 units, points up; the stick ends 0.25 above the bottom')
    for frame in ('walk1', 'walk2'):
        add(f'{ART}/world/dog_{frame}.png', 128, 128, draw_dog, frame, note='faces right')
    add(f'{ART}/world/lid.png', 192, 48, w_lid, note='1.5 x 0.375 units')
    add(f'{ART}/world/box_white.png', 128, 128, w_box_white, note='push box, tint at draw time')
    add(f'{ART}/world/wall_white.png', 128, 128, w_wall_white, note='wall block, tiles vertically, tint at draw time')

    for size in (512, 192, 144, 96, 72, 48):
        add(f'{APP_ICON_DIR}/icon_{size}.png', size, size, app_icon, size, note='app icon')


build_registry()


# ---------------------------------------------------------------------------
# driver

def nine_slice_problems(w, h, px, b, tol=2):
    """Where a 9-slice image would not stretch cleanly: the middle columns
    must repeat along x, and the silhouette (alpha) of the middle rows must
    repeat along y."""
    bad = []
    for y in range(h):
        ref = px[(y * w + b) * 4:(y * w + b) * 4 + 4]
        for x in range(b, w - b):
            i = (y * w + x) * 4
            if any(abs(px[i + c] - ref[c]) > tol for c in range(4)):
                bad.append(f'column {x} differs at row {y}')
                break
    for x in range(w):
        ref = px[(b * w + x) * 4 + 3]
        for y in range(b, h - b):
            if abs(px[(y * w + x) * 4 + 3] - ref) > tol:
                bad.append(f'alpha of column {x} changes at row {y}')
                break
    return bad


def render(index):
    path, w, h, fn, args, _, nine = SPRITES[index]
    cv = Canvas(w, h)
    fn(cv, *args)
    px = cv.to_rgba8()
    problems = nine_slice_problems(w, h, px, nine) if nine else []
    return path, encode_png(w, h, px), problems


def write_readme(sizes):
    lines = ['# Tarvo art', '',
             'Every file here is generated by `tools/art/gen_art.py` (Python 3, standard library only).',
             'Do not edit the PNGs by hand; change the script and regenerate:', '',
             '    python3 tools/art/gen_art.py', '    python3 tools/art/contact_sheet.py   # docs/art/contact_sheet.png', '',
             'Conventions: world sprites use 128 px per world unit; directional sprites face right; '
             'outlines are #2B2B3A; hazards are red/orange with a distinct shape (spikes are triangles '
             'with white tips). 9-slice borders are listed per file. `*_white` terrain is greyscale '
             'for tinting with a colour mod.', '']
    groups = {}
    for path, w, h, _, _, note, _ in SPRITES:
        if not path.startswith(ART + '/'):
            continue
        rel = path[len(ART) + 1:]
        folder = rel.split('/')[0]
        groups.setdefault(folder, []).append((rel, w, h, note, sizes.get(path, 0)))
    for folder in ('ui', 'icons', 'controls', 'terrain', 'world'):
        lines += [f'## {folder}/', '', '| file | size | notes |', '|---|---|---|']
        for rel, w, h, note, _ in groups.get(folder, []):
            lines.append(f'| `{rel}` | {w}x{h} | {note} |')
        lines.append('')
    icons = [(p, w, h) for p, w, h, _, _, _, _ in SPRITES if p.startswith(APP_ICON_DIR)]
    if icons:
        lines += ['## app icons', '', f'`{APP_ICON_DIR}/`: ' + ', '.join(
            f'`{os.path.basename(p)}` ({w}x{h})' for p, w, h in icons), '']
    total = sum(v for k, v in sizes.items() if k.startswith(ART + '/'))
    lines += [f'Total PNG size under assets/Art: {total / 1024:.0f} KiB.', '']
    return '\n'.join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('filters', nargs='*', help='only render paths containing one of these')
    ap.add_argument('-j', '--jobs', type=int, default=os.cpu_count() or 1)
    ap.add_argument('--root', default=ROOT, help='repository root to write into')
    args = ap.parse_args()
    idx = [i for i, s in enumerate(SPRITES) if not args.filters or any(f in s[0] for f in args.filters)]
    if args.jobs > 1 and len(idx) > 1:
        with ProcessPoolExecutor(args.jobs) as ex:
            results = list(ex.map(render, idx, chunksize=1))
    else:
        results = [render(i) for i in idx]
    for path, data, problems in results:
        for msg in problems[:3]:
            print(f'warning: {path}: 9-slice {msg}')
        full = os.path.join(args.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'wb') as f:
            f.write(data)
    if not args.filters:
        wanted = {os.path.normpath(os.path.join(args.root, s[0])) for s in SPRITES}
        for sub in ('ui', 'icons', 'controls', 'terrain', 'world'):
            d = os.path.join(args.root, ART, sub)
            for name in sorted(os.listdir(d)):
                full = os.path.normpath(os.path.join(d, name))
                if name.endswith('.png') and full not in wanted:
                    os.remove(full)
                    print('removed stale', os.path.relpath(full, args.root))
        sizes = {s[0]: os.path.getsize(os.path.join(args.root, s[0])) for s in SPRITES}
        with open(os.path.join(args.root, ART, 'README.md'), 'w', newline='\n') as f:
            f.write(write_readme(sizes))
    print(f'wrote {len(results)} files')
    import gen_icons
    promo = gen_icons.run(args.root, args.filters, args.jobs)
    if not args.filters:
        for name in gen_icons.unused_files(args.root):
            print(f'note: {gen_icons.ICON_DIR}/{name} is not in the catalogue')
    print(f'wrote {len(promo)} cross-promotion icons')
    import gen_promo
    pictures = gen_promo.run(args.root, args.filters, args.jobs)
    print(f'wrote {len(pictures)} slideshow pictures')


if __name__ == '__main__':
    main()
