#!/usr/bin/env python3
"""Writes the layout templates of the sword, sword-star, sword-advance,
bloodline, energy-bullet and skill screens and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)
def slider(name, rc, value=0.0):
    return node(name, rc, [img(BAR_BACK),
                           {"type": "Slider", "value": value, "interactable": False, "fillRect": "Fill Area/Fill"}],
                [node("Fill Area", stretch(4, 4, 4, 4), None, [picture("Fill", stretch(), BAR_FILL)])])


# ---------------- swords ----------------
# the rules print a starred sword's bonus in pink: the sword cells are the palest cream
save("SwordCell", node("SwordCell", rect(TL, TL, (0, 0), (640, 250)), [img(PALE_CREAM_FACE)], [
    # two columns across the whole cell: late-game values ("攻击+2192063万(+197285万)",
    # "消耗灵石 9123京/568862万") stay on one line; a soul-stone cost of 19 digits
    # takes a second line at 18 px
    label("Level", at(-150, 96, 320, 44), "", INK_30_LEFT),
    label("StarLevel", at(165, 96, 290, 40), "", Text(24, '#C0306A', LEFT)),
    label("HealthPoint", at(-150, 50, 320, 36), "", DEEP_INK_22_LEFT),
    label("AttackPoint", at(-150, 14, 320, 36), "", DEEP_INK_22_LEFT),
    label("ArmorPoint", at(-150, -22, 320, 36), "", DEEP_INK_22_LEFT),
    label("CostItem", at(160, 50, 300, 48), "", Text(22, SOFT, LEFT, fit=True, overflow="Wrap")),
    label("CostCoin", at(160, 7, 300, 34), "", SOFT_22_LEFT_FIT),
    label("CostTips", at(165, -26, 290, 30), "升级消耗灵魂石与灵石", Text(20, SOFT, LEFT)),
    label("UnlockTips", at(150, 30, 280, 40), "", Text(26, '#B03A00')),
    button("UpgradeBtn1", at(-200, -92, 170, 64), "升1级", BTN_GREEN_26),
    button("UpgradeBtn2", at(0, -92, 170, 64), "升2级", BTN_GREEN_26),
    button("OpenStarPanelBtn", at(200, -92, 170, 64), "强化", BTN_BLUEGRAY_26),
    button("UnlockBtn", at(150, -80, 220, 68), "解锁", BTN_RED_28)]), "WrapGroup")

# two to the list's width: "消耗灵符碎片 1000000000000000000/300" fits at 18 px, the count on a line of its own
save("AncientWeaponCell", node("AncientWeaponCell", rect(TL, TL, (0, 0), (320, 220)), [img(PALE_CREAM_FACE)], [
    picture("Img", at(-100, 40, 90, 90), PLACEHOLDER),
    label("Name", at(50, 66, 200, 40), "", Text(24, INK, LEFT)),
    label("Value", at(50, 24, 200, 36), "", Text(20, BLUE, LEFT)),
    label("Cost", at(0, -27, 312, 48), "", Text(20, SOFT, fit=True, overflow="Wrap")),
    button("UpgradeBtn", at(0, -84, 180, 64), "升级", BTN_GREEN_26)]), "WrapGroup")

star_panel = popup("SwordStarPanel", [
    mask("SwordStarPanelMaskBtn"),
    node("SwordStarContent", at(0, 0, 560, 440), [img(POPUP_BOARD)], title("飞剑强化", 190) + [
        label("SwordStarLevel", at(0, 70, 480, 50), "", INK_32),
        label("SwordStarCost", at(0, 0, 480, 44), "", SOFT_26_FIT),
        button("UpgradeSwordStarBtn", at(0, -120, 260, 84), "强化", BTN_GREEN_32)])])
save("UISword", screen("UISword", [
    mask(), board(BOARD_MAX_H), *title("飞剑", banner_y(BOARD_MAX_H)),
    # the sword list starts under the banner
    picture("SwordListBg", at(0, 110, 670, 660), FAINT_PANEL, role=FRAME),
    grid_list("SwordList", at(0, 110, 660, 650), (640, 250), (10, 10), columns=1),
    label("AncientTitle", at(0, -250, 400, 44), "上古神兵", INK_30),
    picture("AncientListBg", at(0, -400, 670, 250), FAINT_PANEL),
    grid_list("AncientWeaponList", at(0, -400, 660, 240), (320, 220), (10, 10), rows=1, fixed=True),
    star_panel]))

# ---------------- sword star ----------------
def props(prefix):
    return [label("%s%d" % (prefix, k), at(0, 100 - k * 44, 300, 40), "", DEEP_INK_22_LEFT)
            for k in range(1, 8)]


save("UISwordStar", screen("UISwordStar", [
    mask(), board(900), *title("剑灵", 420),
    node("NowPanel", at(-170, 120, 320, 460), [img(FAINT_PANEL)],
         [label("NowLevel", at(0, 190, 300, 44), "", INK_28)] + props("NowProperty")),
    node("NextPanel", at(170, 120, 320, 460), [img(Look('Images/UI/panel', '#2E6DB422'))],
         [label("NextLevel", at(0, 190, 300, 44), "", Text(28, BLUE))] + props("NextProperty")),
    label("UpgradeCostItem", at(0, -170, 600, 40), "", SOFT_26_FIT),
    label("UpgradeCostCoin", at(0, -216, 600, 40), "", SOFT_26),
    button("UpgradeBtn", at(0, -320, 280, 88), "升级", BTN_GREEN_34)]))

# ---------------- sword advance ----------------
save("SwordAdvanceCell", node("SwordAdvanceCell", rect(TL, TL, (0, 0), (640, 170)), [img(WHITE_FACE)], [
    picture("Face", stretch(4, 4, 4, 4), TAN_FACE),
    label("Level", at(-200, 50, 200, 44), "", INK_30_LEFT),
    label("Property", at(40, 50, 380, 40), "", BLUE_22_LEFT),
    label("SwordLevel", at(-200, 0, 200, 34), "", SOFT_22_LEFT),
    label("ItemCount", at(-10, 0, 180, 34), "", SOFT_22_LEFT),
    label("CoinCount", at(-110, -44, 380, 34), "", SOFT_22_LEFT),
    label("FinishState", at(220, -30, 160, 50), "已完成", Text(28, '#2E8B2E')),
    button("UpgradeBtn", at(220, -30, 170, 68), "化圣", BTN_GREEN_28)]), "WrapGroup")
save("UISwordAdvance", screen("UISwordAdvance", [
    mask(), board(1160), *title("化圣", 550),
    picture("ListBg", at(0, -20, 670, 1040), FAINT_PANEL, role=FRAME),
    grid_list("SwordAdvanceList", at(0, -20, 660, 1030), (640, 170), (10, 10), columns=1)]))

# ---------------- bloodline ----------------
bloods = []
for k in range(1, 7):
    y = 330 - (k - 1) * 130
    bloods.append(node("Blood%d" % k, at(0, y, 640, 120), [img(TAN_FACE)], [
        label("Name", at(-180, 28, 260, 40), "", INK_28_LEFT),
        label("Value", at(-180, -18, 260, 34), "", SOFT_22_LEFT),
        label("TotalValue", at(60, 0, 240, 40), "", BLUE_24_LEFT),
        button("UpgradeBtn", at(240, 0, 130, 72), "加点", BTN_GREEN_28)]))
save("UIBlood", screen("UIBlood", [
    mask(), board(1120), *title("血脉", 530),
    label("TotalPoint", at(0, 440, 500, 50), "", INK_32)] + bloods + [
    button("ResetBtn", at(0, -460, 300, 84), "遗忘天赋", BTN_RED_30),
    label("ResetTips", at(0, -400, 500, 30), "遗忘消耗300深渊石", SOFT_22)]))

# ---------------- energy bullet ----------------
rows = []
for k in range(1, 6):
    rows.append(node("Blood%d" % k, rect(TL, TL, (0, 0), (640, 150)), [img(TAN_FACE)], [
        label("Name", at(-160, 40, 300, 40), "", INK_30_LEFT),
        label("Desc", at(-60, -6, 500, 36), "", BLUE_22_LEFT),
        label("CostItem", at(-60, -46, 500, 32), "", SOFT_22_LEFT_FIT),
        button("UpgradeBtn", at(240, 30, 130, 72), "升级", BTN_GREEN_28)]))
bl = grid_list("BulletList", at(0, -30, 660, 860), (640, 150), (10, 10), columns=1)
bl["children"][0]["children"][0]["children"] = rows
save("UIBullet", screen("UIBullet", [
    mask(), board(1000), *title("元气弹", 470),
    picture("ListBg", at(0, -30, 670, 870), FAINT_PANEL, role=FRAME), bl]))

# ---------------- skills ----------------
# three to a row: a page count of 19 digits and its need fits a cell at 18 px, on two lines
save("SkillCell", node("SkillCell", rect(TL, TL, (0, 0), (213, 200)), [img(WHITE_FACE)], [
    picture("Face", stretch(4, 4, 4, 4), TAN_FACE),
    picture("Quality", at(0, 30, 110, 110), QUALITY_FRAME),
    picture("Img", at(0, 30, 84, 84), PLACEHOLDER),
    label("Level", at(40, 74, 50, 28), "", Text(22, WHITE, RIGHT, outline=BUTTON_RIM)),
    slider("Progress", at(0, -62, 205, 48)),
    label("Chip", at(0, -62, 205, 48), "", WHITE_18_RIMMED_FIT_WRAP),
    hit()]), "WrapGroup")
save("SkillStateCell", node("SkillStateCell", rect(TL, TL, (0, 0), (96, 96)), None, [
    picture("SkillBg", stretch(), Look('Images/UI/placeholder', '#FFFFFF66', sliced=False)),
    node("SkillImg", stretch(), [{"type": "Image", "raycastTarget": False, "sprite": "Images/UI/placeholder",
                                  "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 1}])]), "WrapGroup")
save("UISkill", screen("UISkill", [
    mask(), board(BOARD_MAX_H), *title("功法", banner_y(BOARD_MAX_H)),
    picture("QualityImg", at(-230, 370, 150, 150), QUALITY_FRAME),
    picture("Img", at(-230, 370, 116, 116), PLACEHOLDER),
    label("Name", at(20, 420, 300, 44), "", INK_32_LEFT),
    *quality_tag("Quality", 240, 420, Text(26, WHITE, outline=BUTTON_RIM)),
    label("Level", at(20, 378, 200, 36), "", SOFT_26_LEFT),
    slider("Progress", at(60, 334, 360, 32)),
    label("ChipCount", at(60, 334, 360, 32), "", WHITE_22_RIMMED_FIT),
    label("NormalRateLabel", at(-230, 262, 150, 36), "攻击加成", SOFT_24),
    label("NormalRate", at(-230, 226, 150, 36), "", Text(26, BLUE)),
    label("CoolDownLabel", at(0, 262, 150, 36), "冷却", SOFT_24),
    label("CoolDown", at(0, 226, 150, 36), "", INK_26),
    label("DamageLabel", at(200, 262, 150, 36), "伤害", SOFT_24),
    label("Damage", at(200, 226, 150, 36), "", INK_26),
    label("Desc", at(0, 160, 620, 70), "", Text(22, DEEP_INK)),
    label("TotalRate", at(0, 100, 620, 40), "", Text(28, '#B03A00')),
    # the list ends above the button bar, so its bottom row stays pressable
    picture("ListBg", at(0, -175, 670, 490), FAINT_PANEL, role=FRAME),
    grid_list("SkillList", at(0, -175, 660, 480), (213, 200), (10, 10), columns=3),
    button("UpgradeBtn", at(-220, -482, 190, 80), "升级", BTN_GREEN_30),
    button("UpgradeAllBtn", at(0, -482, 190, 80), "一键升级", BTN_GREEN_30),
    button("OpenLotteryBtn", at(220, -482, 190, 80), "抽取", BTN_RED_30)]))

# The screen table keeps a row for the skill-study screen, which nothing opens and
# which has nothing of its own: an empty screen, so the row names a template that loads.
save("UISkillStudy", screen("UISkillStudy", []))
