#!/usr/bin/env python3
"""The layout rules of layout_kit.screen(): what every generated screen gets."""
import copy
import glob
import os
import runpy
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import kit_styles  # noqa: E402
import layout_kit  # noqa: E402
import style_sites  # noqa: E402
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
        detail = popup("DetailPanel", [mask("DetailPanelMaskBtn"), board(400, 500, name="DetailContent")])
        c = content_of(screen("UIX", [mask(), board(600), label("Info", at(0, 0, 400, 40), "x", INK_28), detail]))
        self.assertEqual(c[-1]["name"], "CloseHint")
        self.assertEqual(c[-1]["components"][0]["text"], CLOSE_HINT_TEXT)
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
        own = label("CloseHint", at(0, -180, 520, 40), CLOSE_HINT_TEXT, SOFT_24, role=CLOSE_HINT)
        c = content_of(screen("UIX", [mask(), board(600), own]))
        self.assertEqual(len(named(c, "CloseHint")), 1)
        self.assertEqual(y_of(named(c, "CloseHint")[0]), -180)

    def test_a_full_height_board_is_fitted_into_the_margins_with_its_list(self):
        c = content_of(screen("UIX", [mask(), board(1240), *title("T", 600),
                                      grid_list("ItemList", at(0, -30, 640, 1080), (640, 160), columns=1),
                                      button("OkBtn", at(0, -560, 200, 72), "OK", BTN_GREEN_30)]))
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
        stars = popup("StarPanel", [mask("StarPanelMaskBtn"), board(400, 500, name="StarContent")])
        c = content_of(screen("UIX", [mask(), board(1000), *title("T", 480),
                                      grid_list("ItemList", at(0, 0, 640, 800), (640, 160), columns=1), stars]))
        order = [n["name"] for n in c]
        self.assertLess(order.index("ItemList"), order.index("TitleBg"))
        self.assertLess(order.index("Title"), order.index("StarPanel"))

    def test_an_off_centre_board_is_fitted_too(self):
        b = named(content_of(screen("UIX", [mask(), board(1000, y=200)])), "Panel")[0]
        self.assertLessEqual(y_of(b) + h_of(b) / 2, CANVAS_H / 2 - BOARD_MARGIN)


class RolesNotNames(unittest.TestCase):
    """The rules go by what a node says it is, whatever its name or size."""

    def test_only_the_board_its_lists_and_frames_change_height_when_a_board_is_fitted(self):
        cases = [  # node, keeps its height
            (label("Tall", at(0, 0, 600, 500), "x", INK_28), True),
            (picture("Plate", at(0, 0, 600, 500), FAINT_PANEL), True),
            (picture("Plate", at(0, 0, 600, 500), FAINT_PANEL, role=FRAME), False),
            (grid_list("ItemList", at(0, 0, 600, 500), (600, 100), columns=1), False),
            (grid_list("ItemList", at(0, 0, 600, 500), (600, 100), columns=1, fixed=True), True),
        ]
        for n, keeps in cases:
            c = content_of(screen("UIX", [mask(), board(1240), n]))
            self.assertEqual(h_of(c[2]) == 500, keeps, (n["name"], role_of(n)))
            self.assertLessEqual(h_of(c[1]), BOARD_MAX_H)

    def test_a_big_picture_ahead_of_the_board_is_not_taken_for_it(self):
        c = content_of(screen("UIX", [mask(), picture("Glow", at(0, 0, 640, 400), FAINT_PANEL), board(1240)]))
        self.assertEqual(h_of(named(c, "Glow")[0]), 400)
        self.assertLessEqual(h_of(named(c, "Panel")[0]), BOARD_MAX_H)

    def test_a_label_named_like_the_banner_stays_where_it_is_drawn(self):
        c = content_of(screen("UIX", [node("Bg", stretch()), label("Title", at(0, 300, 640, 130), "T", INK_32),
                                      label("Hint", at(0, -420, 640, 50), "h", SOFT_26)]))
        self.assertEqual([n["name"] for n in c], ["Bg", "Title", "Hint"])
        self.assertEqual(y_of(c[1]), 300)

    def test_the_hint_follows_the_mask_that_closes_not_its_name(self):
        cases = [  # the screen's mask, shows the hint
            (mask("Shade"), True),
            (picture("MaskBtn", stretch(), SHADE), False),
        ]
        for m, hint in cases:
            c = content_of(screen("UIX", [m, board(600)]))
            self.assertEqual(bool(named(c, "CloseHint")), hint, m["name"])

    def test_no_role_reaches_a_template(self):
        def roles(n):
            return ("role" in n) + sum(roles(k) for k in n.get("children", []))
        tree = screen("UIX", [mask(), board(1240), *title("T", 600), grid_list("ItemList", at(0, 0, 600, 500), (600, 100))])
        self.assertGreater(roles(tree), 0)
        self.assertEqual(roles(template_of(tree)), 0)


