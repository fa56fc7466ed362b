"""Node builders and layout rules shared by the screen-template generators in
this folder. The rules live in screen(): a board leaves BOARD_MARGIN of mask
above and below it (a taller board and its lists are fitted), the title banner
sits across the board's top edge and is drawn over its lists, and a screen that
closes from its mask shows CLOSE_HINT in the band under the board."""
import json
import os

ROOT = os.path.dirname(os.path.abspath(__file__))
# make_templates.py points this at a scratch folder to compare a fresh run with the committed files
OUT = os.environ.get("TEMPLATE_OUT", ROOT)
C = (0.5, 0.5)
TOP = (0.5, 1)
TL = (0, 1)


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=None):
    r = {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot: r["pivot"] = list(pivot)
    return r


def at(x, y, w, h, anchor=C):
    return rect(anchor, anchor, (x, y), (w, h))


def stretch(l=0, b=0, r=0, t=0):
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [l, b], "offsetMax": [-r, -t]}


def node(name, rc, comps=None, children=None, active=True):
    n = {"name": name, "rect": rc}
    if comps: n["components"] = comps
    if children: n["children"] = children
    if not active: n["active"] = False
    return n


def img(sprite=None, color=None, sliced=True, raycast=False):
    c = {"type": "Image"}
    if raycast is not None: c["raycastTarget"] = raycast
    if sprite: c["sprite"] = sprite
    if color: c["color"] = color
    if sprite and sliced: c["imageType"] = "Sliced"
    return c


