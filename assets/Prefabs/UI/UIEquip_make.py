#!/usr/bin/env python3
"""Writes the layout templates of the equipment, equipment-tier, shop, bag,
gold-finger, gamble and lottery screens and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)
def panel(y, w, h):
    return node("Panel", at(0, y, w, h), [img("Images/UI/popup", raycast=True)])


# ---------------- equipment ----------------
def equip_face(lock_active):
    """Frame, picture, level, upgrade level and lock mark of a piece."""
    return [
        node("EquipBg", at(0, 12, 104, 104), [img("Images/UI/quality/q1", sliced=False)]),
        node("EquipImg", at(0, 12, 80, 80), [img("Images/UI/placeholder", sliced=False)]),
        label("EquipLevel", rect((0.5, 0), (0.5, 0), (0, 16), (120, 30)), "1级", 22, "#FFFFFF", outline="#3A2A10"),
        label("UpgradeLevel", at(34, 50, 50, 28), "", 22, "#FF6EF0", "MiddleRight", "#2A0020"),
        label("LockState", at(-36, 50, 40, 28), "锁", 20, "#FFE27A", outline="#3A2A10", active=lock_active),
    ]


save("EquipCell", node("EquipCell", rect(TL, TL, (0, 0), (122, 152)), [img("Images/UI/white", "#F3E3C0")],
                       equip_face(False) + [hit()]), "WrapGroup")

slot_names = ["武器", "头盔", "衣服", "鞋子", "腰带", "护手"]
slots = []
for n in range(1, 7):
    col, row = (n - 1) % 3, (n - 1) // 3
    x, y = -220 + col * 220, 360 - row * 170
    kids = [node("Empty", stretch(), [img("Images/UI/panel", "#4A2A0033")]),
            label("SlotName", rect((0.5, 0), (0.5, 0), (0, 74), (120, 30)), slot_names[n - 1], 24, "#5A4020")]
    kids += equip_face(True) + [hit()]
    slots.append(node("WearEquipCell%d" % n, at(x, y, 130, 156), None, kids))

tabs = [("EquipTypeBtn0", "全部")] + [("EquipTypeBtn%d" % n, s) for n, s in enumerate(slot_names, 1)]
# the tab row keeps the board's inner padding on both sides
lie = []
step = (700 - 2 * BOARD_PAD) // len(tabs)
for i, (n, s) in enumerate(tabs):
    x = (i - (len(tabs) - 1) / 2) * step
    lie.append(button(n, at(x, 24, step - 6, 64), s, "Images/UI/button_bluegray", 24))
    lie.append(label("EquipTypeCount%d" % i, at(x, -28, step - 6, 32), "0", 22, "#4A2A00"))

# the rules print an upgraded piece's bonus in bright pink: its words sit on a dark plate
words = [label("BaseValue", at(0, 140, 540, 40), "", 26, "#FFF4D0", "MiddleLeft"),
         label("ExtraValue1", at(0, 100, 540, 40), "", 26, "#8CCBFF", "MiddleLeft")]
words += [label("AdvanceProperty%d" % k, at(0, 54 - (k - 1) * 40, 540, 38), "", 24, "#D9ADFF", "MiddleLeft")
          for k in range(1, 6)]
detail = node("EquipDetialPanel", stretch(), None, [
    mask("EquipDetialPanelMaskBtn"),
    node("EquipDetialContent", at(0, 0, 640, 1000), [img("Images/UI/popup", raycast=True)], [
        node("EquipDetialEquipBg", at(-200, 360, 140, 140), [img("Images/UI/quality/q1", sliced=False)]),
        node("EquipDetialEquipImg", at(-200, 360, 112, 112), [img("Images/UI/placeholder", sliced=False)]),
        label("EquipDetialEquipName", at(70, 410, 360, 44), "", 32, "#4A2A00", "MiddleLeft"),
        label("EquipDetialUpgradeLevel", at(270, 410, 90, 44), "", 28, "#B0209A", "MiddleLeft"),
        label("EquipDetialEquipLevel", at(70, 360, 360, 40), "", 28, "#7A5A30", "MiddleLeft"),
        *quality_tag("EquipDetialQualityName", -64, 312, 28, 92, 42, "#3A2A10"),
        node("WordsBg", at(0, 0, 580, 360), [img("Images/UI/panel")]), *words,
        label("SellCoin", at(-150, -220, 280, 36), "", 24, "#7A5A30"),
        label("WashItemCount", at(0, -220, 0, 0), "", 1),
        label("UpgradeItemCount", at(150, -220, 280, 36), "", 24, "#7A5A30"),
        button("EquipDetialWearBtn", at(-200, -300, 180, 72), "穿戴", "Images/UI/button_green", 30),
        button("EquipDetialSellBtn", at(0, -300, 180, 72), "出售", "Images/UI/button_red", 30),
        button("EquipDetialLockBtn", at(200, -300, 180, 72), "加锁", "Images/UI/button_normal", 30),
        button("EquipWashBtn", at(-150, -424, 200, 72), "洗炼", "Images/UI/button_bluegray", 30),
        button("EquipUpgradeBtn", at(150, -424, 200, 72), "强化", "Images/UI/button_bluegray", 30),
    ])])
# each stock sits above its button, on one line between the two button rows
for i, c in enumerate(detail["children"][1]["children"]):
    if c["name"] == "WashItemCount": detail["children"][1]["children"][i] = label("WashItemCount", at(-150, -362, 290, 30), "", 22, "#7A5A30", fit=True)
    if c["name"] == "UpgradeItemCount": detail["children"][1]["children"][i] = label("UpgradeItemCount", at(150, -362, 290, 30), "", 22, "#7A5A30", fit=True)
    if c["name"] == "SellCoin": detail["children"][1]["children"][i] = label("SellCoin", at(0, -220, 400, 36), "", 24, "#7A5A30")

quality_names = ["白色", "绿色", "蓝色", "紫色", "橙色"]
rows = []
for q in range(1, 6):
    y = 250 - (q - 1) * 96
    rows.append(label("QualityName%d" % q, at(-190, y, 160, 64), quality_names[q - 1] + "品质", 28, "#4A2A00"))
    rows.append(node("StateBg%d" % q, at(0, y, 150, 52), [img("Images/UI/panel", "#00000099")]))
    rows.append(label("OpenAutoState%d" % q, at(0, y, 150, 52), "关闭中", 26, "#FFFFFF"))
    rows.append(button("OpenAutoBtn%d" % q, at(180, y, 150, 72), "切换", "Images/UI/button_bluegray", 28))
autosell = node("AutoSellPanel", stretch(), None, [
    mask("AutoSellPanelMaskBtn"),
    node("AutoSellContent", at(0, 0, 600, 760), [img("Images/UI/popup", raycast=True)],
         title("自动出售", 340) + [label("Hint", at(0, 300 + 40 - 12, 0, 0), "", 1)] + rows + [
             label("Hint", at(0, -210, 520, 40), "开启后掉落的该品质仙器将自动出售", 22, "#7A5A30"),
             button("SellAllEquipBtn", at(0, -290, 320, 80), "一键出售", "Images/UI/button_red", 34)])])
autosell["children"][1]["children"] = [c for c in autosell["children"][1]["children"] if c["rect"]["sizeDelta"] != [0, 0]]

equip_panel = node("EquipPanel", stretch(), None, [
    board(BOARD_MAX_H, name="Bg"),
    *title("仙器", banner_y(BOARD_MAX_H)),
    *slots,
    node("LieBiao", at(0, 40, 700, 120), None, lie),
    node("ListBg", at(0, -235, 660, 410), [img("Images/UI/panel", "#4A2A0022")]),
    grid_list("EquipList", at(0, -235, 650, 400), (122, 152), (8, 8), columns=5),
    button("OpenAutoSellPanelBtn", at(0, -490, 260, 72), "自动出售", "Images/UI/button_green", 30),
    detail, autosell])
save("UIEquip", screen("UIEquip", [mask(), equip_panel]))

# ---------------- equipment tier ----------------
save("UIEquipLevel", screen("UIEquipLevel", [
    mask(), panel(0, 620, 520), *title("仙器阶级", 230),
    label("NowLevel", at(0, 110, 560, 50), "当前掉落仙器阶级：Lv0", 32, "#4A2A00"),
    label("NextLevel", at(0, 20, 560, 90), "", 26, "#7A5A30"),
    button("UpgradeBtn", at(0, -140, 300, 88), "挑战下一阶", "Images/UI/button_green", 34)]))

# ---------------- shop ----------------
save("ShopItemCell", node("ShopItemCell", rect(TL, TL, (0, 0), (200, 300)), [img("Images/UI/white", "#F3E3C0")], [
    node("Quality", at(0, 76, 110, 110), [img("Images/UI/quality/q1", sliced=False)]),
    node("Img", at(0, 76, 84, 84), [img("Images/UI/placeholder", sliced=False)]),
    label("Reward", at(0, 0, 190, 34), "", 22, "#4A2A00"),
    label("Cost", at(0, -36, 190, 30), "", 20, "#A45000"),
    label("Limit", at(0, -68, 190, 28), "", 20, "#7A5A30"),
    button("BuyBtn", at(0, -114, 160, 64), "购买", "Images/UI/button_green", 26)]), "WrapGroup")
save("UIShop", screen("UIShop", [
    mask(), panel(0, 700, 1160), *title("商店", 540),
    button("OpenCoinBtn", at(-220, 440, 200, 72), "灵石商店", "Images/UI/tab_on", 28, "#000000", "#FFF4D0"),
    button("OpenDiamondBtn", at(0, 440, 200, 72), "深渊石商店", "Images/UI/tab_on", 28, "#000000", "#FFF4D0"),
    button("OpenTowerCoinBtn", at(220, 440, 200, 72), "碎片商店", "Images/UI/tab_on", 28, "#000000", "#FFF4D0"),
    node("BalanceBg", at(0, 362, 660, 56), [img("Images/UI/panel", "#000000B0")]),
    # the fragment stock is a plain count: it takes the widest place
    label("Coin", at(-225, 362, 200, 50), "灵石 0", 24, "#FFE27A", fit=True),
    label("Diamond", at(-25, 362, 200, 50), "钻石 0", 24, "#FFC2F0", fit=True),
    label("TowerCoin", at(200, 362, 250, 50), "怨灵碎片 0", 24, "#C9D4E8", fit=True),
    grid_list("ShopItemList", at(0, -115, 640, 890), (200, 300), (20, 16), columns=3)]))

# ---------------- bag ----------------
# wide enough for the longest item name ("落宝金钱灵符碎片") on one line
save("BagItemCell", node("BagItemCell", rect(TL, TL, (0, 0), (150, 180)), [img("Images/UI/white", "#F3E3C0")], [
    node("ItemBg", at(0, 22, 108, 108), [img("Images/UI/quality/q1", sliced=False)]),
    node("ItemImg", at(0, 22, 84, 84), [img("Images/UI/placeholder", sliced=False)]),
    label("ItemName", at(0, -50, 148, 28), "", 18, "#4A2A00"),
    label("ItemCount", at(0, -74, 136, 24), "", 18, "#7A5A30", fit=True),
    hit()]), "WrapGroup")
save("UIBag", screen("UIBag", [
    mask(), panel(0, 700, 1160), *title("背包", 540),
    grid_list("BagList", at(0, -50, 640, 1000), (150, 180), (13, 14), columns=4),
    node("ItemDetialPanel", stretch(), None, [
        mask("ItemDetialPanelMaskBtn"),
        node("ItemDetialContent", at(0, 0, 600, 640), [img("Images/UI/popup", raycast=True)], [
            node("ItemQuality", at(0, 200, 140, 140), [img("Images/UI/quality/q1", sliced=False)]),
            node("ItemImg", at(0, 200, 110, 110), [img("Images/UI/placeholder", sliced=False)]),
            label("ItemDetialItemName", at(0, 96, 520, 48), "", 34, "#4A2A00"),
            label("ItemDetialItemCount", at(0, 48, 520, 40), "", 26, "#A45000", fit=True),
            label("ItemDetialItemDesc", at(0, -40, 520, 120), "", 24, "#7A5A30"),
            button("ItemDetialUseItemBtn1", at(-130, -220, 220, 80), "使用一个", "Images/UI/button_green", 30),
            button("ItemDetialUseItemBtn2", at(130, -220, 220, 80), "全部使用", "Images/UI/button_normal", 30)])])]))

# ---------------- gold finger ----------------
offers = []
for n in range(1, 5):
    y = 330 - (n - 1) * 230
    offers.append(node("GoldFinger%d" % n, at(0, y, 640, 210), [img("Images/UI/panel", "#4A2A0022")], [
        label("Desc", at(-150, 66, 320, 44), "", 30, "#4A2A00", "MiddleLeft"),
        label("RewardDesc", at(-150, 18, 320, 40), "", 24, FIGURE_INK, "MiddleLeft"),
        node("PriceBg", at(-150, -48, 320, 80), [img("Images/UI/panel", "#00000099")]),
        label("NeedChipLabel", at(-255, -28, 100, 36), "材料", 22, "#C9D4E8"),
        label("NeedChip", at(-120, -28, 220, 36), "0 / 0", 24, "#FFFFFF", fit=True),
        label("NeedCoinLabel", at(-255, -68, 100, 36), "灵石", 22, "#C9D4E8"),
        label("NeedCoin", at(-120, -68, 220, 36), "0 / 0", 24, "#FFFFFF", fit=True),
        button("BuyBtn", at(210, 0, 180, 80), "兑换", "Images/UI/button_green", 32)]))
save("UIGoldFinger", screen("UIGoldFinger", [mask(), panel(0, 700, 1080), *title("金手指", 500)] + offers))

# ---------------- gamble ----------------
save("UIGamble", screen("UIGamble", [
    mask(), panel(0, 620, 600), *title("赌石", 270),
    label("Hint", at(0, 170, 540, 40), "每次消耗深渊石x100", 26, "#7A5A30"),
    node("RewardBg", at(0, 70, 540, 110), [img("Images/UI/panel", "#00000099")]),
    label("Reward", at(0, 70, 520, 100), "", 34, "#FFE27A", outline="#3A2A10"),
    label("CountLabel", at(-100, -40, 180, 44), "今日次数", 28, "#7A5A30", "MiddleRight"),
    label("Count", at(90, -40, 160, 44), "0/5", 30, "#A45000", "MiddleLeft"),
    button("StartBtn", at(0, -160, 300, 96), "开始", "Images/UI/button_green", 40, outline="#1A4A10")]))

# ---------------- lottery ----------------
save("RewardItemCell", node("RewardItemCell", rect(TL, TL, (0, 0), (140, 170)), None, [
    node("ItemQaulity", at(0, 30, 100, 100), [img("Images/UI/quality/q1", sliced=False)]),
    node("ItemImg", at(0, 30, 78, 78), [img("Images/UI/placeholder", sliced=False)]),
    # two lines for a long prize ("九龙神火罩碎片 x2")
    label("ItemName", at(0, -52, 140, 60), "", 18, "#4A2A00")]), "WrapGroup")
rates = []
for q in range(1, 8):
    y = 170 - (q - 1) * 58
    rates.append(node("RateFrame%d" % q, at(-140, y, 48, 48), [img("Images/UI/quality/q%d" % q, sliced=False)]))
    rates.append(label("RateName%d" % q, at(-40, y, 140, 48), "品质%d" % q, 26, "#4A2A00", "MiddleLeft"))
    rates.append(label("QualityRate%d" % q, at(140, y, 180, 48), "0.00%", 28, "#A45000", "MiddleRight"))
save("UILottery", screen("UILottery", [
    mask(),
    node("Panel1", at(0, 0, 660, 760), [img("Images/UI/popup", raycast=True)], [
        *title("抽奖", 340),
        label("Hint", at(0, 220, 560, 44), "消耗深渊石抽取奖励", 28, "#7A5A30"),
        node("Icon", at(0, 60, 200, 200), [img("Images/UI/icon_diamond", sliced=False)]),
        button("OpenGroupDetialPanelBtn", at(240, 220, 120, 64), "概率", "Images/UI/button_bluegray", 26),
        button("LotteryTenBtn", at(-150, -220, 240, 96), "抽一次", "Images/UI/button_green", 34, outline="#1A4A10"),
        button("LotteryThreeBtn", at(150, -220, 240, 96), "抽十次", "Images/UI/button_red", 34)]),
    node("RewardPanel", stretch(), None, [
        mask("RewardPanelMask", "#000000C8"),
        node("RewardPanelContent", at(0, 0, 660, 800), [img("Images/UI/popup", raycast=True)], [
            *title("获得奖励", 360),
            grid_list("RewardList", at(0, 20, 600, 540), (140, 170), (10, 10), columns=4),
            button("GetRewardBtn", at(0, -320, 280, 88), "确定", "Images/UI/button_green", 36)])]),
    node("GroupDetialPanel", stretch(), None, [
        mask("GroupDetialPanelMaskBtn"),
        node("GroupDetialPanelContent", at(0, 0, 560, 760), [img("Images/UI/popup", raycast=True)], [
            *title("抽奖概率", 340),
            button("ReduceGroupLevelBtn", at(-190, 250, 96, 72), "◀", "Images/UI/button_bluegray", 30),
            label("GroupLevel", at(0, 250, 240, 60), "等级 1", 34, "#4A2A00"),
            button("AddGroupLevelBtn", at(190, 250, 96, 72), "▶", "Images/UI/button_bluegray", 30)] + rates)])]))
