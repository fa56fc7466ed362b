"""Object drawers for the table pictures: each draws one thing into a 96-unit
box on a Pic (the caller scales the context for other sizes). `c` is the main
colour; every drawer keeps to the kit look (outline, soft shading, gloss)."""
import math

from artkit import darker, lighter, mix

GOLD = "F2C14E"
STEEL = "C9D6E3"
WOOD = "8A5A2B"
PAPER = "F3E2B0"
JADE = "9FE0C0"
RED = "D9483B"


def bowl(p, c=GOLD, treasure=True):
    if treasure:
        p.circle(34, 40, 10, "F7D774")
        p.poly([(48, 24), (62, 34), (56, 44), (42, 44), (38, 34)], "6FE3F0")
        p.circle(62, 40, 10, "F7D774")
    p.poly([(12, 46), (84, 46), (74, 74), (22, 74)], c)
    p.box(8, 42, 80, 9, 4, lighter(c, 0.2))
    p.box(30, 74, 36, 8, 3, darker(c, 0.2))
    p.poly_path([(24, 58), (72, 58)], close=False)
    p.stroke(darker(c, 0.35), 2, outline=False)


def alms_bowl(p, c="B07AD9"):
    p.cr.arc(48, 46, 34, 0, math.pi)
    p.cr.close_path()
    p.paint(c)
    p.box(10, 40, 76, 9, 4, GOLD)
    p.box(36, 78, 24, 7, 3, GOLD)
    p.glow(48, 36, 22, "FFF3B0", 0.7)


def tree(p, c="5FBF5A", fruit=GOLD, gems=False):
    p.poly([(43, 88), (53, 88), (51, 56), (45, 56)], WOOD)
    for cx, cy, r in ((30, 46, 18), (66, 46, 18), (48, 30, 22)):
        p.circle(cx, cy, r, c)
    for i, (x, y) in enumerate(((30, 44), (48, 24), (64, 50), (40, 52), (58, 34))):
        if gems:
            p.poly([(x, y - 6), (x + 5, y), (x, y + 6), (x - 5, y)], ("E94B8B", "5CC8F0", GOLD, "9D6BF0", "6FE08A")[i], lw=1.5)
        else:
            p.circle(x, y, 5, fruit, lw=1.5)
    p.box(30, 84, 36, 6, 3, darker(WOOD, 0.1))


def talisman(p, c=PAPER, ink=RED):
    p.poly([(30, 8), (66, 8), (66, 84), (58, 90), (48, 84), (38, 90), (30, 84)], c)
    p.line([(40, 20), (56, 20), (42, 34), (56, 34), (44, 50), (54, 62), (46, 74)], ink, 3, outline=False)
    p.circle(48, 80, 4, ink, outline=False)


def toad(p, c=GOLD):
    p.ellipse(48, 60, 32, 22, c)
    p.circle(32, 40, 9, c)
    p.circle(64, 40, 9, c)
    p.circle(32, 40, 4, "1B1B2A", outline=False)
    p.circle(64, 40, 4, "1B1B2A", outline=False)
    p.circle(48, 70, 9, "F7D774")
    p.box(45, 67, 6, 6, 1, darker(GOLD, 0.4), outline=False)
    for x in (24, 72):
        p.ellipse(x, 80, 9, 5, darker(c, 0.15))


def beast(p, c=GOLD):
    p.ellipse(54, 62, 28, 18, c)
    p.circle(28, 44, 16, c)
    p.poly([(22, 30), (26, 14), (32, 29)], lighter(c, 0.2))
    p.line([(80, 56), (90, 40), (84, 30)], c, 5)
    for x in (36, 66):
        p.box(x - 5, 70, 10, 16, 4, darker(c, 0.15))
    p.circle(24, 42, 3, "1B1B2A", outline=False)
    p.line([(14, 50), (22, 52)], "1B1B2A", 2, outline=False)


def cushion(p, c="D9873B"):
    p.ellipse(48, 62, 40, 18, darker(c, 0.1))
    p.ellipse(48, 54, 40, 18, c)
    p.cr.arc(48, 54, 20, 0, 1.6 * math.pi)
    p.stroke(lighter(c, 0.4), 3, outline=False)
    p.cr.arc(48, 54, 10, 0.6, 2.2 * math.pi)
    p.stroke(lighter(c, 0.4), 3, outline=False)


def bell(p, c=GOLD, big=False):
    if big:
        p.poly([(30, 14), (66, 14), (78, 78), (18, 78)], c)
        p.box(14, 74, 68, 10, 4, darker(c, 0.1))
        p.box(40, 6, 16, 10, 4, darker(c, 0.2))
        for y in (34, 50):
            p.line([(26, y), (70, y)], darker(c, 0.35), 2, outline=False)
        for x in (38, 48, 58):
            p.circle(x, 62, 3, lighter(c, 0.3), lw=1.5)
    else:
        p.box(44, 6, 8, 24, 3, WOOD)
        p.cr.move_to(22, 76)
        p.cr.curve_to(22, 12, 74, 12, 74, 76)
        p.cr.close_path()
        p.paint(c)
        p.box(16, 72, 64, 9, 4, darker(c, 0.1))
        p.circle(48, 86, 6, darker(c, 0.3))
    p.spot(36, 40, 4)