def txt(text, size=28, color="#FFFFFF", align="MiddleCenter", outline=None, overflow=None, rich=None, width=2,
        fit=False):
    """fit=True: a count that can grow without bound; the font steps down (not
    under 16 px) until it fits, on one line unless overflow says otherwise."""
    c = {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if outline: c["outlineColor"] = outline; c["outlineWidth"] = width
    if fit:
        c["bestFit"] = True
        overflow = overflow or "Overflow"
    if overflow: c["horizontalOverflow"] = overflow
    if rich is not None: c["richText"] = rich
    return c


# the dark plate texts in a quality colour sit on: the rules' bright greens, cyans
# and oranges read on it at 3 : 1 or better, and never on our cream boards
QUALITY_PLATE = "#A0A8C0"


def quality_tag(name, x, y, size=26, w=84, h=40, outline=None):
    """A quality name ("普通", "传说") on a dark plate of its own, both named for the text."""
    return [node(name + "Bg", at(x, y, w, h), [img("Images/UI/panel", QUALITY_PLATE)]),
            label(name, at(x, y, w, h), "", size, "#FFFFFF", "MiddleCenter", outline)]


def clickable():
    return {"type": "UIScaleButton", "interactable": True}


def label(name, rc, text, size=28, color="#4A2A00", align="MiddleCenter", outline=None, active=True, **kw):
    return node(name, rc, [txt(text, size, color, align, outline, **kw)], active=active)


# a button's white label is outlined in dark brown: it reads on the light top of
# every button's art, the dimmed and the disabled looks included
BUTTON_RIM = "#3A2A10"


def button_text(text, size=30, color="#FFFFFF"):
    """The label of a button built node by node."""
    return label("Text", stretch(), text, size, color, "MiddleCenter", outline=BUTTON_RIM)


def button(name, rc, text, sprite="Images/UI/button_normal", size=30, color="#FFFFFF", outline=BUTTON_RIM, icon=None,
           active=True):
    kids = []
    if icon:
        kids.append(node("Icon", rect(TOP, TOP, (0, -30), (44, 44)), [img(icon, sliced=False)]))
        kids.append(node("Text", stretch(0, 4, 0, 50), [txt(text, size, color, "MiddleCenter", outline)]))
    else:
        kids.append(node("Text", stretch(), [txt(text, size, color, "MiddleCenter", outline)]))
    return node(name, rc, [img(sprite, raycast=True), clickable()], kids, active)


def hit(name="ClickBtn"):
    """A see-through button over the whole cell, drawn last so it takes the press."""
    return node(name, stretch(), [img(color="#00000000", raycast=True), clickable()])


def mask(name="MaskBtn", color="#000000B0"):
    return node(name, stretch(), [img("Images/UI/mask", color, raycast=True), clickable()])


def grid_list(name, rc, cell, spacing=(10, 10), columns=None, rows=None, clip=False):
    """A scrolling grid list (Name/NameView/NameContent); clip=True cuts cells
    off at the list's edges. The view always carries a see-through picture that
    takes presses, so a drag that starts in a gap between cells still moves it."""
    layout = {"type": "GridLayoutGroup", "cellSize": list(cell), "spacing": list(spacing)}
    if columns: layout.update(constraint="FixedColumnCount", constraintCount=columns)
    if rows: layout.update(constraint="FixedRowCount", constraintCount=rows)
    horizontal = rows is not None
    view = [img(color="#00000000", raycast=True),
            {"type": "ScrollRect", "horizontal": horizontal, "vertical": not horizontal,
             "content": name + "Content", "viewport": ""}]
    if clip:
        view.append({"type": "RectMask2D"})
    return node(name, rc, None, [
        node(name + "View", stretch(), view, [
            node(name + "Content", rect(TL, TL, (0, 0), (rc["sizeDelta"][0], rc["sizeDelta"][1]), pivot=(0, 1)), [layout])])])


def board(h, w=700, y=0, name="Panel"):
    return node(name, at(0, y, w, h), [img("Images/UI/popup", raycast=True)])


def banner_y(board_h, board_y=0):
    """Where the title banner sits: across the board's top edge."""
    return board_y + board_h / 2 - 20


def title(text, y, width=420, size=40):
    """The title banner: brown ink outlined in cream over the banner art."""
    return [node("TitleBg", at(0, y, width, 84), [img("Images/UI/popup_title")]),
            label("Title", at(0, y + 2, width, 84), text, size, "#4A2A00", outline="#FFF4D0")]


def light_title(text, y, width=420, text_width=None, size=40, anchor=C):
    """The banner with pale gold ink and no outline (lists and prompts)."""
    tw = width - 20 if text_width is None else text_width
    return [node("TitleBg", at(0, y, width, 84, anchor), [img("Images/UI/popup_title")]),
            label("Title", at(0, y, tw, 72, anchor), text, size, "#FFE9A8")]


# a figure and its caption on a faint panel near a board's darker foot
FIGURE_INK = "#8A4000"
CAPTION_INK = "#664826"


def stat_row(name, y, caption):
    """One figure of a record board: its caption on the left, the value (named
    like the row) on the right, on a faint panel."""
    return node(name, at(0, y, 560, 72), [img("Images/UI/panel", "#4A2A0022")], [
        label("Label", at(164, 0, 280, 60, (0, 0.5)), caption, 28, CAPTION_INK, "MiddleLeft"),
        label(name, at(-144, 0, 240, 60, (1, 0.5)), "0", 30, FIGURE_INK, "MiddleRight")])


def save(name, tree, sub=''):
    folder = os.path.join(OUT, sub)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + '.json'), 'w', encoding='utf-8') as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write('\n')


# The portrait canvas, and the band of mask left free above and below every board:
# wide enough to tap beside the board (a button is at least 64 px) and to hold the
# close hint under it.
CANVAS_W, CANVAS_H = 720, 1280
BOARD_MARGIN = 100
BOARD_MAX_H = CANVAS_H - 2 * BOARD_MARGIN
# inside a board, rows of widgets keep this far from its left and right edges
BOARD_PAD = 30
CLOSE_HINT = "点击空白处关闭"
HINT_INK = "#E0E6F0"
# the hint's place on every screen: the middle of the free band under the boards
HINT_Y = BOARD_MARGIN / 2 - CANVAS_H / 2


# the hint's backing: the band under the boards shows the lobby's bottom bar through
# the mask, so the hint sits on an opaque plate just wider than its words, which
# hides the one lobby label under it (商店) and keeps clear of the labels beside it
HINT_PLATE = (212, 52)


