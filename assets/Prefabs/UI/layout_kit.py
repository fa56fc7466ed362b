"""Node builders and layout rules shared by the screen-template generators in
this folder. The rules live in screen() and read each node's role (what the
node says it is, never guessed from its name or size): a board leaves
BOARD_MARGIN of mask above and below it (a taller board, its lists and frames
are fitted), the title banner sits across the board's top edge and is drawn
over its lists, and a screen that closes from its mask shows the close hint in
the band under the board."""
import json
import os
from typing import NamedTuple

from kit_styles import *  # noqa: F401,F403  (the named looks, for the generators too)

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


# What a node is, as the layout rules in screen() read it. A role lives in the
# generator's tree only: save() leaves it out of the template.
MASK = "mask"              # the dimmed layer that closes its screen or popup when tapped
BOARD = "board"            # the screen's board, fitted between the margins
BANNER = "banner"          # the title banner across the board's top edge
POPUP = "popup"            # a full-screen panel of the screen's own, drawn over its banner
CLOSE_HINT = "close hint"  # the hint under the board, and its plate
LIST = "list"              # a scrolling list that shrinks with its board
FIXED_LIST = "fixed list"  # a list that keeps its height when its board is fitted
FRAME = "frame"            # a plain frame behind a list or block that shrinks with its board
BUTTON = "button"
LABEL = "label"


def role_of(n):
    """A node without a role is a part: it keeps its size and moves with its board."""
    return n.get("role")


def node(name, rc, comps=None, children=None, active=True, role=None):
    n = {"name": name, "rect": rc}
    if comps: n["components"] = comps
    if children: n["children"] = children
    if not active: n["active"] = False
    if role: n["role"] = role
    return n


def popup(name, children, active=True):
    """A full-screen panel of the screen's own (a detail or a choice over the board)."""
    return node(name, stretch(), None, children, active, POPUP)


def _image(sprite=None, color=None, sliced=True, raycast=False):
    c = {"type": "Image"}
    if raycast is not None: c["raycastTarget"] = raycast
    if sprite: c["sprite"] = sprite
    if color: c["color"] = color
    if sprite and sliced: c["imageType"] = "Sliced"
    return c


def img(look):
    """The Image component of a picture in a Look."""
    return _image(look.sprite, look.color, look.sliced, look.raycast)


def picture(name, rc, look, active=True, role=None):
    """A node that shows one picture in a Look."""
    return node(name, rc, [img(look)], active=active, role=role)