def mirror(p, c="B8E3F2", frame=GOLD, mark=None):
    p.box(42, 72, 12, 16, 3, frame)
    p.box(28, 84, 40, 8, 3, darker(frame, 0.1))
    p.circle(48, 42, 34, frame)
    p.circle(48, 42, 26, c)
    cr = p.cr
    if mark == "yinyang":
        p.circle(48, 42, 18, "F4F4F4", lw=2)
        cr.arc(48, 42, 18, -math.pi / 2, math.pi / 2)
        cr.arc_negative(48, 51, 9, math.pi / 2, -math.pi / 2)
        cr.arc(48, 33, 9, math.pi / 2, 1.5 * math.pi)
        cr.set_source_rgba(0.1, 0.1, 0.16, 1)
        cr.fill()
        p.circle(48, 33, 3, "F4F4F4", outline=False)
        p.circle(48, 51, 3, "1B1B2A", outline=False)
    elif mark == "bolt":
        p.poly([(52, 18), (38, 46), (48, 46), (42, 66), (60, 36), (50, 36)], "FFE45C", lw=2)
    elif mark == "eye":
        p.ellipse(48, 42, 18, 10, "FFF6D0", lw=2)
        p.circle(48, 42, 6, RED, lw=2)
    elif mark == "lotus":
        for a in (-0.6, 0, 0.6):
            cr.save()
            cr.translate(48, 52)
            cr.rotate(a)
            p.ellipse(0, -12, 6, 13, "F6A5C8", lw=2)
            cr.restore()
    p.spot(34, 28, 5, 0.8)


def beads(p, c="8A5A2B"):
    for i in range(12):
        a = i * math.pi / 6
        p.circle(48 + 30 * math.cos(a), 44 + 30 * math.sin(a), 8, c, lw=2)
    p.poly([(44, 74), (52, 74), (56, 92), (40, 92)], RED)


def book(p, c="3F6FB5"):
    p.box(18, 14, 60, 72, 4, c)
    p.box(34, 22, 18, 44, 2, PAPER, lw=2)
    for y in (22, 40, 58, 76):
        p.line([(18, y), (24, y)], GOLD, 2, outline=False)
    p.line([(24, 14), (24, 86)], darker(c, 0.4), 2, outline=False)
    for y in (32, 42, 52):
        p.line([(38, y), (48, y)], "1B1B2A", 2, outline=False)


def gourd(p, c="D9A23B"):
    p.circle(48, 64, 24, c)
    p.circle(48, 32, 15, c)
    p.box(36, 44, 24, 6, 3, RED)
    p.box(44, 8, 8, 10, 2, WOOD)
    p.line([(52, 12), (66, 6)], "5FBF5A", 3)
    p.spot(38, 56, 5)


def rope(p, c="C9A46A"):
    for r in (32, 24, 16):
        p.cr.arc(48, 50, r, 0.2, 2 * math.pi - 0.2)
        p.stroke(c, 6)
    p.line([(78, 42), (88, 86)], c, 6)
    p.circle(88, 86, 4, GOLD)


def vajra(p, c=GOLD):
    p.box(40, 36, 16, 24, 6, darker(c, 0.1))
    for y0, y1 in ((36, 6), (60, 90)):
        p.line([(48, y0), (48, y1)], c, 6)
        p.line([(48, y0), (34, (y0 + y1) / 2), (44, y1 + (6 if y1 > y0 else -6))], c, 4)
        p.line([(48, y0), (62, (y0 + y1) / 2), (52, y1 + (6 if y1 > y0 else -6))], c, 4)
    p.circle(48, 48, 6, RED, lw=2)


def cauldron(p, c="8C7A5A"):
    for x in (26, 70):
        p.box(x - 4, 70, 8, 20, 3, darker(c, 0.2))
        p.line([(x, 30), (x, 14)], c, 5)
    p.ellipse(48, 56, 36, 26, c)
    p.box(10, 28, 76, 10, 4, lighter(c, 0.15))
    p.line([(22, 56), (74, 56)], darker(c, 0.4), 2, outline=False)
    p.glow(48, 20, 18, "FF9A3C", 0.6)


def pagoda(p, c="E0A84A", tiers=4):
    h = 72 / tiers
    for i in range(tiers):
        y = 14 + i * h
        w = 18 + i * 9
        p.box(48 - w * 0.6, y + h * 0.35, w * 1.2, h * 0.65, 2, mix(c, "F6E3B0", 0.3))
        p.poly([(48 - w, y + h * 0.45), (48 + w, y + h * 0.45), (48 + w * 0.6, y), (48 - w * 0.6, y)], c)
    p.line([(48, 14), (48, 4)], GOLD, 4)
    p.box(16, 84, 64, 8, 3, darker(c, 0.3))


