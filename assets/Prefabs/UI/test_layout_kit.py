#!/usr/bin/env python3
"""The layout rules of layout_kit.screen(): what every generated screen gets."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403,E402


def content_of(tree):
    return tree["children"][0]["children"]


def named(nodes, name):
    return [n for n in nodes if n["name"] == name]


def y_of(n):
    return n["rect"]["anchoredPosition"][1]


def h_of(n):
    return n["rect"]["sizeDelta"][1]


class ScreenRules(unittest.TestCase):
    def test_a_screen_that_closes_from_its_mask_shows_the_hint_under_its_board_last(self):
        popup = node("DetailPanel", stretch(), None, [mask("DetailPanelMaskBtn"), board(400, 500, name="DetailContent")])
        c = content_of(screen("UIX", [mask(), board(600), label("Info", at(0, 0, 400, 40), "x"), popup]))
        self.assertEqual(c[-1]["name"], "CloseHint")
        self.assertEqual(c[-1]["components"][0]["text"], CLOSE_HINT)
        self.assertLess(y_of(c[-1]), -300)                       # below the board's bottom edge
        self.assertGreater(y_of(c[-1]) - 20, -CANVAS_H / 2)      # and inside the canvas
        plate = c[-2]                                            # on an opaque plate of its own
        self.assertEqual(plate["name"], "CloseHintBg")
        self.assertEqual(y_of(plate), y_of(c[-1]))
        self.assertNotIn("color", plate["components"][0])

    def test_no_hint_without_a_mask_or_when_the_mask_does_not_close(self):
        for content, closes in (([board(600)], None), ([mask(), board(600)], False)):
            self.assertEqual(named(content_of(screen("UIX", content, closes=closes)), "CloseHint"), [])

    def test_a_screen_keeps_a_hint_of_its_own(self):
        own = label("CloseHint", at(0, -180, 520, 40), CLOSE_HINT, 24)
        c = content_of(screen("UIX", [mask(), board(600), own]))
        self.assertEqual(len(named(c, "CloseHint")), 1)
        self.assertEqual(y_of(named(c, "CloseHint")[0]), -180)

    def test_a_full_height_board_is_fitted_into_the_margins_with_its_list(self):
        c = content_of(screen("UIX", [mask(), board(1240), *title("T", 600),
                                      grid_list("ItemList", at(0, -30, 640, 1080), (640, 160), columns=1),
                                      button("OkBtn", at(0, -560, 200, 72), "OK")]))
        b = named(c, "Panel")[0]
        self.assertLessEqual(h_of(b), BOARD_MAX_H)
        self.assertLessEqual(y_of(b) + h_of(b) / 2, CANVAS_H / 2 - BOARD_MARGIN)
        self.assertGreaterEqual(y_of(b) - h_of(b) / 2, BOARD_MARGIN - CANVAS_H / 2)
        lst = named(c, "ItemList")[0]
        self.assertLess(h_of(lst), 1080)
        content = lst["children"][0]["children"][0]
        self.assertEqual(content["rect"]["sizeDelta"][1], h_of(lst))
        self.assertEqual(h_of(named(c, "OkBtn")[0]), 72)        # widgets keep their size
        self.assertLessEqual(y_of(named(c, "TitleBg")[0]), banner_y(h_of(b)))

    def test_the_title_banner_is_drawn_over_lists_but_under_popups(self):
        popup = node("StarPanel", stretch(), None, [mask("StarPanelMaskBtn"), board(400, 500, name="StarContent")])
        c = content_of(screen("UIX", [mask(), board(1000), *title("T", 480),
                                      grid_list("ItemList", at(0, 0, 640, 800), (640, 160), columns=1), popup]))
        order = [n["name"] for n in c]
        self.assertLess(order.index("ItemList"), order.index("TitleBg"))
        self.assertLess(order.index("Title"), order.index("StarPanel"))

    def test_an_off_centre_board_is_fitted_too(self):
        b = named(content_of(screen("UIX", [mask(), board(1000, y=200)])), "Panel")[0]
        self.assertLessEqual(y_of(b) + h_of(b) / 2, CANVAS_H / 2 - BOARD_MARGIN)


def takes_presses(n):
    return any(c["type"] == "Image" and c.get("raycastTarget", True) for c in n.get("components", []))


def child_at(n, path):
    for part in filter(None, path.split("/")):
        n = next((c for c in n.get("children", []) if c["name"] == part), None)
        if n is None:
            return None
    return n


class ListRules(unittest.TestCase):
    def test_every_kit_list_view_takes_presses_between_its_cells(self):
        for clip in (False, True):
            for kw in ({"columns": 1}, {"rows": 1}):
                view = grid_list("ItemList", at(0, 0, 640, 800), (640, 160), clip=clip, **kw)["children"][0]
                self.assertTrue(takes_presses(view), (clip, kw))

    def test_every_scroll_view_of_the_committed_templates_takes_presses_in_its_viewport(self):
        import glob
        import json
        here = os.path.dirname(os.path.abspath(__file__))
        bad = []

        def walk(n, fn):
            for c in n.get("components", []):
                if c["type"] in ("ScrollRect", "ScrollView"):
                    vp = child_at(n, c.get("viewport", "Viewport")) or n
                    if not takes_presses(vp) and not takes_presses(n):
                        bad.append("%s: %s" % (fn, n["name"]))
            for k in n.get("children", []):
                walk(k, fn)

        for fn in sorted(glob.glob(os.path.join(here, "**", "*.json"), recursive=True)):
            with open(fn, encoding="utf-8") as f:
                walk(json.load(f), os.path.relpath(fn, here))
        self.assertEqual(bad, [])


if __name__ == "__main__":
    unittest.main()
