#!/usr/bin/env python3
"""Draws the shared UI kit (panels, popup, button states, quality frames,
icons, bars, placeholder) as PNG files. Deterministic: the same script always
writes the same bytes, so the files can be regenerated and diffed.

    tools/art/make_ui_kit.py [OUT_DIR]          (default: assets/Images/UI)
    tools/art/make_ui_kit.py --named IMAGES_DIR

--named writes the same look under the sprite paths that game rules name
(quality frames, claim buttons, tabs, the skill icon, the five monsters alive
and dead) and a hero, a flying sword and a bullet for the battle templates,
all relative to IMAGES_DIR (normally assets/Images).
"""
import math
import os
import struct
import sys
import zlib

SS = 3  # supersampling per axis, for smooth edges


def png_bytes(w, h, rgba):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        raw.extend(rgba[y * w * 4:(y + 1) * w * 4])

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def hexc(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def render(w, h, shade):
    """shade(x, y) -> (r, g, b, a) in 0..255 floats or None, sampled SS*SS times a pixel."""
    out = bytearray(w * h * 4)
    inv = 1.0 / (SS * SS)
    for py in range(h):
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    c = shade(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if c is None:
                        continue
                    a = c[3] / 255.0
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            i = (py * w + px) * 4
            if acc[3] > 0:
                out[i] = min(255, round(acc[0] / acc[3]))
                out[i + 1] = min(255, round(acc[1] / acc[3]))
                out[i + 2] = min(255, round(acc[2] / acc[3]))
            out[i + 3] = min(255, round(acc[3] * inv * 255))
    return out


def rounded_box_sdf(x, y, w, h, r):
    qx = abs(x - w / 2) - (w / 2 - r)
    qy = abs(y - h / 2) - (h / 2 - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def box(w, h, r, top, bottom, rim, rim_w=3, highlight=True, inner=None):
    def shade(x, y):
        d = rounded_box_sdf(x, y, w, h, r)
        if d > 0:
            return None
        if d > -rim_w:
            return rim
        c = mix(top, bottom, y / h)
        if inner is not None and d > -rim_w - 2:
            return inner
        if highlight and y < h * 0.45 and d < -rim_w - 1:
            c = mix(c, (255, 255, 255, c[3]), 0.12)
        return c
    return w, h, render(w, h, shade)


def frame(w, h, r, colour, dark, width=6):
    def shade(x, y):
        d = rounded_box_sdf(x, y, w, h, r)
        if d > 0:
            return None
        if d > -2:
            return dark
        if d > -width:
            return mix(colour, (255, 255, 255, 255), 0.25 if y < h / 2 else 0.0)
        if d > -width - 2:
            return dark
        return mix(hexc("2B2F3A"), hexc("1E2129"), y / h)
    return w, h, render(w, h, shade)


def disc(size, fill, rim, dot=None):
    c = size / 2

    def shade(x, y):
        d = math.hypot(x - c, y - c) - (c - 1)
        if d > 0:
            return None
        if d > -3:
            return rim
        col = mix(fill, (255, 255, 255, 255), max(0.0, (c - y) / size) * 0.5)
        if dot and math.hypot(x - c * 0.7, y - c * 0.7) < size * 0.12:
            return dot
        return col
    return size, size, render(size, size, shade)


def diamond(size, fill, rim):
    c = size / 2

    def shade(x, y):
        d = (abs(x - c) + abs(y - c) * 0.8) - (c - 2)
        if d > 0:
            return None
        if d > -3:
            return rim
        return mix(fill, (255, 255, 255, 255), 0.35 if x < c and y < c else 0.0)
    return size, size, render(size, size, shade)


def star(size, fill, rim):
    c = size / 2
    pts = []
    for i in range(10):
        rad = (c - 2) if i % 2 == 0 else (c - 2) * 0.45
        ang = -math.pi / 2 + i * math.pi / 5
        pts.append((c + rad * math.cos(ang), c + rad * math.sin(ang)))

    def inside(x, y):
        n, hit = len(pts), False
        for i in range(n):
            (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit

    def shade(x, y):
        if not inside(x, y):
            return None
        # A rim: any near point outside.
        for dx, dy in ((2.5, 0), (-2.5, 0), (0, 2.5), (0, -2.5)):
            if not inside(x + dx, y + dy):
                return rim
        return fill
    return size, size, render(size, size, shade)


def cross(size, colour, width):
    c = size / 2

    def shade(x, y):
        a = abs((x - c) - (y - c)) / math.sqrt(2)
        b = abs((x - c) + (y - c)) / math.sqrt(2)
        if max(abs(x - c), abs(y - c)) > c - 6:
            return None
        return colour if min(a, b) < width / 2 else None
    return size, size, render(size, size, shade)


def plus(size, colour, width):
    c = size / 2

    def shade(x, y):
        if max(abs(x - c), abs(y - c)) > c - 6:
            return None
        return colour if min(abs(x - c), abs(y - c)) < width / 2 else None
    return size, size, render(size, size, shade)


def arrow_left(size, colour, width):
    c = size / 2

    def shade(x, y):
        # Two strokes meeting at the left: a chevron.
        tip = (size * 0.3, c)
        for end in ((size * 0.65, size * 0.2), (size * 0.65, size * 0.8)):
            vx, vy = end[0] - tip[0], end[1] - tip[1]
            t = max(0, min(1, ((x - tip[0]) * vx + (y - tip[1]) * vy) / (vx * vx + vy * vy)))
            if math.hypot(x - tip[0] - vx * t, y - tip[1] - vy * t) < width / 2:
                return colour
        return None
    return size, size, render(size, size, shade)


def lock(size, body, rim):
    def shade(x, y):
        bx0, bx1, by0, by1 = size * 0.2, size * 0.8, size * 0.45, size * 0.9
        if bx0 <= x <= bx1 and by0 <= y <= by1:
            edge = min(x - bx0, bx1 - x, y - by0, by1 - y)
            if math.hypot(x - size / 2, y - size * 0.65) < size * 0.06:
                return rim
            return rim if edge < 3 else body
        d = math.hypot(x - size / 2, y - size * 0.45)
        if y < size * 0.45 and size * 0.17 < d < size * 0.27:
            return rim
        return None
    return size, size, render(size, size, shade)


def bag(size, fill, rim):
    def shade(x, y):
        c = size / 2
        d = rounded_box_sdf(x - size * 0.1, y - size * 0.3, size * 0.8, size * 0.62, size * 0.18)
        if d <= 0:
            return rim if d > -3 else mix(fill, (255, 255, 255, 255), 0.2 if y < size * 0.55 else 0)
        r = math.hypot(x - c, y - size * 0.3)
        if y < size * 0.32 and size * 0.1 < r < size * 0.18:
            return rim
        return None
    return size, size, render(size, size, shade)


def placeholder(size):
    def shade(x, y):
        d = rounded_box_sdf(x, y, size, size, 10)
        if d > 0:
            return None
        if d > -3:
            return hexc("6B7080")
        if abs(x - y) < 1.5 or abs(x + y - size) < 1.5:
            return hexc("6B7080")
        return hexc("A9AEBB")
    return size, size, render(size, size, shade)


def bar(w, h, top, bottom, rim):
    return box(w, h, h / 2 - 1, top, bottom, rim, rim_w=2, highlight=True)


def solid(w, h, colour):
    return w, h, bytearray(bytes(colour) * (w * h))


GOLD = (hexc("F6CF5A"), hexc("D99A22"), hexc("7A4E12"))
GREEN = (hexc("7FD66B"), hexc("3E9B3A"), hexc("1F4F1D"))
RED = (hexc("F07A62"), hexc("C23A2E"), hexc("5E1712"))
BLUEGRAY = (hexc("98A8C0"), hexc("64738C"), hexc("2E3645"))
DARK = (hexc("5A5E69"), hexc("3B3E47"), hexc("1C1E23"))
QUALITY = ["C9CED6", "5FD25A", "4C9CF0", "B36BF2", "F5A23A", "EF4B4B", "FFD94A"]


def kit():
    items = {
        "panel": box(96, 96, 18, hexc("3A4256"), hexc("262C3B"), hexc("8E98B3"), rim_w=3),
        "popup": box(128, 128, 22, hexc("F3E7C9"), hexc("DCC89C"), hexc("7B5A2A"), rim_w=5, inner=hexc("B89455")),
        "popup_title": box(192, 56, 14, hexc("C7503B"), hexc("8F2F22"), hexc("4E160E"), rim_w=3),
        "button_normal": box(128, 64, 16, *GOLD),
        "button_pressed": box(128, 64, 16, GOLD[1], hexc("A86F14"), GOLD[2], highlight=False),
        "button_disabled": box(128, 64, 16, hexc("A5A8AF"), hexc("7D8088"), hexc("45474C"), highlight=False),
        "button_green": box(128, 64, 16, *GREEN),
        "button_red": box(128, 64, 16, *RED),
        "button_bluegray": box(128, 64, 16, *BLUEGRAY),
        "button_dark": box(128, 64, 16, *DARK),
        "tab_on": box(128, 56, 12, hexc("F6CF5A"), hexc("E0A93A"), hexc("7A4E12")),
        "tab_off": box(128, 56, 12, hexc("59627A"), hexc("3C4356"), hexc("22273A"), highlight=False),
        "input_bg": box(96, 48, 10, hexc("1C2030"), hexc("23283A"), hexc("6D7794"), rim_w=2, highlight=False),
        "bar_bg": bar(128, 24, hexc("1B1E27"), hexc("2A2E3A"), hexc("0D0F14")),
        "bar_fill": bar(128, 24, hexc("8DE36B"), hexc("3FA23A"), hexc("1F5A1C")),
        "bar_fill_red": bar(128, 24, hexc("F58A6B"), hexc("C73A2E"), hexc("5E1712")),
        "slider_handle": disc(40, hexc("F6CF5A"), hexc("7A4E12")),
        "icon_coin": disc(64, hexc("58D6E8"), hexc("1D6B7A"), dot=hexc("E9FBFF")),
        "icon_diamond": diamond(64, hexc("F07AC8"), hexc("7A1F5E")),
        "icon_exp": star(64, hexc("A6E35A"), hexc("3E6B14")),
        "icon_star": star(64, hexc("FFD94A"), hexc("8A6410")),
        "icon_close": cross(48, hexc("F3E7C9"), 8),
        "icon_plus": plus(48, hexc("7FD66B"), 10),
        "icon_back": arrow_left(48, hexc("F3E7C9"), 8),
        "icon_lock": lock(48, hexc("D8B25A"), hexc("5E4415")),
        "icon_bag": bag(64, hexc("C8874A"), hexc("5A3515")),
        "placeholder": placeholder(64),
        "white": solid(8, 8, (255, 255, 255, 255)),
        "mask": solid(8, 8, (0, 0, 0, 160)),
    }
    for i, c in enumerate(QUALITY, start=1):
        base = hexc(c)
        items["quality/q%d" % i] = frame(96, 96, 14, base, mix(base, (0, 0, 0, 255), 0.6))
    return items


def creature(size, body, dead=False):
    c = size / 2

    def shade(x, y):
        # A round body on two stubby feet; dead: grey, squashed, with crossed eyes.
        sy = 1.6 if dead else 1.0
        by = c + (size * 0.18 if dead else size * 0.05)
        d = math.hypot((x - c) / (size * 0.38), (y - by) * sy / (size * 0.34)) - 1
        for fx in (c - size * 0.17, c + size * 0.17):
            if not dead and abs(x - fx) < size * 0.08 and by + size * 0.2 < y < by + size * 0.36:
                return mix(body, (0, 0, 0, 255), 0.45)
        if d > 0:
            return None
        col = mix(body, (120, 120, 120, 255), 0.75) if dead else body
        if d > -0.08:
            return mix(col, (0, 0, 0, 255), 0.55)
        for ex in (c - size * 0.13, c + size * 0.13):
            ey = by - size * (0.02 if dead else 0.08)
            if dead:
                if abs(abs(x - ex) - abs(y - ey)) < 1.6 and abs(x - ex) < size * 0.06:
                    return (40, 40, 40, 255)
            else:
                r = math.hypot(x - ex, y - ey)
                if r < size * 0.035:
                    return (30, 30, 30, 255)
                if r < size * 0.075:
                    return (250, 250, 250, 255)
        return mix(col, (255, 255, 255, 255), 0.25 if y < by - size * 0.12 else 0)
    return size, size, render(size, size, shade)


def hero(size, lean):
    def shade(x, y):
        c = size / 2
        # Head, a robe as a trapezoid, and a blade held forward by `lean`.
        if math.hypot(x - c, y - size * 0.22) < size * 0.12:
            return hexc("F2D2B0")
        if size * 0.12 < y < size * 0.18 and abs(x - c) < size * 0.13:
            return hexc("2B2B3A")
        t = (y - size * 0.34) / (size * 0.56)
        if 0 <= t <= 1 and abs(x - c) < size * (0.12 + 0.14 * t):
            return mix(hexc("4C7BD9"), hexc("2E4C99"), t)
        bx0, by0 = c + size * 0.12, size * 0.5
        bx1, by1 = bx0 + size * 0.32 * math.cos(lean), by0 - size * 0.32 * math.sin(lean)
        vx, vy = bx1 - bx0, by1 - by0
        k = max(0, min(1, ((x - bx0) * vx + (y - by0) * vy) / (vx * vx + vy * vy)))
        if math.hypot(x - bx0 - vx * k, y - by0 - vy * k) < size * 0.025:
            return hexc("E8F4FF")
        return None
    return size, size, render(size, size, shade)


def blade(w, h):
    def shade(x, y):
        t = x / w
        half = h * 0.5 * (1 - t) if t > 0.25 else h * 0.5 * (0.4 + t * 2.4) * 0.75
        if abs(y - h / 2) > max(half, 0.5):
            return None
        return mix(hexc("FFFFFF"), hexc("7FD3FF"), abs(y - h / 2) / max(half, 0.5))
    return w, h, render(w, h, shade)


def named():
    k = kit()
    items = {}
    frames = ["quality/q1", "quality/q2", "quality/q3", "quality/q4", "quality/q5"]
    for i, q in enumerate(frames, start=2):
        items["glimmer_fall/ui/common_icon_bg_l_%d" % i] = k[q]
    for i, q in enumerate(frames, start=1):
        items["amber_peak/ui/quality_%d" % i] = k[q]
    items["Sprites/Component/Button/btn_rectangle_01_n_bluegray"] = k["button_bluegray"]
    items["Sprites/Component/Button/btn_rectangle_01_n_green"] = k["button_green"]
    items["Sprites/Component/Button/btn_rectangle_01_n_dark"] = k["button_dark"]
    items["glimmer_fall/ui/common_btn_median_red"] = k["button_red"]
    items["glimmer_fall/ui/common_btn_big_green"] = k["button_green"]
    items["glimmer_fall/ui/common_btn_big_gold"] = k["button_normal"]
    items["xiangsu/teshu/ui/btn_tab_1"] = k["tab_on"]
    items["xiangsu/teshu/ui/btn_tab_2"] = k["tab_off"]
    items["game/material/item/item_skill_0"] = k["icon_star"]
    colours = ["7BC96F", "E0A04A", "9B7BE0", "E06A6A", "5FB7D9"]
    for i, col in enumerate(colours, start=1):
        items["cold_ember/monster%d_1" % i] = creature(96, hexc(col))
        items["cold_ember/monster%d_2" % i] = creature(96, hexc(col), dead=True)
    items["Game/hero_idle_0"] = hero(128, 1.2)
    items["Game/hero_idle_1"] = hero(128, 1.1)
    for i, lean in enumerate((0.9, 0.3, -0.3)):
        items["Game/hero_attack_%d" % i] = hero(128, lean)
    items["Game/sword"] = blade(96, 20)
    items["Game/bullet"] = disc(24, hexc("FF8A4A"), hexc("8A2E10"))
    return items


def write(items, out_dir):
    for name, (w, h, pixels) in sorted(items.items()):
        path = os.path.join(out_dir, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png_bytes(w, h, bytes(pixels)))
    print("wrote %d images to %s" % (len(items), os.path.normpath(out_dir)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    if args[:1] == ["--named"]:
        if len(args) != 2:
            sys.exit("usage: make_ui_kit.py --named IMAGES_DIR")
        write(named(), args[1])
        return
    write(kit(), args[0] if args else os.path.join(here, "..", "..", "assets", "Images", "UI"))


if __name__ == "__main__":
    main()