def vase(p, c="F4F1E6"):
    p.cr.move_to(40, 16)
    p.cr.line_to(56, 16)
    p.cr.curve_to(56, 34, 80, 44, 74, 70)
    p.cr.curve_to(70, 88, 26, 88, 22, 70)
    p.cr.curve_to(16, 44, 40, 34, 40, 16)
    p.cr.close_path()
    p.paint(c)
    p.box(36, 12, 24, 7, 3, lighter(c, 0.1))
    p.line([(50, 14), (58, 2)], "5FBF5A", 3)
    p.ellipse(62, 6, 8, 3, "7FD66B", lw=1.5)
    p.spot(34, 50, 5)


def dome(p, c=RED):
    p.glow(48, 56, 40, "FF9A3C", 0.6)
    p.cr.move_to(14, 76)
    p.cr.curve_to(14, 20, 82, 20, 82, 76)
    p.cr.close_path()
    p.paint(c)
    p.box(8, 72, 80, 10, 4, GOLD)
    p.circle(48, 18, 7, GOLD)
    p.line([(26, 60), (36, 44), (48, 56), (60, 40), (70, 58)], GOLD, 3, outline=False)


def fan(p, c=RED, leaf=False):
    if leaf:
        p.line([(48, 90), (48, 58)], WOOD, 5)
        p.ellipse(48, 36, 30, 30, c)
        for a in range(-3, 4):
            p.line([(48, 62), (48 + a * 9, 10 + abs(a) * 4)], darker(c, 0.3), 2, outline=False)
    else:
        p.cr.move_to(48, 80)
        p.cr.arc(48, 80, 64, math.pi * 1.2, math.pi * 1.8)
        p.cr.close_path()
        p.paint(c)
        for i in range(7):
            a = math.pi * (1.2 + i * 0.1)
            p.line([(48, 80), (48 + 62 * math.cos(a), 80 + 62 * math.sin(a))], darker(c, 0.35), 2, outline=False)
        p.poly([(48, 34), (56, 24), (52, 36), (60, 30), (52, 46), (44, 46), (36, 30), (44, 36), (40, 24)], "FFD447", lw=1.5)
        p.circle(48, 80, 5, GOLD)


def circlet(p, c=GOLD):
    p.cr.arc(48, 50, 30, 0, 2 * math.pi)
    p.stroke(c, 10)
    p.cr.arc(48, 50, 30, math.pi * 1.15, math.pi * 1.45)
    p.stroke(lighter(c, 0.5), 3, outline=False)
    p.circle(48, 20, 7, RED, lw=2)


def seal(p, c="C49A5A", knob="7FD66B"):
    p.box(20, 50, 56, 36, 5, c)
    p.poly([(32, 50), (64, 50), (58, 30), (38, 30)], knob)
    p.circle(48, 24, 9, knob)
    p.box(30, 58, 36, 20, 2, RED, lw=2)
    p.line([(36, 64), (60, 64)], PAPER, 2, outline=False)
    p.line([(48, 60), (48, 76)], PAPER, 2, outline=False)


def flag(p, c="3A3A52", mark=RED):
    p.line([(22, 90), (22, 8)], WOOD, 5)
    p.poly([(24, 12), (82, 24), (70, 38), (82, 52), (24, 62)], c)
    p.circle(46, 36, 9, mark, lw=2)
    p.circle(22, 8, 4, GOLD)


def hammer(p, c="8899AA"):
    p.line([(30, 88), (58, 36)], WOOD, 7)
    p.cr.save()
    p.cr.translate(60, 32)
    p.cr.rotate(0.5)
    p.box(-24, -13, 48, 26, 5, c)
    p.cr.restore()
    p.poly([(70, 6), (62, 22), (70, 22), (64, 34), (78, 16), (70, 16)], "FFE45C", lw=1.5)


def sack(p, c="7FB0D9", wind=True):
    p.cr.move_to(34, 28)
    p.cr.curve_to(8, 44, 10, 88, 48, 88)
    p.cr.curve_to(86, 88, 88, 44, 62, 28)
    p.cr.close_path()
    p.paint(c)
    p.poly([(34, 28), (62, 28), (68, 14), (28, 14)], lighter(c, 0.2))
    p.box(30, 24, 36, 7, 3, RED)
    if wind:
        p.cr.arc(48, 60, 12, 0, 1.6 * math.pi)
        p.stroke("F4FBFF", 3, outline=False)
        p.line([(30, 72), (62, 72)], "F4FBFF", 3, outline=False)