def rects_under(nodes):
    """Every node under nodes, by identity, with a copy of its rect."""
    out = {}

    def walk(n):
        out[id(n)] = (n, copy.deepcopy(n["rect"]))
        for k in n.get("children", []):
            walk(k)
    for n in nodes:
        walk(n)
    return out


def unreported_changes(before, fits):
    """Replays the reported moves on the rects as they were: what the replay does
    not reach is a change screen() made without saying so."""
    state = {i: copy.deepcopy(r) for i, (_, r) in before.items()}
    bad = []
    for f in fits:
        for m in f.moves:
            pair = state[id(m.node)]["anchoredPosition" if m.field == "y" else "sizeDelta"]
            if pair[1] != m.old:
                bad.append("%s: %s reported from %s, was %s" % (f.screen, m.path, m.old, pair[1]))
            pair[1] = m.new
    for i, (n, _) in before.items():
        if n["rect"] != state[i]:
            bad.append("%s moved without a report: %s -> %s" % (n["name"], state[i], n["rect"]))
    return bad


def fits_of(build):
    """The fits build() made, and the changes it made without reporting them."""
    del layout_kit.fitted[:]
    real = layout_kit.screen
    bad = []

    def checked(name, content, *a, **kw):
        before, first = rects_under(content), len(layout_kit.fitted)
        tree = real(name, content, *a, **kw)
        bad.extend(unreported_changes(before, layout_kit.fitted[first:]))
        return tree
    layout_kit.screen = checked
    try:
        build(checked)
    finally:
        layout_kit.screen = real
    return list(layout_kit.fitted), bad


class FitReports(unittest.TestCase):
    def test_a_fitted_screen_reports_every_node_it_moved(self):
        def build(screen_):
            screen_("UIX", [mask(), board(1240), *title("T", 600),
                            grid_list("ItemList", at(0, -30, 640, 1080), (640, 160), columns=1),
                            button("OkBtn", at(0, -560, 200, 72), "OK", BTN_GREEN_30),
                            popup("StarPanel", [mask("StarPanelMaskBtn"), board(400, 500, name="StarContent")])])
        fits, bad = fits_of(build)
        self.assertEqual(bad, [])
        self.assertEqual([(f.screen, f.old_h, f.new_h) for f in fits], [("UIX", 1240, BOARD_MAX_H)])
        report = "\n".join(fit_report(fits))
        for name in ("Panel", "TitleBg", "ItemList", "ItemListContent", "OkBtn"):
            self.assertIn(name, report)

    def test_a_banner_set_onto_an_unfitted_board_is_reported(self):
        fits, bad = fits_of(lambda screen_: screen_("UIX", [mask(), board(1000), *title("T", 490)]))
        self.assertEqual(bad, [])
        self.assertEqual([m.path for m in fits[0].moves], ["TitleBg", "Title"])

    def test_every_generated_screen_reports_what_it_moved(self):
        with tempfile.TemporaryDirectory() as out:
            fits, bad = fits_of(lambda _: run_generators(out))
        self.assertEqual(bad, [])
        self.assertGreater(len(fits), 0)


def run_generators(out):
    layout_kit.OUT = out
    try:
        for g in sorted(glob.glob(os.path.join(HERE, "*_make.py"))):
            runpy.run_path(g, run_name="__main__")
    finally:
        layout_kit.OUT = HERE


