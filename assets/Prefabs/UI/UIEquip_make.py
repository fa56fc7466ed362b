#!/usr/bin/env python3
"""Writes the layout templates of the equipment, equipment-tier, shop, bag,
gold-finger, gamble and lottery screens and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)
# ---------------- equipment ----------------
def equip_face(lock_active):
    """Frame, picture, level, upgrade level and lock mark of a piece."""
    return [
        picture("EquipBg", at(0, 12, 104, 104), QUALITY_FRAME),
        picture("EquipImg", at(0, 12, 80, 80), PLACEHOLDER),
        label("EquipLevel", rect((0.5, 0), (0.5, 0), (0, 16), (120, 30)), "1级", WHITE_22_RIMMED),
        # inside the frame's top-right corner at every upgrade level (+20 the widest)
        label("UpgradeLevel", at(24, 46, 44, 28), "", Text(22, '#FF6EF0', RIGHT, outline='#2A0020')),
        label("LockState", at(-36, 50, 40, 28), "锁", Text(20, GOLD, outline=BUTTON_RIM), active=lock_active),
    ]


save("EquipCell", node("EquipCell", rect(TL, TL, (0, 0), (122, 152)), [img(TAN_FACE)],
                       equip_face(False) + [hit()]), "WrapGroup")

slot_names = ["武器", "头盔", "衣服", "鞋子", "腰带", "护手"]
slots = []
for n in range(1, 7):
    col, row = (n - 1) % 3, (n - 1) // 3
    x, y = -220 + col * 220, 360 - row * 170
    kids = [picture("Empty", stretch(), Look('Images/UI/panel', '#4A2A0033')),
            label("SlotName", rect((0.5, 0), (0.5, 0), (0, 74), (120, 30)), slot_names[n - 1], Text(24, '#5A4020'))]
    kids += equip_face(True) + [hit()]
    slots.append(node("WearEquipCell%d" % n, at(x, y, 130, 156), None, kids))

tabs = [("EquipTypeBtn0", "全部")] + [("EquipTypeBtn%d" % n, s) for n, s in enumerate(slot_names, 1)]
# the tab row keeps the board's inner padding on both sides
lie = []
step = (700 - 2 * BOARD_PAD) // len(tabs)
for i, (n, s) in enumerate(tabs):
    x = (i - (len(tabs) - 1) / 2) * step
    lie.append(button(n, at(x, 24, step - 6, 64), s, BTN_BLUEGRAY_24))
    lie.append(label("EquipTypeCount%d" % i, at(x, -28, step - 6, 32), "0", INK_22))

# the rules print an upgraded piece's bonus in bright pink: its words sit on a dark plate
words = [label("BaseValue", at(0, 140, 540, 40), "", Text(26, CREAM, LEFT)),
         label("ExtraValue1", at(0, 100, 540, 40), "", Text(26, '#8CCBFF', LEFT))]
words += [label("AdvanceProperty%d" % k, at(0, 54 - (k - 1) * 40, 540, 38), "", Text(24, '#D9ADFF', LEFT))
          for k in range(1, 6)]
detail = popup("EquipDetialPanel", [
    mask("EquipDetialPanelMaskBtn"),
    node("EquipDetialContent", at(0, 0, 640, 1000), [img(POPUP_BOARD)], [
        picture("EquipDetialEquipBg", at(-200, 360, 140, 140), QUALITY_FRAME),
        picture("EquipDetialEquipImg", at(-200, 360, 112, 112), PLACEHOLDER),
        label("EquipDetialEquipName", at(70, 410, 360, 44), "", INK_32_LEFT),
        label("EquipDetialUpgradeLevel", at(270, 410, 90, 44), "", Text(28, '#B0209A', LEFT)),
        label("EquipDetialEquipLevel", at(70, 360, 360, 40), "", Text(28, SOFT, LEFT)),
        *quality_tag("EquipDetialQualityName", -64, 312, WHITE_28_RIMMED, 92, 42),
        picture("WordsBg", at(0, 0, 580, 360), Look('Images/UI/panel')), *words,
        label("SellCoin", at(0, -220, 400, 36), "", SOFT_24),
        # each stock sits above its button, on one line between the two button rows
        label("WashItemCount", at(-150, -362, 290, 30), "", SOFT_22_FIT),
        label("UpgradeItemCount", at(150, -362, 290, 30), "", SOFT_22_FIT),
        button("EquipDetialWearBtn", at(-200, -300, 180, 72), "穿戴", BTN_GREEN_30),
        button("EquipDetialSellBtn", at(0, -300, 180, 72), "出售", BTN_RED_30),
        button("EquipDetialLockBtn", at(200, -300, 180, 72), "加锁", BTN_NORMAL_30),
        button("EquipWashBtn", at(-150, -424, 200, 72), "洗炼", BTN_BLUEGRAY_30),
        button("EquipUpgradeBtn", at(150, -424, 200, 72), "强化", BTN_BLUEGRAY_30),
    ])])

quality_names = ["白色", "绿色", "蓝色", "紫色", "橙色"]
rows = []
for q in range(1, 6):
    y = 250 - (q - 1) * 96
    rows.append(label("QualityName%d" % q, at(-190, y, 160, 64), quality_names[q - 1] + "品质", INK_28))
    rows.append(picture("StateBg%d" % q, at(0, y, 150, 52), DARK_PLATE))
    rows.append(label("OpenAutoState%d" % q, at(0, y, 150, 52), "关闭中", WHITE_26))
    rows.append(button("OpenAutoBtn%d" % q, at(180, y, 150, 72), "切换", Button('Images/UI/button_bluegray', 28)))
autosell = popup("AutoSellPanel", [
    mask("AutoSellPanelMaskBtn"),
    node("AutoSellContent", at(0, 0, 600, 760), [img(POPUP_BOARD)],
         title("自动出售", 340) + rows + [
             label("Hint", at(0, -210, 520, 40), "开启后掉落的该品质仙器将自动出售", SOFT_22),
             button("SellAllEquipBtn", at(0, -290, 320, 80), "一键出售", BTN_RED_34)])])

equip_panel = node("EquipPanel", stretch(), None, [
    board(BOARD_MAX_H, name="Bg"),
    *title("仙器", banner_y(BOARD_MAX_H)),
    *slots,
    node("LieBiao", at(0, 40, 700, 120), None, lie),
    picture("ListBg", at(0, -235, 660, 410), FAINT_PANEL, role=FRAME),
    grid_list("EquipList", at(0, -235, 650, 400), (122, 152), (8, 8), columns=5),
    empty_line("EquipListEmpty", at(0, -235, 600, 44), "暂无仙器，战斗中掉落"),
    button("OpenAutoSellPanelBtn", at(0, -490, 260, 72), "自动出售", BTN_GREEN_30),
    detail, autosell])
save("UIEquip", screen("UIEquip", [mask(), equip_panel]))

# ---------------- equipment tier ----------------
save("UIEquipLevel", screen("UIEquipLevel", [
    mask(), board(520, 620), *title("仙器阶级", 230),
    label("NowLevel", at(0, 110, 560, 50), "当前掉落仙器阶级：Lv0", INK_32),
    label("NextLevel", at(0, 20, 560, 90), "", SOFT_26),
    button("UpgradeBtn", at(0, -140, 300, 88), "挑战下一阶", BTN_GREEN_34)]))

# ---------------- shop ----------------
save("ShopItemCell", node("ShopItemCell", rect(TL, TL, (0, 0), (200, 300)), [img(TAN_FACE)], [
    picture("Quality", at(0, 76, 110, 110), QUALITY_FRAME),
    picture("Img", at(0, 76, 84, 84), PLACEHOLDER),
    label("Reward", at(0, 0, 190, 34), "", INK_22),
    label("Cost", at(0, -36, 190, 30), "", AMBER_20),
    label("Limit", at(0, -68, 190, 28), "", Text(20, SOFT)),
    button("BuyBtn", at(0, -114, 160, 64), "购买", BTN_GREEN_26)]), "WrapGroup")
save("UIShop", screen("UIShop", [
    mask(), board(1160), *title("商店", 540),
    button("OpenCoinBtn", at(-220, 440, 200, 72), "灵石商店", BTN_SHOP_TAB),
    button("OpenDiamondBtn", at(0, 440, 200, 72), "深渊石商店", BTN_SHOP_TAB),
    button("OpenTowerCoinBtn", at(220, 440, 200, 72), "碎片商店", BTN_SHOP_TAB),
    picture("BalanceBg", at(0, 362, 660, 56), Look('Images/UI/panel', '#000000B0')),
    # the fragment stock is a plain count: it takes the widest place
    label("Coin", at(-225, 362, 200, 50), "灵石 0", Text(24, GOLD, fit=True)),
    label("Diamond", at(-25, 362, 200, 50), "钻石 0", Text(24, '#FFC2F0', fit=True)),
    label("TowerCoin", at(197, 362, 262, 50), "怨灵碎片 0", Text(24, MIST, fit=True)),
    grid_list("ShopItemList", at(0, -115, 640, 890), (200, 300), (20, 16), columns=3)]))

# ---------------- bag ----------------
# wide enough for the longest item name ("落宝金钱灵符碎片") on one line
save("BagItemCell", node("BagItemCell", rect(TL, TL, (0, 0), (150, 180)), [img(TAN_FACE)], [
    picture("ItemBg", at(0, 22, 108, 108), QUALITY_FRAME),
    picture("ItemImg", at(0, 22, 84, 84), PLACEHOLDER),
    label("ItemName", at(0, -50, 148, 28), "", INK_18),
    label("ItemCount", at(0, -74, 148, 24), "", Text(18, SOFT, fit=True)),
    hit()]), "WrapGroup")
save("UIBag", screen("UIBag", [
    mask(), board(1160), *title("背包", 540),
    grid_list("BagList", at(0, -50, 640, 1000), (150, 180), (13, 14), columns=4),
    empty_line("BagListEmpty", at(0, -50, 600, 44), "背包中暂无道具"),
    popup("ItemDetialPanel", [
        mask("ItemDetialPanelMaskBtn"),
        node("ItemDetialContent", at(0, 0, 600, 640), [img(POPUP_BOARD)], [
            picture("ItemQuality", at(0, 200, 140, 140), QUALITY_FRAME),
            picture("ItemImg", at(0, 200, 110, 110), PLACEHOLDER),
            label("ItemDetialItemName", at(0, 96, 520, 48), "", INK_34),
            label("ItemDetialItemCount", at(0, 48, 520, 40), "", Text(26, AMBER, fit=True)),
            label("ItemDetialItemDesc", at(0, -40, 520, 120), "", SOFT_24),
            button("ItemDetialUseItemBtn1", at(-130, -220, 220, 80), "使用一个", BTN_GREEN_30),
            button("ItemDetialUseItemBtn2", at(130, -220, 220, 80), "全部使用", BTN_NORMAL_30)])])]))

# ---------------- gold finger ----------------
offers = []
for n in range(1, 5):
    y = 330 - (n - 1) * 230
    offers.append(node("GoldFinger%d" % n, at(0, y, 640, 210), [img(FAINT_PANEL)], [
        label("Desc", at(-150, 66, 320, 44), "", INK_30_LEFT),
        label("RewardDesc", at(-150, 18, 320, 40), "", Text(24, FIGURE_INK, LEFT)),
        picture("PriceBg", at(-150, -48, 320, 80), DARK_PLATE),
        label("NeedChipLabel", at(-255, -28, 100, 36), "材料", MIST_22),
        label("NeedChip", at(-120, -28, 220, 36), "0 / 0", WHITE_24_FIT),
        label("NeedCoinLabel", at(-255, -68, 100, 36), "灵石", MIST_22),
        label("NeedCoin", at(-120, -68, 220, 36), "0 / 0", WHITE_24_FIT),
        button("BuyBtn", at(210, 0, 180, 80), "兑换", BTN_GREEN_32)]))
save("UIGoldFinger", screen("UIGoldFinger", [mask(), board(1080), *title("金手指", 500)] + offers))

# ---------------- gamble ----------------
save("UIGamble", screen("UIGamble", [
    mask(), board(600, 620), *title("赌石", 270),
    label("Hint", at(0, 170, 540, 40), "每次消耗深渊石x100", SOFT_26),
    picture("RewardBg", at(0, 70, 540, 110), DARK_PLATE),
    label("Reward", at(0, 70, 520, 100), "", Text(34, GOLD, outline=BUTTON_RIM)),
    label("CountLabel", at(-100, -40, 180, 44), "今日次数", Text(28, SOFT, RIGHT)),
    label("Count", at(90, -40, 160, 44), "0/5", Text(30, AMBER, LEFT)),
    button("StartBtn", at(0, -160, 300, 96), "开始", BTN_GREEN_40_DEEP)]))

# ---------------- lottery ----------------
save("RewardItemCell", node("RewardItemCell", rect(TL, TL, (0, 0), (140, 170)), None, [
    picture("ItemQaulity", at(0, 30, 100, 100), QUALITY_FRAME),
    picture("ItemImg", at(0, 30, 78, 78), PLACEHOLDER),
    # two lines for a long prize ("九龙神火罩碎片 x2")
    label("ItemName", at(0, -52, 140, 60), "", INK_18)]), "WrapGroup")
rates = []
for q in range(1, 8):
    y = 170 - (q - 1) * 58
    rates.append(picture("RateFrame%d" % q, at(-140, y, 48, 48), QUALITY_FRAMES[q - 1]))
    rates.append(label("RateName%d" % q, at(-40, y, 140, 48), "品质%d" % q, Text(26, INK, LEFT)))
    rates.append(label("QualityRate%d" % q, at(140, y, 180, 48), "0.00%", Text(28, AMBER, RIGHT)))


def priced_button(name, x, caption, style, amount):
    """A draw button that names its price: the caption over the 深渊石 and the amount."""
    b = button(name, at(x, -220, 240, 110), caption, style)
    b["children"][0]["rect"] = stretch(0, 40, 0, 6)
    b["children"] += [picture("PriceIcon", rect((0.5, 0), (0.5, 0), (-26, 26), (36, 36)), DIAMOND_ICON),
                      label("Price", rect((0.5, 0), (0.5, 0), (22, 26), (60, 36)), amount,
                            Text(26, WHITE, LEFT, outline=BUTTON_RIM))]
    return b


# the draw prizes stand centred in their popup, a short last row too; ten draws
# fill three rows, which the list shows whole, so it does not scroll
reward_list = grid_list("RewardList", at(0, 20, 600, 540), (140, 170), (10, 10), columns=4)
reward_view = reward_list["children"][0]
reward_view["components"][1]["vertical"] = False
reward_content = reward_view["children"][0]
reward_content["rect"] = at(0, 0, 600, 540)
reward_content["components"][0]["childAlignment"] = "MiddleCenter"
save("UILottery", screen("UILottery", [
    mask(),
    node("Panel1", at(0, 0, 660, 760), [img(POPUP_BOARD)], role=BOARD, children=[
        *title("抽奖", 340),
        label("Hint", at(0, 220, 560, 44), "消耗深渊石抽取奖励", SOFT_28),
        picture("Icon", at(0, 60, 200, 200), DIAMOND_ICON),
        button("OpenGroupDetialPanelBtn", at(240, 220, 120, 64), "概率", BTN_BLUEGRAY_26),
        priced_button("LotteryTenBtn", -150, "抽一次", Button('Images/UI/button_green', 34, outline=DEEP_GREEN_RIM), "100"),
        priced_button("LotteryThreeBtn", 150, "抽十次", BTN_RED_34, "900")]),
    popup("RewardPanel", [
        mask("RewardPanelMask", MASK_DIM.but(color="#000000C8")),
        node("RewardPanelContent", at(0, 0, 660, 800), [img(POPUP_BOARD)], [
            *title("获得奖励", 360),
            reward_list,
            button("GetRewardBtn", at(0, -320, 280, 88), "确定", Button('Images/UI/button_green', 36))])]),
    popup("GroupDetialPanel", [
        mask("GroupDetialPanelMaskBtn"),
        node("GroupDetialPanelContent", at(0, 0, 560, 760), [img(POPUP_BOARD)], [
            *title("抽奖概率", 340),
            button("ReduceGroupLevelBtn", at(-190, 250, 96, 72), "◀", BTN_BLUEGRAY_30),
            label("GroupLevel", at(0, 250, 240, 60), "等级 1", INK_34),
            button("AddGroupLevelBtn", at(190, 250, 96, 72), "▶", BTN_BLUEGRAY_30)] + rates)])]))
