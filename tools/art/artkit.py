"""Shared drawing kit for every art generator: one look (flat shapes, a dark
outline, soft top-to-bottom shading, a small gloss) on pycairo, and one PNG
writer so that the same script always writes the same bytes.

Cairo's own PNG writer adds no time stamp or text chunk, so its output only
depends on the pixels and the libpng/zlib build; every generator here saves
through `Pic.save`.
"""
import math
import os

try:
    import cairo
except ImportError:  # the callers print how to install it
    cairo = None

OUTLINE = "1B1B2A"
LINE = 3.0  # outline width at 96 px


def rgb(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def mix(c1, c2, t):
    a, b = rgb(c1) if isinstance(c1, str) else c1, rgb(c2) if isinstance(c2, str) else c2
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def lighter(c, t=0.35):
    return mix(c, "FFFFFF", t)


def darker(c, t=0.35):
    return mix(c, "000000", t)


def col(c):
    return rgb(c) if isinstance(c, str) else c


class Pic:
    """A transparent RGBA canvas with the kit's shape helpers."""

    def __init__(self, w, h=None):
        self.w, self.h = w, h if h is not None else w
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        self.cr = cairo.Context(self.surface)
        self.cr.set_line_join(cairo.LINE_JOIN_ROUND)
        self.cr.set_line_cap(cairo.LINE_CAP_ROUND)
        self.lw = LINE * min(self.w, self.h) / 96.0

    # -- paths --------------------------------------------------------------
    def rrect(self, x, y, w, h, r):
        cr = self.cr
        r = max(0.0, min(r, w / 2, h / 2))
        cr.new_sub_path()
        cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        cr.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
        cr.close_path()

    def ellipse_path(self, cx, cy, rx, ry):
        cr = self.cr
        cr.save()
        cr.translate(cx, cy)
        cr.scale(max(rx, 0.01), max(ry, 0.01))
        cr.new_sub_path()
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.restore()

    def poly_path(self, pts, close=True):
        cr = self.cr
        cr.move_to(*pts[0])
        for p in pts[1:]:
            cr.line_to(*p)
        if close:
            cr.close_path()

    # -- paint --------------------------------------------------------------
    def _shade(self, c, flat):
        cr = self.cr
        c = col(c)
        if flat:
            cr.set_source_rgba(*c)
            return
        x0, y0, x1, y1 = cr.fill_extents()
        g = cairo.LinearGradient(x0, y0, x0 + (x1 - x0) * 0.25, y1)
        g.add_color_stop_rgba(0, *lighter(c, 0.28))
        g.add_color_stop_rgba(0.55, *c)
        g.add_color_stop_rgba(1, *darker(c, 0.22))
        cr.set_source(g)

    def paint(self, c, outline=True, flat=False, lw=None, line=OUTLINE):
        """Fills the current path with soft shading, then strokes the outline."""
        cr = self.cr
        self._shade(c, flat)
        if outline:
            cr.fill_preserve()
            cr.set_source_rgba(*col(line))
            cr.set_line_width(lw if lw is not None else self.lw)
            cr.stroke()
        else:
            cr.fill()

    def stroke(self, c, lw, outline=True):
        """Strokes the current path as a thick line with an outline of its own."""
        cr = self.cr
        path = cr.copy_path()
        if outline:
            cr.set_source_rgba(*col(OUTLINE))
            cr.set_line_width(lw + self.lw * 1.6)
            cr.stroke()
            cr.append_path(path)
        cr.set_source_rgba(*col(c))
        cr.set_line_width(lw)
        cr.stroke()

    def gloss(self, alpha=0.35):
        """A white highlight over the top-left of the current path (consumed)."""
        cr = self.cr
        x0, y0, x1, y1 = cr.fill_extents()
        cr.save()
        cr.clip()
        g = cairo.LinearGradient(x0, y0, x0, y0 + (y1 - y0) * 0.5)
        g.add_color_stop_rgba(0, 1, 1, 1, alpha)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        cr.set_source(g)
        cr.rectangle(x0, y0, (x1 - x0), (y1 - y0) * 0.5)
        cr.fill()
        cr.restore()

    # -- shapes (each: path + paint) -----------------------------------------
    def ellipse(self, cx, cy, rx, ry, c, **kw):
        self.ellipse_path(cx, cy, rx, ry)
        self.paint(c, **kw)

    def circle(self, cx, cy, r, c, **kw):
        self.ellipse(cx, cy, r, r, c, **kw)

    def poly(self, pts, c, **kw):
        self.poly_path(pts)
        self.paint(c, **kw)

    def box(self, x, y, w, h, r, c, **kw):
        self.rrect(x, y, w, h, r)
        self.paint(c, **kw)

    def line(self, pts, c, lw, outline=True):
        self.poly_path(pts, close=False)
        self.stroke(c, lw, outline)

    def spot(self, cx, cy, r, alpha=0.7):
        """A small round shine."""
        self.cr.set_source_rgba(1, 1, 1, alpha)
        self.cr.arc(cx, cy, r, 0, 2 * math.pi)
        self.cr.fill()

    def shadow(self, cx, cy, rx, ry, alpha=0.3):
        self.ellipse_path(cx, cy, rx, ry)
        self.cr.set_source_rgba(0, 0, 0, alpha)
        self.cr.fill()

    def glow(self, cx, cy, r, c, alpha=0.6):
        c = col(c)
        g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
        g.add_color_stop_rgba(0, c[0], c[1], c[2], alpha)
        g.add_color_stop_rgba(1, c[0], c[1], c[2], 0)
        self.cr.set_source(g)
        self.cr.arc(cx, cy, r, 0, 2 * math.pi)
        self.cr.fill()

    def star_pts(self, cx, cy, r_out, r_in, n=5, turn=-math.pi / 2):
        pts = []
        for i in range(n * 2):
            r = r_out if i % 2 == 0 else r_in
            a = turn + i * math.pi / n
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return pts

    def save(self, path):
        self.surface.flush()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.surface.write_to_png(path)


def need_cairo(tool):
    if cairo is None:
        raise SystemExit("%s: pycairo is missing (Debian package python3-cairo; scripts/setup installs it)" % tool)
