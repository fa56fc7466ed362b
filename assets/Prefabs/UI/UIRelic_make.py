#!/usr/bin/env python3
"""Writes the layout templates of the artifact, ancient cloth/equip/weapon, collection, property-shop and energy screens and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)


def progress(rc):
    """A chip count's bar, empty until the code fills it."""
    return node('Progress', rc, [img(BAR_BACK), {'type': 'Slider', 'interactable': False, 'value': 0}], [
        node('Fill Area', stretch(), None, [picture('Fill', stretch(), BAR_FILL)])])


save('UIArtifact', screen('UIArtifact', [
    mask(),
    board(1120, 680),
    *title('法宝', 550),
    # three to a row: a chip count of 19 digits and its need ("1000000000000000000/200") fits a cell at 18 px, on two lines
    grid_list('ArtifactList', at(0, -40, 640, 1000), (208, 232), (8, 14), columns=3, clip=True),
    popup('ArtifactDetialPanel', [
        mask('ArtifactDetialPanelMaskBtn'),
        node('ArtifactDetialContent', at(0, 0, 620, 760), [img(POPUP_BOARD)], [
            picture('Quality', at(0, 250, 160, 160), QUALITY_FRAME),
            picture('Path', at(0, 250, 124, 124), PLACEHOLDER),
            label('Name', at(0, 142, 520, 48), '', Text(36, INK)),
            label('Level', at(0, 96, 520, 40), 'Lv0', Text(30, AMBER)),
            label('DescTitle', at(0, 44, 520, 36), '星级属性', SOFT_26),
            label('Desc', at(0, 6, 540, 40), '', OLIVE_28),
            label('ActiveTitle', at(0, -44, 520, 36), '激活属性', SOFT_26),
            label('ActiveDesc', at(0, -82, 540, 40), '', OLIVE_28),
            label('Tips', at(0, -140, 520, 36), '激活条件', SOFT_26),
            label('ChipCount', at(0, -180, 520, 40), '0/0', Text(30, INK, fit=True)),
            button('UpgradeBtn', at(0, -290, 240, 84), '激活', BTN_GREEN_32)])])]))

save('ArtifactCell', node('ArtifactCell', at(0, 0, 208, 232, TL), [img(IVORY_FACE)], [
    picture('Quality', at(0, 57, 100, 100), QUALITY_FRAME),
    picture('Img', at(0, 57, 76, 76), PLACEHOLDER),
    # room for two lines: a long name with a high level ("九龙神火罩(Lv140)") wraps
    label('Name', at(0, -23, 196, 52), '', Text(20, INK)),
    # and for a chip count of 19 digits at 18 px, on a second line after its "/"
    label('Chip', at(0, -76, 204, 48), '', Text(20, AMBER, fit=True, overflow="Wrap")),
    hit('ClickBtn')]), "WrapGroup")

save('UIAncientCloth', screen('UIAncientCloth', [
    mask(),
    board(1160, 680),
    *title('远古战衣', 560),
    label('TotalRate', at(0, 470, 620, 44), '', Text(30, OLIVE)),
    picture('DetailBg', at(0, 240, 640, 400), SAND_FACE, role=FRAME),
    picture('QualityImg', at(-210, 320, 150, 150), QUALITY_FRAME),
    picture('Img', at(-210, 320, 116, 116), PLACEHOLDER),
    label('Name', at(60, 380, 360, 44), '', Text(34, INK, LEFT)),
    *quality_tag('Quality', 12, 336, WHITE_26),
    label('Level', at(220, 336, 160, 36), '等级0', Text(26, AMBER, LEFT)),
    label('NormalTitle', at(60, 292, 150, 34), '拥有效果', SOFT_24_LEFT),
    label('NormalRate', at(190, 292, 200, 34), '', OLIVE_24_LEFT),
    label('WearTitle', at(60, 254, 150, 34), '穿戴效果', SOFT_24_LEFT),
    label('WearRate', at(190, 254, 200, 34), '', OLIVE_24_LEFT),
    progress(at(0, 196, 560, 30)),
    label('ChipCount', at(0, 196, 560, 30), '0/0', WHITE_22_RIMMED_FIT),
    button('WearBtn', at(-225, 110, 170, 72), '穿戴', BTN_NORMAL_28),
    button('UpgradeBtn', at(-75, 110, 130, 72), '升级', BTN_GREEN_28),
    button('UpgradeAllBtn', at(75, 110, 150, 72), '一键升级', BTN_GREEN_26),
    button('OpenLotteryBtn', at(225, 110, 130, 72), '抽取', BTN_RED_28),
    # three to a row, as the artifacts: room for a chip count of 19 digits
    grid_list('AncientClothList', at(0, -260, 640, 560), (208, 220), (8, 14), columns=3, clip=True)]))

save('AncientClothCell', node('AncientClothCell', at(0, 0, 208, 220, TL), [img(WHITE_FACE)], [
    picture('Quality', at(0, 44, 104, 104), QUALITY_FRAME),
    picture('Img', at(0, 44, 80, 80), PLACEHOLDER),
    label('Level', at(44, 84, 50, 28), '0', WHITE_22_RIMMED),
    label('WearTips', at(0, -24, 196, 30), '已穿戴', Text(22, '#2E8A00'), active=False),
    progress(at(0, -66, 204, 48)),
    label('Chip', at(0, -66, 204, 48), '', WHITE_18_RIMMED_FIT_WRAP),
    hit('ClickBtn')]), "WrapGroup")