def dots_board(p, c="2F4F7F", turtle=False):
    if turtle:
        p.ellipse(48, 52, 38, 32, "6FA05A")
        for x, y in ((14, 34), (82, 34), (14, 72), (82, 72)):
            p.circle(x, y, 6, "6FA05A")
        p.poly([(48, 24), (66, 38), (66, 64), (48, 78), (30, 64), (30, 38)], "A8C878", lw=2)
    else:
        p.box(12, 12, 72, 72, 8, c)
    pat = [(48, 36, 1), (36, 52, 0), (60, 52, 0), (48, 52, 1), (48, 66, 0), (34, 38, 0), (62, 66, 1)]
    for x, y, white in pat:
        p.circle(x, y, 4, "F4F4F4" if white else "1B1B2A", lw=1.5)
    p.line([(34, 38), (48, 36), (62, 52)], "F4F4F4", 1.5, outline=False)


def scroll(p, c=PAPER, picture=False, vertical=False):
    if vertical:
        p.box(26, 16, 44, 66, 2, c)
        p.box(20, 10, 56, 8, 4, RED)
        p.box(20, 80, 56, 8, 4, RED)
        for x in (36, 48, 60):
            p.line([(x, 26), (x, 70)], "1B1B2A", 2, outline=False)
        p.circle(48, 18, 3, GOLD, outline=False)
    else:
        p.box(16, 24, 64, 48, 2, c)
        p.box(8, 20, 10, 56, 4, WOOD)
        p.box(78, 20, 10, 56, 4, WOOD)
        if picture:
            p.poly([(22, 66), (38, 36), (50, 54), (60, 40), (74, 66)], "5FA86A", lw=2)
            p.circle(64, 34, 5, RED, outline=False)
            p.line([(22, 62), (74, 62)], "5CB8E0", 2, outline=False)


def jade_disc(p, c=JADE):
    p.cr.set_fill_rule(1)  # even-odd: a disc with a hole
    p.ellipse_path(48, 48, 38, 38)
    p.ellipse_path(48, 48, 12, 12)
    p.paint(c)
    p.cr.set_fill_rule(0)
    p.cr.arc(48, 48, 25, 0, 2 * math.pi)
    p.stroke(darker(c, 0.25), 2, outline=False)
    p.glow(48, 48, 44, "FFFFFF", 0.25)


def sword(p, c=STEEL, guard=GOLD, tassel=RED, width=1.0, stars=False, crescent=False):
    cr = p.cr
    cr.save()
    cr.translate(48, 48)
    cr.rotate(math.pi / 4)
    w = 6 * width
    p.poly([(0, -44), (w, -34), (w, 18), (-w, 18), (-w, -34)], c)
    p.line([(0, -38), (0, 14)], lighter(c, 0.5), 1.5, outline=False)
    if stars:
        for y in (-26, -14, -2, 10):
            p.circle(0, y, 2.2, "FFE45C", outline=False)
    if crescent:
        cr.arc(0, 24, 16, math.pi * 1.1, math.pi * 1.9)
        p.stroke(guard, 5)
    else:
        p.box(-15, 17, 30, 7, 3, guard)
    p.box(-3.5, 24, 7, 16, 2, WOOD)
    p.circle(0, 42, 4.5, guard)
    cr.restore()
    p.line([(72, 72), (80, 90)], tassel, 3)


def axe(p, c=STEEL):
    p.line([(30, 90), (58, 10)], WOOD, 6)
    p.cr.move_to(50, 16)
    p.cr.curve_to(88, 10, 92, 50, 70, 58)
    p.cr.line_to(44, 40)
    p.cr.close_path()
    p.paint(c)


def pot(p, c="8A6BC0"):
    p.circle(48, 56, 28, c)
    p.box(38, 18, 20, 14, 4, lighter(c, 0.15))
    p.line([(72, 50), (88, 34)], c, 6)
    p.cr.arc(18, 56, 10, math.pi * 0.5, math.pi * 1.5)
    p.stroke(c, 5)
    p.circle(48, 16, 5, GOLD)
    p.glow(48, 56, 14, "C8FF9A", 0.6)


def zither(p, c="A0643A"):
    cr = p.cr
    cr.save()
    cr.translate(48, 48)
    cr.rotate(-0.35)
    p.box(-42, -14, 84, 28, 10, c)
    for y in (-8, -3, 2, 7):
        p.line([(-36, y), (36, y)], "F4E8C8", 1.2, outline=False)
    p.box(24, -16, 6, 32, 2, GOLD, lw=1.5)
    cr.restore()


def stone(p, c="F06A8A", rainbow=False):
    pts = [(20, 60), (26, 30), (50, 16), (76, 28), (82, 58), (60, 82), (32, 80)]
    p.poly(pts, c)
    if rainbow:
        for i, k in enumerate(("F06A6A", "F2C14E", "6FD66B", "5CB8F0", "B07AD9")):
            p.line([(30 + i * 3, 70 - i * 2), (40 + i * 7, 30 + i * 2)], k, 3, outline=False)
    p.poly([(26, 30), (50, 16), (46, 40)], lighter(c, 0.35), outline=False, flat=True)
    p.spot(40, 30, 4)


def whip(p, c="C8A050"):
    p.box(16, 72, 26, 8, 3, WOOD)
    segs = [(42, 72), (54, 58), (64, 44), (72, 30), (78, 16)]
    for i in range(len(segs) - 1):
        p.line([segs[i], segs[i + 1]], c, 7 - i)
        p.circle(*segs[i + 1], 4.5 - i * 0.5, lighter(c, 0.2), lw=1.5)


