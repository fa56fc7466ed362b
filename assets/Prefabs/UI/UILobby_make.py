#!/usr/bin/env python3
"""Writes the layout templates of the lobby, the offline-earnings screen and its cell."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)

# ---------------- lobby ----------------
top_kids = [
    # currency chips
    node("CoinBar", rect(TOP, TOP, (-200, -40), (300, 56)), [img(DARK_PLATE)],
         [picture("Icon", rect((0, 0.5), (0, 0.5), (28, 0), (48, 48)), COIN_ICON)]),
    node("PlayerCoin", rect(TOP, TOP, (-180, -40), (220, 50)), [txt("0", Text(32, GOLD, LEFT, outline='#2A1A00'))]),
    node("DiamondBar", rect(TOP, TOP, (150, -40), (300, 56)), [img(DARK_PLATE)],
         [picture("Icon", rect((0, 0.5), (0, 0.5), (28, 0), (48, 48)), DIAMOND_ICON)]),
    node("PlayerDiamond", rect(TOP, TOP, (170, -40), (220, 50)), [txt("0", Text(32, '#FFC2F0', LEFT, outline='#2A0020'))]),
    picture("MapLevelBg", rect(TOP, TOP, (0, -108), (380, 58)), Look('Images/UI/popup_title')),
    node("MapLevel", rect(TOP, TOP, (0, -108), (380, 58)), [txt("当前关卡：1", PALE_GOLD_32)]),
]
# side-screen buttons: two rows of four down the right and left edges of the top band
side = [("OpenTaskBtn", "任务"), ("OpenSignBtn", "签到"), ("OpenOnlineRewardBtn", "在线奖励"), ("OpenAdvertiseBtn", "观想"),
        ("OpenLotteryBtn", "抽奖"), ("OpenActiveCodeBtn", "兑换码"), ("OpenTapRewardBtn", "好评奖励"), ("OpenGmBtn", "GM")]
# one look for the whole row: a colour of its own would mark one button as waiting
# for the player whatever it holds
for i, (n, caption) in enumerate(side):
    x = -306 + (i % 8) * 87.5
    look = BTN_BLUEGRAY_22 if len(caption) < 4 else BTN_BLUEGRAY_22.but(size=19)
    top_kids.append(button(n, rect(TOP, TOP, (x, -178), (82, 64)), caption, look))

top_rect = rect(TOP, TOP, (0, -110), (720, 220))
top = node("TopPanel", top_rect, None, top_kids)
top_bg = node("TopBg", dict(top_rect), None, [picture("Banner", stretch(), Look('Images/Lobby/top_banner', sliced=False))])

stats = [("HealthPoint", "生命值"), ("CriticalDamage", "暴击值"), ("CriticalRate", "暴击率"), ("DodgePoint", "躲闪率"),
         ("AttackSpeed", "攻速提高"), ("AttackInterval", "攻击速度"), ("ExpRate", "经验增多"), ("CoinRate", "灵石增多"),
         ("DoubleRate", "连击"), ("TribleRate", "三连击"), ("AttackRange", "范围增强"), ("RangeRate", "攻击范围"),
         ("AdvertiseRate", "广告增多")]
prop_kids = [
    picture("Paper", stretch(), Look('Images/Lobby/paper', sliced=False)),
    node("PlayerLevel", rect((0, 1), (0, 1), (130, -32), (220, 44)), [txt("<color=#A45000>等级：</color>1", Text(30, DEEP_INK, LEFT))]),
    node("PlayerExp", rect((0, 1), (0, 1), (355, -32), (250, 44)), [txt("<color=#A45000>经验：</color>0/0", Text(26, DEEP_INK, LEFT, fit=True))]),
    picture("Line", rect((0.5, 1), (0.5, 1), (0, -60), (660, 3)), Look('Images/UI/white', '#A4500066')),
]
for i, (n, caption) in enumerate(stats):
    col, row = i % 2, i // 2
    x = 20 + 176 + col * 332
    y = -90 - row * 42
    prop_kids.append(node(n, rect((0, 1), (0, 1), (x, y), (330, 40)), [txt("<color=#000000>%s：</color>0" % caption, Text(24, '#7A2E00', LEFT))]))
prop_kids.append(button("OpenBloodBtn", rect((1, 1), (1, 1), (-150, -32), (120, 48)), "血脉", BTN_NORMAL_24))
prop_kids.append(button("OpenLevelUpgradeRewardBtn", rect((1, 1), (1, 1), (-50, -32), (80, 48)), "升级礼", BTN_GREEN_22))
prop = node("PropertyPanel", rect((0.5, 1), (0.5, 1), (0, -50 - 190), (700, 380)), None, prop_kids)

step_labels = ["1关", "10关", "100关", "1千关", "1万关"]
map_kids = [picture("Bg", stretch(), Look('Images/UI/panel', '#1A2233EE')),
            node("Title", rect((0.5, 1), (0.5, 1), (0, -24), (300, 36)), [txt("跳关步长", Text(24, MIST))])]
for i, lab in enumerate(step_labels):
    map_kids.append(button("ChooseMapTypeBtn%d" % (i + 1), rect((0, 1), (0, 1), (158 + i * 96, -74), (90, 56)), lab, Button('Images/UI/button_dark', 24)))
map_kids.append(button("ReduceMapBtn", rect((0, 1), (0, 1), (60, -74), (96, 56)), "◀ 降", BTN_RED_28))
map_kids.append(button("AddMapBtn", rect((1, 1), (1, 1), (-60, -74), (96, 56)), "升 ▶", BTN_GREEN_28))
mapchoose = node("MapChoosePanel", rect((0.5, 1), (0.5, 1), (0, -500), (700, 110)), None, map_kids)

bottom_btns = [("OpenRolePropertyBtn", "修炼"), ("OpenArtifactBtn", "法宝"), ("OpenPropertyShopBtn", "属性商店"),
               ("OpenCollectBtn", "收藏"), ("OpenBagBtn", "背包")]
bottom_kids = [picture("Frame", stretch(), Look('Images/Lobby/bottom_frame', sliced=False)), prop, mapchoose]
bottom_kids.append(button("OpenMapChoosePanelBtn", rect((0.5, 1), (0.5, 1), (0, -470), (240, 52)), "选择关卡 ▲", BTN_BLUEGRAY_24))
bottom_kids.append(button("CloseMapChoosePanelBtn", rect((1, 1), (1, 1), (-40, -440), (56, 40)), "收起", Button('Images/UI/button_dark', 18)))
# each wears what its screen shows or spends: an artifact, and the 深渊石 the
# property shop sells for
icons = {"OpenBagBtn": Look("Images/UI/icon_bag", sliced=False), "OpenCollectBtn": STAR_ICON,
         "OpenRolePropertyBtn": Look("Images/UI/icon_plus", sliced=False),
         "OpenArtifactBtn": Look("Images/glimmer_fall/artifact/artifact_401001", sliced=False),
         "OpenPropertyShopBtn": DIAMOND_ICON}
for i, (n, lab) in enumerate(bottom_btns):
    bottom_kids.append(button(n, rect((0, 0), (0, 0), (74 + i * 143, 62), (132, 104)), lab, BTN_NORMAL_28, icon=icons[n]))
bottom = node("BottomPanel", rect((0.5, 0), (0.5, 0), (0, 340), (720, 680)), None, bottom_kids)

# the battle's floating texts (hit marks, the hero's damage numbers) live under
# DamagePanel: drawn over the top panel's backdrop and under its chips, banner
# and buttons, so that none covers a label; it ends at the top panel's foot,
# where a mark lifted higher ends, inside the battle
lobby = node("UILobby", stretch(), None, [node("ContentRoot", stretch(), None, [
    top_bg, bottom, node("DamagePanel", stretch(t=220)), top])])
save("UILobby", lobby)

# ---------------- offline ----------------
cell = node("OfflineRewardCell", rect((0, 1), (0, 1), (0, 0), (100, 112)), None, [
    picture("ItemQaulity", rect((0.5, 1), (0.5, 1), (0, -40), (80, 80)), QUALITY_FRAME),
    picture("ItemImg", rect((0.5, 1), (0.5, 1), (0, -40), (64, 64)), PLACEHOLDER),
    node("ItemName", rect((0.5, 0), (0.5, 0), (0, 14), (100, 28)), [txt("", INK_18)]),
])
save("OfflineRewardCell", cell, "WrapGroup")

# the mask does not close this screen: only its button takes the earnings
offline = screen("UIOffline", [
    mask("MaskBtn", Mask("Images/UI/white", "#000000A0")),
    board(660, 620, 60),
    *title("离线收益", 370, size=42),
    node("Hint", rect(C, C, (0, 270), (540, 44)), [txt("道友离开期间，仙剑仍在斩妖", SOFT_26)]),
    node("TimeLabel", rect(C, C, (-150, 200), (200, 56)), [txt("离线时长", SOFT_30_RIGHT)]),
    node("OfflineTime", rect(C, C, (90, 200), (260, 56)), [txt("0秒", Text(38, AMBER, LEFT))]),
    node("ExpRow", rect(C, C, (0, 110), (520, 76)), [img(FAINT_PANEL)], [
        picture("Icon", rect((0, 0.5), (0, 0.5), (50, 0), (56, 56)), Look('Images/UI/icon_exp', sliced=False)),
        node("Label", rect((0, 0.5), (0, 0.5), (150, 0), (130, 56)), [txt("经验", CAPTION_INK_30_LEFT)])]),
    node("RewardExp", rect(C, C, (110, 110), (260, 60)), [txt("0", Text(36, '#256B29', LEFT))]),
    node("CoinRow", rect(C, C, (0, 20), (520, 76)), [img(FAINT_PANEL)], [
        picture("Icon", rect((0, 0.5), (0, 0.5), (50, 0), (56, 56)), COIN_ICON),
        node("Label", rect((0, 0.5), (0, 0.5), (150, 0), (130, 56)), [txt("灵石", CAPTION_INK_30_LEFT)])]),
    node("RewardCoin", rect(C, C, (110, 20), (260, 60)), [txt("0", Text(36, '#7A4600', LEFT))]),
    node("OfflineRewardList", rect(C, C, (0, -80), (540, 116)), None, role=FIXED_LIST, children=[
        node("OfflineRewardListView", stretch(), [img(Look(color='#00000000', raycast=True)), {"type": "ScrollRect", "horizontal": True, "vertical": False, "content": "OfflineRewardListContent", "viewport": ""}], [
            node("OfflineRewardListContent", rect((0, 1), (0, 1), (0, 0), (540, 112), pivot=(0, 1)),
                 [{"type": "GridLayoutGroup", "cellSize": [100, 112], "spacing": [6, 6], "constraint": "FixedRowCount", "constraintCount": 1}])])]),
    button("ConfirmBtn", rect(C, C, (0, -190), (300, 96)), "领取", BTN_GREEN_40_DEEP),
], closes=False)
save("UIOffline", offline)
