"""The looks the screen generators share: text, button, picture and mask styles,
each under one name. A look used in one place only may be spelled out there;
one used in two places is named here, and the kit's rule tests fail on a look
spelled out in two places or named twice (style_sites.py reads the generators'
source for them)."""
from dataclasses import dataclass, replace

# the inks, by the colour they are
WHITE = "#FFFFFF"
BLACK = "#000000"
INK = "#4A2A00"
SOFT = "#7A5A30"
DEEP_INK = "#3A2000"
AMBER = "#A45000"
PALE_GOLD = "#FFE9A8"
GOLD = "#FFE27A"
HONEY = "#FFD86B"
BLUE = "#2E6DB4"
OLIVE = "#2E5A00"
GREEN = "#2E7D32"
DUSK = "#5A4030"
UMBER = "#3B2A1A"
RUST = "#6B3A12"
BARK = "#4A2E14"
SILVER = "#D5DCEA"
MIST = "#C9D4E8"
GREY = "#8A93A6"
CREAM = "#FFF4D0"
# the dark plate texts in a quality colour sit on: the rules' bright greens, cyans
# and oranges read on it at 3 : 1 or better, and never on our cream boards
QUALITY_PLATE = "#A0A8C0"
# a figure and its caption on a faint panel near a board's darker foot
FIGURE_INK = "#8A4000"
CAPTION_INK = "#664826"
# the big confirm buttons' labels are rimmed in deep green
DEEP_GREEN_RIM = "#1A4A10"
# a button's white label is outlined in dark brown: it reads on the light top of
# every button's art, the dimmed and the disabled looks included
BUTTON_RIM = "#3A2A10"


class _Style:
    def but(self, **changes):
        """This look with a few fields changed (a one-off look of its own)."""
        return replace(self, **changes)


LEFT, RIGHT, UPPER = "MiddleLeft", "MiddleRight", "UpperCenter"


@dataclass(frozen=True)
class Text(_Style):
    """fit=True: a count that can grow without bound; the font steps down (not
    under 18 px) until it fits, on one line unless overflow says otherwise."""
    size: int
    color: str
    align: str = "MiddleCenter"
    outline: str = None
    width: int = 2
    fit: bool = False
    overflow: str = None
    rich: bool = None


@dataclass(frozen=True)
class Look(_Style):
    """A picture: its sprite (none: a plain colour), tint, nine-slicing and
    whether it takes presses. raycast=None leaves the field out of the template
    (the engine's default, true, applies): the spelling of the looks marked _BARE
    and of the pictures the older screens built press by press."""
    sprite: str = None
    color: str = None
    sliced: bool = True
    raycast: bool = False


@dataclass(frozen=True)
class Button(_Style):
    """A button's art and its label: white ink outlined in the dark rim unless
    said otherwise; raycast as for Look."""
    sprite: str
    size: int
    color: str = "#FFFFFF"
    outline: str = BUTTON_RIM
    raycast: bool = True


# the look of a press that cannot act now (refused, or not interactable), which
# the engine's button draws over a button's own art: neutral grey crossed by
# stripes, apart from every button look above that always acts
DISABLED_BUTTON = "Images/UI/button_disabled"


@dataclass(frozen=True)
class Mask(_Style):
    """The dimmed layer that closes its screen or popup; still=True: a press on
    it neither scales nor tints it."""
    sprite: str
    color: str
    sliced: bool = True
    raycast: bool = True
    still: bool = False


