#!/usr/bin/env python3
"""The table-driven pictures: a row added to a table gets its picture from
the generator, every kind of row draws something visible, and the quality
frames carry the quality colours."""
import json
import os
import re
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artkit  # noqa: E402

SKIP = 77
CONFIG = os.path.join(HERE, "..", "..", "assets", "Config")
GAME_COLOURS = os.path.join(HERE, "..", "..", "game", "shell", "common_util.cpp")


def game_quality_colours():
    """The colours the game itself gives each quality (CommonUtil::getColorByQuality)."""
    with open(GAME_COLOURS, encoding="utf-8") as f:
        source = f.read()
    body = re.search(r"getColorByQuality\(int quality\) \{(.*?)\n\}", source, re.S)
    if not body:
        return {}
    cases = re.findall(r'case (\d+):\s*return GetColor\("#([0-9A-Fa-f]{6})"\);', body.group(1))
    return {int(q): colour for q, colour in cases}


def coverage(pic):
    """Share of pixels that are not fully transparent."""
    pic.surface.flush()
    data, n = bytes(pic.surface.get_data()), pic.w * pic.h
    return sum(1 for i in range(3, n * 4, 4) if data[i]) / n


class TablePictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        import gen_icons
        cls.gen = gen_icons
        cls.tmp = tempfile.mkdtemp()
        cls.config = os.path.join(cls.tmp, "Config")
        shutil.copytree(CONFIG, cls.config)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def add_row(self, table, row):
        path = os.path.join(self.config, table + ".json")
        with open(path, encoding="utf-8") as f:
            rows = json.load(f)
        rows.append(row)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(rows, f, ensure_ascii=False)

    def test_new_rows_get_pictures(self):
        new = [
            ("MstItemConfig", {"id": 9001, "name": "试炼丹", "quality": 4, "type": 1, "bag_type": 1,
                               "path": "Images/glimmer_fall/item/item_9001"}),
            ("MstItemConfig", {"id": 408001, "name": "无名古宝碎片", "quality": 5, "type": 1, "bag_type": 3,
                               "path": "Images/glimmer_fall/item/item_408001"}),
            ("MstItemConfig", {"id": 5201, "name": "新春宝箱", "quality": 5, "type": 5, "bag_type": 2,
                               "path": "Images/glimmer_fall/item/item_5201"}),
            ("MstArtifactConfig", {"id": 408001, "name": "无名古宝", "quality": 5, "type": 8,
                                   "path": "Images/glimmer_fall/artifact/artifact_408001"}),
            ("MstEquipModelConfig", {"id": 32, "equip_type": 3, "equip_name": "天蚕甲",
                                     "equip_path": "Images/glimmer_fall/equip/equip_3_32"}),
            ("MstSpiritTalentConfig", {"id": 13, "name": "灵眼", "path": "Images/glimmer_fall/talent/spirit_13"}),
            ("MstChallengeConfig", {"id": 31, "name": "新秘境", "path": "Images/glimmer_fall/challenge/challenge_6"}),
        ]
        for table, row in new:
            self.add_row(table, row)
        jobs = self.gen.table_sprites(self.config)
        for table, row in new:
            path = row.get("path") or row.get("equip_path")
            with self.subTest(path):
                self.assertIn(path, jobs)
                self.assertGreater(coverage(jobs[path]()), 0.15, "%s draws next to nothing" % path)

    def test_every_table_picture_is_visible(self):
        jobs = self.gen.table_sprites(CONFIG)
        self.assertGreater(len(jobs), 200)
        for path, fn in sorted(jobs.items()):
            with self.subTest(path):
                self.assertGreater(coverage(fn()), 0.12, "%s draws next to nothing" % path)

    def test_quality_frames_carry_the_quality_colours(self):
        colours = game_quality_colours()
        self.assertEqual(sorted(colours), [1, 2, 3, 4, 5], "the game's quality colours in %s" % GAME_COLOURS)
        fixed = self.gen.fixed_sprites()
        for q, colour in colours.items():
            want = artkit.rgb(colour)
            for path in ("Images/glimmer_fall/ui/common_icon_bg_l_%d" % (q + 1), "Images/amber_peak/ui/quality_%d" % q):
                with self.subTest(path):
                    pic = fixed[path]()
                    pic.surface.flush()
                    data = bytes(pic.surface.get_data())
                    i = (pic.h // 2 * pic.w + 3) * 4  # on the left rim, halfway down
                    b, g, r = data[i], data[i + 1], data[i + 2]  # cairo stores BGRA
                    for got, exp in zip((r, g, b), want[:3]):
                        self.assertLess(abs(got - exp * 255), 40, "%s rim %r, expected #%s" % (path, (r, g, b), colour))


KIT_STYLES = os.path.join(HERE, "..", "..", "assets", "Prefabs", "UI", "kit_styles.py")


def opaque_pixels(pic):
    pic.surface.flush()
    data, stride = bytes(pic.surface.get_data()), pic.surface.get_stride()
    for y in range(pic.h):
        for x in range(pic.w):
            i = y * stride + x * 4
            if data[i + 3] == 255:
                yield data[i + 2], data[i + 1], data[i]  # cairo stores BGRA


def mean_colour(pic):
    px = list(opaque_pixels(pic))
    return tuple(sum(p[k] for p in px) / len(px) for k in range(3))


class DisabledLook(unittest.TestCase):
    """The disabled look reads as a press that cannot act, and no button that
    always acts looks like it."""

    def test_it_stands_apart_from_every_button_look(self):
        import make_ui_kit
        kit = make_ui_kit.kit()
        with open(KIT_STYLES, encoding="utf-8") as f:
            looks = sorted(set(re.findall(r"Button\('Images/UI/([^']+)'", f.read())))
        self.assertIn("button_bluegray", looks)
        disabled = mean_colour(kit["button_disabled"])
        for name in looks:
            with self.subTest(name):
                other = mean_colour(kit[name])
                distance = sum((a - b) ** 2 for a, b in zip(disabled, other)) ** 0.5
                self.assertGreater(distance, 40, "%s %r against the disabled look's %r" % (name, other, disabled))

    def test_it_is_neutral_and_striped(self):
        import make_ui_kit
        pic = make_ui_kit.kit()["button_disabled"]
        r, g, b = mean_colour(pic)
        self.assertLess(max(r, g, b) - min(r, g, b), 12, "a tint of its own would read as a colour")
        pic.surface.flush()
        data, stride = bytes(pic.surface.get_data()), pic.surface.get_stride()
        row = [data[pic.h // 2 * stride + x * 4 + 1] for x in range(16, pic.w - 16)]
        self.assertGreater(max(row) - min(row), 20, "the stripes across its middle")


if __name__ == "__main__":
    if artkit.cairo is None:
        print("SKIPPED: pycairo is missing (Debian package python3-cairo)")
        sys.exit(SKIP)
    unittest.main()