def _text(text, size, color, align="MiddleCenter", outline=None, width=2, fit=False, overflow=None, rich=None):
    c = {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if outline: c["outlineColor"] = outline; c["outlineWidth"] = width
    if fit:
        c["bestFit"] = True
        overflow = overflow or "Overflow"
    if overflow: c["horizontalOverflow"] = overflow
    if rich is not None: c["richText"] = rich
    return c


def txt(text, style):
    """The Text component of a text in a Text style."""
    return _text(text, style.size, style.color, style.align, style.outline, style.width, style.fit, style.overflow,
                 style.rich)


def quality_tag(name, x, y, style, w=84, h=40):
    """A quality name ("普通", "传说") on a dark plate of its own, both named for the text."""
    return [node(name + "Bg", at(x, y, w, h), [img(QUALITY_TAG_PLATE)]),
            label(name, at(x, y, w, h), "", style)]


def clickable(disabled=None):
    c = {"type": "UIScaleButton", "interactable": True}
    if disabled: c["disabledSprite"] = disabled
    return c


def still_clickable():
    """A button that neither scales nor tints when pressed."""
    return {"type": "UIScaleButton", "interactable": True, "scaleable": False, "transition": "None"}


def label(name, rc, text, style, active=True, role=LABEL):
    """A text in a Text style."""
    return node(name, rc, [txt(text, style)], active=active, role=role)


def empty_line(name, rc, text):
    """The line a list shows over itself while it holds nothing, saying why; its
    screen shows it (hidden until then)."""
    return label(name, rc, text, SOFT_26, active=False)


def button(name, rc, text, style, icon=None, active=True):
    """A button in a Button style; icon: a picture (a Look) over its label."""
    kids = []
    face = _text(text, style.size, style.color, outline=style.outline)
    if icon:
        kids.append(node("Icon", rect(TOP, TOP, (0, -30), (44, 44)), [img(icon)]))
        kids.append(node("Text", stretch(0, 4, 0, 50), [face]))
    else:
        kids.append(node("Text", stretch(), [face]))
    return node(name, rc, [_image(style.sprite, raycast=style.raycast), clickable(DISABLED_BUTTON)], kids, active, BUTTON)


def hit(name="ClickBtn"):
    """A see-through button over the whole cell, drawn last so it takes the press."""
    return node(name, stretch(), [_image(color="#00000000", raycast=True), clickable()], role=BUTTON)


def mask(name="MaskBtn", style=MASK_DIM):
    """The dimmed layer over the whole screen that closes it when tapped."""
    press = still_clickable() if style.still else clickable()
    return node(name, stretch(), [_image(style.sprite, style.color, style.sliced, style.raycast), press], role=MASK)


def grid_list(name, rc, cell, spacing=(10, 10), columns=None, rows=None, clip=False, fixed=False):
    """A scrolling grid list (Name/NameView/NameContent); clip=True cuts cells
    off at the list's edges; fixed=True keeps its height when its board is
    fitted. The view always carries a see-through picture that takes presses,
    so a drag that starts in a gap between cells still moves it."""
    layout = {"type": "GridLayoutGroup", "cellSize": list(cell), "spacing": list(spacing)}
    if columns: layout.update(constraint="FixedColumnCount", constraintCount=columns)
    if rows: layout.update(constraint="FixedRowCount", constraintCount=rows)
    horizontal = rows is not None
    view = [_image(color="#00000000", raycast=True),
            {"type": "ScrollRect", "horizontal": horizontal, "vertical": not horizontal,
             "content": name + "Content", "viewport": ""}]
    if clip:
        view.append({"type": "RectMask2D"})
    return node(name, rc, None, [
        node(name + "View", stretch(), view, [
            node(name + "Content", rect(TL, TL, (0, 0), (rc["sizeDelta"][0], rc["sizeDelta"][1]), pivot=(0, 1)), [layout])])],
        role=FIXED_LIST if fixed else LIST)


def backed_list(name, rc, cell, spacing, columns, backing):
    """A scrolling list of columns on a backing picture (a Look): the list's
    own node scrolls its view (Name/NameView/NameContent), whose content
    starts with no height."""
    layout = {"type": "GridLayoutGroup", "cellSize": list(cell), "spacing": list(spacing),
              "constraint": "FixedColumnCount", "constraintCount": columns}
    scroll = {"type": "ScrollRect", "vertical": True, "horizontal": False, "content": name + "View/" + name + "Content",
              "viewport": name + "View"}
    return node(name, rc, [img(backing), scroll], [
        node(name + "View", stretch(), [_image(color="#00000000", raycast=None)], [
            node(name + "Content", rect(TL, TL, (0, 0), (rc["sizeDelta"][0], 0), pivot=(0, 1)), [layout])])],
        role=LIST)


def board(h, w=700, y=0, name="Panel"):
    return node(name, at(0, y, w, h), [img(POPUP_BOARD)], role=BOARD)


def banner_y(board_h, board_y=0):
    """Where the title banner sits: across the board's top edge."""
    return board_y + board_h / 2 - 20


def title(text, y, width=420, size=40):
    """The title banner: brown ink outlined in cream over the banner art."""
    return [node("TitleBg", at(0, y, width, 84), [_image("Images/UI/popup_title")], role=BANNER),
            node("Title", at(0, y + 2, width, 84), [_text(text, size, INK, outline=CREAM)], role=BANNER)]


def light_title(text, y, width=420, text_width=None, size=40, anchor=C):
    """The banner with pale gold ink and no outline (lists and prompts)."""
    tw = width - 20 if text_width is None else text_width
    return [node("TitleBg", at(0, y, width, 84, anchor), [_image("Images/UI/popup_title")], role=BANNER),
            node("Title", at(0, y, tw, 72, anchor), [_text(text, size, PALE_GOLD)], role=BANNER)]


def prompt_title(text):
    """The light banner of a small prompt popup, hung from the popup's top edge."""
    return light_title(text, -10, width=500, text_width=460, size=38, anchor=TOP)


def stat_row(name, y, caption):
    """One figure of a record board: its caption on the left, the value (named
    like the row) on the right, on a faint panel."""
    return node(name, at(0, y, 560, 72), [img(FAINT_PANEL)], [
        node("Label", at(164, 0, 280, 60, (0, 0.5)), [_text(caption, 28, CAPTION_INK, LEFT)], role=LABEL),
        node(name, at(-144, 0, 240, 60, (1, 0.5)), [_text("0", 30, FIGURE_INK, RIGHT)], role=LABEL)])


def template_of(n):
    """The node as the template holds it: without the roles."""
    return {k: [template_of(c) for c in v] if k == "children" else v for k, v in n.items() if k != "role"}


def save(name, tree, sub=''):
    folder = os.path.join(OUT, sub)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + '.json'), 'w', encoding='utf-8') as f:
        json.dump(template_of(tree), f, ensure_ascii=False, indent=1)
        f.write('\n')


