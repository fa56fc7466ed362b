#!/usr/bin/env python3
"""Writes the layout templates of the player, property detail, talent, role-talent, spirit-talent, role-form and role-star screens and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)

save('UIPlayer', screen('UIPlayer', [
    mask(),
    board(1040, 640),
    *title('修炼', 500, size=42),
    label('Hint', at(0, 430, 560, 40), '消耗灵石修炼属性', SOFT_26),
    grid_list('RolePropertyList', at(0, -50, 600, 900), (600, 116), (10, 10), columns=1)]))

save('RolePropertyCell', node('RolePropertyCell', at(0, 0, 600, 116, TL), [img(PALE_CREAM_FACE)], [
    label('PropertyName', at(170, 28, 300, 44, (0, 0.5)), '暴击值(Lv0)', INK_30_LEFT),
    label('PropertyValue', at(160, -22, 280, 40, (0, 0.5)), '+0', Text(28, GREEN, LEFT)),
    label('UpgradeCost1', at(-260, 36, 160, 30, (1, 0.5)), '灵石0', AMBER_20),
    label('UpgradeCost2', at(-100, 36, 160, 30, (1, 0.5)), '灵石0', AMBER_20),
    button('UpgradeBtn1', at(-255, -16, 150, 64, (1, 0.5)), '升1级', Button('Images/UI/button_green', 28, outline=DEEP_GREEN_RIM)),
    button('UpgradeBtn2', at(-95, -16, 150, 64, (1, 0.5)), '升10级', Button('Images/UI/button_normal', 28, outline=INK))]), "WrapGroup")

save('UIDetialProperty', screen('UIDetialProperty', [
    mask(),
    board(960, 640),
    *title('详细属性', 460, size=42),
    stat_row('AttackInterval', 350, '攻击间隔'),
    stat_row('AttackCount', 262, '攻击次数'),
    stat_row('SwordCount', 174, '飞剑数量'),
    stat_row('SkillDoubleRate', 86, '连击概率'),
    stat_row('FengAttackRate', -2, '风系术法概率'),
    stat_row('HuoAttackRate', -90, '火系术法概率'),
    stat_row('BingAttackRate', -178, '冰系术法概率'),
    stat_row('LeiAttackRate', -266, '雷系术法概率'),
    stat_row('NormalAttackRate', -354, '普攻概率')]))

# the talent tree: ten fixed rows of three talents under the group tabs
H = BOARD_MAX_H
rows = []
for n in range(1, 11):
    rows.append(node('BookFloorCell%d' % n, at(0, 300 - (n - 1) * 66, 680, 64), [img(Look('Images/UI/panel', '#4A2A0018'))], [
        label('BookFloorUseCount', at(-240, 0, 140, 60), '第%d排(0)' % n, SOFT_24_LEFT)] + [
        button('PosBtn%d' % k, at(-248 + k * 166, 0, 156, 64), '', Button('Images/UI/button_bluegray', 24, outline=BLACK))
        for k in range(1, 4)]))
save('UITalent', screen('UITalent', [
    mask(),
    board(H),
    *title('天赋', banner_y(H)),
    label('RemainTalentPoint', at(0, 430, 600, 40), '空闲天赋点：0/0', INK_28)] + [
    button('ChooseGroupBtn%d' % k, at(-400 + k * 160, 370, 150, 64), t, Button('Images/UI/tab_off', 28))
    for k, t in enumerate(['攻击', '防御', '生存', '辅助'], 1)] + rows + [
    picture('DetialBg', at(0, -385, 640, 112), FAINT_PANEL),
    label('DetialTalentName', at(0, -350, 600, 34), '', INK_28_LEFT),
    label('DetialTalentDesc', at(0, -385, 600, 34), '', SOFT_24_LEFT),
    label('DetialTalentNeedPoint', at(0, -420, 600, 34), '', Text(24, '#FF3131', LEFT, outline=BUTTON_RIM)),
    button('ResetTalentBtn', at(-150, -490, 240, 72), '遗忘天赋', BTN_RED_30),
    button('StudyTalentBtn', at(150, -490, 240, 72), '研习', BTN_GREEN_30)]))

save('UIRoleTalent', screen('UIRoleTalent', [
    mask(),
    board(1240, 700),
    *title('角色天赋', 580),
    label('FirstTips', at(0, 200, 600, 120), '觉醒你的六项角色天赋，首次觉醒免费', INK_30),
    button('RefreshBtn', at(0, 0, 300, 84), '觉醒天赋', BTN_GREEN_32),
    label('SecondTips', at(0, 470, 600, 60), '点击天赋可使用气运石重新洗炼', SOFT_28, active=False),
    button('OpenAllBtn', at(0, -420, 300, 80), '天赋图鉴', BTN_NORMAL_30),
    button('RoleTalent1', at(-160, 300, 290, 130), '', BTN_QUALITY_30),
    button('RoleTalent2', at(160, 300, 290, 130), '', BTN_QUALITY_30),
    button('RoleTalent3', at(-160, 130, 290, 130), '', BTN_QUALITY_30),
    button('RoleTalent4', at(160, 130, 290, 130), '', BTN_QUALITY_30),
    button('RoleTalent5', at(-160, -40, 290, 130), '', BTN_QUALITY_30),
    button('RoleTalent6', at(160, -40, 290, 130), '', BTN_QUALITY_30),
    popup('RoleTalentDetialPanel', [
        mask('RoleTalentDetialPanelMaskBtn'),
        node('RoleTalentDetialContent', at(0, 0, 660, 940), [img(POPUP_BOARD)], [
            label('CurTitle', at(0, 420, 400, 44), '当前天赋', INK_30),
            picture('Quality', at(-220, 300, 120, 120), QUALITY_FRAME),
            label('Name', at(70, 340, 420, 48), '', WHITE_32_LEFT_RIMMED),
            label('Desc', at(70, 270, 420, 80), '', SOFT_26_LEFT),
            button('RoleTalentDetialRefreshBtn1', at(-210, 130, 190, 72), '气运石洗炼', BTN_NORMAL_24),
            label('RefreshCostItem1', at(-210, 70, 200, 40), '气运石 0', SOFT_22_FIT),
            button('RoleTalentDetialRefreshBtn2', at(0, 130, 190, 72), '珍品气运石洗炼', BTN_NORMAL_24),
            label('RefreshCostItem2', at(0, 70, 200, 40), '珍品气运石 0', SOFT_22_FIT),
            button('RoleTalentDetialRefreshBtn3', at(210, 130, 190, 72), '传说气运石洗炼', BTN_NORMAL_24),
            label('RefreshCostItem3', at(210, 70, 200, 40), '传说气运石 0', SOFT_22_FIT),
            label('NewTitle', at(0, -10, 400, 44), '洗炼结果', INK_30),
            picture('NewQuality', at(-220, -130, 120, 120), QUALITY_FRAME, active=False),
            label('NewName', at(70, -90, 420, 48), '', WHITE_32_LEFT_RIMMED),
            label('NewDesc', at(70, -160, 420, 80), '', SOFT_26_LEFT),
            button('RoleTalentDetialReplaceBtn', at(-140, -360, 220, 76), '替换', BTN_GREEN_30),
            button('RoleTalentDetialRemoveBtn', at(140, -360, 220, 76), '放弃', BTN_RED_30)])], active=False)]))

save('RoleTalentCell', button('RoleTalentCell', at(0, 0, 200, 90, TL), '', Button('Images/UI/quality/q1', 26)), "WrapGroup")

save('UIRoleTalentDetial', screen('UIRoleTalentDetial', [
    mask(),
    board(460, 580),
    picture('Quality', at(0, 120, 130, 130), QUALITY_FRAME),
    label('Name', at(0, 20, 520, 50), '', Text(34, WHITE, outline=BUTTON_RIM)),
    label('Desc', at(0, -100, 520, 150), '', SOFT_28)]))

save('UIRoleTalentList', screen('UIRoleTalentList', [
    mask(),
    board(1240, 700),
    *title('天赋图鉴', 580),
    grid_list('RoleTalentList', at(0, -30, 640, 1080), (200, 90), (20, 16), columns=3)]))

save('UISpiritTalent', screen('UISpiritTalent', [
    mask(),
    board(1240, 700),
    *title('灵根天赋', 580),
    label('RemainLabel', at(-230, 510, 160, 44), '空闲点数', SOFT_26_LEFT),
    label('RemainPoint', at(-100, 510, 110, 44), '0', INK_30_LEFT),
    label('UseLabel', at(40, 510, 160, 44), '已用点数', SOFT_26_LEFT),
    label('UsePoint', at(180, 510, 110, 44), '0', INK_30_LEFT),
    label('CostLabel', at(-230, 450, 160, 44), '下一点价格', SOFT_26_LEFT),
    label('CostCoin', at(50, 450, 380, 44), '', INK_30_LEFT),
    button('ResetBtn', at(-150, 370, 240, 72), '遗忘(500深渊石)', Button('Images/UI/button_red', 26)),
    button('UpgradeBtn', at(150, 370, 240, 72), '购买天赋点', BTN_GREEN_28),
    grid_list('SpiritTalentList', at(0, -140, 640, 900), (640, 150), (0, 12), columns=1)]))

save('SpiritTalentCell', node('SpiritTalentCell', at(0, 0, 640, 150, TL), [img(CREAM_FACE)], [
    picture('Img', at(-250, 0, 110, 110), PLACEHOLDER),
    label('Name', at(0, 42, 360, 40), '', INK_30_LEFT),
    label('Level', at(0, 4, 360, 36), '', BLUE_24_LEFT),
    label('Desc', at(0, -42, 360, 50), '', SOFT_22_LEFT),
    button('StudyBtn', at(240, 0, 130, 72), '研习', BTN_GREEN_28)]), "WrapGroup")

save('UIRoleForm', screen('UIRoleForm', [
    mask(),
    board(1240, 700),
    *title('境界形态', 580),
    grid_list('RoleFormList', at(0, -30, 640, 1080), (640, 250), (0, 14), columns=1)]))

save('RoleFormCell', node('RoleFormCell', at(0, 0, 640, 250, TL), [img(CREAM_FACE)], [
    label('Level', at(-100, 92, 400, 44), '', INK_32_LEFT),
    picture('ChooseState', at(270, 92, 48, 48), STAR_ICON, active=False),
    label('Property1', at(-100, 42, 400, 36), '', BLUE_24_LEFT),
    label('Property2', at(-100, 6, 400, 36), '', BLUE_24_LEFT),
    label('Property3', at(-100, -30, 400, 36), '', BLUE_24_LEFT),
    label('NeedLevel', at(-210, -86, 180, 36), '', SOFT_24_LEFT),
    label('ItemCount', at(-20, -86, 200, 36), '', SOFT_24_LEFT),
    label('CoinCount', at(190, -86, 200, 36), '', SOFT_24_LEFT),
    button('UnlockBtn', at(230, 20, 150, 72), '解锁', BTN_GREEN_28)]), "WrapGroup")

save('UIRoleStar', screen('UIRoleStar', [
    mask(),
    board(1240, 700),
    *title('神元之力', 580),
    grid_list('RoleStarList', at(0, -30, 640, 1080), (640, 200), (0, 14), columns=1)]))

# The cell's own image is tinted grey for a level still ahead; a light face over it
# keeps the blue and brown inks readable and lets the tint show at the edge.
save('RoleStarCell', node('RoleStarCell', at(0, 0, 640, 200, TL), [img(Look('Images/UI/white', WHITE, sliced=False))], [
    picture('Face', stretch(6, 6, 6, 6), Look('Images/UI/white', '#FFF4D0B4', sliced=False)),
    label('Level', at(-100, 62, 400, 44), '', INK_32_LEFT),
    label('Property', at(-100, 14, 400, 36), '', BLUE_24_LEFT),
    label('SwordLevel', at(-210, -50, 180, 36), '', SOFT_24_LEFT),
    label('ItemCount', at(-20, -50, 200, 36), '', SOFT_24_LEFT),
    label('CoinCount', at(190, -50, 200, 36), '', SOFT_24_LEFT),
    label('FinishState', at(230, 30, 150, 60), '已达成', Text(30, '#2E8B00'), active=False),
    button('UpgradeBtn', at(230, 30, 150, 72), '升级', BTN_GREEN_28)]), "WrapGroup")