save('UIAncientEquip', screen('UIAncientEquip', [
    mask(),
    board(760, 640),
    *title('远古装备', 340),
    picture('WeaponBg', at(-150, 20, 280, 440), SAND_FACE, role=FRAME),
    picture('ClothBg', at(150, 20, 280, 440), SAND_FACE, role=FRAME),
    picture('WeaponImg', at(-150, 150, 140, 140), Look('Images/UI/ancient_weapons', sliced=False)),
    label('WeaponName', at(-150, 46, 260, 44), '远古武器', INK_32),
    label('WeaponValue', at(-150, 0, 260, 40), '提升攻击力', OLIVE_24),
    picture('ClothImg', at(150, 150, 140, 140), Look('Images/UI/ancient_cloths', sliced=False)),
    label('ClothName', at(150, 46, 260, 44), '远古战衣', INK_32),
    label('ClothValue', at(150, 0, 260, 40), '提升生命值', OLIVE_24),
    button('OpenAncientWeaponBtn', at(-150, -130, 220, 80), '查看', BTN_GREEN_30),
    button('OpenAncientClothBtn', at(150, -130, 220, 80), '查看', BTN_GREEN_30)]))

save('UIAncientWeapon', screen('UIAncientWeapon', [
    mask(),
    board(1000, 680),
    *title('远古武器', 490),
    button('OpenCoinBtn', at(-215, 380, 200, 72), '灵石', BTN_TAB_ON_28),
    button('OpenDiamondBtn', at(0, 380, 200, 72), '深渊石', BTN_TAB_ON_28),
    button('OpenTowerCoinBtn', at(215, 380, 200, 72), '怨灵碎片', BTN_TAB_ON_28),
    grid_list('List', at(0, -60, 640, 780), (200, 260), (20, 20), columns=3, clip=True),
    label('Empty', at(0, 0, 600, 44), '远古武器请在飞剑界面培养', SOFT_28)]))

save('UICollect', screen('UICollect', [
    mask(),
    board(1120, 690),
    *title('收藏', 550),
    label('EquipTitle', at(-168, 470, 320, 40), '万宝录', INK_30),
    label('RingTitle', at(168, 470, 320, 40), '灵戒录', INK_30),
    grid_list('CollectEquipList', at(-168, -45, 322, 950), (322, 260), (0, 12), columns=1, clip=True),
    grid_list('CollectRingList', at(168, -45, 322, 950), (322, 260), (0, 12), columns=1, clip=True)]))

save('CollectEquipCell', node('CollectEquipCell', at(0, 0, 322, 260, TL), [img(IVORY_FACE)], [
    label('Name', at(0, 100, 300, 40), '', INK_28),
    label('Property1', at(0, 56, 300, 32), '', OLIVE_22),
    label('Property2', at(0, 22, 300, 32), '', OLIVE_22),
    label('Property3', at(0, -12, 300, 32), '', OLIVE_22),
    label('Cost', at(0, -50, 300, 32), '', Text(22, AMBER)),
    button('BuyBtn', at(0, -100, 180, 68), '购买', BTN_GREEN_28),
    label('Tips', at(0, -80, 300, 40), '已收藏', Text(28, '#2E8A00'), active=False)]), "WrapGroup")

save('UIPropertyShop', screen('UIPropertyShop', [
    mask(),
    board(1120, 680),
    *title('属性商店', 550),
    label('BoughtTitle', at(0, 470, 620, 40), '已购属性', INK_30),
    picture('BoughtBg', at(0, 320, 640, 250), SAND_FACE),
    grid_list('PropertyShopPropertyList', at(0, 320, 620, 230), (305, 44), (10, 6), columns=2, clip=True, fixed=True),
    empty_line('PropertyShopPropertyListEmpty', at(0, 320, 600, 44), '尚未购买属性'),
    label('OfferTitle', at(0, 160, 620, 40), '今日商品', INK_30),
    grid_list('PropertyShopItemList', at(0, -205, 640, 680), (640, 150), (0, 12), columns=1, clip=True),
    empty_line('PropertyShopItemListEmpty', at(0, -205, 600, 44), '今日商品已售完')]))

# an offer prints its value in the quality colour of its row: the cell is a dark plate
save('PropertyShopItemCell', node('PropertyShopItemCell', at(0, 0, 640, 150, TL), [img(QUALITY_TAG_PLATE)], [
    picture('Special', at(-290, 44, 44, 44), STAR_ICON, active=False),
    label('Value', at(-60, 34, 440, 44), '', Text(30, WHITE, LEFT)),
    label('Cost', at(-60, -16, 440, 36), '', Text(24, '#FFD27A', LEFT)),
    label('Count', at(-60, -52, 440, 32), '', Text(22, MIST, LEFT)),
    button('BuyBtn', at(228, 0, 150, 72), '购买', BTN_GREEN_28)]), "WrapGroup")

save('PropertyShopPropertyCell', node('PropertyShopPropertyCell', at(0, 0, 305, 44, TL), [img(Look('Images/UI/white', '#FFFAEA'))], [
    label('Value', stretch(12, 0, 12), '', OLIVE_24_LEFT)]), "WrapGroup")

save('UIEnergy', screen('UIEnergy', [
    mask(),
    board(640, 640),
    *title('灵气加持', 300, size=42),
    label('Desc', at(0, 170, 560, 90), '观看视频获得24小时灵气加持\n期间攻击与生命翻倍（每日1次）', SOFT_28),
    # the caption ends where the time left begins
    label('EndLabel', at(-100, 40, 200, 56), '剩余时间', SOFT_30_RIGHT),
    label('EndTime', at(130, 40, 240, 56), '', Text(34, AMBER, LEFT)),
    button('GetRewardBtn', at(0, -170, 340, 100), '观看视频', BTN_GREEN_40_DEEP)]))
