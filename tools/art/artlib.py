"""Tiny stdlib-only vector rasterizer and PNG codec used by the art tools.

Shapes are signed distance functions (negative inside, in pixels).  A fill
classifies each pixel by the distance at its centre; pixels near an edge are
supersampled on a 4x4 grid, everything else is filled (or skipped) in runs.
The canvas keeps premultiplied RGBA floats (rgb 0..255, alpha 0..1).
"""
import math
import os
import struct
import zlib

# ---------------------------------------------------------------------------
# colours

def rgb(hexstr, a=1.0):
    """'#RRGGBB' -> (r, g, b, a) with rgb in 0..255 and a in 0..1."""
    h = hexstr.lstrip('#')
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


def desaturate(c, amount, lighten=0.0):
    lum = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]
    g = (lum, lum, lum, c[3])
    out = mix(c, g, amount)
    return mix(out, (255, 255, 255, c[3]), lighten)


def at_stop(stops, t):
    """Colour at t of a list of (position, colour) stops: clamped at both ends, mixed between."""
    if t <= stops[0][0]:
        return stops[0][1]
    for i in range(1, len(stops)):
        if t <= stops[i][0]:
            p0, c0 = stops[i - 1]
            p1, c1 = stops[i]
            return mix(c0, c1, (t - p0) / ((p1 - p0) or 1.0))
    return stops[-1][1]


class Grad:
    """Linear gradient along an axis with colour stops [(pos, colour), ...]."""

    def __init__(self, x0, y0, x1, y1, stops):
        self.x0, self.y0 = x0, y0
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy or 1.0
        self.ux, self.uy = dx / ll, dy / ll
        self.stops = stops

    def __call__(self, x, y):
        t = (x - self.x0) * self.ux + (y - self.y0) * self.uy
        return at_stop(self.stops, t)


def vgrad(y0, c0, y1, c1):
    return Grad(0, y0, 0, y1, [(0.0, c0), (1.0, c1)])


def hgrad(x0, x1, stops):
    return Grad(x0, 0, x1, 0, stops)


class Radial:
    """Radial gradient: colour stops by distance / radius."""

    def __init__(self, cx, cy, r, stops):
        self.cx, self.cy, self.r, self.stops = cx, cy, r, stops

    def __call__(self, x, y):
        t = math.hypot(x - self.cx, y - self.cy) / self.r
        return at_stop(self.stops, t)


# ---------------------------------------------------------------------------
# shapes

def _bb_union(a, b):
    if a is None or b is None:
        return None
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def _bb_inter(a, b):
    if a is None:
        return b
    if b is None:
        return a
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


