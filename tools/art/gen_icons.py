#!/usr/bin/env python3
"""Draws every picture the configuration tables name (items, equipment
models, artifacts, spirit talents, role forms, challenges, gold fingers) and
the sprites the game rules name by fixed path (quality frames of the item,
artifact and talent lookups, talent tabs, claim buttons, the skill icon).

Pictures follow the rows: a row's name, type and quality choose what is
drawn, so a new row gets its picture by running this again.

    tools/art/gen_icons.py [--config DIR] [IMAGES_DIR]   (defaults: assets/Config, assets/Images)
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artkit  # noqa: E402
import make_ui_kit as kit  # noqa: E402
import objects as o  # noqa: E402
from artkit import Pic, darker, lighter, mix  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# The colours of item qualities 1-5 as the game's getColorByQuality gives them.
QUALITY_COLOUR = {1: "2BFF00", 2: "08EBFF", 3: "C678FF", 4: "FFAD3E", 5: "FF2500"}
# Softer companions for drawing the things themselves.
QUALITY_TINT = {1: "7FD66B", 2: "5CC8F0", 3: "B07AD9", 4: "F2A53B", 5: "E8503A"}

ICON = 96


def qtint(q):
    return QUALITY_TINT.get(q, "C9CED6")


def canvas(size=ICON):
    p = Pic(size)
    k = size / 96.0
    p.cr.scale(k, k)
    p.lw = artkit.LINE
    return p


def drawn(fn, size=ICON):
    p = canvas(size)
    fn(p)
    return p


# -- broken pieces ----------------------------------------------------------

CRACK = [(56, -4), (50, 20), (58, 34), (46, 52), (54, 66), (42, 100)]


def broken(draw, size=ICON):
    """The picture split along a jagged crack, the right piece knocked aside:
    the look of every chip and fragment, tied to the thing it builds."""
    src = drawn(draw, size)
    p = canvas(size)
    cr = p.cr
    left = [(-4, -4)] + CRACK + [(-4, 100)]
    right = [(100, -4)] + CRACK + [(100, 100)]
    # Shrunk a little so that the knocked-aside piece stays inside the cell.
    cr.translate(48, 48)
    cr.scale(0.84, 0.84)
    cr.translate(-48, -48)
    for pts, dx, dy, rot in ((left, -3, 1, -0.04), (right, 6, 5, 0.09)):
        cr.save()
        cr.translate(48 + dx, 48 + dy)
        cr.rotate(rot)
        cr.translate(-48, -48)
        p.poly_path(pts)
        cr.clip()
        cr.scale(96.0 / size, 96.0 / size)
        cr.set_source_surface(src.surface, 0, 0)
        cr.paint()
        cr.restore()
    p.spot(86, 14, 3, 0.9)
    p.spot(10, 84, 2, 0.8)
    return p


# -- things named in the tables -----------------------------------------------

# Name keyword -> (drawer, options), first match wins (longer names first
# where one contains another).
THINGS = [
    ("聚宝盆", o.bowl, {}), ("紫金钵", o.alms_bowl, {}), ("钵", o.alms_bowl, {}),
    ("招财树", o.tree, {}), ("七宝妙树", o.tree, {"gems": True, "c": "4FA8A0"}), ("树", o.tree, {}),
    ("摇钱符", o.talisman, {}), ("符", o.talisman, {}),
    ("金蟾", o.toad, {}), ("貔貅", o.beast, {}), ("蒲团", o.cushion, {}),
    ("清心铃", o.bell, {"c": "9FD8E8"}), ("紫金铃", o.bell, {"c": "B07AD9"}), ("东皇钟", o.bell, {"big": True}),
    ("钟", o.bell, {"big": True}), ("铃", o.bell, {}),
    ("阴阳镜", o.mirror, {"mark": "yinyang"}), ("照妖镜", o.mirror, {"mark": "eye", "c": "F6E6A0"}),
    ("电母镜", o.mirror, {"mark": "bolt", "c": "8FA8E8", "frame": "B07AD9"}),
    ("明心镜", o.mirror, {"mark": "lotus"}), ("昆仑镜", o.mirror, {"c": "D0F4FF", "frame": "C9D6E3"}),
    ("镜", o.mirror, {}),
    ("菩提子", o.beads, {}), ("经", o.book, {}), ("葫芦", o.gourd, {}), ("索", o.rope, {}),
    ("杵", o.vajra, {}), ("神农鼎", o.cauldron, {"c": "6FA05A"}), ("鼎", o.cauldron, {}),
    ("昊天塔", o.pagoda, {"c": "C9A46A", "tiers": 5}), ("塔", o.pagoda, {}),
    ("玉瓶", o.vase, {}), ("瓶", o.vase, {}), ("罩", o.dome, {}),
    ("芭蕉扇", o.fan, {"leaf": True, "c": "6FBF5A"}), ("扇", o.fan, {}),
    ("金箍", o.circlet, {}), ("天罡印", o.seal, {}), ("翻天印", o.seal, {"c": "8C7A5A", "knob": "F2C14E"}),
    ("崆峒印", o.seal, {"c": "9FE0C0", "knob": "C49A5A"}), ("印", o.seal, {}),
    ("地煞旗", o.flag, {}), ("旗", o.flag, {"c": "D9483B", "mark": "F2C14E"}),
    ("锤", o.hammer, {}), ("风伯袋", o.sack, {}), ("袋", o.sack, {}),
    ("河图", o.dots_board, {}), ("洛书", o.dots_board, {"turtle": True}),
    ("太极图", o.taiji, {}), ("山河社稷图", o.scroll, {"picture": True}), ("封神榜", o.scroll, {"vertical": True}),
    ("图", o.scroll, {"picture": True}), ("榜", o.scroll, {"vertical": True}),
    ("玉碟", o.jade_disc, {}),
    ("轩辕剑", o.sword, {"guard": "F2C14E", "width": 1.2}), ("诛仙剑", o.sword, {"c": "F08A7A", "tassel": "1B1B2A"}),
    ("戮仙剑", o.sword, {"c": "B07AD9", "crescent": True}), ("陷仙剑", o.sword, {"c": "7FD3F0", "tassel": "5FBF5A"}),
    ("绝仙剑", o.sword, {"c": "5A5E69", "guard": "D9483B"}), ("青萍剑", o.sword, {"c": "9FE0C0", "width": 0.8}),
    ("剑", o.sword, {}),
    ("盘古斧", o.axe, {}), ("斧", o.axe, {}), ("炼妖壶", o.pot, {}), ("壶", o.pot, {}),
    ("伏羲琴", o.zither, {}), ("琴", o.zither, {}), ("女娲石", o.stone, {"rainbow": True}),
    ("打神鞭", o.whip, {}), ("鞭", o.whip, {}), ("落宝金钱", o.coin, {}), ("金钱", o.coin, {}),
    ("定海珠", o.pearl, {}), ("珠", o.pearl, {}), ("混元金斗", o.bucket, {}), ("斗", o.bucket, {}),
    ("盘古幡", o.banner, {}), ("幡", o.banner, {}), ("乾坤圈", o.ring, {"flame": True}), ("圈", o.ring, {}),
    ("混天绫", o.sash, {}), ("绫", o.sash, {}), ("风火轮", o.wheels, {}), ("轮", o.wheels, {}),
]


def thing(name):
    for key, fn, kw in THINGS:
        if key in name:
            return lambda p, fn=fn, kw=kw: fn(p, **kw)
    return None


CLOTH_COLOURS = ["5A8AD0", "E8E2D0", "6FA05A", "F2F0F8", "9FD8E8", "3A3A52", "F2C14E", "3F9A7A", "E87A5A",
                 "7A5AC0", "B07AD9", "F4F1E6", "D9483B", "5A5E69", "C9A46A", "CFE8F4", "E8503A", "F0F4FF",
                 "F6A5C8", "FFF6D0", "E8E4D8", "8A1F2A", "2E2A4A", "8A2E2E", "F2D25A"]


def cloth(name, index):
    c = CLOTH_COLOURS[index % len(CLOTH_COLOURS)]
    armor = any(k in name for k in ("甲", "铠"))
    pattern = "scale" if "鳞" in name else "bagua" if "八卦" in name else "taiji" if "道" in name else \
        "chain" if armor else None
    trim = "F2C14E" if index % 3 else "D9483B"
    return lambda p: o.robe(p, c, trim=trim, pattern=pattern, armor=armor)


def element(name):
    for keys, kind in (("风", "wind"), ("火焰炎焚", "fire"), ("冰寒", "ice"), ("雷", "thunder"), ("剑", "sword")):
        if any(k in name for k in keys):
            return kind
    return "body"


def element_mark(p, kind, cx=48, cy=50, s=1.0):
    cr = p.cr
    cr.save()
    cr.translate(cx, cy)
    cr.scale(s, s)
    if kind == "wind":
        for r, a in ((16, 0), (9, 0.8)):
            cr.arc(0, 0, r, a, a + 1.5 * math.pi)
            p.stroke("5FC8A0", 4)
        p.line([(-20, 18), (14, 18)], "5FC8A0", 4)
    elif kind == "fire":
        p.poly([(0, -22), (14, -2), (12, 16), (0, 22), (-12, 16), (-14, -2), (-6, -8)], "FF7A2A")
        p.poly([(0, -4), (6, 8), (0, 16), (-6, 8)], "FFE45C", outline=False, flat=True)
    elif kind == "ice":
        for k in range(3):
            a = k * math.pi / 3
            p.line([(-20 * math.cos(a), -20 * math.sin(a)), (20 * math.cos(a), 20 * math.sin(a))], "7FD3F0", 4)
        p.circle(0, 0, 5, "E0F6FF", lw=1.5)
    elif kind == "thunder":
        p.poly([(4, -24), (-12, 4), (0, 4), (-6, 24), (14, -6), (2, -6)], "FFD447")
    elif kind == "sword":
        p.poly([(0, -24), (5, -16), (5, 10), (-5, 10), (-5, -16)], "C9D6E3")
        p.box(-12, 10, 24, 5, 2, "F2C14E", lw=2)
        p.box(-3, 15, 6, 9, 2, "8A5A2B", lw=2)
    else:
        p.poly([(0, -22), (18, -14), (16, 6), (0, 22), (-16, 6), (-18, -14)], "C8874A")
        p.poly([(0, -12), (9, -7), (8, 4), (0, 12), (-8, 4), (-9, -7)], "F2C14E", lw=2)
    cr.restore()


PAGE_TONES = [("F3E2B0", "B08A50"), ("E6EED2", "6A8A50"), ("F2D8C4", "A0563A"), ("DCE6F2", "4A6A9A"),
              ("F2DCE6", "9A4A6A"), ("E8E0F2", "6A4A9A")]


def page(mark, index=0):
    paper, ink = PAGE_TONES[index % len(PAGE_TONES)]

    def draw(p):
        p.poly([(18, 10), (78, 10), (78, 86), (18, 86)], paper)
        for y in (22, 74):
            p.line([(26, y), (70, y)], ink, 2, outline=False)
        for k in range(index % len(PAGE_TONES) + 1):
            p.circle(26 + k * 7, 80, 2.2, ink, outline=False)
        mark(p)
    return draw


def talisman_chip(inner):
    def draw(p):
        p.poly([(22, 4), (74, 4), (74, 90), (22, 90)], "F2D88A")
        p.box(26, 8, 44, 78, 2, "E8C86A", outline=False)
        p.cr.save()
        p.cr.translate(48, 48)
        p.cr.scale(0.84, 0.84)
        p.cr.translate(-48, -48)
        inner(p)
        p.cr.restore()
        p.line([(30, 80), (66, 80)], o.RED, 3, outline=False)
    return draw


def stone_of(name, q):
    if "淬炼" in name:
        return lambda p: o.ore(p, "8C6A5A", "FF8A3C", "flame")
    if "洗炼" in name:
        return lambda p: o.ore(p, "6A8A8C", "7FE3F0", "swirl")
    if "灵魂" in name:
        return lambda p: o.soul_stone(p)
    if "玄天" in name:
        return lambda p: o.ore(p, "3A3A6A", "B8A8F0", "star")
    if "幻灵" in name:
        return lambda p: o.crystal(p, "F08AD0", 2)
    return lambda p: o.ore(p, "8C8C9A", qtint(q))


def stone_sack(p):
    o.sack(p, "C8874A", wind=False)
    for x, y in ((38, 26), (52, 22), (60, 30)):
        p.poly([(x, y - 8), (x + 5, y), (x, y + 6), (x - 5, y)], "6FE3F0", lw=1.5)


BULLET_GEMS = ["FFE45C", "7FE3F0", "C9A46A", "E8503A", "B07AD9"]


def item_picture(row, index_in_group):
    """What an item row shows, from its name, type, bag and quality."""
    name, q, t, bag, rid = row["name"], row.get("quality", 1), row.get("type", 1), row.get("bag_type", 1), row["id"]
    if t == 6:  # currencies
        if name == "灵石" or "灵石" in name and "深渊" not in name:
            return drawn(lambda p: o.crystal(p, "6FE3F0"))
        if "深渊" in name:
            return drawn(lambda p: o.abyss_gem(p, ICON))
        if "石" in name or "晶" in name:
            return drawn(lambda p: o.gem(p, "9D4BE0"))
        return drawn(lambda p: o.orb(p, "7FD66B"))
    if t == 4:  # packets
        if "袋" in name:
            return drawn(stone_sack)
        return drawn(lambda p: o.gift(p, qtint(q), "F2C14E" if q < 4 else "F4F4F4"))
    if t == 5:  # chests
        wood = {3: "8A5A2B", 4: "6A4A8A", 5: "A0342A"}.get(q, "8A5A2B")
        return drawn(lambda p: o.chest(p, wood, "F2C14E", QUALITY_TINT.get(q, "FFF3B0")))
    if bag == 3 or name.endswith("碎片") or name.endswith("残页"):
        if name.endswith("残页"):
            kind = element(name[:-2])
            return broken(page(lambda p: element_mark(p, kind, 48, 48, 1.3), rid % 1000 - 1))
        base = name[:-2] if name.endswith("碎片") else name
        if base.endswith("灵符"):
            inner = thing(base[:-2]) or (lambda p: o.sword(p))
            return broken(talisman_chip(inner))
        drawer = thing(base)
        if drawer is None and any(k in base for k in ("衣", "袍", "甲", "铠", "氅", "衫")):
            drawer = cloth(base, index_in_group)
        if drawer is not None:
            return broken(drawer)
    if "丹" in name:
        return drawn(lambda p: o.pill(p, qtint(q)))
    if "令" in name:
        return drawn(lambda p: o.token(p, {2: "C9A46A", 3: "7FD3F0", 5: "F2C14E"}.get(q, "F2C14E")))
    if "气运" in name:
        return drawn(lambda p: o.luck_stone(p, qtint(q)))
    if "菩提" in name:
        return drawn(o.heart_leaf)
    if "晶" in name:
        c = BULLET_GEMS[index_in_group % len(BULLET_GEMS)]
        return drawn(lambda p: o.crystal(p, c, 3 if index_in_group % 2 == 0 else 2))
    if "碎片" in name:
        return broken(lambda p: o.wisp_shard(p))
    if "精华" in name:
        return drawn(lambda p: o.drop(p, qtint(q)))
    if "石" in name:
        return drawn(stone_of(name, q))
    return drawn(lambda p: o.gem(p, qtint(q)))


# -- equipment ------------------------------------------------------------------

SWORDS = [
    {}, {"c": "7FD3F0", "tassel": "5FBF5A"}, {"c": "5A5E69", "guard": "C9D6E3", "width": 1.2},
    {"c": "F2C14E", "guard": "D9483B", "crescent": True}, {"c": "B8A8F0", "guard": "5A5E69", "tassel": "B07AD9"},
    {"c": "DDEBFF", "stars": True, "tassel": "2F4F7F"},
]
METALS = ["C8874A", "F2C14E", "B07AD9", "C9D6E3", "F6A5C8", "5CB8F0", "E8503A"]


def equip_picture(kind, v):
    if kind == 1:
        return drawn(lambda p: o.sword(p, **SWORDS[v % len(SWORDS)]))
    if kind == 2:
        c = ["5A5E69", "B07AD9", "F2C14E", "C9D6E3", "F6A5C8", "7FD3F0"][v % 6]
        return drawn(lambda p: o.helmet(p, c, v % 5))
    if kind == 3:
        looks = [("C8B088", None, False), ("3F6FB5", "taiji", False), ("9AA4B0", "chain", True),
                 ("C9A46A", "scale", True), ("5A4A8A", "bagua", False)]
        c, pattern, armor = looks[v % len(looks)]
        return drawn(lambda p: o.robe(p, c, pattern=pattern, armor=armor))
    if kind == 4:
        c = ["8A7A5A", "5A8AD0", "E8E2D0", "3A3A52", "3F9A7A"][v % 5]
        return drawn(lambda p: o.boot(p, c, v % 5))
    if kind == 5:
        c = ["A08A6A", "3A6A5A", "8A2E2E", "6A4A2A", "2E2A4A"][v % 5]
        return drawn(lambda p: o.belt(p, c, v % 5))
    c = ["C8874A", "8A9AAA", "A06A3A", "D9B060", "6A5A8A"][v % 5]
    return drawn(lambda p: o.glove(p, c, v % 5))


# -- spirit talents, role forms, challenges, gold fingers --------------------------

EMBLEM_COLOURS = ["5CB8F0", "E8503A", "6FD66B", "F06A8A", "C9D6E3", "7FE3F0", "F2C14E", "B07AD9",
                  "9A8CD9", "FFAD3E", "4C9CF0", "E0A84A"]


def symbol(p, ch):
    cr = p.cr
    W = "F8F4E8"
    if ch == "目":
        p.ellipse(48, 48, 24, 13, W, lw=2.5)
        p.circle(48, 48, 8, "2F4F7F", lw=2)
        p.spot(45, 45, 2.5, 1)
    elif ch == "臂":
        p.box(30, 36, 36, 30, 8, W, lw=2.5)
        for x in (38, 48, 58):
            p.line([(x, 38), (x, 48)], "1B1B2A", 2, outline=False)
        p.box(36, 62, 24, 12, 3, W, lw=2.5)
    elif ch == "足":
        for s in (-1, 1):
            p.poly([(48, 58), (48 + s * 26, 34), (48 + s * 20, 46), (48 + s * 28, 50), (48 + s * 8, 66)], W, lw=2.5)
    elif ch == "心":
        cr.move_to(48, 72)
        cr.curve_to(20, 54, 26, 26, 48, 40)
        cr.curve_to(70, 26, 76, 54, 48, 72)
        cr.close_path()
        p.paint("F06A6A", lw=2.5)
    elif ch == "骨":
        p.line([(34, 62), (62, 34)], W, 7)
        for x, y in ((30, 62), (34, 66), (62, 30), (66, 34)):
            p.circle(x, y, 5, W, lw=2)
    elif ch in "脉海":
        for y in (38, 50, 62):
            p.poly_path([(24 + k * 6, y + (4 if k % 2 else -4)) for k in range(9)], close=False)
            p.stroke(W if ch == "海" else "F06A8A", 3.5)
    elif ch in "府宫":
        p.poly([(22, 44), (48, 26), (74, 44)], "D9483B", lw=2.5)
        p.box(30, 44, 36, 26, 2, W, lw=2.5)
        p.box(43, 54, 10, 16, 2, "8A5A2B", lw=2)
        if ch == "宫":
            p.poly([(30, 34), (48, 20), (66, 34)], "F2C14E", lw=2)
    elif ch == "魄":
        p.poly([(48, 22), (62, 44), (58, 66), (48, 72), (38, 66), (34, 44), (44, 40)], "FF8A3C", lw=2.5)
        p.poly([(48, 46), (54, 58), (48, 68), (42, 58)], "FFE45C", outline=False, flat=True)
    elif ch == "魂":
        cr.move_to(40, 70)
        cr.curve_to(20, 60, 30, 30, 48, 26)
        cr.curve_to(70, 24, 76, 50, 56, 56)
        cr.curve_to(44, 60, 40, 48, 50, 44)
        p.stroke(W, 5)
    elif ch == "台":
        for a in (-0.9, -0.45, 0, 0.45, 0.9):
            cr.save()
            cr.translate(48, 66)
            cr.rotate(a)
            p.ellipse(0, -16, 7, 16, "F6A5C8", lw=2)
            cr.restore()
        p.box(28, 64, 40, 8, 3, W, lw=2)
    else:
        p.poly(p.star_pts(48, 50, 22, 9), W, lw=2.5)


def emblem(name, index):
    c = EMBLEM_COLOURS[index % len(EMBLEM_COLOURS)]

    def draw(p):
        p.poly([(48 + 44 * math.cos(a), 48 + 44 * math.sin(a)) for a in
                [k * math.pi / 4 + math.pi / 8 for k in range(8)]], "F2C14E")
        p.circle(48, 48, 36, c)
        p.cr.arc(48, 48, 30, 0, 2 * math.pi)
        p.stroke(lighter(c, 0.4), 2, outline=False)
        symbol(p, name[-1] if name else "")
    return drawn(draw)


FORMS = [("3F7FD9", None, False), ("9FD8E8", "BFF0FF", False), ("F2C14E", "FFE45C", False),
         ("B07AD9", "F2C14E", True), ("7FE3F0", "E0FBFF", True), ("F4F1E6", "FFF3B0", True),
         ("6FD66B", "D8FFB0", True), ("3A3A52", "B07AD9", True)]


def figure(index, name):
    robe, aura, halo = FORMS[index % len(FORMS)]
    if "金" in name:
        robe, aura = "F2C14E", "FFE45C"

    def draw(p):
        cr = p.cr
        cr.scale(96 / 128.0, 96 / 128.0)
        p.lw = 3
        if aura:
            p.glow(64, 64, 62, aura, 0.7)
        if halo:
            cr.arc(64, 34, 30, 0, 2 * math.pi)
            p.stroke(aura, 4, outline=False)
        p.shadow(64, 120, 34, 6)
        p.poly([(34, 116), (94, 116), (84, 58), (44, 58)], robe)
        p.box(44, 78, 40, 7, 2, "F2C14E" if robe != "F2C14E" else "D9483B", lw=2)
        p.circle(64, 40, 20, "F6D7B0" if robe != "F2C14E" else "F7D774")
        p.poly([(44, 34), (84, 34), (78, 20), (50, 20)], "2B2B3A", lw=2)
        p.circle(64, 16, 6, "2B2B3A", lw=2)
        p.circle(57, 42, 2.5, "1B1B2A", outline=False)
        p.circle(71, 42, 2.5, "1B1B2A", outline=False)
        for s in (-1, 1):
            p.line([(64 + s * 20, 64), (64 + s * 32, 88)], robe, 8)
        if index >= 6:
            for x, y in ((20, 100), (108, 96), (26, 30)):
                p.ellipse(x, y, 14, 6, "F4F8FF", lw=2)
    return drawn(draw, 128)


def scene(name, index):
    def sky(p, top, bottom):
        g = artkit.cairo.LinearGradient(0, 0, 0, 96)
        g.add_color_stop_rgba(0, *artkit.col(top))
        g.add_color_stop_rgba(1, *artkit.col(bottom))
        p.cr.set_source(g)
        p.cr.paint()

    def draw(p):
        cr = p.cr
        cr.save()
        p.rrect(2, 2, 92, 92, 12)
        cr.clip()
        if "灵石" in name or "秘境" in name:
            sky(p, "2A2250", "4A3A7A")
            p.poly([(-4, 100), (-4, 30), (20, 14), (48, 8), (76, 14), (100, 30), (100, 100)], "3A3050")
            p.poly([(12, 100), (16, 50), (48, 34), (80, 50), (84, 100)], "15122A", outline=False, flat=True)
            for x, h, c in ((30, 22, "6FE3F0"), (48, 30, "8FF0FF"), (66, 20, "6FE3F0")):
                p.poly([(x, 84 - h), (x + 6, 84 - h + 8), (x + 6, 84), (x - 6, 84), (x - 6, 84 - h + 8)], c, lw=2)
                p.glow(x, 78 - h / 2, 16, c, 0.35)
            p.box(-4, 82, 104, 20, 0, "2A2440", lw=2)
        elif "剑" in name:
            sky(p, "D98A5A", "F2D29A")
            p.circle(70, 30, 12, "FFE8B0", outline=False)
            p.poly([(-4, 100), (-4, 70), (30, 62), (64, 66), (100, 60), (100, 100)], "7A5A4A")
            for x, a, c in ((24, -0.3, "C9D6E3"), (46, 0.1, "DDEBFF"), (70, 0.35, "B8C8D8")):
                cr.save()
                cr.translate(x, 74)
                cr.rotate(a)
                p.poly([(0, -44), (4, -38), (4, 0), (-4, 0), (-4, -38)], c, lw=2)
                p.box(-9, -8, 18, 4, 1, "F2C14E", lw=1.5)
                cr.restore()
        elif "炼器" in name or "坊" in name:
            sky(p, "4A2A2A", "7A3A2A")
            p.box(10, 30, 30, 54, 3, "6A5A5A", lw=2)
            p.glow(25, 60, 20, "FF8A3C", 0.8)
            p.poly([(18, 70), (25, 52), (32, 70)], "FFB347", lw=1.5)
            p.poly([(48, 62), (90, 62), (84, 70), (76, 70), (78, 84), (60, 84), (62, 70), (54, 70)], "5A5E69")
            p.line([(60, 50), (78, 34)], "8A5A2B", 4)
            p.box(70, 26, 16, 10, 2, "8899AA", lw=2)
            for x, y in ((52, 50), (86, 48), (66, 44)):
                p.circle(x, y, 2, "FFE45C", outline=False)
            p.box(-4, 84, 104, 20, 0, "3A2020", lw=2)
        elif "藏经" in name:
            sky(p, "7FB8E0", "D8EEF8")
            p.poly([(8, 40), (48, 16), (88, 40)], "C0392B")
            p.box(18, 40, 60, 40, 2, "E8D8B0")
            p.poly([(14, 60), (48, 44), (82, 60)], "C0392B", lw=2)
            p.box(40, 64, 16, 16, 2, "6A4A2A", lw=2)
            for x in (24, 66):
                p.box(x - 4, 64, 10, 12, 1, "3F6FB5", lw=1.5)
            p.box(-4, 80, 104, 20, 0, "7A9A5A", lw=2)
        else:
            sky(p, "101838", "2A3A6A")
            for x, y, r in ((16, 16, 2), (30, 30, 1.5), (80, 14, 2), (70, 36, 1.5), (86, 44, 1.2), (22, 50, 1.2)):
                p.circle(x, y, r, "FFF6D0", outline=False)
            p.line([(16, 16), (30, 30), (48, 22), (70, 36), (80, 14)], "FFF6D0", 1, outline=False)
            p.box(36, 34, 24, 50, 2, "5A4A7A")
            p.poly([(30, 36), (48, 18), (66, 36)], "F2C14E", lw=2)
            p.box(44, 46, 8, 10, 2, "FFE45C", lw=1.5)
            p.box(-4, 84, 104, 20, 0, "1E2A4A", lw=2)
        cr.restore()
        p.rrect(2, 2, 92, 92, 12)
        cr.set_source_rgba(*artkit.col(artkit.OUTLINE))
        cr.set_line_width(3)
        cr.stroke()
    return drawn(draw, 128)


def gold_finger(name, index):
    def draw(p):
        if "点石" in name or "金" in name[-1:]:
            o.stone(p, "8C8C9A")
            p.cr.save()
            p.cr.translate(20, 20)
            p.cr.scale(0.55, 0.55)
            o.coin(p, wings=False)
            p.cr.restore()
            p.poly(p.star_pts(76, 22, 12, 4, 4), "FFE45C", lw=1.5)
            p.line([(60, 92), (70, 62)], "F6D7B0", 8)
        elif "神兵" in name:
            p.glow(48, 40, 46, "BFEAFF", 0.7)
            p.cr.save()
            p.cr.translate(48, 46)
            p.cr.rotate(math.pi)
            p.cr.translate(-48, -46)
            p.cr.save()
            p.cr.translate(48, 48)
            p.cr.rotate(-math.pi / 4)
            p.cr.translate(-48, -48)
            o.sword(p, c="DDEBFF", guard="F2C14E")
            p.cr.restore()
            p.cr.restore()
            for x in (20, 76):
                p.line([(x, 70), (x + (8 if x < 48 else -8), 88)], "FFE45C", 3, outline=False)
        elif "醍醐" in name:
            p.glow(48, 70, 40, "FFF3B0", 0.8)
            p.cr.save()
            p.cr.translate(44, -6)
            p.cr.rotate(0.7)
            p.cr.scale(0.6, 0.6)
            o.vase(p)
            p.cr.restore()
            for x in (40, 48, 56):
                p.line([(x, 44), (x, 62)], "8FE0FF", 3, outline=False)
            for a in (-0.9, -0.45, 0, 0.45, 0.9):
                p.cr.save()
                p.cr.translate(48, 86)
                p.cr.rotate(a)
                p.ellipse(0, -12, 6, 13, "F6A5C8", lw=2)
                p.cr.restore()
        else:
            p.glow(60, 34, 36, "FFD447", 0.8)
            p.circle(60, 34, 18, "FFB347")
            for x, y, r in ((28, 62, 16), (50, 66, 14), (68, 64, 12), (40, 52, 12)):
                p.circle(x, y, r, "F4F8FF")
            p.box(16, 62, 66, 14, 7, "F4F8FF", outline=False)
            p.line([(20, 84), (80, 84)], "E8503A", 3)
    return drawn(draw)


def skill_icon(p):
    o.book(p, "8A3BC0")
    element_mark(p, "fire", 62, 66, 0.7)


# -- the whole set ------------------------------------------------------------------


# -- the kit's own pictures ---------------------------------------------------

def shrunk(draw, k, dx=0, dy=0):
    """draw at k of its size about the middle, moved by dx, dy."""
    def out(p):
        cr = p.cr
        cr.save()
        cr.translate(48 + dx, 48 + dy)
        cr.scale(k, k)
        cr.translate(-48, -48)
        draw(p)
        cr.restore()
    return out


def ancient_weapons(p):
    """The ancient-weapon board: an axe and a sword crossed in a golden light."""
    p.glow(48, 48, 46, "F2C14E", 0.55)
    shrunk(lambda q: o.axe(q, "C9D6E3"), 0.86, -6, 2)(p)
    shrunk(lambda q: o.sword(q, c="DDEBFF", guard="F2C14E", tassel="D9483B", width=1.2), 0.92, 4, 0)(p)


def ancient_cloths(p):
    """The ancient-cloth board: a robe with the taiji sign in a blue light."""
    p.glow(48, 50, 46, "7FE3F0", 0.5)
    shrunk(lambda q: o.robe(q, "3F6FB5", trim="F2C14E", pattern="taiji"), 0.92)(p)


def load(config_dir, table):
    with open(os.path.join(config_dir, table + ".json"), encoding="utf-8") as f:
        return json.load(f)


def fixed_sprites():
    """Sprites the game rules name by fixed path."""
    out = {}
    for q in range(1, 6):
        colour = QUALITY_COLOUR[q]
        out["Images/glimmer_fall/ui/common_icon_bg_l_%d" % (q + 1)] = lambda c=colour: kit.frame(96, 14, c)
        out["Images/amber_peak/ui/quality_%d" % q] = lambda c=colour: kit.frame(96, 20, c, width=5)
    out["Images/xiangsu/teshu/ui/btn_tab_1"] = lambda: kit.box(128, 56, 12, "F6CF5A", "E0A93A", "7A4E12")
    out["Images/xiangsu/teshu/ui/btn_tab_2"] = lambda: kit.box(128, 56, 12, "59627A", "3C4356", "22273A",
                                                               highlight=False)
    buttons = {"Sprites/Component/Button/btn_rectangle_01_n_bluegray": kit.BLUEGRAY,
               "Sprites/Component/Button/btn_rectangle_01_n_green": kit.GREEN,
               "Sprites/Component/Button/btn_rectangle_01_n_dark": kit.DARK,
               "glimmer_fall/ui/common_btn_median_red": kit.RED,
               "glimmer_fall/ui/common_btn_big_green": kit.GREEN,
               "glimmer_fall/ui/common_btn_big_gold": kit.GOLD}
    for path, look in buttons.items():
        out["Images/" + path] = lambda look=look: kit.box(128, 64, 16, *look)
    out["Images/game/material/item/item_skill_0"] = lambda: drawn(skill_icon)
    out["Images/UI/ancient_weapons"] = lambda: drawn(ancient_weapons, 140)
    out["Images/UI/ancient_cloths"] = lambda: drawn(ancient_cloths, 140)
    return out


def table_sprites(config_dir):
    """Path -> drawer for every picture a table row names."""
    out = {}

    def put(path, fn):
        if isinstance(path, str) and path.startswith("Images/") and path not in out:
            out[path] = fn

    groups = {}
    for row in load(config_dir, "MstItemConfig"):
        key = (row.get("type"), row.get("bag_type"), row["id"] // 100000)
        i = groups.setdefault(key, 0)
        groups[key] = i + 1
        put(row.get("path"), lambda row=row, i=i: item_picture(row, i))
    per_type = {}
    for row in load(config_dir, "MstEquipModelConfig"):
        kind = row.get("equip_type", 1)
        v = per_type.setdefault(kind, 0)
        per_type[kind] = v + 1
        put(row.get("equip_path"), lambda kind=kind, v=v: equip_picture(kind, v))
    for row in load(config_dir, "MstArtifactConfig"):
        q = row.get("quality", 1)
        put(row.get("path"), lambda row=row, q=q: drawn(thing(row["name"]) or (lambda p: o.gem(p, qtint(q)))))
    for i, row in enumerate(load(config_dir, "MstSpiritTalentConfig")):
        put(row.get("path"), lambda row=row, i=i: emblem(row["name"], i))
    for i, row in enumerate(load(config_dir, "MstRoleFormConfig")):
        put(row.get("path"), lambda row=row, i=i: figure(i, row["name"]))
    for i, row in enumerate(load(config_dir, "MstChallengeConfig")):
        put(row.get("path"), lambda row=row, i=i: scene(row["name"], i))
    for i, row in enumerate(load(config_dir, "MstGoldFingerConfig")):
        put(row.get("path"), lambda row=row, i=i: gold_finger(row["name"], i))
    return out


def generate(config_dir, images_dir):
    jobs = dict(table_sprites(config_dir))
    jobs.update(fixed_sprites())
    for path, fn in sorted(jobs.items()):
        fn().save(os.path.join(images_dir, path[len("Images/"):] + ".png"))
    return len(jobs)


def main():
    artkit.need_cairo("gen_icons.py")
    args = sys.argv[1:]
    config = os.path.join(ROOT, "assets", "Config")
    if args[:1] == ["--config"]:
        config, args = args[1], args[2:]
    images = args[0] if args else os.path.join(ROOT, "assets", "Images")
    n = generate(config, images)
    print("wrote %d pictures to %s" % (n, os.path.normpath(images)))


if __name__ == "__main__":
    main()