def coin(p, c=GOLD, wings=True):
    if wings:
        for s in (-1, 1):
            p.poly([(48 + s * 26, 40), (48 + s * 46, 26), (48 + s * 42, 46), (48 + s * 46, 60), (48 + s * 26, 56)], "F4F4F4")
    p.circle(48, 48, 28, c)
    p.box(40, 40, 16, 16, 2, darker(c, 0.45), outline=False)
    p.cr.arc(48, 48, 21, 0, 2 * math.pi)
    p.stroke(darker(c, 0.25), 2, outline=False)
    p.spot(38, 36, 4)


def pearl(p, c="7FD3F0"):
    p.glow(48, 50, 44, c, 0.5)
    p.circle(48, 50, 28, c)
    p.cr.arc(48, 50, 20, math.pi * 0.2, math.pi * 0.9)
    p.stroke("F4FBFF", 3, outline=False)
    p.spot(38, 38, 7, 0.85)


def bucket(p, c=GOLD):
    p.poly([(18, 30), (78, 30), (68, 82), (28, 82)], c)
    p.box(12, 24, 72, 10, 4, lighter(c, 0.2))
    p.cr.arc(48, 30, 26, math.pi, 2 * math.pi)
    p.stroke(darker(c, 0.2), 4)
    p.line([(26, 56), (70, 56)], darker(c, 0.4), 2, outline=False)
    p.glow(48, 26, 20, "FFF3B0", 0.7)


def taiji(p, c="F4F4F4"):
    mirror(p, "F4F4F4", GOLD, "yinyang")


def banner(p, c="8A3BC0"):
    p.line([(48, 92), (48, 6)], WOOD, 5)
    p.box(20, 10, 56, 8, 4, GOLD)
    p.poly([(26, 18), (70, 18), (70, 74), (60, 84), (48, 74), (36, 84), (26, 74)], c)
    p.circle(48, 44, 10, GOLD, lw=2)


def ring(p, c=GOLD, flame=False):
    if flame:
        p.glow(48, 48, 46, "FF6A2A", 0.55)
    p.cr.arc(48, 48, 30, 0, 2 * math.pi)
    p.stroke(c, 12)
    p.cr.arc(48, 48, 30, math.pi * 1.1, math.pi * 1.5)
    p.stroke(lighter(c, 0.5), 3, outline=False)


def sash(p, c="E84A5F"):
    p.cr.move_to(10, 30)
    p.cr.curve_to(40, 0, 56, 60, 86, 30)
    p.cr.line_to(86, 46)
    p.cr.curve_to(56, 76, 40, 16, 10, 46)
    p.cr.close_path()
    p.paint(c)
    p.cr.move_to(20, 70)
    p.cr.curve_to(40, 56, 56, 96, 80, 76)
    p.stroke(c, 8)


def wheels(p, c="FF7A2A"):
    for cx, cy, r in ((32, 54, 22), (66, 40, 20)):
        p.glow(cx, cy, r + 12, "FF9A3C", 0.6)
        p.cr.arc(cx, cy, r, 0, 2 * math.pi)
        p.stroke(GOLD, 6)
        for k in range(6):
            a = k * math.pi / 3
            p.line([(cx, cy), (cx + r * math.cos(a), cy + r * math.sin(a))], darker(GOLD, 0.3), 2, outline=False)
        p.circle(cx, cy, 5, c, lw=1.5)


def crystal(p, c="6FE3F0", n=3):
    tall = [(48, 10, 14, 70), (28, 34, 11, 48), (68, 30, 11, 50)][:n]
    for x, y, w, h in sorted(tall, key=lambda t: -t[3]):
        p.poly([(x, y), (x + w, y + 14), (x + w, y + h), (x, y + h + 10), (x - w, y + h), (x - w, y + 14)], c)
        p.poly([(x, y), (x + w, y + 14), (x + w, y + h), (x, y + h + 10)], lighter(c, 0.3), outline=False, flat=True)
        p.line([(x, y + 3), (x, y + h + 6)], lighter(c, 0.5), 1.2, outline=False)


def soul_stone(p, c="4A3F7A", soul="9CF5C8"):
    """A dark round pebble with a pale soul flame rising from it: nothing like
    the pointed cyan crystals of the spirit stones, even at a lottery cell's size."""
    p.glow(48, 34, 36, soul, 0.55)
    cr = p.cr
    cr.move_to(48, 4)
    cr.curve_to(62, 18, 70, 30, 64, 48)
    cr.curve_to(60, 58, 36, 58, 32, 48)
    cr.curve_to(28, 36, 40, 30, 38, 20)
    cr.curve_to(44, 24, 46, 14, 48, 4)
    cr.close_path()
    p.paint(soul)
    p.ellipse(48, 68, 36, 22, c)
    p.ellipse(48, 62, 20, 9, lighter(c, 0.25), outline=False, flat=True)
    p.circle(42, 40, 3.5, "1B1B2A", outline=False)
    p.circle(54, 40, 3.5, "1B1B2A", outline=False)
    p.spot(34, 60, 5, 0.6)


