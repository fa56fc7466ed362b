#!/usr/bin/env python3
"""Draws the battle sprites (hero, monsters, sword light, bullets, hit mark,
death puff, health bar) as PNGs on the shared pycairo kit. Deterministic:
the same script gives the same bytes.

    python3 tools/art_battle/gen_battle_art.py [IMAGES_DIR]   (default: assets/Images)
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
import artkit  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Images")


def hexcol(h, a=1.0):
    return artkit.rgb(h, a)


class Canvas:
    """Flat shapes on the shared pycairo kit, painted in call order."""

    def __init__(self, w, h):
        self.pic = artkit.Pic(w, h)
        self.cr = self.pic.cr

    def _fill(self, color):
        self.cr.set_source_rgba(*color)
        self.cr.fill()

    def ellipse(self, cx, cy, rx, ry, color):
        self.pic.ellipse_path(cx, cy, rx, ry)
        self._fill(color)

    def circle(self, cx, cy, r, color):
        self.ellipse(cx, cy, r, r, color)

    def ring(self, cx, cy, r0, r1, color):
        self.cr.set_fill_rule(artkit.cairo.FILL_RULE_EVEN_ODD)
        self.pic.ellipse_path(cx, cy, r1, r1)
        self.pic.ellipse_path(cx, cy, r0, r0)
        self._fill(color)
        self.cr.set_fill_rule(artkit.cairo.FILL_RULE_WINDING)

    def rect(self, x0, y0, x1, y1, color):
        self.cr.rectangle(x0, y0, x1 - x0, y1 - y0)
        self._fill(color)

    def poly(self, pts, color):
        self.pic.poly_path(pts)
        self._fill(color)

    def save(self, rel):
        self.pic.save(os.path.join(ROOT, rel + ".png"))


OUTLINE = hexcol("#1B1B2A")


def hero(attack):
    c = Canvas(96, 120)
    c.ellipse(48, 112, 30, 6, hexcol("#000000", 0.35))  # shadow
    c.poly([(26, 108), (70, 108), (62, 58), (34, 58)], OUTLINE)  # robe outline
    c.poly([(29, 105), (67, 105), (60, 61), (36, 61)], hexcol("#3F7FD9"))
    c.rect(34, 76, 62, 82, hexcol("#F2C94C"))  # belt
    c.circle(48, 40, 19, OUTLINE)
    c.circle(48, 40, 16, hexcol("#F6D7B0"))  # face
    c.poly([(30, 34), (66, 34), (60, 20), (36, 20)], hexcol("#2B2B3A"))  # hair
    c.circle(48, 16, 6, hexcol("#2B2B3A"))  # top knot
    c.circle(42, 42, 2.4, OUTLINE)
    c.circle(55, 42, 2.4, OUTLINE)
    # the sword: raised when striking
    if attack:
        c.poly([(62, 64), (66, 60), (92, 8), (88, 6)], hexcol("#DDEBFF"))
        c.rect(58, 62, 70, 67, hexcol("#8A5A2B"))
    else:
        c.poly([(68, 70), (72, 70), (74, 112), (70, 112)], hexcol("#DDEBFF"))
        c.rect(64, 66, 76, 70, hexcol("#8A5A2B"))
    c.save("Battle/hero_attack" if attack else "Battle/hero")


MONSTER_COLOURS = ["#7BC96F", "#E86A5B", "#9B6FD6", "#F2A541", "#5BC0DE"]


def monster(kind, dead):
    col = hexcol(MONSTER_COLOURS[kind - 1])
    if dead:
        col = (col[0] * 0.45 + 0.25, col[1] * 0.45 + 0.25, col[2] * 0.45 + 0.25, 1.0)
    c = Canvas(80, 80)
    c.ellipse(40, 74, 26, 5, hexcol("#000000", 0.3))
    if kind == 1:  # slime
        c.ellipse(40, 50, 30, 24 if not dead else 14, OUTLINE)
        c.ellipse(40, 50, 27, 21 if not dead else 11, col)
    elif kind == 2:  # horned imp
        c.poly([(20, 30), (26, 8), (32, 28)], OUTLINE)
        c.poly([(48, 28), (54, 8), (60, 30)], OUTLINE)
        c.circle(40, 46, 26, OUTLINE)
        c.circle(40, 46, 23, col)
    elif kind == 3:  # ghost
        c.poly([(14, 72), (14, 36), (40, 10), (66, 36), (66, 72), (53, 62), (40, 72), (27, 62)], OUTLINE)
        c.poly([(17, 67), (17, 37), (40, 14), (63, 37), (63, 67), (53, 58), (40, 67), (27, 58)], col)
    elif kind == 4:  # beetle
        c.ellipse(40, 48, 30, 22, OUTLINE)
        c.ellipse(40, 48, 27, 19, col)
        c.rect(39, 28, 41, 68, OUTLINE)
    else:  # wisp
        c.poly([(40, 6), (62, 40), (52, 70), (28, 70), (18, 40)], OUTLINE)
        c.poly([(40, 11), (58, 40), (50, 66), (30, 66), (22, 40)], col)
    # eyes facing left, towards the hero; crosses when dead
    for ex in (29, 45):
        if dead:
            c.poly([(ex - 4, 40), (ex - 2, 38), (ex + 4, 46), (ex + 2, 48)], OUTLINE)
            c.poly([(ex + 2, 38), (ex + 4, 40), (ex - 2, 48), (ex - 4, 46)], OUTLINE)
        else:
            c.circle(ex, 43, 5, hexcol("#FFFFFF"))
            c.circle(ex - 2, 43, 2.5, OUTLINE)
    c.save("cold_ember/monster%d_%d" % (kind, 2 if dead else 1))


def sword_light():
    c = Canvas(40, 110)  # long along its up axis: it flies that way
    c.ellipse(20, 55, 12, 52, hexcol("#7FD4FF", 0.35))
    c.poly([(20, 2), (28, 60), (20, 108), (12, 60)], hexcol("#BFEAFF", 0.9))
    c.poly([(20, 10), (23, 60), (20, 100), (17, 60)], hexcol("#FFFFFF"))
    c.save("Battle/sword_light")


def bullet():
    c = Canvas(32, 32)
    c.circle(16, 16, 15, hexcol("#B04CFF", 0.35))
    c.circle(16, 16, 10, hexcol("#D08CFF"))
    c.circle(13, 13, 4, hexcol("#FFFFFF", 0.85))
    c.save("Battle/bullet_monster")


def hit_mark():
    c = Canvas(96, 96)
    pts = []
    for i in range(16):
        r = 46 if i % 2 == 0 else 16
        a = math.pi * 2 * i / 16
        pts.append((48 + r * math.cos(a), 48 + r * math.sin(a)))
    c.poly(pts, hexcol("#FFE066", 0.9))
    c.poly([(10, 80), (16, 86), (86, 16), (80, 10)], hexcol("#FFFFFF"))
    c.save("Battle/hit_mark")


def death_frames():
    for i in range(4):
        c = Canvas(120, 120)
        r = 18 + i * 14
        a = 1.0 - i * 0.22
        c.ring(60, 60, r - 8, r, hexcol("#FFFFFF", a))
        for k in range(6):
            ang = math.pi * 2 * k / 6 + i * 0.3
            c.circle(60 + (r + 6) * math.cos(ang), 60 + (r + 6) * math.sin(ang), 6 - i, hexcol("#FFD27F", a))
        c.save("Battle/death_%d" % (i + 1))


def bars():
    c = Canvas(80, 10)
    c.rect(0, 0, 80, 10, hexcol("#1B1B2A", 0.85))
    c.save("Battle/health_bg")
    c = Canvas(76, 6)
    c.rect(0, 0, 76, 6, hexcol("#E5484D"))
    c.save("Battle/health_fill")
    c = Canvas(76, 6)
    c.rect(0, 0, 76, 6, hexcol("#3DD68C"))
    c.save("Battle/health_fill_hero")


def spells():
    # Wind, ice and thunder: one burst each, 2 units across like their area.
    for name, outer, inner in (("feng", "#9BF2C8", "#E6FFF4"), ("ice", "#8FD8FF", "#F0FBFF"), ("thor", "#C9A8FF", "#FFF6B0")):
        for i in range(2):
            c = Canvas(200, 200)
            r = 70 + i * 25
            c.ring(100, 100, r - 14, r, hexcol(outer, 0.75 - i * 0.25))
            for k in range(8):
                ang = math.pi * 2 * k / 8 + i * 0.4
                c.circle(100 + (r - 30) * math.cos(ang), 100 + (r - 30) * math.sin(ang), 10 - i * 3, hexcol(inner, 0.9))
            c.circle(100, 100, 30 - i * 8, hexcol(inner, 0.8))
            c.save("Battle/skill_%s_%d" % (name, i + 1))
    c = Canvas(60, 60)
    c.circle(30, 30, 28, hexcol("#FF7A2E", 0.45))
    c.circle(30, 30, 18, hexcol("#FFB347"))
    c.circle(26, 26, 8, hexcol("#FFF1B0"))
    c.save("Battle/skill_fire")
    for i in range(3):
        c = Canvas(200, 200)
        r = 50 + i * 25
        c.circle(100, 100, r, hexcol("#FF6A1F", 0.7 - i * 0.2))
        c.circle(100, 100, r * 0.5, hexcol("#FFD27F", 0.8 - i * 0.2))
        c.save("Battle/skill_fire_boom_%d" % (i + 1))
    c = Canvas(120, 120)
    c.ring(60, 60, 52, 58, hexcol("#FF4D4D", 0.8))
    c.save("Battle/skill_forward")


def sword():
    c = Canvas(24, 90)  # points along its up axis
    c.poly([(12, 0), (18, 14), (15, 66), (9, 66), (6, 14)], hexcol("#DDF3FF"))
    c.poly([(12, 4), (14, 14), (12, 64), (10, 14)], hexcol("#FFFFFF"))
    c.rect(2, 66, 22, 71, hexcol("#E6B84C"))
    c.rect(9, 71, 15, 88, hexcol("#7A4B2A"))
    c.save("Battle/flying_sword")
    c = Canvas(28, 28)
    c.circle(14, 14, 13, hexcol("#7FD4FF", 0.4))
    c.circle(14, 14, 8, hexcol("#DFF6FF"))
    c.save("Battle/sword_bullet")


def main():
    global ROOT
    artkit.need_cairo("gen_battle_art.py")
    if len(sys.argv) > 1:
        ROOT = sys.argv[1]
    hero(False)
    hero(True)
    for k in range(1, 6):
        monster(k, False)
        monster(k, True)
    sword_light()
    bullet()
    hit_mark()
    death_frames()
    bars()
    spells()
    sword()


if __name__ == "__main__":
    main()
