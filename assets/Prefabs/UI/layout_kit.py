"""Node builders shared by the screen-template generators in this folder."""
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


def txt(text, size=28, color="#FFFFFF", align="MiddleCenter", outline=None, overflow=None, rich=None, width=2):
    c = {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if outline: c["outlineColor"] = outline; c["outlineWidth"] = width
    if overflow: c["horizontalOverflow"] = overflow
    if rich is not None: c["richText"] = rich
    return c


def clickable():
    return {"type": "UIScaleButton", "interactable": True}


def label(name, rc, text, size=28, color="#4A2A00", align="MiddleCenter", outline=None, active=True, **kw):
    return node(name, rc, [txt(text, size, color, align, outline, **kw)], active=active)


def button(name, rc, text, sprite="Images/UI/button_normal", size=30, color="#FFFFFF", outline="#3A2A10", icon=None,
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


def grid_list(name, rc, cell, spacing=(10, 10), columns=None, rows=None):
    layout = {"type": "GridLayoutGroup", "cellSize": list(cell), "spacing": list(spacing)}
    if columns: layout.update(constraint="FixedColumnCount", constraintCount=columns)
    if rows: layout.update(constraint="FixedRowCount", constraintCount=rows)
    horizontal = rows is not None
    return node(name, rc, None, [
        node(name + "View", stretch(), [{"type": "ScrollRect", "horizontal": horizontal, "vertical": not horizontal,
                                         "content": name + "Content", "viewport": ""}], [
            node(name + "Content", rect(TL, TL, (0, 0), (rc["sizeDelta"][0], rc["sizeDelta"][1]), pivot=(0, 1)), [layout])])])


def title(text, y, width=420):
    return [node("TitleBg", at(0, y, width, 84), [img("Images/UI/popup_title")]),
            label("Title", at(0, y + 2, width, 84), text, 40, "#4A2A00", outline="#FFF4D0")]


def save(name, tree, sub=''):
    folder = os.path.join(OUT, sub)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + '.json'), 'w', encoding='utf-8') as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write('\n')


def screen(name, content):
    return node(name, stretch(), None, [node("ContentRoot", stretch(), None, content)])