def gem(p, c="9D4BE0"):
    p.glow(48, 50, 46, c, 0.45)
    top, l, r, bot = (48, 12), (10, 40), (86, 40), (48, 88)
    p.poly([(30, 12), (66, 12), r, bot, l], c)
    p.poly([(30, 12), (66, 12), (58, 40), (38, 40)], lighter(c, 0.4), outline=False, flat=True)
    p.poly([l, (38, 40), bot], darker(c, 0.2), outline=False, flat=True)
    p.line([l, r], lighter(c, 0.5), 1.5, outline=False)
    p.spot(36, 24, 4, 0.9)


# The 深渊石 gem: one look wherever it shows, the top bar's icon and the
# item's picture alike.
ABYSS_FILL, ABYSS_RIM = "F07AC8", "7A1F5E"


def abyss_gem(p, size):
    c = size / 2
    top, mid, bot = (c, 4), (c, size * 0.38), (c, size - 4)
    left, right = (5, size * 0.38), (size - 5, size * 0.38)
    p.poly([top, right, bot, left], ABYSS_FILL, line=ABYSS_RIM)
    p.poly([top, right, mid], lighter(ABYSS_FILL, 0.35), outline=False, flat=True)
    p.poly([left, mid, bot], darker(ABYSS_FILL, 0.15), outline=False, flat=True)
    p.line([left, right], ABYSS_RIM, 1.5, outline=False)
    p.spot(c - size * 0.15, size * 0.25, size * 0.05)


def orb(p, c="7FD66B", mark="star"):
    p.glow(48, 48, 46, c, 0.55)
    p.circle(48, 48, 30, c)
    if mark == "star":
        p.poly(p.star_pts(48, 50, 16, 7), "FFF6B0", lw=2)
    p.spot(36, 36, 6, 0.8)


def ore(p, c="8C8C9A", vein="6FE3F0", mark=None):
    p.poly([(12, 66), (20, 38), (42, 22), (70, 26), (86, 50), (78, 78), (44, 86), (18, 80)], c)
    p.poly([(20, 38), (42, 22), (46, 46), (24, 56)], lighter(c, 0.25), outline=False, flat=True)
    for x, y in ((40, 54), (62, 44), (56, 68)):
        p.poly([(x, y - 9), (x + 6, y), (x, y + 9), (x - 6, y)], vein, lw=1.5)
    if mark == "flame":
        p.poly([(48, 4), (60, 22), (54, 34), (42, 34), (36, 22), (44, 14)], "FF8A3C", lw=2)
    elif mark == "star":
        p.poly(p.star_pts(70, 20, 13, 5), "FFF3B0", lw=2)
    elif mark == "swirl":
        p.cr.arc(74, 20, 10, 0, 1.6 * math.pi)
        p.stroke("F4FBFF", 3)


def heart_leaf(p, c="6FD66B"):
    p.glow(48, 50, 44, "D8FFB0", 0.6)
    cr = p.cr
    cr.move_to(48, 86)
    cr.curve_to(6, 58, 14, 12, 48, 30)
    cr.curve_to(82, 12, 90, 58, 48, 86)
    cr.close_path()
    p.paint(c)
    p.line([(48, 32), (48, 80)], darker(c, 0.35), 2, outline=False)
    for y in (44, 58):
        p.line([(48, y + 8), (34, y)], darker(c, 0.35), 1.5, outline=False)
        p.line([(48, y + 8), (62, y)], darker(c, 0.35), 1.5, outline=False)
    p.spot(32, 34, 5)


def wisp_shard(p, c="9A8CD9"):
    p.glow(48, 50, 44, c, 0.5)
    p.poly([(40, 10), (70, 30), (62, 84), (30, 74), (24, 40)], c)
    p.poly([(40, 10), (70, 30), (50, 44)], lighter(c, 0.35), outline=False, flat=True)
    p.circle(42, 46, 4, "1B1B2A", outline=False)
    p.circle(56, 48, 4, "1B1B2A", outline=False)


def drop(p, c="F2A53B"):
    p.glow(48, 56, 44, c, 0.5)
    cr = p.cr
    cr.move_to(48, 8)
    cr.curve_to(56, 30, 78, 44, 78, 60)
    cr.curve_to(78, 80, 18, 80, 18, 60)
    cr.curve_to(18, 44, 40, 30, 48, 8)
    cr.close_path()
    p.paint(c)
    p.spot(36, 56, 6, 0.8)


def pill(p, c="E86A5B"):
    p.glow(48, 50, 40, "FFE0A0", 0.55)
    p.circle(48, 52, 26, c)
    p.cr.arc(48, 52, 26, math.pi * 0.1, math.pi * 0.9)
    p.stroke(darker(c, 0.25), 3, outline=False)
    p.spot(38, 42, 7, 0.85)
    p.circle(62, 24, 3, "FFF3B0", outline=False)
    p.circle(70, 32, 2, "FFF3B0", outline=False)