# The portrait canvas, and the band of mask left free above and below every board:
# wide enough to tap beside the board (a button is at least 64 px) and to hold the
# close hint under it.
CANVAS_W, CANVAS_H = 720, 1280
BOARD_MARGIN = 100
BOARD_MAX_H = CANVAS_H - 2 * BOARD_MARGIN
# inside a board, rows of widgets keep this far from its left and right edges
BOARD_PAD = 30
CLOSE_HINT_TEXT = "点击空白处关闭"
HINT_INK = "#E0E6F0"
# the hint's place on every screen: the middle of the free band under the boards
HINT_Y = BOARD_MARGIN / 2 - CANVAS_H / 2


# the hint's backing: the band under the boards shows the lobby's bottom bar through
# the mask, so the hint sits on an opaque plate just wider than its words, which
# hides the one lobby label under it (属性商店) and keeps clear of the labels beside it
HINT_PLATE = (212, 52)


def close_hint(y, width=600, color=HINT_INK):
    return [node("CloseHintBg", at(0, y, *HINT_PLATE), [_image("Images/UI/panel")], role=CLOSE_HINT),
            node("CloseHint", at(0, y, width, 40), [_text(CLOSE_HINT_TEXT, 24, color, outline=BLACK)], role=CLOSE_HINT)]


def board_of(content):
    """The screen's board: the first node of the screen that says it is one."""
    return next((n for n in content if role_of(n) == BOARD), None)


def _centred(r):
    return r.get("anchorMin") == [0.5, 0.5] and r.get("anchorMax") == [0.5, 0.5]


def _fits_with_board(n):
    return role_of(n) in (BOARD, LIST, FRAME)


class Move(NamedTuple):
    """One change screen() made to a node it was given."""
    node: dict
    path: str
    field: str  # "y" or "height"
    old: float
    new: float
    why: str = ""


class Fit(NamedTuple):
    """What screen() moved on one screen to fit its board and banner."""
    screen: str
    board: str
    old_h: float
    new_h: float
    moves: list


# every fit screen() has made since the list was last cleared: make_templates shows them
fitted = []


def fit_report(fits):
    lines = []
    for f in fits:
        lines.append("%s: board %s %s" % (f.screen, f.board, "fitted from %g to %g px" % (f.old_h, f.new_h)
                                          if f.old_h != f.new_h else "keeps its %g px" % f.old_h))
        rows = []  # one line a node and reason: "ShopItemList y -115 -> -107, height 890 -> 829"
        for m in f.moves:
            if not rows or rows[-1][1] is not m.node or rows[-1][0] != m.why:
                rows.append([m.why, m.node, m.path, []])
            rows[-1][3].append("%s %g -> %g" % (m.field, m.old, m.new))
        for why, _, path, changes in rows:
            lines.append("  %s %s%s" % (path, ", ".join(changes), " (%s)" % why if why else ""))
    return lines