def close_hint(y, width=600, color=HINT_INK):
    return [node("CloseHintBg", at(0, y, *HINT_PLATE), [img("Images/UI/panel")]),
            label("CloseHint", at(0, y, width, 40), CLOSE_HINT, 24, color, outline="#000000")]


def board_of(content):
    """The screen's board: the first centred node after the mask that is large
    enough to be one."""
    for n in content:
        r = n["rect"]
        if n["name"] == "MaskBtn" or r.get("anchorMin") != [0.5, 0.5] or r.get("anchorMax") != [0.5, 0.5]:
            continue
        w, h = r["sizeDelta"]
        if w >= 400 and h >= 300:
            return n
    return None


def squeeze(nodes, old_h, new_h, keep=()):
    """Fits a board's centred contents from a board of old_h into one of new_h:
    positions scale with the board, lists and plain frames (anything taller
    than a third of the board, unless named in keep) shrink with it, widgets
    and groups keep their size."""
    k = new_h / old_h
    for n in nodes:
        r = n["rect"]
        if r.get("anchorMin") != [0.5, 0.5] or r.get("anchorMax") != [0.5, 0.5] or n["name"] == "MaskBtn":
            continue
        x, y = r["anchoredPosition"]
        w, h = r["sizeDelta"]
        is_list = bool(n.get("children")) and n["children"][0]["name"] == n["name"] + "View"
        if h == old_h or (n["name"] not in keep and h >= old_h / 3 and (is_list or not n.get("children"))):
            h = round(h * k)
            if is_list:
                content = n["children"][0]["children"][0]["rect"]
                content["sizeDelta"][1] = h
        r["anchoredPosition"] = [x, round(y * k)]
        r["sizeDelta"] = [w, h]
    return nodes


def screen(name, content, closes=None, hint_y=None):
    """A screen; one that closes when its mask is tapped (any with a MaskBtn,
    unless closes=False) shows the close hint in the free band under its board.
    The hint comes last, over the screen's own popups too: each of them closes
    from its mask as well, and none reaches into that band."""
    names = [n["name"] for n in content]
    if closes is None:
        closes = "MaskBtn" in names
    board = board_of(content)
    if board is not None and "MaskBtn" in names:
        r = board["rect"]
        old_h = r["sizeDelta"][1]
        room = CANVAS_H - 2 * (BOARD_MARGIN + abs(r["anchoredPosition"][1]))
        if old_h > room:
            squeeze(board.get("children", []), old_h, room)
            squeeze(content, old_h, room)
        top = r["anchoredPosition"][1] + r["sizeDelta"][1] / 2
        bottom = r["anchoredPosition"][1] - r["sizeDelta"][1] / 2
        if top > CANVAS_H / 2 - BOARD_MARGIN or bottom < BOARD_MARGIN - CANVAS_H / 2:
            raise ValueError("%s: board %s leaves less than %d px of mask above or below it"
                             % (name, board["name"], BOARD_MARGIN))
    # the title banner overlaps the board's top edge and is drawn over the board's
    # lists and frames, but under the screen's own popups (full-screen panels)
    banner = [n for n in content if n["name"] in ("TitleBg", "Title")]
    if banner and board is not None:
        r = board["rect"]
        highest = banner_y(r["sizeDelta"][1], r["anchoredPosition"][1])
        bg = next((n for n in banner if n["name"] == "TitleBg"), banner[0])
        lift = bg["rect"]["anchoredPosition"][1] - highest
        if lift > 0:
            for n in banner:
                n["rect"]["anchoredPosition"][1] -= lift
    if banner:
        rest = [n for n in content if n not in banner]
        at_ = next((i for i, n in enumerate(rest) if i > 0 and "offsetMin" in n["rect"]), len(rest))
        content = rest[:at_] + banner + rest[at_:]
    if closes and "CloseHint" not in names:
        content = content + close_hint(HINT_Y if hint_y is None else hint_y)
    return node(name, stretch(), None, [node("ContentRoot", stretch(), None, content)])
