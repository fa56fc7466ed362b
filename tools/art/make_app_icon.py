#!/usr/bin/env python3
"""Draws the game's application icon (the desktop menu's and the software
centre's): a sword standing in a night-blue badge, with glimmering motes
falling around it. One drawing in a 96-unit box, written as PNGs at the
icon-theme sizes and once as SVG, laid out as the hicolor theme wants them.

    tools/art/make_app_icon.py [ICONS_DIR]     (default: dist/icons)
    tools/art/make_app_icon.py --window FILE

writes ICONS_DIR/hicolor/<N>x<N>/apps/<id>.png and
ICONS_DIR/hicolor/scalable/apps/<id>.svg; --window writes the one PNG the
game sets on its window (the window manager's title bar and task switcher),
found in the game's data (gen_all.py puts it in assets/Images).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artkit  # noqa: E402
import objects as o  # noqa: E402
from artkit import Pic, rgb  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
APP_ID = "io.github.glimmerfall.Glimmerfall"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
# Window managers scale the window's icon down from this one size.
WINDOW_SIZE = 128

# Motes as (x, y, radius, length of the trail above them), in the 96 box.
MOTES = ((22, 30, 3.2, 12), (70, 20, 2.6, 9), (76, 58, 3.6, 14), (30, 70, 2.4, 8), (56, 80, 2.0, 6))


def draw(p):
    cr = p.cr
    # The badge: a rounded square, dark night at the top to dusk violet.
    p.rrect(4, 4, 88, 88, 20)
    g = artkit.cairo.LinearGradient(0, 4, 0, 92)
    g.add_color_stop_rgba(0, *rgb("16204A"))
    g.add_color_stop_rgba(1, *rgb("5A3C7A"))
    cr.set_source(g)
    cr.fill_preserve()
    cr.set_source_rgba(*rgb(artkit.OUTLINE))
    cr.set_line_width(3)
    cr.stroke()
    p.glow(48, 48, 40, "FFE9A8", 0.45)
    for x, y, r, trail in MOTES:
        t = artkit.cairo.LinearGradient(x, y - trail, x, y)
        t.add_color_stop_rgba(0, 1, 0.9, 0.55, 0)
        t.add_color_stop_rgba(1, 1, 0.9, 0.55, 0.8)
        cr.set_source(t)
        cr.set_line_width(r * 1.1)
        cr.move_to(x, y - trail)
        cr.line_to(x, y)
        cr.stroke()
        p.glow(x, y, r * 2.4, "FFE45C", 0.6)
        p.poly(p.star_pts(x, y, r * 1.5, r * 0.55, 4, -math.pi / 2), "FFF4C2", outline=False)
    # The sword, point to the upper right, its blade lit by the glow.
    cr.save()
    cr.translate(48, 50)
    cr.rotate(math.pi / 4)
    p.poly([(0, -42), (7, -31), (7, 16), (-7, 16), (-7, -31)], o.STEEL)
    p.line([(0, -36), (0, 12)], "FFFFFF", 2, outline=False)
    for y in (-24, -12, 0):
        p.circle(0, y, 2.4, "FFE45C", outline=False)
    p.box(-17, 15, 34, 8, 3.5, o.GOLD)
    p.box(-4, 23, 8, 15, 2, o.WOOD)
    p.circle(0, 41, 5, o.GOLD)
    cr.restore()


def png(size):
    p = Pic(size)
    p.cr.scale(size / 96.0, size / 96.0)
    p.lw = artkit.LINE
    draw(p)
    return p


def write(icons):
    out = []
    for size in SIZES:
        path = os.path.join(icons, "hicolor", "%dx%d" % (size, size), "apps", APP_ID + ".png")
        png(size).save(path)
        out.append(path)
    svg = os.path.join(icons, "hicolor", "scalable", "apps", APP_ID + ".svg")
    os.makedirs(os.path.dirname(svg), exist_ok=True)
    surface = artkit.cairo.SVGSurface(svg, 96, 96)
    p = Pic(1)
    p.surface, p.cr = surface, artkit.cairo.Context(surface)
    p.cr.set_line_join(artkit.cairo.LINE_JOIN_ROUND)
    p.cr.set_line_cap(artkit.cairo.LINE_CAP_ROUND)
    p.w = p.h = 96
    p.lw = artkit.LINE
    draw(p)
    surface.finish()
    out.append(svg)
    return out


def main():
    artkit.need_cairo("make_app_icon.py")
    if len(sys.argv) == 3 and sys.argv[1] == "--window":
        os.makedirs(os.path.dirname(os.path.abspath(sys.argv[2])), exist_ok=True)
        png(WINDOW_SIZE).save(sys.argv[2])
        print("wrote the window icon to %s" % os.path.normpath(sys.argv[2]))
        return
    icons = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "dist", "icons")
    print("wrote %d icons to %s" % (len(write(icons)), os.path.normpath(icons)))


if __name__ == "__main__":
    main()