def squeeze(nodes, old_h, new_h, path=""):
    """Fits a board's centred contents from a board of old_h into one of new_h:
    positions scale with the board; the board itself, its lists and its frames
    shrink with it, everything else keeps its size. Returns the moves it made."""
    k = new_h / old_h
    moves = []
    for n in nodes:
        r = n["rect"]
        if not _centred(r) or role_of(n) == MASK:
            continue
        where = path + n["name"]
        x, y = r["anchoredPosition"]
        w, h = r["sizeDelta"]
        fit_h = round(h * k) if _fits_with_board(n) else h
        r["anchoredPosition"] = [x, round(y * k)]
        r["sizeDelta"] = [w, fit_h]
        if r["anchoredPosition"][1] != y:
            moves.append(Move(n, where, "y", y, r["anchoredPosition"][1]))
        if fit_h != h:
            moves.append(Move(n, where, "height", h, fit_h))
        if role_of(n) == LIST:
            view = n["children"][0]
            content = view["children"][0]
            if content["rect"]["sizeDelta"][1] != fit_h:
                moves.append(Move(content, "%s/%s/%s" % (where, view["name"], content["name"]), "height",
                                  content["rect"]["sizeDelta"][1], fit_h))
                content["rect"]["sizeDelta"][1] = fit_h
    return moves


def screen(name, content, closes=None, hint_y=None):
    """A screen; one that closes when its mask is tapped (any with a mask,
    unless closes=False) shows the close hint in the free band under its board.
    The hint comes last, over the screen's own popups too: each of them closes
    from its mask as well, and none reaches into that band."""
    roles = {role_of(n) for n in content}
    if closes is None:
        closes = MASK in roles
    board = board_of(content)
    moves = []
    old_h = board and board["rect"]["sizeDelta"][1]
    if board is not None and MASK in roles:
        r = board["rect"]
        room = CANVAS_H - 2 * (BOARD_MARGIN + abs(r["anchoredPosition"][1]))
        if old_h > room:
            moves += squeeze(board.get("children", []), old_h, room, board["name"] + "/")
            moves += squeeze(content, old_h, room)
        top = r["anchoredPosition"][1] + r["sizeDelta"][1] / 2
        bottom = r["anchoredPosition"][1] - r["sizeDelta"][1] / 2
        if top > CANVAS_H / 2 - BOARD_MARGIN or bottom < BOARD_MARGIN - CANVAS_H / 2:
            raise ValueError("%s: board %s leaves less than %d px of mask above or below it"
                             % (name, board["name"], BOARD_MARGIN))
    # the title banner overlaps the board's top edge and is drawn over the board's
    # lists and frames, but under the screen's own popups
    banner = [n for n in content if role_of(n) == BANNER]
    if banner and board is not None:
        r = board["rect"]
        highest = banner_y(r["sizeDelta"][1], r["anchoredPosition"][1])
        lift = banner[0]["rect"]["anchoredPosition"][1] - highest  # its picture comes first
        if lift > 0:
            for n in banner:
                y = n["rect"]["anchoredPosition"][1]
                n["rect"]["anchoredPosition"][1] = y - lift
                moves.append(Move(n, n["name"], "y", y, y - lift, "banner onto the board's top edge"))
    if moves:
        fitted.append(Fit(name, board["name"], old_h, board["rect"]["sizeDelta"][1], moves))
    if banner:
        rest = [n for n in content if n not in banner]
        at_ = next((i for i, n in enumerate(rest) if role_of(n) == POPUP), len(rest))
        content = rest[:at_] + banner + rest[at_:]
    if closes and CLOSE_HINT not in roles:
        content = content + close_hint(HINT_Y if hint_y is None else hint_y)
    return node(name, stretch(), None, [node("ContentRoot", stretch(), None, content)])
