#!/usr/bin/env python3
"""Draws the lobby's own backdrops on the shared pycairo kit: battle_bg (the
field behind the fighters), top_banner, paper, bottom_frame.

    tools/art/make_lobby_art.py [OUT_DIR]     (default: assets/Images/Lobby)
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit  # noqa: E402
from artkit import Pic  # noqa: E402


def c255(*v):
    return tuple(x / 255 for x in v) + (1.0,)


def vgrad(p, x0, y0, x1, y1, stops):
    g = artkit.cairo.LinearGradient(x0, y0, x1, y1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *c)
    p.cr.set_source(g)


def ridge(x, seed, base, amp, scale):
    return base + amp * (0.55 * math.sin(x / scale + seed) + 0.3 * math.sin(x / (scale * 0.37) + seed * 2.1)
                         + 0.15 * math.sin(x / (scale * 0.13) + seed * 3.7))


def battle_bg():
    # Wider and deeper than the band it fills, so that any camera framing
    # close to the default keeps it covered; the grass line is world height 1.4.
    w, h, ground = 800, 560, 300
    p = Pic(w, h)
    cr = p.cr
    vgrad(p, 0, 0, 0, ground, [(0, c255(18, 24, 58)), (1, c255(92, 60, 110))])
    cr.rectangle(0, 0, w, ground)
    cr.fill()
    p.glow(600, 150, 90, c255(120, 110, 150), 0.45)
    p.circle(600, 150, 32, c255(255, 246, 210), outline=False, flat=True)
    rnd = random.Random(7)
    cr.set_source_rgba(*c255(230, 230, 255))
    for _ in range(90):
        cr.rectangle(rnd.randrange(w), 80 + rnd.randrange(150), 1.5, 1.5)
    cr.fill()
    for seed, base, amp, scale, colour in ((1.3, 200, 40, 90, c255(70, 58, 104)), (4.1, 250, 28, 60, c255(40, 34, 70))):
        cr.move_to(0, ground)
        for x in range(0, w + 1, 4):
            cr.line_to(x, ridge(x, seed, base, amp, scale))
        cr.line_to(w, ground)
        cr.close_path()
        cr.set_source_rgba(*colour)
        cr.fill()
    vgrad(p, 0, ground, 0, h, [(0, c255(74, 96, 58)), (1, c255(36, 50, 34))])
    cr.rectangle(0, ground, w, h - ground)
    cr.fill()
    cr.set_source_rgba(*c255(128, 160, 90))
    cr.rectangle(0, ground, w, 4)
    cr.fill()
    rnd = random.Random(11)
    cr.set_source_rgba(0.08, 0.12, 0.08, 0.5)
    for _ in range(260):
        x, y = rnd.randrange(w), ground + 8 + rnd.randrange(h - ground - 8)
        cr.move_to(x, y)
        cr.line_to(x + 2, y - 5)
        cr.line_to(x + 4, y)
        cr.close_path()
    cr.fill()
    return p


def top_banner():
    w, h = 720, 220
    p = Pic(w, h)
    cr = p.cr
    vgrad(p, 0, 0, 0, h, [(0, c255(24, 34, 56)), (1, c255(36, 48, 78))])
    cr.paint()
    cr.set_source_rgba(*c255(60, 76, 110)[:3], 0.4)
    cr.set_line_width(2)
    for k in range(-h, w, 64):
        cr.move_to(k, h)
        cr.line_to(k + h, 0)
    cr.stroke()
    vgrad(p, 0, h - 10, 0, h, [(0, c255(214, 170, 80)), (1, c255(120, 84, 30))])
    cr.rectangle(0, h - 10, w, 10)
    cr.fill()
    return p


def paper():
    w, h = 700, 380
    p = Pic(w, h)
    cr = p.cr
    p.rrect(0, 0, w, h, 12)
    cr.set_source_rgba(*c255(140, 90, 40))
    cr.fill()
    p.rrect(4, 4, w - 8, h - 8, 9)
    cr.set_source_rgba(*c255(196, 150, 80))
    cr.fill()
    p.rrect(10, 10, w - 20, h - 20, 6)
    vgrad(p, 0, 0, 0, h, [(0, c255(246, 232, 196)), (1, c255(232, 210, 164))])
    cr.fill()
    rnd = random.Random(3)
    for _ in range(500):
        cr.set_source_rgba(0.55, 0.4, 0.2, 0.05 + rnd.random() * 0.05)
        cr.rectangle(12 + rnd.randrange(w - 24), 12 + rnd.randrange(h - 24), 2, 2)
        cr.fill()
    return p


def bottom_frame():
    w, h = 720, 680
    p = Pic(w, h)
    cr = p.cr
    vgrad(p, 0, 0, 0, h, [(0, c255(44, 36, 40)), (1, c255(26, 22, 30))])
    cr.paint()
    cr.set_source_rgba(*c255(54, 44, 48)[:3], 0.5)
    for row in range(0, h // 40 + 1, 2):
        for col in range(0, w // 90 + 1):
            if (col + row) % 2 == 0:
                cr.rectangle(col * 90, row * 40, 90, 40)
    cr.fill()
    vgrad(p, 0, 0, 0, 10, [(0, c255(120, 84, 30)), (1, c255(214, 170, 80))])
    cr.rectangle(0, 0, w, 10)
    cr.fill()
    return p


def main():
    artkit.need_cairo("make_lobby_art.py")
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "Images", "Lobby")
    for name, fn in (("battle_bg", battle_bg), ("top_banner", top_banner), ("paper", paper),
                     ("bottom_frame", bottom_frame)):
        fn().save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
