#!/usr/bin/env python3
"""Writes the layout templates of the sword, sword-star, sword-advance,
bloodline, energy-bullet and skill screens and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)
def panel(y, w, h):
    return board(h, w, y)


def slider(name, rc, value=0.0):
    return node(name, rc, [img("Images/UI/bar_bg"),
                           {"type": "Slider", "value": value, "interactable": False, "fillRect": "Fill Area/Fill"}],
                [node("Fill Area", stretch(4, 4, 4, 4), None, [node("Fill", stretch(), [img("Images/UI/bar_fill")])])])


INK = "#4A2A00"
SOFT = "#7A5A30"

# ---------------- swords ----------------
# the rules print a starred sword's bonus in pink: the sword cells are the palest cream
save("SwordCell", node("SwordCell", rect(TL, TL, (0, 0), (640, 230)), [img("Images/UI/white", "#FFF1D6")], [
    # two columns across the whole cell: late-game values ("攻击+2192063万(+197285万)",
    # "消耗灵石 9123京/568862万") stay on one line
    label("Level", at(-150, 86, 320, 44), "", 30, INK, "MiddleLeft"),
    label("StarLevel", at(165, 86, 290, 40), "", 24, "#C0306A", "MiddleLeft"),
    label("HealthPoint", at(-150, 40, 320, 36), "", 22, "#3A2000", "MiddleLeft"),
    label("AttackPoint", at(-150, 4, 320, 36), "", 22, "#3A2000", "MiddleLeft"),
    label("ArmorPoint", at(-150, -32, 320, 36), "", 22, "#3A2000", "MiddleLeft"),
    label("CostItem", at(160, 40, 300, 34), "", 22, SOFT, "MiddleLeft", fit=True),
    label("CostCoin", at(160, 6, 300, 34), "", 22, SOFT, "MiddleLeft", fit=True),
    label("CostTips", at(165, -28, 290, 30), "升级消耗灵魂石与灵石", 20, SOFT, "MiddleLeft"),
    label("UnlockTips", at(150, 20, 280, 40), "", 26, "#B03A00"),
    button("UpgradeBtn1", at(-200, -82, 170, 64), "升1级", "Images/UI/button_green", 26),
    button("UpgradeBtn2", at(0, -82, 170, 64), "升2级", "Images/UI/button_green", 26),
    button("OpenStarPanelBtn", at(200, -82, 170, 64), "强化", "Images/UI/button_bluegray", 26),
    button("UnlockBtn", at(150, -70, 220, 68), "解锁", "Images/UI/button_red", 28)]), "WrapGroup")

# two to the list's width: "消耗灵符碎片 1000000000000000000/300" fits at 16 px
save("AncientWeaponCell", node("AncientWeaponCell", rect(TL, TL, (0, 0), (320, 220)), [img("Images/UI/white", "#FFF1D6")], [
    node("Img", at(-100, 40, 90, 90), [img("Images/UI/placeholder", sliced=False)]),
    label("Name", at(50, 66, 200, 40), "", 24, INK, "MiddleLeft"),
    label("Value", at(50, 24, 200, 36), "", 20, "#2E6DB4", "MiddleLeft"),
    label("Cost", at(0, -38, 312, 32), "", 20, SOFT, fit=True),
    button("UpgradeBtn", at(0, -84, 180, 64), "升级", "Images/UI/button_green", 26)]), "WrapGroup")

star_panel = node("SwordStarPanel", stretch(), None, [
    mask("SwordStarPanelMaskBtn"),
    node("SwordStarContent", at(0, 0, 560, 440), [img("Images/UI/popup", raycast=True)], title("飞剑强化", 190) + [
        label("SwordStarLevel", at(0, 70, 480, 50), "", 32, INK),
        label("SwordStarCost", at(0, 0, 480, 44), "", 26, SOFT, fit=True),
        button("UpgradeSwordStarBtn", at(0, -120, 260, 84), "强化", "Images/UI/button_green", 32)])])
save("UISword", screen("UISword", [
    mask(), panel(0, 700, BOARD_MAX_H), *title("飞剑", banner_y(BOARD_MAX_H)),
    # the sword list starts under the banner
    node("SwordListBg", at(0, 110, 670, 660), [img("Images/UI/panel", "#4A2A0022")]),
    grid_list("SwordList", at(0, 110, 660, 650), (640, 230), (10, 10), columns=1),
    label("AncientTitle", at(0, -250, 400, 44), "上古神兵", 30, INK),
    node("AncientListBg", at(0, -400, 670, 250), [img("Images/UI/panel", "#4A2A0022")]),
    grid_list("AncientWeaponList", at(0, -400, 660, 240), (320, 220), (10, 10), rows=1),
    star_panel]))

# ---------------- sword star ----------------
def props(prefix):
    return [label("%s%d" % (prefix, k), at(0, 100 - k * 44, 300, 40), "", 22, "#3A2000", "MiddleLeft")
            for k in range(1, 8)]


save("UISwordStar", screen("UISwordStar", [
    mask(), panel(0, 700, 900), *title("剑灵", 420),
    node("NowPanel", at(-170, 120, 320, 460), [img("Images/UI/panel", "#4A2A0022")],
         [label("NowLevel", at(0, 190, 300, 44), "", 28, INK)] + props("NowProperty")),
    node("NextPanel", at(170, 120, 320, 460), [img("Images/UI/panel", "#2E6DB422")],
         [label("NextLevel", at(0, 190, 300, 44), "", 28, "#2E6DB4")] + props("NextProperty")),
    label("UpgradeCostItem", at(0, -170, 600, 40), "", 26, SOFT, fit=True),
    label("UpgradeCostCoin", at(0, -216, 600, 40), "", 26, SOFT),
    button("UpgradeBtn", at(0, -320, 280, 88), "升级", "Images/UI/button_green", 34)]))

# ---------------- sword advance ----------------
save("SwordAdvanceCell", node("SwordAdvanceCell", rect(TL, TL, (0, 0), (640, 170)), [img("Images/UI/white", "#FFFFFF")], [
    node("Face", stretch(4, 4, 4, 4), [img("Images/UI/white", "#F3E3C0")]),
    label("Level", at(-200, 50, 200, 44), "", 30, INK, "MiddleLeft"),
    label("Property", at(40, 50, 380, 40), "", 22, "#2E6DB4", "MiddleLeft"),
    label("SwordLevel", at(-200, 0, 200, 34), "", 22, SOFT, "MiddleLeft"),
    label("ItemCount", at(-10, 0, 180, 34), "", 22, SOFT, "MiddleLeft"),
    label("CoinCount", at(-110, -44, 380, 34), "", 22, SOFT, "MiddleLeft"),
    label("FinishState", at(220, -30, 160, 50), "已完成", 28, "#2E8B2E"),
    button("UpgradeBtn", at(220, -30, 170, 68), "化圣", "Images/UI/button_green", 28)]), "WrapGroup")
save("UISwordAdvance", screen("UISwordAdvance", [
    mask(), panel(0, 700, 1160), *title("化圣", 550),
    node("ListBg", at(0, -20, 670, 1040), [img("Images/UI/panel", "#4A2A0022")]),
    grid_list("SwordAdvanceList", at(0, -20, 660, 1030), (640, 170), (10, 10), columns=1)]))

# ---------------- bloodline ----------------
bloods = []
for k in range(1, 7):
    y = 330 - (k - 1) * 130
    bloods.append(node("Blood%d" % k, at(0, y, 640, 120), [img("Images/UI/white", "#F3E3C0")], [
        label("Name", at(-180, 28, 260, 40), "", 28, INK, "MiddleLeft"),
        label("Value", at(-180, -18, 260, 34), "", 22, SOFT, "MiddleLeft"),
        label("TotalValue", at(60, 0, 240, 40), "", 24, "#2E6DB4", "MiddleLeft"),
        button("UpgradeBtn", at(240, 0, 130, 72), "加点", "Images/UI/button_green", 28)]))
save("UIBlood", screen("UIBlood", [
    mask(), panel(0, 700, 1120), *title("血脉", 530),
    label("TotalPoint", at(0, 440, 500, 50), "", 32, INK)] + bloods + [
    button("ResetBtn", at(0, -460, 300, 84), "遗忘天赋", "Images/UI/button_red", 30),
    label("ResetTips", at(0, -400, 500, 30), "遗忘消耗300深渊石", 22, SOFT)]))

# ---------------- energy bullet ----------------
rows = []
for k in range(1, 6):
    rows.append(node("Blood%d" % k, rect(TL, TL, (0, 0), (640, 150)), [img("Images/UI/white", "#F3E3C0")], [
        label("Name", at(-160, 40, 300, 40), "", 30, INK, "MiddleLeft"),
        label("Desc", at(-60, -6, 500, 36), "", 22, "#2E6DB4", "MiddleLeft"),
        label("CostItem", at(-60, -46, 500, 32), "", 22, SOFT, "MiddleLeft", fit=True),
        button("UpgradeBtn", at(240, 30, 130, 72), "升级", "Images/UI/button_green", 28)]))
bl = grid_list("BulletList", at(0, -30, 660, 860), (640, 150), (10, 10), columns=1)
bl["children"][0]["children"][0]["children"] = rows
save("UIBullet", screen("UIBullet", [
    mask(), panel(0, 700, 1000), *title("元气弹", 470),
    node("ListBg", at(0, -30, 670, 870), [img("Images/UI/panel", "#4A2A0022")]), bl]))

# ---------------- skills ----------------
# three to a row: a page count of 19 digits and its need fits a cell at 16 px
save("SkillCell", node("SkillCell", rect(TL, TL, (0, 0), (213, 200)), [img("Images/UI/white", "#FFFFFF")], [
    node("Face", stretch(4, 4, 4, 4), [img("Images/UI/white", "#F3E3C0")]),
    node("Quality", at(0, 30, 110, 110), [img("Images/UI/quality/q1", sliced=False)]),
    node("Img", at(0, 30, 84, 84), [img("Images/UI/placeholder", sliced=False)]),
    label("Level", at(40, 74, 50, 28), "", 22, "#FFFFFF", "MiddleRight", "#3A2A10"),
    slider("Progress", at(0, -50, 205, 26)),
    label("Chip", at(0, -50, 205, 26), "", 18, "#FFFFFF", outline="#3A2A10", fit=True),
    hit()]), "WrapGroup")
save("SkillStateCell", node("SkillStateCell", rect(TL, TL, (0, 0), (96, 96)), None, [
    node("SkillBg", stretch(), [img("Images/UI/placeholder", "#FFFFFF66", sliced=False)]),
    node("SkillImg", stretch(), [{"type": "Image", "raycastTarget": False, "sprite": "Images/UI/placeholder",
                                  "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 1}])]), "WrapGroup")
save("UISkill", screen("UISkill", [
    mask(), panel(0, 700, BOARD_MAX_H), *title("功法", banner_y(BOARD_MAX_H)),
    node("QualityImg", at(-230, 370, 150, 150), [img("Images/UI/quality/q1", sliced=False)]),
    node("Img", at(-230, 370, 116, 116), [img("Images/UI/placeholder", sliced=False)]),
    label("Name", at(20, 420, 300, 44), "", 32, INK, "MiddleLeft"),
    *quality_tag("Quality", 240, 420, outline="#3A2A10"),
    label("Level", at(20, 378, 200, 36), "", 26, SOFT, "MiddleLeft"),
    slider("Progress", at(60, 334, 360, 32)),
    label("ChipCount", at(60, 334, 360, 32), "", 22, "#FFFFFF", outline="#3A2A10", fit=True),
    label("NormalRateLabel", at(-230, 262, 150, 36), "攻击加成", 24, SOFT),
    label("NormalRate", at(-230, 226, 150, 36), "", 26, "#2E6DB4"),
    label("CoolDownLabel", at(0, 262, 150, 36), "冷却", 24, SOFT),
    label("CoolDown", at(0, 226, 150, 36), "", 26, INK),
    label("DamageLabel", at(200, 262, 150, 36), "伤害", 24, SOFT),
    label("Damage", at(200, 226, 150, 36), "", 26, INK),
    label("Desc", at(0, 160, 620, 70), "", 22, "#3A2000"),
    label("TotalRate", at(0, 100, 620, 40), "", 28, "#B03A00"),
    # the list ends above the button bar, so its bottom row stays pressable
    node("ListBg", at(0, -175, 670, 490), [img("Images/UI/panel", "#4A2A0022")]),
    grid_list("SkillList", at(0, -175, 660, 480), (213, 200), (10, 10), columns=3),
    button("UpgradeBtn", at(-220, -482, 190, 80), "升级", "Images/UI/button_green", 30),
    button("UpgradeAllBtn", at(0, -482, 190, 80), "一键升级", "Images/UI/button_green", 30),
    button("OpenLotteryBtn", at(220, -482, 190, 80), "抽取", "Images/UI/button_red", 30)]))

# The screen table keeps a row for the skill-study screen, which nothing opens and
# which has nothing of its own: an empty screen, so the row names a template that loads.
save("UISkillStudy", screen("UISkillStudy", []))
