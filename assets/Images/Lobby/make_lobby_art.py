#!/usr/bin/env python3
"""Draws the lobby's own backdrops (standard library only):
battle_bg (the field behind the fighters), top_banner, paper, bottom_frame."""
import math
import os
import random
import struct
import zlib

OUT = os.path.dirname(os.path.abspath(__file__))


def write_png(name, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x, y)
            rows += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b))),
                           max(0, min(255, int(a)))))

    def chunk(tag, data):
        c = struct.pack('>I', len(data)) + tag + data
        return c + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b'')
    with open(os.path.join(OUT, name + '.png'), 'wb') as f:
        f.write(png)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def ridge(x, seed, base, amp, scale):
    return base + amp * (0.55 * math.sin(x / scale + seed) + 0.3 * math.sin(x / (scale * 0.37) + seed * 2.1)
                         + 0.15 * math.sin(x / (scale * 0.13) + seed * 3.7))


def battle_bg():
    # Wider and deeper than the band it fills, so that any camera framing
    # close to the default keeps it covered; the grass line is world height 1.4.
    w, h = 800, 560
    rnd = random.Random(7)
    stars = {(rnd.randrange(w), 80 + rnd.randrange(150)) for _ in range(90)}
    ground = 300

    def px(x, y):
        if y < ground:
            c = mix((18, 24, 58), (92, 60, 110), y / ground)
            # moon
            d = math.hypot(x - 600, y - 150)
            if d < 34:
                c = mix((255, 246, 210), c, max(0.0, (d - 30) / 4))
            elif d < 90:
                c = mix(c, (120, 110, 150), (90 - d) / 90 * 0.35)
            if (x, y) in stars:
                c = (230, 230, 255)
            far = ridge(x, 1.3, 200, 40, 90)
            near = ridge(x, 4.1, 250, 28, 60)
            if y > near:
                c = mix((40, 34, 70), (30, 26, 52), (y - near) / 60)
            elif y > far:
                c = mix(c, (70, 58, 104), 0.8)
            return (*c, 255)
        t = (y - ground) / (h - ground)
        c = mix((74, 96, 58), (36, 50, 34), t)
        if y - ground < 4:
            c = (128, 160, 90)
        if (x * 7 + y * 13) % 97 < 3:
            c = mix(c, (20, 30, 20), 0.5)
        return (*c, 255)

    write_png('battle_bg', w, h, px)


def top_banner():
    w, h = 720, 220

    def px(x, y):
        c = mix((24, 34, 56), (36, 48, 78), y / h)
        if (x + y) % 64 < 2:
            c = mix(c, (60, 76, 110), 0.4)
        if y > h - 10:
            c = mix((214, 170, 80), (120, 84, 30), (y - (h - 10)) / 10)
        return (*c, 255)

    write_png('top_banner', w, h, px)


def paper():
    w, h = 700, 380
    rnd = random.Random(3)
    noise = [rnd.randrange(-6, 7) for _ in range(997)]

    def px(x, y):
        edge = min(x, y, w - 1 - x, h - 1 - y)
        c = mix((246, 232, 196), (232, 210, 164), y / h)
        n = noise[(x * 31 + y * 17) % 997]
        c = tuple(v + n for v in c)
        if edge < 4:
            c = (140, 90, 40)
        elif edge < 10:
            c = mix((196, 150, 80), c, (edge - 4) / 6)
        # rounded corners
        for cx, cy in ((12, 12), (w - 13, 12), (12, h - 13), (w - 13, h - 13)):
            if (x < 12 or x > w - 13) and (y < 12 or y > h - 13) and math.hypot(x - cx, y - cy) > 12:
                return (0, 0, 0, 0)
        return (*c, 255)

    write_png('paper', w, h, px)


def bottom_frame():
    w, h = 720, 680

    def px(x, y):
        c = mix((44, 36, 40), (26, 22, 30), y / h)
        if (y // 40) % 2 == 0 and (x // 90 + y // 40) % 2 == 0:
            c = mix(c, (54, 44, 48), 0.5)
        if y < 10:
            c = mix((120, 84, 30), (214, 170, 80), y / 10)
        return (*c, 255)

    write_png('bottom_frame', w, h, px)


if __name__ == '__main__':
    import sys
    for name in sys.argv[1:] or ['battle_bg', 'top_banner', 'paper', 'bottom_frame']:
        globals()[name]()