def token(p, c=GOLD):
    p.box(44, 6, 8, 10, 3, RED)
    p.poly([(26, 16), (70, 16), (78, 26), (78, 78), (48, 90), (18, 78), (18, 26)], c)
    p.poly([(30, 28), (66, 28), (66, 72), (48, 80), (30, 72)], darker(c, 0.2), lw=2)
    p.cr.arc(48, 50, 10, 0, 2 * math.pi)
    p.stroke(lighter(c, 0.45), 3, outline=False)
    p.line([(48, 60), (48, 74)], lighter(c, 0.45), 3, outline=False)
    p.line([(48, 68), (56, 68)], lighter(c, 0.45), 3, outline=False)


def luck_stone(p, c="5CB8F0"):
    p.glow(48, 52, 44, c, 0.5)
    p.ellipse(48, 54, 32, 28, c)
    p.cr.arc(48, 54, 16, 0, 1.5 * math.pi)
    p.stroke("F4FBFF", 3, outline=False)
    p.cr.arc(48, 54, 7, 0.5, 2.0 * math.pi)
    p.stroke("F4FBFF", 3, outline=False)
    p.poly(p.star_pts(70, 26, 10, 4, 4), "FFF3B0", lw=1.5)


def gift(p, c=RED, ribbon=GOLD):
    p.box(16, 40, 64, 46, 4, c)
    p.box(12, 30, 72, 14, 4, lighter(c, 0.15))
    p.box(42, 30, 12, 56, 1, ribbon, lw=2)
    p.ellipse(36, 24, 12, 7, ribbon, lw=2)
    p.ellipse(60, 24, 12, 7, ribbon, lw=2)
    p.circle(48, 28, 5, darker(ribbon, 0.1), lw=2)


def chest(p, c=WOOD, trim=GOLD, glow="FFF3B0"):
    p.glow(48, 42, 40, glow, 0.55)
    p.box(12, 44, 72, 40, 4, c)
    p.cr.move_to(12, 46)
    p.cr.curve_to(12, 18, 84, 18, 84, 46)
    p.cr.close_path()
    p.paint(lighter(c, 0.1))
    for x in (22, 66):
        p.box(x, 28, 8, 56, 1, trim, lw=2)
    p.box(40, 42, 16, 16, 3, trim)
    p.circle(48, 50, 3, "1B1B2A", outline=False)


