#!/usr/bin/env python3
"""Draws all of the game's art with the one pycairo toolchain: the UI kit,
the battle sprites, the lobby backdrops, every picture the tables and the
game rules name, and the application icon of the desktop menu.

    tools/art/gen_all.py [IMAGES_DIR]     write (default: assets/Images, and the
                                          application icon into dist/icons)
    tools/art/gen_all.py --check          regenerate into a temporary folder and
                                          compare with assets/Images and dist/icons
                                          byte for byte

--check also fails on any sprite path a template or the game code names that
has no picture. It exits 1 on any fault, and 77 (a skip for CTest) when
pycairo is not installed.
"""
import filecmp
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import artkit  # noqa: E402

SKIP = 77


def generate(images):
    py = sys.executable
    steps = [[py, os.path.join(HERE, "make_ui_kit.py"), os.path.join(images, "UI")],
             [py, os.path.join(HERE, "make_lobby_art.py"), os.path.join(images, "Lobby")],
             [py, os.path.join(ROOT, "tools", "art_battle", "gen_battle_art.py"), images],
             [py, os.path.join(HERE, "gen_icons.py"), "--config", os.path.join(ROOT, "assets", "Config"), images],
             [py, os.path.join(HERE, "make_app_icon.py"), "--window", os.path.join(images, "app_icon.png")]]
    for cmd in steps:
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def generate_app_icon(icons):
    subprocess.run([sys.executable, os.path.join(HERE, "make_app_icon.py"), icons], check=True,
                   stdout=subprocess.DEVNULL)


def pngs(folder, exts=(".png",)):
    out = set()
    for base, _, files in os.walk(folder):
        for f in files:
            if f.endswith(exts):
                out.add(os.path.relpath(os.path.join(base, f), folder))
    return out


SPRITE = re.compile(r'"(Images/[A-Za-z0-9_/]+)"')


def named_sprites():
    """(where, path) for every sprite path the templates and the game code
    write out. Code paths that are a stem the code completes with a number
    (monster sprites) only need some file under that stem."""
    found = []
    for folder, exts in ((os.path.join(ROOT, "assets", "Prefabs"), (".json",)),
                         (os.path.join(ROOT, "game"), (".cpp", ".hpp"))):
        for base, _, files in os.walk(folder):
            for f in sorted(files):
                if f.endswith(exts):
                    full = os.path.join(base, f)
                    with open(full, encoding="utf-8", errors="replace") as fh:
                        for m in SPRITE.finditer(fh.read()):
                            found.append((os.path.relpath(full, ROOT), m.group(1)))
    return found


def missing_named(images_root):
    have = {os.path.join("Images", p)[:-4] for p in pngs(images_root)}
    out = []
    for where, path in named_sprites():
        if path in have or (where.startswith("game") and any(h.startswith(path) for h in have)):
            continue
        out.append("no picture: %s (named in %s)" % (path, where))
    return sorted(set(out))


def check():
    if artkit.cairo is None:
        print("SKIPPED: pycairo is missing (Debian package python3-cairo); the art cannot be regenerated here")
        return SKIP
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        generate(os.path.join(tmp, "Images"))
        generate_app_icon(os.path.join(tmp, "icons"))
        count = 0
        for fresh_dir, where, exts in ((os.path.join(tmp, "Images"), "assets/Images", (".png",)),
                                       (os.path.join(tmp, "icons"), "dist/icons", (".png", ".svg"))):
            committed = os.path.join(ROOT, where)
            fresh, have = pngs(fresh_dir, exts), pngs(committed, exts)
            count += len(fresh)
            for rel in sorted(fresh):
                if rel not in have:
                    faults.append("missing: %s/%s (the generator draws it)" % (where, rel))
                elif not filecmp.cmp(os.path.join(fresh_dir, rel), os.path.join(committed, rel), shallow=False):
                    faults.append("differs: %s/%s" % (where, rel))
            for rel in sorted(have - fresh):
                faults.append("not generated: %s/%s (no generator draws it)" % (where, rel))
        faults += missing_named(os.path.join(ROOT, "assets", "Images"))
    for f in faults:
        print(f)
    if faults:
        print("%d fault(s); run tools/art/gen_all.py and commit assets/Images and dist/icons" % len(faults))
        return 1
    print("art is current: %d pictures" % count)
    return 0


def main():
    args = sys.argv[1:]
    if args == ["--check"]:
        sys.exit(check())
    artkit.need_cairo("gen_all.py")
    images = args[0] if args else os.path.join(ROOT, "assets", "Images")
    generate(images)
    print("wrote %d pictures to %s" % (len(pngs(images)), os.path.normpath(images)))
    if not args:
        icons = os.path.join(ROOT, "dist", "icons")
        generate_app_icon(icons)
        print("wrote the application icon to %s" % os.path.normpath(icons))


if __name__ == "__main__":
    main()
