#!/usr/bin/env python3
"""Draws the shared UI kit (panels, popup, button states, quality frames,
icons, bars, placeholder) as PNG files on pycairo. Deterministic: the same
script always writes the same bytes, so the files can be regenerated and
compared.

    tools/art/make_ui_kit.py [OUT_DIR]          (default: assets/Images/UI)

The sprites that game rules name by fixed paths (the item, artifact and
talent quality frames, claim buttons, talent tabs, the skill icon) are drawn
by tools/art/gen_icons.py with these same shapes.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit  # noqa: E402
import objects  # noqa: E402
from artkit import Pic, darker, lighter, mix, rgb  # noqa: E402


def box(w, h, r, top, bottom, rim, rim_w=3, highlight=True, inner=None):
    p = Pic(w, h)
    cr = p.cr
    p.rrect(0, 0, w, h, r)
    cr.set_source_rgba(*rgb(rim))
    cr.fill()
    p.rrect(rim_w, rim_w, w - 2 * rim_w, h - 2 * rim_w, max(1, r - rim_w))
    if inner is not None:
        cr.set_source_rgba(*rgb(inner))
        cr.fill_preserve()
        cr.new_path()
        p.rrect(rim_w + 2, rim_w + 2, w - 2 * rim_w - 4, h - 2 * rim_w - 4, max(1, r - rim_w - 2))
    g = artkit.cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0, *rgb(top))
    g.add_color_stop_rgba(1, *rgb(bottom))
    cr.set_source(g)
    if highlight:
        cr.fill_preserve()
        p.gloss(0.22)
    else:
        cr.fill()
    return p


def hatched(w, h, r, top, bottom, rim, stripe, rim_w=3, step=14):
    """A flat box crossed by diagonal stripes: the kit's one look for a press
    that cannot act now. Neutral grey and striped, it reads apart from every
    button that always acts, the blue-grey ones included."""
    p = box(w, h, r, top, bottom, rim, rim_w=rim_w, highlight=False)
    cr = p.cr
    cr.save()
    p.rrect(rim_w, rim_w, w - 2 * rim_w, h - 2 * rim_w, max(1, r - rim_w))
    cr.clip()
    cr.set_source_rgba(*rgb(stripe))
    cr.set_line_width(step * 0.4)
    cr.set_line_cap(artkit.cairo.LINE_CAP_BUTT)
    for x in range(-h, w + h, step):
        cr.move_to(x, h)
        cr.line_to(x + h, 0)
    cr.stroke()
    cr.restore()
    return p


def frame(size, r, colour, width=6):
    """A quality frame: a coloured rim with a dark inner field."""
    p = Pic(size)
    cr = p.cr
    dark = darker(colour, 0.6)
    p.rrect(0, 0, size, size, r)
    cr.set_source_rgba(*dark)
    cr.fill()
    p.rrect(2, 2, size - 4, size - 4, r - 2)
    g = artkit.cairo.LinearGradient(0, 0, 0, size)
    g.add_color_stop_rgba(0, *lighter(colour, 0.3))
    g.add_color_stop_rgba(0.5, *rgb(colour) if isinstance(colour, str) else colour)
    g.add_color_stop_rgba(1, *darker(colour, 0.15))
    cr.set_source(g)
    cr.fill()
    p.rrect(width, width, size - 2 * width, size - 2 * width, r - width + 2)
    cr.set_source_rgba(*dark)
    cr.fill()
    p.rrect(width + 2, width + 2, size - 2 * width - 4, size - 2 * width - 4, r - width)
    g = artkit.cairo.RadialGradient(size / 2, size * 0.4, 2, size / 2, size / 2, size * 0.6)
    g.add_color_stop_rgba(0, *mix(colour, "2B2F3A", 0.7))
    g.add_color_stop_rgba(1, *rgb("1E2129"))
    cr.set_source(g)
    cr.fill()
    return p


def disc(size, fill, rim, dot=None):
    p = Pic(size)
    p.circle(size / 2, size / 2, size / 2 - 2.5, fill, line=rim, lw=3)
    if dot:
        p.cr.set_source_rgba(*rgb(dot))
        p.cr.arc(size * 0.35, size * 0.35, size * 0.12, 0, 2 * math.pi)
        p.cr.fill()
    return p


def diamond(size):
    p = Pic(size)
    objects.abyss_gem(p, size)
    return p


def star(size, fill, rim):
    p = Pic(size)
    p.poly(p.star_pts(size / 2, size / 2 + 2, size / 2 - 3, size * 0.22), fill, line=rim)
    return p


def cross(size, colour, width):
    p = Pic(size)
    a, b = size * 0.25, size * 0.75
    p.poly_path([(a, a), (b, b)], close=False)
    p.poly_path([(a, b), (b, a)], close=False)
    p.stroke(colour, width)
    return p


def plus(size, colour, width):
    p = Pic(size)
    a, b = size * 0.2, size * 0.8
    p.poly_path([(size / 2, a), (size / 2, b)], close=False)
    p.poly_path([(a, size / 2), (b, size / 2)], close=False)
    p.stroke(colour, width)
    return p


def arrow_left(size, colour, width):
    p = Pic(size)
    p.line([(size * 0.65, size * 0.2), (size * 0.3, size / 2), (size * 0.65, size * 0.8)], colour, width)
    return p


def lock(size, body, rim):
    p = Pic(size)
    cr = p.cr
    cr.arc(size / 2, size * 0.45, size * 0.22, math.pi, 2 * math.pi)
    p.stroke(rim, size * 0.09, outline=False)
    p.box(size * 0.2, size * 0.45, size * 0.6, size * 0.45, 4, body, line=rim)
    p.circle(size / 2, size * 0.65, size * 0.06, rim, outline=False)
    return p


def bag(size, fill, rim):
    p = Pic(size)
    cr = p.cr
    cr.arc(size / 2, size * 0.3, size * 0.14, math.pi, 2 * math.pi)
    p.stroke(rim, 3.5, outline=False)
    p.box(size * 0.1, size * 0.3, size * 0.8, size * 0.62, size * 0.18, fill, line=rim)
    return p


def placeholder(size):
    p = Pic(size)
    p.box(1.5, 1.5, size - 3, size - 3, 10, "A9AEBB", flat=True, line="6B7080")
    p.line([(6, 6), (size - 6, size - 6)], "6B7080", 3, outline=False)
    p.line([(6, size - 6), (size - 6, 6)], "6B7080", 3, outline=False)
    return p


def bar(w, h, top, bottom, rim):
    return box(w, h, h / 2 - 1, top, bottom, rim, rim_w=2, highlight=True)


def solid(w, h, colour):
    p = Pic(w, h)
    p.cr.set_source_rgba(*colour)
    p.cr.paint()
    return p


GOLD = ("F6CF5A", "D99A22", "7A4E12")
GREEN = ("7FD66B", "3E9B3A", "1F4F1D")
RED = ("F07A62", "C23A2E", "5E1712")
BLUEGRAY = ("98A8C0", "64738C", "2E3645")
DARK = ("5A5E69", "3B3E47", "1C1E23")
# top, bottom, rim and stripe of the disabled look
DISABLED = ("CDCCC7", "B4B3AE", "66655F", "999893")
QUALITY = ["C9CED6", "5FD25A", "4C9CF0", "B36BF2", "F5A23A", "EF4B4B", "FFD94A"]


def kit():
    items = {
        "panel": box(96, 96, 18, "3A4256", "262C3B", "8E98B3", rim_w=3),
        "popup": box(128, 128, 22, "F3E7C9", "DCC89C", "7B5A2A", rim_w=5, inner="B89455"),
        "popup_title": box(192, 56, 14, "C7503B", "8F2F22", "4E160E", rim_w=3),
        "button_normal": box(128, 64, 16, *GOLD),
        "button_pressed": box(128, 64, 16, GOLD[1], "A86F14", GOLD[2], highlight=False),
        "button_disabled": hatched(128, 64, 16, *DISABLED),
        "button_green": box(128, 64, 16, *GREEN),
        "button_red": box(128, 64, 16, *RED),
        "button_bluegray": box(128, 64, 16, *BLUEGRAY),
        "button_dark": box(128, 64, 16, *DARK),
        "tab_on": box(128, 56, 12, "F6CF5A", "E0A93A", "7A4E12"),
        "tab_off": box(128, 56, 12, "59627A", "3C4356", "22273A", highlight=False),
        "input_bg": box(96, 48, 10, "1C2030", "23283A", "6D7794", rim_w=2, highlight=False),
        "bar_bg": bar(128, 24, "1B1E27", "2A2E3A", "0D0F14"),
        "bar_fill": bar(128, 24, "8DE36B", "3FA23A", "1F5A1C"),
        "bar_fill_red": bar(128, 24, "F58A6B", "C73A2E", "5E1712"),
        "slider_handle": disc(40, "F6CF5A", "7A4E12"),
        "icon_coin": disc(64, "58D6E8", "1D6B7A", dot="E9FBFF"),
        "icon_diamond": diamond(64),
        "icon_exp": star(64, "A6E35A", "3E6B14"),
        "icon_star": star(64, "FFD94A", "8A6410"),
        "icon_close": cross(48, "F3E7C9", 8),
        "icon_plus": plus(48, "7FD66B", 10),
        "icon_back": arrow_left(48, "F3E7C9", 8),
        "icon_lock": lock(48, "D8B25A", "5E4415"),
        "icon_bag": bag(64, "C8874A", "5A3515"),
        "placeholder": placeholder(64),
        "white": solid(8, 8, (1, 1, 1, 1)),
        "mask": solid(8, 8, (0, 0, 0, 160 / 255)),
    }
    for i, c in enumerate(QUALITY, start=1):
        items["quality/q%d" % i] = frame(96, 14, c)
    return items


def write(items, out_dir):
    for name, pic in sorted(items.items()):
        pic.save(os.path.join(out_dir, name + ".png"))
    return len(items)


def main():
    artkit.need_cairo("make_ui_kit.py")
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "Images", "UI")
    n = write(kit(), out)
    print("wrote %d images to %s" % (n, os.path.normpath(out)))


if __name__ == "__main__":
    main()