def robe(p, c="5A8AD0", trim=GOLD, pattern=None, armor=False):
    pts = [(34, 10), (62, 10), (86, 30), (76, 44), (66, 38), (70, 88), (26, 88), (30, 38), (20, 44), (10, 30)]
    p.poly(pts, c)
    if pattern == "chain":
        cr = p.cr
        cr.save()
        p.poly_path(pts)
        cr.clip()
        for y in range(14, 90, 7):
            for x in range(10 + (y // 7 % 2) * 3, 88, 7):
                cr.arc(x, y, 2.6, 0, 2 * math.pi)
                cr.set_source_rgba(*darker(c, 0.3))
                cr.set_line_width(1.2)
                cr.stroke()
        cr.restore()
    elif pattern == "scale":
        cr = p.cr
        cr.save()
        p.poly_path(pts)
        cr.clip()
        for y in range(16, 92, 8):
            for x in range(8 + (y // 8 % 2) * 5, 90, 10):
                cr.arc(x, y, 5, 0, math.pi)
                cr.set_source_rgba(*darker(c, 0.3))
                cr.set_line_width(1.5)
                cr.stroke()
        cr.restore()
    elif pattern == "bagua":
        for i, y in enumerate((52, 60, 68)):
            p.line([(38, y), (46, y)], "1B1B2A", 3, outline=False)
            if i != 1:
                p.line([(50, y), (58, y)], "1B1B2A", 3, outline=False)
            else:
                p.line([(46, y), (50, y)], "1B1B2A", 3, outline=False)
    elif pattern == "taiji":
        p.circle(48, 60, 10, "F4F4F4", lw=2)
        p.cr.arc(48, 60, 10, -math.pi / 2, math.pi / 2)
        p.cr.close_path()
        p.cr.set_source_rgba(0.1, 0.1, 0.16, 1)
        p.cr.fill()
    p.poly([(34, 10), (48, 36), (62, 10)], trim, lw=2)
    if armor:
        p.box(26, 30, 44, 8, 3, darker(c, 0.25), lw=2)
    p.box(30, 44, 36, 6, 2, trim, lw=2)


def helmet(p, c=GOLD, v=0):
    if v == 0:  # tall cap
        p.poly([(30, 70), (66, 70), (62, 20), (34, 20)], c)
        p.box(26, 14, 44, 10, 3, lighter(c, 0.2))
        p.line([(12, 40), (84, 40)], darker(c, 0.3), 4)
    elif v == 1:  # crown with spikes
        p.poly([(18, 74), (78, 74), (82, 30), (66, 46), (58, 18), (48, 40), (38, 18), (30, 46), (14, 30)], c)
        for x, col in ((48, "5CB8F0"), (30, "E94B8B"), (66, "E94B8B")):
            p.circle(x, 60, 5, col, lw=1.5)
    elif v == 2:  # small hair crown with pin
        p.ellipse(48, 62, 26, 20, c)
        p.line([(14, 54), (82, 44)], "F4F1E6", 4)
        p.circle(48, 40, 8, RED, lw=2)
    elif v == 3:  # helm with wing flaps
        for s in (-1, 1):
            p.poly([(48 + s * 18, 40), (48 + s * 44, 14), (48 + s * 40, 34), (48 + s * 46, 40), (48 + s * 28, 58)], lighter(c, 0.2))
        p.cr.move_to(22, 74)
        p.cr.curve_to(18, 20, 78, 20, 74, 74)
        p.cr.close_path()
        p.paint(c)
        p.box(20, 66, 56, 10, 3, darker(c, 0.15))
    else:  # lotus crown
        for a in (-1.0, -0.5, 0, 0.5, 1.0):
            p.cr.save()
            p.cr.translate(48, 78)
            p.cr.rotate(a * 0.8)
            p.ellipse(0, -30, 10, 28, lighter(c, 0.1) if a else c)
            p.cr.restore()
        p.box(20, 70, 56, 12, 4, darker(c, 0.15))
    p.spot(36, 34, 3)


def boot(p, c=WOOD, v=0):
    trim = (GOLD, "F4F4F4", "5CB8F0", "F4F4F4", "9FE0C0")[v % 5]
    p.poly([(30, 10), (60, 10), (60, 60), (86, 70), (86, 86), (24, 86), (28, 56)], c)
    p.box(26, 8, 38, 12, 4, trim)
    p.box(22, 80, 66, 8, 3, darker(c, 0.4))
    if v == 1:  # cloud
        for x in (50, 60, 70):
            p.circle(x, 70, 6, "F4F4F4", lw=1.5)
    elif v == 2:  # fur (snow)
        for x in (30, 40, 50, 60):
            p.circle(x, 16, 6, "F4F4F4", lw=1.5)
    elif v == 3:  # wing
        p.poly([(60, 34), (90, 18), (84, 32), (92, 36), (62, 48)], "F4F4F4")
    elif v == 4:  # wind streaks
        for y in (36, 48, 60):
            p.line([(4, y), (20, y)], "9FE0C0", 3)


def belt(p, c="8A5A2B", v=0):
    p.cr.move_to(6, 40)
    p.cr.curve_to(30, 52, 66, 52, 90, 40)
    p.cr.line_to(90, 58)
    p.cr.curve_to(66, 70, 30, 70, 6, 58)
    p.cr.close_path()
    p.paint(c)
    if v == 0:
        p.box(38, 44, 20, 22, 3, "C0C0C8")
    elif v == 1:
        p.ellipse(48, 55, 14, 12, JADE)
    elif v == 2:
        p.circle(48, 55, 14, GOLD)
        p.cr.arc(48, 55, 8, 0, 1.6 * math.pi)
        p.stroke(darker(GOLD, 0.4), 2.5, outline=False)
    elif v == 3:
        p.circle(48, 55, 15, GOLD)
        p.circle(42, 51, 2.5, "1B1B2A", outline=False)
        p.circle(54, 51, 2.5, "1B1B2A", outline=False)
        p.line([(42, 61), (48, 64), (54, 61)], "1B1B2A", 2, outline=False)
    else:
        p.box(36, 42, 24, 26, 4, "3A3A52")
        p.line([(42, 48), (54, 48), (44, 56), (54, 62)], "7FE3F0", 2, outline=False)
    p.line([(70, 64), (74, 88)], darker(c, 0.1), 4)


def glove(p, c="C8874A", v=0):
    p.box(26, 52, 44, 38, 6, darker(c, 0.15))
    p.poly([(24, 56), (24, 22), (34, 16), (44, 20), (54, 16), (64, 20), (72, 30), (72, 56)], c)
    p.poly([(24, 44), (10, 30), (16, 24), (30, 34)], c)
    for x in (34, 44, 54, 64):
        p.line([(x, 20), (x, 36)], darker(c, 0.3), 1.5, outline=False)
    if v == 0:
        p.ellipse(48, 62, 26, 6, JADE)
    elif v == 1:
        p.circle(44, 32, 6, "5CB8F0", lw=2)
    elif v == 2:
        for x in (34, 48, 62):
            p.circle(x, 70, 4, "C0C0C8", lw=1.5)
    elif v == 3:
        p.box(24, 58, 48, 10, 3, GOLD)
        p.circle(48, 63, 4, RED, lw=1.5)
    else:
        p.circle(58, 40, 7, "B07AD9", lw=2)
        p.box(24, 58, 48, 8, 3, "3A3A52")
