#!/usr/bin/env python3
"""Writes the layout templates of the player, property detail, talent, role-talent, spirit-talent, role-form and role-star screens and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)

save('UIPlayer', screen('UIPlayer', [
    mask('MaskBtn', '#000000B0'),
    board(1040, 640),
    *title('角色属性', 500, size=42),
    label('Hint', at(0, 430, 560, 40), '消耗灵石提升角色属性', 26, '#7A5A30', 'MiddleCenter'),
    grid_list('RolePropertyList', at(0, -50, 600, 900), (600, 116), (10, 10), columns=1)]))

save('RolePropertyCell', node('RolePropertyCell', at(0, 0, 600, 116, TL), [img('Images/UI/white', '#FFF1D6')], [
    label('PropertyName', at(170, 28, 300, 44, (0, 0.5)), '暴击值(Lv0)', 30, '#4A2A00', 'MiddleLeft'),
    label('PropertyValue', at(160, -22, 280, 40, (0, 0.5)), '+0', 28, '#2E7D32', 'MiddleLeft'),
    label('UpgradeCost1', at(-260, 36, 160, 30, (1, 0.5)), '灵石0', 20, '#A45000', 'MiddleCenter'),
    label('UpgradeCost2', at(-100, 36, 160, 30, (1, 0.5)), '灵石0', 20, '#A45000', 'MiddleCenter'),
    button('UpgradeBtn1', at(-255, -16, 150, 64, (1, 0.5)), '升1级', 'Images/UI/button_green', 28, '#FFFFFF', '#1A4A10'),
    button('UpgradeBtn2', at(-95, -16, 150, 64, (1, 0.5)), '升10级', 'Images/UI/button_normal', 28, '#FFFFFF', '#4A2A00')]), "WrapGroup")

save('UIDetialProperty', screen('UIDetialProperty', [
    mask('MaskBtn', '#000000B0'),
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
    rows.append(node('BookFloorCell%d' % n, at(0, 300 - (n - 1) * 66, 680, 64), [img('Images/UI/panel', '#4A2A0018')], [
        label('BookFloorUseCount', at(-240, 0, 140, 60), '第%d排(0)' % n, 24, '#7A5A30', 'MiddleLeft')] + [
        button('PosBtn%d' % k, at(-248 + k * 166, 0, 156, 64), '', 'Images/UI/button_bluegray', 24, '#FFFFFF', '#000000')
        for k in range(1, 4)]))
save('UITalent', screen('UITalent', [
    mask('MaskBtn', '#000000B0'),
    board(H),
    *title('天赋', banner_y(H)),
    label('RemainTalentPoint', at(0, 430, 600, 40), '空闲天赋点：0/0', 28, '#4A2A00', 'MiddleCenter')] + [
    button('ChooseGroupBtn%d' % k, at(-400 + k * 160, 370, 150, 64), t, 'Images/UI/tab_off', 28, '#FFFFFF', '#3A2A10')
    for k, t in enumerate(['攻击', '防御', '生存', '辅助'], 1)] + rows + [
    node('DetialBg', at(0, -385, 640, 112), [img('Images/UI/panel', '#4A2A0022')]),
    label('DetialTalentName', at(0, -350, 600, 34), '', 28, '#4A2A00', 'MiddleLeft'),
    label('DetialTalentDesc', at(0, -385, 600, 34), '', 24, '#7A5A30', 'MiddleLeft'),
    label('DetialTalentNeedPoint', at(0, -420, 600, 34), '', 24, '#FF3131', 'MiddleLeft', outline='#3A2A10'),
    button('ResetTalentBtn', at(-150, -490, 240, 72), '遗忘天赋', 'Images/UI/button_red', 30, '#FFFFFF', '#3A2A10'),
    button('StudyTalentBtn', at(150, -490, 240, 72), '研习', 'Images/UI/button_green', 30, '#FFFFFF', '#3A2A10')]))

save('UIRoleTalent', screen('UIRoleTalent', [
    mask('MaskBtn', '#000000B0'),
    board(1240, 700),
    *title('角色天赋', 580),
    label('FirstTips', at(0, 200, 600, 120), '觉醒你的六项角色天赋，首次觉醒免费', 30, '#4A2A00', 'MiddleCenter'),
    button('RefreshBtn', at(0, 0, 300, 84), '觉醒天赋', 'Images/UI/button_green', 32, '#FFFFFF', '#3A2A10'),
    label('SecondTips', at(0, 470, 600, 60), '点击天赋可使用气运石重新洗炼', 28, '#7A5A30', 'MiddleCenter', active=False),
    button('OpenAllBtn', at(0, -420, 300, 80), '天赋图鉴', 'Images/UI/button_normal', 30, '#FFFFFF', '#3A2A10'),
    button('RoleTalent1', at(-160, 300, 290, 130), '', 'Images/UI/quality/q1', 30, '#FFFFFF', '#3A2A10'),
    button('RoleTalent2', at(160, 300, 290, 130), '', 'Images/UI/quality/q1', 30, '#FFFFFF', '#3A2A10'),
    button('RoleTalent3', at(-160, 130, 290, 130), '', 'Images/UI/quality/q1', 30, '#FFFFFF', '#3A2A10'),
    button('RoleTalent4', at(160, 130, 290, 130), '', 'Images/UI/quality/q1', 30, '#FFFFFF', '#3A2A10'),
    button('RoleTalent5', at(-160, -40, 290, 130), '', 'Images/UI/quality/q1', 30, '#FFFFFF', '#3A2A10'),
    button('RoleTalent6', at(160, -40, 290, 130), '', 'Images/UI/quality/q1', 30, '#FFFFFF', '#3A2A10'),
    node('RoleTalentDetialPanel', stretch(), None, [
        mask('RoleTalentDetialPanelMaskBtn', '#000000B0'),
        node('RoleTalentDetialContent', at(0, 0, 660, 940), [img('Images/UI/popup', raycast=True)], [
            label('CurTitle', at(0, 420, 400, 44), '当前天赋', 30, '#4A2A00', 'MiddleCenter'),
            node('Quality', at(-220, 300, 120, 120), [img('Images/UI/quality/q1', sliced=False)]),
            label('Name', at(70, 340, 420, 48), '', 32, '#FFFFFF', 'MiddleLeft', outline='#3A2A10'),
            label('Desc', at(70, 270, 420, 80), '', 26, '#7A5A30', 'MiddleLeft'),
            button('RoleTalentDetialRefreshBtn1', at(-210, 130, 190, 72), '气运石洗炼', 'Images/UI/button_normal', 24, '#FFFFFF', '#3A2A10'),
            label('RefreshCostItem1', at(-210, 70, 200, 40), '气运石 0', 22, '#7A5A30', 'MiddleCenter', fit=True),
            button('RoleTalentDetialRefreshBtn2', at(0, 130, 190, 72), '珍品气运石洗炼', 'Images/UI/button_normal', 24, '#FFFFFF', '#3A2A10'),
            label('RefreshCostItem2', at(0, 70, 200, 40), '珍品气运石 0', 22, '#7A5A30', 'MiddleCenter', fit=True),
            button('RoleTalentDetialRefreshBtn3', at(210, 130, 190, 72), '传说气运石洗炼', 'Images/UI/button_normal', 24, '#FFFFFF', '#3A2A10'),
            label('RefreshCostItem3', at(210, 70, 200, 40), '传说气运石 0', 22, '#7A5A30', 'MiddleCenter', fit=True),
            label('NewTitle', at(0, -10, 400, 44), '洗炼结果', 30, '#4A2A00', 'MiddleCenter'),
            node('NewQuality', at(-220, -130, 120, 120), [img('Images/UI/quality/q1', sliced=False)], active=False),
            label('NewName', at(70, -90, 420, 48), '', 32, '#FFFFFF', 'MiddleLeft', outline='#3A2A10'),
            label('NewDesc', at(70, -160, 420, 80), '', 26, '#7A5A30', 'MiddleLeft'),
            button('RoleTalentDetialReplaceBtn', at(-140, -360, 220, 76), '替换', 'Images/UI/button_green', 30, '#FFFFFF', '#3A2A10'),
            button('RoleTalentDetialRemoveBtn', at(140, -360, 220, 76), '放弃', 'Images/UI/button_red', 30, '#FFFFFF', '#3A2A10')])], active=False)]))

save('RoleTalentCell', button('RoleTalentCell', at(0, 0, 200, 90, TL), '', 'Images/UI/quality/q1', 26, '#FFFFFF', '#3A2A10'), "WrapGroup")

save('UIRoleTalentDetial', screen('UIRoleTalentDetial', [
    mask('MaskBtn', '#000000B0'),
    board(460, 580),
    node('Quality', at(0, 120, 130, 130), [img('Images/UI/quality/q1', sliced=False)]),
    label('Name', at(0, 20, 520, 50), '', 34, '#FFFFFF', 'MiddleCenter', outline='#3A2A10'),
    label('Desc', at(0, -100, 520, 150), '', 28, '#7A5A30', 'MiddleCenter')]))

save('UIRoleTalentList', screen('UIRoleTalentList', [
    mask('MaskBtn', '#000000B0'),
    board(1240, 700),
    *title('天赋图鉴', 580),
    grid_list('RoleTalentList', at(0, -30, 640, 1080), (200, 90), (20, 16), columns=3)]))

save('UISpiritTalent', screen('UISpiritTalent', [
    mask('MaskBtn', '#000000B0'),
    board(1240, 700),
    *title('灵根天赋', 580),
    label('RemainLabel', at(-230, 510, 160, 44), '空闲点数', 26, '#7A5A30', 'MiddleLeft'),
    label('RemainPoint', at(-100, 510, 110, 44), '0', 30, '#4A2A00', 'MiddleLeft'),
    label('UseLabel', at(40, 510, 160, 44), '已用点数', 26, '#7A5A30', 'MiddleLeft'),
    label('UsePoint', at(180, 510, 110, 44), '0', 30, '#4A2A00', 'MiddleLeft'),
    label('CostLabel', at(-230, 450, 160, 44), '下一点价格', 26, '#7A5A30', 'MiddleLeft'),
    label('CostCoin', at(50, 450, 380, 44), '', 30, '#4A2A00', 'MiddleLeft'),
    button('ResetBtn', at(-150, 370, 240, 72), '遗忘(500深渊石)', 'Images/UI/button_red', 26, '#FFFFFF', '#3A2A10'),
    button('UpgradeBtn', at(150, 370, 240, 72), '购买天赋点', 'Images/UI/button_green', 28, '#FFFFFF', '#3A2A10'),
    grid_list('SpiritTalentList', at(0, -140, 640, 900), (640, 150), (0, 12), columns=1)]))

save('SpiritTalentCell', node('SpiritTalentCell', at(0, 0, 640, 150, TL), [img('Images/UI/white', '#FFF4D0', sliced=False)], [
    node('Img', at(-250, 0, 110, 110), [img('Images/UI/placeholder', sliced=False)]),
    label('Name', at(0, 42, 360, 40), '', 30, '#4A2A00', 'MiddleLeft'),
    label('Level', at(0, 4, 360, 36), '', 24, '#2E6DB4', 'MiddleLeft'),
    label('Desc', at(0, -42, 360, 50), '', 22, '#7A5A30', 'MiddleLeft'),
    button('StudyBtn', at(240, 0, 130, 72), '研习', 'Images/UI/button_green', 28, '#FFFFFF', '#3A2A10')]), "WrapGroup")

save('UIRoleForm', screen('UIRoleForm', [
    mask('MaskBtn', '#000000B0'),
    board(1240, 700),
    *title('境界形态', 580),
    grid_list('RoleFormList', at(0, -30, 640, 1080), (640, 250), (0, 14), columns=1)]))

save('RoleFormCell', node('RoleFormCell', at(0, 0, 640, 250, TL), [img('Images/UI/white', '#FFF4D0', sliced=False)], [
    label('Level', at(-100, 92, 400, 44), '', 32, '#4A2A00', 'MiddleLeft'),
    node('ChooseState', at(270, 92, 48, 48), [img('Images/UI/icon_star', sliced=False)], active=False),
    label('Property1', at(-100, 42, 400, 36), '', 24, '#2E6DB4', 'MiddleLeft'),
    label('Property2', at(-100, 6, 400, 36), '', 24, '#2E6DB4', 'MiddleLeft'),
    label('Property3', at(-100, -30, 400, 36), '', 24, '#2E6DB4', 'MiddleLeft'),
    label('NeedLevel', at(-210, -86, 180, 36), '', 24, '#7A5A30', 'MiddleLeft'),
    label('ItemCount', at(-20, -86, 200, 36), '', 24, '#7A5A30', 'MiddleLeft'),
    label('CoinCount', at(190, -86, 200, 36), '', 24, '#7A5A30', 'MiddleLeft'),
    button('UnlockBtn', at(230, 20, 150, 72), '解锁', 'Images/UI/button_green', 28, '#FFFFFF', '#3A2A10')]), "WrapGroup")

save('UIRoleStar', screen('UIRoleStar', [
    mask('MaskBtn', '#000000B0'),
    board(1240, 700),
    *title('神元之力', 580),
    grid_list('RoleStarList', at(0, -30, 640, 1080), (640, 200), (0, 14), columns=1)]))

# The cell's own image is tinted grey for a level still ahead; a light face over it
# keeps the blue and brown inks readable and lets the tint show at the edge.
save('RoleStarCell', node('RoleStarCell', at(0, 0, 640, 200, TL), [img('Images/UI/white', '#FFFFFF', sliced=False)], [
    node('Face', stretch(6, 6, 6, 6), [img('Images/UI/white', '#FFF4D0B4', sliced=False)]),
    label('Level', at(-100, 62, 400, 44), '', 32, '#4A2A00', 'MiddleLeft'),
    label('Property', at(-100, 14, 400, 36), '', 24, '#2E6DB4', 'MiddleLeft'),
    label('SwordLevel', at(-210, -50, 180, 36), '', 24, '#7A5A30', 'MiddleLeft'),
    label('ItemCount', at(-20, -50, 200, 36), '', 24, '#7A5A30', 'MiddleLeft'),
    label('CoinCount', at(190, -50, 200, 36), '', 24, '#7A5A30', 'MiddleLeft'),
    label('FinishState', at(230, 30, 150, 60), '已达成', 30, '#2E8B00', 'MiddleCenter', active=False),
    button('UpgradeBtn', at(230, 30, 150, 72), '升级', 'Images/UI/button_green', 28, '#FFFFFF', '#3A2A10')]), "WrapGroup")