# ---------------- texts
# the ink and the size; _LEFT, _RIGHT, _TOP: the alignment (centred when none);
# _RIMMED: outlined in the buttons' rim; _FIT: shrinks to fit; _NOWRAP: one line that may
# run past its box; _PLAIN: no rich-text tags
AMBER_20 = Text(20, AMBER)
AMBER_22_LEFT = Text(22, AMBER, LEFT)
AMBER_34 = Text(34, AMBER)
BARK_30 = Text(30, BARK)
BARK_32 = Text(32, BARK)
BARK_32_LEFT = Text(32, BARK, LEFT)
BLUE_22_LEFT = Text(22, BLUE, LEFT)
BLUE_24_LEFT = Text(24, BLUE, LEFT)
CAPTION_INK_30_LEFT = Text(30, CAPTION_INK, LEFT)
DEEP_INK_22_LEFT = Text(22, DEEP_INK, LEFT)
DUSK_24 = Text(24, DUSK)
DUSK_26 = Text(26, DUSK)
DUSK_28_RIGHT = Text(28, DUSK, RIGHT)
GOLD_24_LEFT_NOWRAP = Text(24, GOLD, LEFT, overflow='Overflow')
GREEN_24_LEFT = Text(24, GREEN, LEFT)
GREEN_30 = Text(30, GREEN)
GREY_30_LEFT = Text(30, GREY, LEFT)
HONEY_24_LEFT_NOWRAP = Text(24, HONEY, LEFT, overflow='Overflow')
INK_18 = Text(18, INK)
INK_22 = Text(22, INK)
INK_26 = Text(26, INK)
INK_28 = Text(28, INK)
INK_28_LEFT = Text(28, INK, LEFT)
INK_30 = Text(30, INK)
INK_30_LEFT = Text(30, INK, LEFT)
INK_32 = Text(32, INK)
INK_32_LEFT = Text(32, INK, LEFT)
INK_34 = Text(34, INK)
MIST_22 = Text(22, MIST)
OLIVE_22 = Text(22, OLIVE)
OLIVE_24 = Text(24, OLIVE)
OLIVE_24_LEFT = Text(24, OLIVE, LEFT)
OLIVE_28 = Text(28, OLIVE)
PALE_GOLD_26 = Text(26, PALE_GOLD)
PALE_GOLD_28 = Text(28, PALE_GOLD)
PALE_GOLD_32 = Text(32, PALE_GOLD)
PALE_GOLD_38 = Text(38, PALE_GOLD)
RUST_26 = Text(26, RUST)
SILVER_24_LEFT_NOWRAP = Text(24, SILVER, LEFT, overflow='Overflow')
SOFT_22 = Text(22, SOFT)
SOFT_22_FIT = Text(22, SOFT, fit=True)
SOFT_22_LEFT = Text(22, SOFT, LEFT)
SOFT_22_LEFT_FIT = Text(22, SOFT, LEFT, fit=True)
SOFT_24 = Text(24, SOFT)
SOFT_24_LEFT = Text(24, SOFT, LEFT)
SOFT_26 = Text(26, SOFT)
SOFT_26_FIT = Text(26, SOFT, fit=True)
SOFT_26_LEFT = Text(26, SOFT, LEFT)
SOFT_28 = Text(28, SOFT)
SOFT_30_RIGHT = Text(30, SOFT, RIGHT)
SOFT_32 = Text(32, SOFT)
UMBER_30 = Text(30, UMBER)
WHITE_18_RIMMED_FIT = Text(18, WHITE, outline=BUTTON_RIM, fit=True)
# a chip count over its bar: a count of 19 digits takes a second line after its "/"
WHITE_18_RIMMED_FIT_WRAP = Text(18, WHITE, outline=BUTTON_RIM, fit=True, overflow="Wrap")
WHITE_22_RIMMED = Text(22, WHITE, outline=BUTTON_RIM)
WHITE_28_RIMMED = Text(28, WHITE, outline=BUTTON_RIM)
WHITE_22_RIMMED_FIT = Text(22, WHITE, outline=BUTTON_RIM, fit=True)
WHITE_24_FIT = Text(24, WHITE, fit=True)
WHITE_24_LEFT_NOWRAP = Text(24, WHITE, LEFT, overflow='Overflow')
WHITE_26 = Text(26, WHITE)
WHITE_28_LEFT_NOWRAP = Text(28, WHITE, LEFT, overflow='Overflow')
WHITE_30_LEFT_NOWRAP_PLAIN = Text(30, WHITE, LEFT, overflow='Overflow', rich=False)
WHITE_32_LEFT_RIMMED = Text(32, WHITE, LEFT, outline=BUTTON_RIM)