class Shape:
    def bbox(self):
        return None

    def __or__(self, other):
        return Union(self, other)

    def __and__(self, other):
        return Intersect(self, other)

    def __sub__(self, other):
        return Subtract(self, other)

    def grow(self, k):
        return Offset(self, k)

    def move(self, dx, dy):
        return Translate(self, dx, dy)

    def rot(self, deg, cx, cy):
        return Rotate(self, deg, cx, cy)

    def scaled(self, k, cx=0.0, cy=0.0):
        return Scale(self, k, cx, cy)

    def mirror(self, cx):
        return MirrorX(self, cx)

    def flip(self, cy):
        return MirrorY(self, cy)


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def sd(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r

    def bbox(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)


class Ellipse(Shape):
    """Ellipse with a first-order distance estimate (exact on the boundary)."""

    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def sd(self, x, y):
        px = (x - self.cx) / self.rx
        py = (y - self.cy) / self.ry
        k0 = math.hypot(px, py)
        k1 = math.hypot(px / self.rx, py / self.ry)
        if k1 == 0.0:
            return -min(self.rx, self.ry)
        return k0 * (k0 - 1.0) / k1

    def bbox(self):
        return (self.cx - self.rx, self.cy - self.ry, self.cx + self.rx, self.cy + self.ry)


class RoundRect(Shape):
    """Axis-aligned box x0..x1, y0..y1; r is a radius or (tl, tr, br, bl)."""

    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.cx, self.cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
        self.hw, self.hh = (x1 - x0) * 0.5, (y1 - y0) * 0.5
        if not isinstance(r, (tuple, list)):
            r = (r, r, r, r)
        lim = min(self.hw, self.hh)
        self.r = tuple(min(v, lim) for v in r)
        self.box = (x0, y0, x1, y1)

    def sd(self, x, y):
        px = x - self.cx
        py = y - self.cy
        if py < 0:
            r = self.r[0] if px < 0 else self.r[1]
        else:
            r = self.r[3] if px < 0 else self.r[2]
        qx = abs(px) - self.hw + r
        qy = abs(py) - self.hh + r
        m = qx if qx > qy else qy
        if m > 0:
            m = 0.0
        ox = qx if qx > 0 else 0.0
        oy = qy if qy > 0 else 0.0
        return m + math.hypot(ox, oy) - r

    def bbox(self):
        return self.box


def Rect(x0, y0, x1, y1):
    return RoundRect(x0, y0, x1, y1, 0.0)


class Polygon(Shape):
    """Exact distance to a simple polygon (any winding)."""

    def __init__(self, pts):
        self.pts = [(float(x), float(y)) for x, y in pts]
        n = len(self.pts)
        self.edges = []
        for i in range(n):
            ax, ay = self.pts[i - 1]
            bx, by = self.pts[i]
            ex, ey = bx - ax, by - ay
            self.edges.append((ax, ay, ex, ey, (ex * ex + ey * ey) or 1e-9, by))
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        self.box = (min(xs), min(ys), max(xs), max(ys))

    def sd(self, x, y):
        d = 1e30
        s = 1.0
        for ax, ay, ex, ey, ee, by in self.edges:
            wx = x - ax
            wy = y - ay
            t = (wx * ex + wy * ey) / ee
            if t < 0.0:
                t = 0.0
            elif t > 1.0:
                t = 1.0
            bx_ = wx - ex * t
            by_ = wy - ey * t
            dd = bx_ * bx_ + by_ * by_
            if dd < d:
                d = dd
            c1 = y >= ay
            c2 = y < by
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
        return s * math.sqrt(d)

    def bbox(self):
        return self.box


class Capsule(Shape):
    """Segment (x0,y0)-(x1,y1) with radius r (round caps)."""

    def __init__(self, x0, y0, x1, y1, r):
        self.ax, self.ay = x0, y0
        self.ex, self.ey = x1 - x0, y1 - y0
        self.ee = (self.ex * self.ex + self.ey * self.ey) or 1e-9
        self.r = r
        self.box = (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r)

    def sd(self, x, y):
        wx = x - self.ax
        wy = y - self.ay
        t = (wx * self.ex + wy * self.ey) / self.ee
        if t < 0.0:
            t = 0.0
        elif t > 1.0:
            t = 1.0
        return math.hypot(wx - self.ex * t, wy - self.ey * t) - self.r

    def bbox(self):
        return self.box


class HalfPlane(Shape):
    """Points where nx*x + ny*y <= c (normal need not be unit)."""

    def __init__(self, nx, ny, c):
        ln = math.hypot(nx, ny)
        self.nx, self.ny, self.c = nx / ln, ny / ln, c / ln

    def sd(self, x, y):
        return self.nx * x + self.ny * y - self.c


_EXACT = 32.0


class Union(Shape):
    def __init__(self, *shapes):
        flat = []
        for s in shapes:
            if isinstance(s, Union):
                flat.extend(p for p, _ in s.parts)
            else:
                flat.append(s)
        self.parts = [(s, s.bbox()) for s in flat]
        bb = self.parts[0][1]
        for _, b in self.parts[1:]:
            bb = _bb_union(bb, b)
        self.box = bb

    def sd(self, x, y):
        best = 1e30
        for s, b in self.parts:
            if b is not None:
                # distance to the bounding box is a valid lower bound
                dx = b[0] - x if x < b[0] else (x - b[2] if x > b[2] else 0.0)
                dy = b[1] - y if y < b[1] else (y - b[3] if y > b[3] else 0.0)
                if dx > 0.0 or dy > 0.0:
                    # far from a part its box distance is a safe lower bound;
                    # nearer than _EXACT the true value is needed so offsets
                    # (outlines) of the union stay correct
                    bd = math.hypot(dx, dy)
                    if bd >= best:
                        continue
                    if bd > _EXACT:
                        best = bd
                        continue
            d = s.sd(x, y)
            if d < best:
                best = d
        return best

    def bbox(self):
        return self.box


def union(shapes):
    shapes = list(shapes)
    return shapes[0] if len(shapes) == 1 else Union(*shapes)


class Intersect(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def sd(self, x, y):
        d1 = self.a.sd(x, y)
        d2 = self.b.sd(x, y)
        return d1 if d1 > d2 else d2

    def bbox(self):
        return _bb_inter(self.a.bbox(), self.b.bbox())


class Subtract(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def sd(self, x, y):
        d1 = self.a.sd(x, y)
        d2 = -self.b.sd(x, y)
        return d1 if d1 > d2 else d2

    def bbox(self):
        return self.a.bbox()


class Offset(Shape):
    def __init__(self, s, k):
        self.s, self.k = s, k

    def sd(self, x, y):
        return self.s.sd(x, y) - self.k

    def bbox(self):
        b = self.s.bbox()
        if b is None:
            return None
        k = max(self.k, 0.0)
        return (b[0] - k, b[1] - k, b[2] + k, b[3] + k)


class Translate(Shape):
    def __init__(self, s, dx, dy):
        self.s, self.dx, self.dy = s, dx, dy

    def sd(self, x, y):
        return self.s.sd(x - self.dx, y - self.dy)

    def bbox(self):
        b = self.s.bbox()
        if b is None:
            return None
        return (b[0] + self.dx, b[1] + self.dy, b[2] + self.dx, b[3] + self.dy)


class Rotate(Shape):
    """Rotate by deg around (cx, cy); positive is clockwise on screen."""

    def __init__(self, s, deg, cx, cy):
        self.s, self.cx, self.cy = s, cx, cy
        a = math.radians(deg)
        self.c, self.sn = math.cos(a), math.sin(a)

    def sd(self, x, y):
        dx = x - self.cx
        dy = y - self.cy
        return self.s.sd(self.cx + dx * self.c + dy * self.sn,
                         self.cy - dx * self.sn + dy * self.c)

    def bbox(self):
        b = self.s.bbox()
        if b is None:
            return None
        xs, ys = [], []
        for x, y in ((b[0], b[1]), (b[2], b[1]), (b[2], b[3]), (b[0], b[3])):
            dx, dy = x - self.cx, y - self.cy
            xs.append(self.cx + dx * self.c - dy * self.sn)
            ys.append(self.cy + dx * self.sn + dy * self.c)
        return (min(xs), min(ys), max(xs), max(ys))


class Scale(Shape):
    """Uniform scale by k around (cx, cy)."""

    def __init__(self, s, k, cx, cy):
        self.s, self.k, self.cx, self.cy = s, k, cx, cy

    def sd(self, x, y):
        k = self.k
        return self.s.sd(self.cx + (x - self.cx) / k, self.cy + (y - self.cy) / k) * k

    def bbox(self):
        b = self.s.bbox()
        if b is None:
            return None
        k, cx, cy = self.k, self.cx, self.cy
        return (cx + (b[0] - cx) * k, cy + (b[1] - cy) * k,
                cx + (b[2] - cx) * k, cy + (b[3] - cy) * k)


class MirrorX(Shape):
    def __init__(self, s, cx):
        self.s, self.cx = s, cx

    def sd(self, x, y):
        return self.s.sd(2 * self.cx - x, y)

    def bbox(self):
        b = self.s.bbox()
        if b is None:
            return None
        return (2 * self.cx - b[2], b[1], 2 * self.cx - b[0], b[3])


class MirrorY(Shape):
    def __init__(self, s, cy):
        self.s, self.cy = s, cy

    def sd(self, x, y):
        return self.s.sd(x, 2 * self.cy - y)

    def bbox(self):
        b = self.s.bbox()
        if b is None:
            return None
        return (b[0], 2 * self.cy - b[3], b[2], 2 * self.cy - b[1])


class Affine(Shape):
    """Canvas transform: uniform scale k then offset (ox, oy)."""

    def __init__(self, s, k, ox, oy):
        self.s, self.k, self.ox, self.oy = s, k, ox, oy

    def sd(self, x, y):
        return self.s.sd((x - self.ox) / self.k, (y - self.oy) / self.k) * self.k

    def bbox(self):
        b = self.s.bbox()
        if b is None:
            return None
        k = self.k
        return (b[0] * k + self.ox, b[1] * k + self.oy, b[2] * k + self.ox, b[3] * k + self.oy)


def stroke(points, r, closed=False):
    """Polyline of capsules with radius r."""
    pts = list(points)
    if closed:
        pts = pts + [pts[0]]
    caps = [Capsule(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], r)
            for i in range(len(pts) - 1)]
    return union(caps)


def arc_points(cx, cy, rx, ry, a0, a1, n=None):
    """Points along an ellipse arc from a0 to a1 degrees (screen angles)."""
    if n is None:
        n = max(4, int(abs(a1 - a0) / 8))
    out = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def arc(cx, cy, rad, a0, a1, r):
    return stroke(arc_points(cx, cy, rad, rad, a0, a1), r)


def ring(shape, w):
    """Band of width w inside the outline of shape."""
    return shape - shape.grow(-w)


def star_points(cx, cy, ro, ri, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        rr = ro if i % 2 == 0 else ri
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def regular_points(cx, cy, r, n, rot=-90.0):
    return [(cx + r * math.cos(math.radians(rot + 360.0 * i / n)),
             cy + r * math.sin(math.radians(rot + 360.0 * i / n))) for i in range(n)]


# ---------------------------------------------------------------------------
# canvas

OVER, ATOP, ERASE = 0, 1, 2
_SUBS = [((i + 0.5) / 4.0, (j + 0.5) / 4.0) for j in range(4) for i in range(4)]
_EDGE = 1.0  # |distance| below this is treated as an edge pixel


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.buf = [0.0] * (w * h * 4)
        self.k, self.ox, self.oy = 1.0, 0.0, 0.0

    def set_transform(self, k=1.0, ox=0.0, oy=0.0):
        """Subsequent fills are drawn scaled by k and offset by (ox, oy)."""
        self.k, self.ox, self.oy = k, ox, oy

    def fill(self, shape, paint, opacity=1.0, mode=OVER):
        if self.k != 1.0 or self.ox or self.oy:
            tk, tox, toy = self.k, self.ox, self.oy
            shape = Affine(shape, tk, tox, toy)
            if callable(paint):
                inner = paint
                paint = lambda x, y: inner((x - tox) / tk, (y - toy) / tk)
        w, h = self.w, self.h
        bb = shape.bbox()
        if bb is None:
            x0, y0, x1, y1 = 0, 0, w, h
        else:
            x0 = max(0, int(math.floor(bb[0])) - 1)
            y0 = max(0, int(math.floor(bb[1])) - 1)
            x1 = min(w, int(math.ceil(bb[2])) + 1)
            y1 = min(h, int(math.ceil(bb[3])) + 1)
        if x0 >= x1 or y0 >= y1:
            return
        sd = shape.sd
        buf = self.buf
        solid = not callable(paint)
        cr, cg, cb, ca = paint if solid else (0, 0, 0, 0)
        subs = _SUBS
        for py in range(y0, y1):
            cy = py + 0.5
            row = py * w
            px = x0
            while px < x1:
                d = sd(px + 0.5, cy)
                if d >= _EDGE:
                    px += 1 + int(d - _EDGE)
                    continue
                if d <= -_EDGE:
                    n = 1 + int(-d - _EDGE)
                    cov = 1.0
                else:
                    n = 1
                    c = 0
                    for sx, sy in subs:
                        if sd(px + sx, py + sy) < 0.0:
                            c += 1
                    if c == 0:
                        px += 1
                        continue
                    cov = c / 16.0
                end = px + n
                if end > x1:
                    end = x1
                for qx in range(px, end):
                    if not solid:
                        cr, cg, cb, ca = paint(qx + 0.5, cy)
                    a = ca * cov * opacity
                    if a <= 0.0:
                        continue
                    i = (row + qx) * 4
                    k = 1.0 - a
                    if mode == OVER:
                        buf[i] = cr * a + buf[i] * k
                        buf[i + 1] = cg * a + buf[i + 1] * k
                        buf[i + 2] = cb * a + buf[i + 2] * k
                        buf[i + 3] = a + buf[i + 3] * k
                    elif mode == ATOP:
                        da = buf[i + 3]
                        buf[i] = cr * a * da + buf[i] * k
                        buf[i + 1] = cg * a * da + buf[i + 1] * k
                        buf[i + 2] = cb * a * da + buf[i + 2] * k
                    else:
                        buf[i] *= k
                        buf[i + 1] *= k
                        buf[i + 2] *= k
                        buf[i + 3] *= k
                px = end

    def composite(self, other, opacity=1.0, dx=0, dy=0):
        """Draw another canvas over this one (integer offset)."""
        sb, db = other.buf, self.buf
        for y in range(other.h):
            ty = y + dy
            if ty < 0 or ty >= self.h:
                continue
            for x in range(other.w):
                tx = x + dx
                if tx < 0 or tx >= self.w:
                    continue
                si = (y * other.w + x) * 4
                a = sb[si + 3] * opacity
                if a <= 0.0:
                    continue
                di = (ty * self.w + tx) * 4
                k = 1.0 - a
                db[di] = sb[si] * opacity + db[di] * k
                db[di + 1] = sb[si + 1] * opacity + db[di + 1] * k
                db[di + 2] = sb[si + 2] * opacity + db[di + 2] * k
                db[di + 3] = a + db[di + 3] * k

    def resized(self, nw, nh):
        """Area-averaged resize (premultiplied, so edges stay clean)."""
        out = Canvas(nw, nh)
        sx, sy = self.w / nw, self.h / nh
        src, dst, w = self.buf, out.buf, self.w

        def spans(n, scale, limit):
            res = []
            for i in range(n):
                a, b = i * scale, (i + 1) * scale
                cells = []
                j = int(a)
                while j < b and j < limit:
                    lo, hi = max(a, j), min(b, j + 1)
                    if hi > lo:
                        cells.append((j, hi - lo))
                    j += 1
                res.append(cells)
            return res

        xs = spans(nw, sx, self.w)
        ys = spans(nh, sy, self.h)
        for oy in range(nh):
            for ox in range(nw):
                acc = [0.0, 0.0, 0.0, 0.0]
                tot = 0.0
                for yy, wy in ys[oy]:
                    base = yy * w
                    for xx, wx in xs[ox]:
                        wgt = wx * wy
                        i = (base + xx) * 4
                        acc[0] += src[i] * wgt
                        acc[1] += src[i + 1] * wgt
                        acc[2] += src[i + 2] * wgt
                        acc[3] += src[i + 3] * wgt
                        tot += wgt
                o = (oy * nw + ox) * 4
                for c in range(4):
                    dst[o + c] = acc[c] / tot
        return out

    def to_rgba8(self, bleed=2):
        """Straight-alpha 8-bit RGBA.  Fully transparent pixels take the
        colour of a nearby opaque neighbour so filtered edges do not darken."""
        w, h, buf = self.w, self.h, self.buf
        out = bytearray(w * h * 4)
        for p in range(w * h):
            i = p * 4
            a = buf[i + 3]
            a8 = int(a * 255.0 + 0.5)
            if a8 <= 0:
                continue
            if a8 > 255:
                a8 = 255
            inv = 1.0 / a
            for c in range(3):
                v = int(buf[i + c] * inv + 0.5)
                out[i + c] = 0 if v < 0 else (255 if v > 255 else v)
            out[i + 3] = a8
        for _ in range(bleed):
            src = bytes(out)
            for y in range(h):
                for x in range(w):
                    i = (y * w + x) * 4
                    if src[i + 3] or out[i] or out[i + 1] or out[i + 2]:
                        continue
                    for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                        if 0 <= nx < w and 0 <= ny < h:
                            j = (ny * w + nx) * 4
                            if src[j + 3] or src[j] or src[j + 1] or src[j + 2]:
                                out[i:i + 3] = src[j:j + 3]
                                break
        return bytes(out)

    @staticmethod
    def from_rgba8(w, h, data):
        cv = Canvas(w, h)
        b = cv.buf
        for p in range(w * h):
            i = p * 4
            a = data[i + 3] / 255.0
            b[i] = data[i] * a
            b[i + 1] = data[i + 1] * a
            b[i + 2] = data[i + 2] * a
            b[i + 3] = a
        return cv


# ---------------------------------------------------------------------------
# PNG

def _chunk(tag, data):
    body = tag + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)


def _cost(row):
    return sum(v if v < 128 else 256 - v for v in row)


def encode_png(w, h, rgba):
    """RGBA8 PNG with a per-row filter chosen by the usual min-abs heuristic."""
    stride = w * 4
    prev = bytes(stride)
    raw = bytearray()
    for y in range(h):
        row = rgba[y * stride:(y + 1) * stride]
        cands = [(0, row)]
        sub = bytes((row[i] - (row[i - 4] if i >= 4 else 0)) & 255 for i in range(stride))
        cands.append((1, sub))
        if y > 0:
            up = bytes((row[i] - prev[i]) & 255 for i in range(stride))
            cands.append((2, up))
            pa = bytearray(stride)
            for i in range(stride):
                a = row[i - 4] if i >= 4 else 0
                b = prev[i]
                c = prev[i - 4] if i >= 4 else 0
                p = a + b - c
                da, db, dc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if (da <= db and da <= dc) else (b if db <= dc else c)
                pa[i] = (row[i] - pr) & 255
            cands.append((4, bytes(pa)))
        best = min(cands, key=lambda fc: (_cost(fc[1]), fc[0]))
        raw.append(best[0])
        raw.extend(best[1])
        prev = row
    return (b'\x89PNG\r\n\x1a\n'
            + _chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
            + _chunk(b'IDAT', zlib.compress(bytes(raw), 9))
            + _chunk(b'IEND', b''))


def decode_png(data):
    """Decode a non-interlaced 8-bit PNG (grey, grey+alpha, RGB, RGBA or
    palette) into (w, h, rgba bytes)."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos = 8
    idat = bytearray()
    plte, trns = None, None
    w = h = depth = ctype = interlace = None
    while pos < len(data):
        ln, = struct.unpack('>I', data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + ln]
        pos += 12 + ln
        if tag == b'IHDR':
            w, h, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', body)
        elif tag == b'PLTE':
            plte = body
        elif tag == b'tRNS':
            trns = body
        elif tag == b'IDAT':
            idat.extend(body)
        elif tag == b'IEND':
            break
    if depth != 8 or interlace:
        raise ValueError('only 8-bit non-interlaced PNGs are supported')
    chans = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(bytes(idat))
    stride = w * chans
    px = bytearray(h * stride)
    prev = bytearray(stride)
    pos = 0
    for y in range(h):
        ft = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - chans] if i >= chans else 0
            b = prev[i]
            c = prev[i - chans] if i >= chans else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif ft == 4:
                p = a + b - c
                da, db, dc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if (da <= db and da <= dc) else (b if db <= dc else c)
                line[i] = (line[i] + pr) & 255
        px[y * stride:(y + 1) * stride] = line
        prev = line
    out = bytearray(w * h * 4)
    for p in range(w * h):
        s = p * chans
        o = p * 4
        if ctype == 6:
            out[o:o + 4] = px[s:s + 4]
        elif ctype == 2:
            out[o:o + 3] = px[s:s + 3]
            out[o + 3] = 255
        elif ctype == 0:
            out[o] = out[o + 1] = out[o + 2] = px[s]
            out[o + 3] = 255
        elif ctype == 4:
            out[o] = out[o + 1] = out[o + 2] = px[s]
            out[o + 3] = px[s + 1]
        else:
            idx = px[s]
            out[o:o + 3] = plte[idx * 3:idx * 3 + 3]
            out[o + 3] = trns[idx] if trns is not None and idx < len(trns) else 255
    return w, h, bytes(out)


def render_and_write(render, names, root, jobs=1):
    """Calls render(name) -> (path, png bytes) for each name (in worker processes when jobs > 1),
    writes each file below root and returns the paths written."""
    if jobs > 1 and len(names) > 1:
        from concurrent.futures import ProcessPoolExecutor
        with ProcessPoolExecutor(jobs) as ex:
            results = list(ex.map(render, names, chunksize=1))
    else:
        results = [render(n) for n in names]
    for path, data in results:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'wb') as f:
            f.write(data)
    return [p for p, _ in results]
