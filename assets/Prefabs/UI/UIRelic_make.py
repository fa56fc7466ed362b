#!/usr/bin/env python3
"""Writes the layout templates of the artifact, ancient cloth/equip/weapon, collection, property-shop and energy screens and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)

save('UIArtifact', screen('UIArtifact', [
    mask('MaskBtn', '#000000B0'),
    board(1120, 680),
    *title('神器', 550),
    # three to a row: a chip count of 19 digits and its need ("1000000000000000000/200") fits a cell at 16 px
    grid_list('ArtifactList', at(0, -40, 640, 1000), (208, 210), (8, 14), columns=3, clip=True),
    node('ArtifactDetialPanel', stretch(), None, [
        mask('ArtifactDetialPanelMaskBtn', '#000000B0'),
        node('ArtifactDetialContent', at(0, 0, 620, 760), [img('Images/UI/popup', raycast=True)], [
            node('Quality', at(0, 250, 160, 160), [img('Images/UI/quality/q1', sliced=False)]),
            node('Path', at(0, 250, 124, 124), [img('Images/UI/placeholder', sliced=False)]),
            label('Name', at(0, 142, 520, 48), '', 36, '#4A2A00', 'MiddleCenter'),
            label('Level', at(0, 96, 520, 40), 'Lv0', 30, '#A45000', 'MiddleCenter'),
            label('DescTitle', at(0, 44, 520, 36), '星级属性', 26, '#7A5A30', 'MiddleCenter'),
            label('Desc', at(0, 6, 540, 40), '', 28, '#2E5A00', 'MiddleCenter'),
            label('ActiveTitle', at(0, -44, 520, 36), '激活属性', 26, '#7A5A30', 'MiddleCenter'),
            label('ActiveDesc', at(0, -82, 540, 40), '', 28, '#2E5A00', 'MiddleCenter'),
            label('Tips', at(0, -140, 520, 36), '激活条件', 26, '#7A5A30', 'MiddleCenter'),
            label('ChipCount', at(0, -180, 520, 40), '0/0', 30, '#4A2A00', 'MiddleCenter', fit=True),
            button('UpgradeBtn', at(0, -290, 240, 84), '激活', 'Images/UI/button_green', 32, '#FFFFFF', '#3A2A10')])])]))

save('ArtifactCell', node('ArtifactCell', at(0, 0, 208, 210, TL), [img('Images/UI/white', '#FFF8E4')], [
    node('Quality', at(0, 46, 100, 100), [img('Images/UI/quality/q1', sliced=False)]),
    node('Img', at(0, 46, 76, 76), [img('Images/UI/placeholder', sliced=False)]),
    # room for two lines: a long name with a high level ("九龙神火罩(Lv140)") wraps
    label('Name', at(0, -34, 196, 52), '', 20, '#4A2A00', 'MiddleCenter'),
    label('Chip', at(0, -84, 204, 28), '', 20, '#A45000', 'MiddleCenter', fit=True),
    hit('ClickBtn')]), "WrapGroup")

save('UIAncientCloth', screen('UIAncientCloth', [
    mask('MaskBtn', '#000000B0'),
    board(1160, 680),
    *title('远古战衣', 560),
    label('TotalRate', at(0, 470, 620, 44), '', 30, '#2E5A00', 'MiddleCenter'),
    node('DetailBg', at(0, 240, 640, 400), [img('Images/UI/white', '#E9D5A4')]),
    node('QualityImg', at(-210, 320, 150, 150), [img('Images/UI/quality/q1', sliced=False)]),
    node('Img', at(-210, 320, 116, 116), [img('Images/UI/placeholder', sliced=False)]),
    label('Name', at(60, 380, 360, 44), '', 34, '#4A2A00', 'MiddleLeft'),
    *quality_tag('Quality', 12, 336),
    label('Level', at(220, 336, 160, 36), '等级0', 26, '#A45000', 'MiddleLeft'),
    label('NormalTitle', at(60, 292, 150, 34), '拥有效果', 24, '#7A5A30', 'MiddleLeft'),
    label('NormalRate', at(190, 292, 200, 34), '', 24, '#2E5A00', 'MiddleLeft'),
    label('WearTitle', at(60, 254, 150, 34), '穿戴效果', 24, '#7A5A30', 'MiddleLeft'),
    label('WearRate', at(190, 254, 200, 34), '', 24, '#2E5A00', 'MiddleLeft'),
    node('Progress', at(0, 196, 560, 30), [img('Images/UI/bar_bg'), {'type': 'Slider', 'interactable': False, 'value': 0}], [
        node('Fill Area', stretch(), None, [node('Fill', stretch(), [img('Images/UI/bar_fill')])])]),
    label('ChipCount', at(0, 196, 560, 30), '0/0', 22, '#FFFFFF', 'MiddleCenter', outline='#3A2A10', fit=True),
    button('WearBtn', at(-225, 110, 170, 72), '穿戴', 'Images/UI/button_normal', 28, '#FFFFFF', '#3A2A10'),
    button('UpgradeBtn', at(-75, 110, 130, 72), '升级', 'Images/UI/button_green', 28, '#FFFFFF', '#3A2A10'),
    button('UpgradeAllBtn', at(75, 110, 150, 72), '一键升级', 'Images/UI/button_green', 26, '#FFFFFF', '#3A2A10'),
    button('OpenLotteryBtn', at(225, 110, 130, 72), '抽取', 'Images/UI/button_red', 28, '#FFFFFF', '#3A2A10'),
    # three to a row, as the artifacts: room for a chip count of 19 digits
    grid_list('AncientClothList', at(0, -260, 640, 560), (208, 220), (8, 14), columns=3, clip=True)]))

save('AncientClothCell', node('AncientClothCell', at(0, 0, 208, 220, TL), [img('Images/UI/white', '#FFFFFF')], [
    node('Quality', at(0, 44, 104, 104), [img('Images/UI/quality/q1', sliced=False)]),
    node('Img', at(0, 44, 80, 80), [img('Images/UI/placeholder', sliced=False)]),
    label('Level', at(44, 84, 50, 28), '0', 22, '#FFFFFF', 'MiddleCenter', outline='#3A2A10'),
    label('WearTips', at(0, -24, 196, 30), '已穿戴', 22, '#2E8A00', 'MiddleCenter', active=False),
    node('Progress', at(0, -60, 204, 26), [img('Images/UI/bar_bg'), {'type': 'Slider', 'interactable': False, 'value': 0}], [
        node('Fill Area', stretch(), None, [node('Fill', stretch(), [img('Images/UI/bar_fill')])])]),
    label('Chip', at(0, -60, 204, 26), '', 18, '#FFFFFF', 'MiddleCenter', outline='#3A2A10', fit=True),
    hit('ClickBtn')]), "WrapGroup")

save('UIAncientEquip', screen('UIAncientEquip', [
    mask('MaskBtn', '#000000B0'),
    board(760, 640),
    *title('远古装备', 340),
    node('WeaponBg', at(-150, 20, 280, 440), [img('Images/UI/white', '#E9D5A4')]),
    node('ClothBg', at(150, 20, 280, 440), [img('Images/UI/white', '#E9D5A4')]),
    node('WeaponImg', at(-150, 150, 140, 140), [img('Images/UI/ancient_weapons', sliced=False)]),
    label('WeaponName', at(-150, 46, 260, 44), '远古武器', 32, '#4A2A00', 'MiddleCenter'),
    label('WeaponValue', at(-150, 0, 260, 40), '提升攻击力', 24, '#2E5A00', 'MiddleCenter'),
    node('ClothImg', at(150, 150, 140, 140), [img('Images/UI/ancient_cloths', sliced=False)]),
    label('ClothName', at(150, 46, 260, 44), '远古战衣', 32, '#4A2A00', 'MiddleCenter'),
    label('ClothValue', at(150, 0, 260, 40), '提升生命值', 24, '#2E5A00', 'MiddleCenter'),
    button('OpenAncientWeaponBtn', at(-150, -130, 220, 80), '查看', 'Images/UI/button_green', 30, '#FFFFFF', '#3A2A10'),
    button('OpenAncientClothBtn', at(150, -130, 220, 80), '查看', 'Images/UI/button_green', 30, '#FFFFFF', '#3A2A10')]))

save('UIAncientWeapon', screen('UIAncientWeapon', [
    mask('MaskBtn', '#000000B0'),
    board(1000, 680),
    *title('远古武器', 490),
    button('OpenCoinBtn', at(-215, 380, 200, 72), '灵石', 'Images/UI/tab_on', 28, '#FFFFFF', '#3A2A10'),
    button('OpenDiamondBtn', at(0, 380, 200, 72), '深渊石', 'Images/UI/tab_on', 28, '#FFFFFF', '#3A2A10'),
    button('OpenTowerCoinBtn', at(215, 380, 200, 72), '怨灵碎片', 'Images/UI/tab_on', 28, '#FFFFFF', '#3A2A10'),
    grid_list('List', at(0, -60, 640, 780), (200, 260), (20, 20), columns=3, clip=True),
    label('Empty', at(0, 0, 600, 44), '远古武器请在飞剑界面培养', 28, '#7A5A30', 'MiddleCenter')]))

save('UICollect', screen('UICollect', [
    mask('MaskBtn', '#000000B0'),
    board(1120, 690),
    *title('收藏', 550),
    label('EquipTitle', at(-168, 470, 320, 40), '装备收藏', 30, '#4A2A00', 'MiddleCenter'),
    label('RingTitle', at(168, 470, 320, 40), '戒指收藏', 30, '#4A2A00', 'MiddleCenter'),
    grid_list('CollectEquipList', at(-168, -45, 322, 950), (322, 260), (0, 12), columns=1, clip=True),
    grid_list('CollectRingList', at(168, -45, 322, 950), (322, 260), (0, 12), columns=1, clip=True)]))

save('CollectEquipCell', node('CollectEquipCell', at(0, 0, 322, 260, TL), [img('Images/UI/white', '#FFF8E4')], [
    label('Name', at(0, 100, 300, 40), '', 28, '#4A2A00', 'MiddleCenter'),
    label('Property1', at(0, 56, 300, 32), '', 22, '#2E5A00', 'MiddleCenter'),
    label('Property2', at(0, 22, 300, 32), '', 22, '#2E5A00', 'MiddleCenter'),
    label('Property3', at(0, -12, 300, 32), '', 22, '#2E5A00', 'MiddleCenter'),
    label('Cost', at(0, -50, 300, 32), '', 22, '#A45000', 'MiddleCenter'),
    button('BuyBtn', at(0, -100, 180, 68), '购买', 'Images/UI/button_green', 28, '#FFFFFF', '#3A2A10'),
    label('Tips', at(0, -80, 300, 40), '已收藏', 28, '#2E8A00', 'MiddleCenter', active=False)]), "WrapGroup")

save('UIPropertyShop', screen('UIPropertyShop', [
    mask('MaskBtn', '#000000B0'),
    board(1120, 680),
    *title('属性商店', 550),
    label('BoughtTitle', at(0, 470, 620, 40), '已购属性', 30, '#4A2A00', 'MiddleCenter'),
    node('BoughtBg', at(0, 320, 640, 250), [img('Images/UI/white', '#E9D5A4')]),
    grid_list('PropertyShopPropertyList', at(0, 320, 620, 230), (305, 44), (10, 6), columns=2, clip=True),
    label('OfferTitle', at(0, 160, 620, 40), '今日商品', 30, '#4A2A00', 'MiddleCenter'),
    grid_list('PropertyShopItemList', at(0, -205, 640, 680), (640, 150), (0, 12), columns=1, clip=True)]))

# an offer prints its value in the quality colour of its row: the cell is a dark plate
save('PropertyShopItemCell', node('PropertyShopItemCell', at(0, 0, 640, 150, TL), [img('Images/UI/panel', QUALITY_PLATE)], [
    node('Special', at(-290, 44, 44, 44), [img('Images/UI/icon_star', sliced=False)], active=False),
    label('Value', at(-60, 34, 440, 44), '', 30, '#FFFFFF', 'MiddleLeft'),
    label('Cost', at(-60, -16, 440, 36), '', 24, '#FFD27A', 'MiddleLeft'),
    label('Count', at(-60, -52, 440, 32), '', 22, '#C9D4E8', 'MiddleLeft'),
    button('BuyBtn', at(228, 0, 150, 72), '购买', 'Images/UI/button_green', 28, '#FFFFFF', '#3A2A10')]), "WrapGroup")

save('PropertyShopPropertyCell', node('PropertyShopPropertyCell', at(0, 0, 305, 44, TL), [img('Images/UI/white', '#FFFAEA')], [
    label('Value', stretch(12, 0, 12), '', 24, '#2E5A00', 'MiddleLeft')]), "WrapGroup")

save('UIEnergy', screen('UIEnergy', [
    mask('MaskBtn', '#000000B0'),
    board(640, 640),
    *title('灵气加持', 300, size=42),
    label('Desc', at(0, 170, 560, 90), '观看视频获得24小时灵气加持\n期间攻击与生命翻倍（每日1次）', 28, '#7A5A30', 'MiddleCenter'),
    # the caption ends where the time left begins
    label('EndLabel', at(-100, 40, 200, 56), '剩余时间', 30, '#7A5A30', 'MiddleRight'),
    label('EndTime', at(130, 40, 240, 56), '', 34, '#A45000', 'MiddleLeft'),
    button('GetRewardBtn', at(0, -170, 340, 100), '观看视频', 'Images/UI/button_green', 40, '#FFFFFF', '#1A4A10')]))