# ---------------- buttons
# the art and the label's size; _DEEP: the label rimmed in deep green; _BARE: see Look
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
BTN_RED_28 = Button('Images/UI/button_red', 28)
BTN_RED_30 = Button('Images/UI/button_red', 30)
BTN_RED_34 = Button('Images/UI/button_red', 34)
BTN_RED_34_BARE = Button('Images/UI/button_red', 34, raycast=None)
BTN_TAB_OFF_30_BARE = Button('Images/UI/tab_off', 30, raycast=None)
BTN_TAB_ON_28 = Button('Images/UI/tab_on', 28)
# the game-master panel's buttons
BTN_GM = Button('Images/UI/button_bluegray', 26, outline='#202830')
# the shop's tabs: black ink rimmed in cream
BTN_SHOP_TAB = Button('Images/UI/tab_on', 28, color=BLACK, outline=CREAM)


# ---------------- pictures
# a picture's art and tint; _FACE: a cell's face, white art tinted; _BARE: see Look
BAR_BACK = Look('Images/UI/bar_bg')
BAR_FILL = Look('Images/UI/bar_fill')
COIN_ICON = Look('Images/UI/icon_coin', sliced=False)
CREAM_FACE = Look('Images/UI/white', CREAM, sliced=False)
DARK_CELL_BARE = Look('Images/UI/panel', '#24324E', raycast=None)
DARK_PLATE = Look('Images/UI/panel', '#00000099')
DIAMOND_ICON = Look('Images/UI/icon_diamond', sliced=False)
DIVIDER = Look('Images/UI/white', '#3A4B70', sliced=False)
FAINT_PANEL = Look('Images/UI/panel', '#4A2A0022')
INPUT_FIELD_BARE = Look('Images/UI/input_bg', raycast=None)
IVORY_FACE = Look('Images/UI/white', '#FFF8E4')
PALE_CREAM_FACE = Look('Images/UI/white', '#FFF1D6')
PLACEHOLDER = Look('Images/UI/placeholder', sliced=False)
POPUP_BOARD = Look('Images/UI/popup', raycast=True)
QUALITY_FRAME = Look('Images/UI/quality/q1', sliced=False)
# the frames of the seven qualities, the first of them QUALITY_FRAME
QUALITY_FRAMES = [QUALITY_FRAME] + [QUALITY_FRAME.but(sprite="Images/UI/quality/q%d" % q) for q in range(2, 8)]
QUALITY_TAG_PLATE = Look('Images/UI/panel', QUALITY_PLATE)
SAND_FACE = Look('Images/UI/white', '#E9D5A4')
SHADE = Look('Images/UI/mask', '#000000B4', sliced=False, raycast=True)
SLATE_PANEL = Look('Images/UI/panel', '#33456A')
SLATE_PANEL_BARE = Look('Images/UI/panel', '#33456A', raycast=None)
STAR_ICON = Look('Images/UI/icon_star', sliced=False)
TAN_FACE = Look('Images/UI/white', '#F3E3C0')
WHITE_FACE = Look('Images/UI/white', WHITE)
# the backings of the lists that scroll on a backing of their own (see Look for
# the field they leave out)
DARK_LIST_BACKING = Look(color="#3B2A1AC8", raycast=None)
RANK_LIST_BACKING = Look(color="#1E2638", raycast=None)


# ---------------- masks
# the kit's mask; _STILL: the masks built press by press on the map, welfare and
# entry screens, which neither scale nor tint when pressed; _BARE: see Look
MASK_DIM = Mask("Images/UI/mask", "#000000B0")
MASK_STILL = Mask("Images/UI/white", "#000000B4", sliced=False, still=True)
MASK_STILL_BARE = Mask("Images/UI/mask", "#000000B4", sliced=False, raycast=None, still=True)


def named():
    """Every named style, by name."""
    return {k: v for k, v in globals().items() if isinstance(v, _Style)}
