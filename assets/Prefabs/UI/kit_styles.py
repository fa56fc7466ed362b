"""The looks the screen generators share: text, button, picture and mask styles,
each under one name. A look used in one place only may be spelled out there;
one used in two places is named here, and the kit's rule tests fail on a look
spelled out in two places or named twice."""
import os
import sys
from dataclasses import dataclass, replace

# every style spelled out outside this file since the dict was last cleared,
# with the places (file, line) that spelled it
spelled = {}


def _note(style):
    f = sys._getframe(2)
    # past the dataclass machinery and but(): the place is whoever called them
    while f is not None and (f.f_code.co_filename in ("<string>", replace.__code__.co_filename)
                             or (f.f_code.co_filename == __file__ and f.f_code.co_name != "<module>")):
        f = f.f_back
    if f is not None and f.f_code.co_filename != __file__:
        spelled.setdefault(style, set()).add((os.path.basename(f.f_code.co_filename), f.f_lineno))


# a button's white label is outlined in dark brown: it reads on the light top of
# every button's art, the dimmed and the disabled looks included
BUTTON_RIM = "#3A2A10"


class _Style:
    def __post_init__(self):
        _note(self)

    def but(self, **changes):
        """This look with a few fields changed (a one-off look of its own)."""
        return replace(self, **changes)


@dataclass(frozen=True)
class Button(_Style):
    """A button's art and its label: white ink outlined in the dark rim unless
    said otherwise. raycast=None leaves the field out of the art's picture (the
    engine's default, true, applies): the spelling of the buttons marked _BARE."""
    sprite: str
    size: int
    color: str = "#FFFFFF"
    outline: str = BUTTON_RIM
    raycast: bool = True


# ---------------- buttons
# the art and the label's size; _DEEP: the label rimmed in deep green (the big
# confirm buttons); _BARE: see Button
DEEP_GREEN_RIM = "#1A4A10"
BTN_BLUEGRAY_22 = Button('Images/UI/button_bluegray', 22)
BTN_BLUEGRAY_24 = Button('Images/UI/button_bluegray', 24)
BTN_BLUEGRAY_26 = Button('Images/UI/button_bluegray', 26)
BTN_BLUEGRAY_28_BARE = Button('Images/UI/button_bluegray', 28, raycast=None)
BTN_BLUEGRAY_30 = Button('Images/UI/button_bluegray', 30)
BTN_BLUEGRAY_30_BARE = Button('Images/UI/button_bluegray', 30, raycast=None)
BTN_GREEN_22 = Button('Images/UI/button_green', 22)
BTN_GREEN_26 = Button('Images/UI/button_green', 26)
BTN_GREEN_28 = Button('Images/UI/button_green', 28)
BTN_GREEN_30 = Button('Images/UI/button_green', 30)
BTN_GREEN_30_BARE = Button('Images/UI/button_green', 30, raycast=None)
BTN_GREEN_30_DEEP = Button('Images/UI/button_green', 30, outline=DEEP_GREEN_RIM)
BTN_GREEN_32 = Button('Images/UI/button_green', 32)
BTN_GREEN_34 = Button('Images/UI/button_green', 34)
BTN_GREEN_38_BARE = Button('Images/UI/button_green', 38, raycast=None)
BTN_GREEN_40_DEEP = Button('Images/UI/button_green', 40, outline=DEEP_GREEN_RIM)
BTN_NORMAL_24 = Button('Images/UI/button_normal', 24)
BTN_NORMAL_28 = Button('Images/UI/button_normal', 28)
BTN_NORMAL_30 = Button('Images/UI/button_normal', 30)
BTN_QUALITY_30 = Button('Images/UI/quality/q1', 30)
BTN_RED_22 = Button('Images/UI/button_red', 22)
BTN_RED_28 = Button('Images/UI/button_red', 28)
BTN_RED_30 = Button('Images/UI/button_red', 30)
BTN_RED_34 = Button('Images/UI/button_red', 34)
BTN_RED_34_BARE = Button('Images/UI/button_red', 34, raycast=None)
BTN_TAB_OFF_30_BARE = Button('Images/UI/tab_off', 30, raycast=None)
BTN_TAB_ON_28 = Button('Images/UI/tab_on', 28)
# the game-master panel's buttons
BTN_GM = Button('Images/UI/button_bluegray', 26, outline='#202830')
# the shop's tabs: black ink rimmed in cream
BTN_SHOP_TAB = Button('Images/UI/tab_on', 28, color='#000000', outline='#FFF4D0')


def named():
    """Every named style, by name."""
    return {k: v for k, v in globals().items() if isinstance(v, _Style)}