class NamedStyles(unittest.TestCase):
    def test_no_look_has_two_names(self):
        by_look = {}
        for name, look in kit_styles.named().items():
            by_look.setdefault(look, []).append(name)
        self.assertEqual([n for n in by_look.values() if len(n) > 1], [])

    def test_no_generator_spells_out_a_look_twice_or_one_that_has_a_name(self):
        spelled, unknown = style_sites.scan()
        self.assertGreater(len(spelled), 100)
        self.assertEqual(style_sites.spelled_twice(spelled), [])
        # a look the source does not show cannot be checked: name it, or spell it out
        self.assertEqual(unknown, [])

    def test_a_look_spelled_in_two_places_or_beside_its_name_is_caught(self):
        source = textwrap.dedent("""\
            from kit_styles import *
            INKY = "#123456"
            def caption(color, size=24):
                return Text(size, color)
            Button("Images/UI/button_dark", 17)
            Button("Images/UI/button_dark", 17)   # the same look in a second place
            BTN_GREEN_30.but(size=31)
            BTN_GREEN_30.but(size=31)             # through but() too
            Button("Images/UI/button_green", 30)  # a look that has a name
            Button("Images/UI/button_dark", 16)   # spelled out once: fine
            caption(INKY)
            caption("#123456", size=24)           # a builder hides no caller
            caption(INKY, 26)                     # once: fine
            for look in (BTN_GREEN_30,):
                look.but(size=19)                 # known only when run
            """)
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "Planted_make.py")
            with open(path, "w", encoding="utf-8") as f:
                f.write(source)
            spelled, unknown = style_sites.scan([path])
        found = style_sites.spelled_twice(spelled)
        self.assertEqual(len(found), 4, found)
        self.assertTrue(found[0].startswith("BTN_GREEN_30 at Planted_make.py:9"), found)
        self.assertIn("Planted_make.py:11, Planted_make.py:12", " ".join(found))
        self.assertEqual([(u[0], u[1]) for u in unknown], [("Planted_make.py", 15)])

    def test_looks_made_in_the_kit_or_under_other_names_are_followed(self):
        kit = textwrap.dedent("""\
            from kit_styles import *
            def ink(size, color=INK):
                return Text(size, color)
            def shaded(look):
                dim = look
                return dim.but(color="#00000080")
            """)
        source = textwrap.dedent("""\
            import dataclasses
            import planted_kit as pk
            from planted_kit import ink as pen
            from kit_styles import Text as T, INK_28 as BODY
            from dataclasses import replace as tweak
            pk.ink(40)                            # a builder of the kit
            pen(40)                               # the same look, the builder under an alias
            T(41, "#010203")
            pk.Text(41, "#010203")                # the class through the kit module
            dataclasses.replace(BODY, size=43)
            tweak(BODY, size=43)                  # replace under an alias
            tweak(BODY, size=28)                  # INK_28 again: a look that has a name
            pk.ink(44, pk.GOLD)                   # once: fine
            pk.shaded(BODY)                       # the kit makes a look the source does not show
            pk.no_such_look(3)                    # a kit call of nothing the kit has
            for size in (45,):
                pen(size)                         # known only when run
            """)
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, "planted_kit.py"), "w", encoding="utf-8") as f:
                f.write(kit)
            path = os.path.join(tmp, "Planted_make.py")
            with open(path, "w", encoding="utf-8") as f:
                f.write(source)
            spelled, unknown = style_sites.scan([path])
        found = style_sites.spelled_twice(spelled)
        self.assertEqual(len(found), 4, found)
        for sites in ("Planted_make.py:6, Planted_make.py:7", "Planted_make.py:8, Planted_make.py:9",
                      "Planted_make.py:10, Planted_make.py:11", "INK_28 at Planted_make.py:12"):
            self.assertIn(sites, " | ".join(found))
        self.assertIn(kit_styles.Text(44, kit_styles.GOLD), spelled)
        self.assertEqual([(u[0], u[1]) for u in unknown], [("Planted_make.py", n) for n in (14, 15, 17)])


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
