#!/usr/bin/env python3
"""Writes the layout templates of the start, login, notice, version, setting, GM, gift-code, mail and rank screens and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)

save('UIStart', screen('UIStart', [
    node('Background', stretch(), [img(None, '#141C2B')]),
    node('Glow', at(0, 260, 640, 360), [img('Images/UI/panel', '#2A3A5A80')]),
    label('Title', at(0, 300, 640, 130), '微光之境', 96, '#F4E3B0', 'MiddleCenter', outline='#3A2A10', width=3),
    label('SubTitle', at(0, 190, 640, 60), '放置修仙 · 御剑斩妖', 34, '#C9D4E8', 'MiddleCenter'),
    node('StartGameBtn', at(0, -300, 400, 120), [img('Images/UI/button_green', raycast=None), clickable()], [
        button_text('开始游戏', 44)]),
    label('Hint', at(0, -420, 640, 50), '点击开始进入游戏', 26, '#8A93A6', 'MiddleCenter')]))

save('UILogin', node('UILogin', stretch(), None, [
    node('Background', stretch(), [img(None, '#141C2B', raycast=True)]),
    board(720, 640, 40),
    *light_title('账号登录', 390, width=520, text_width=480),
    label('AccountLabel', at(-210, 200, 120, 90), '账号', 32, '#4A2E14', 'MiddleLeft'),
    node('AccountInput', at(50, 200, 420, 90), [img('Images/UI/input_bg', raycast=None), {'type': 'InputField', 'textComponent': 'Text', 'placeholder': 'Placeholder'}], [
        label('Text', stretch(20, 0, 20), '', 30, '#FFFFFF', 'MiddleLeft', overflow='Overflow', rich=False),
        label('Placeholder', stretch(20, 0, 20), '请输入账号', 30, '#8A93A6', 'MiddleLeft')]),
    label('PasswordLabel', at(-210, 70, 120, 90), '密码', 32, '#4A2E14', 'MiddleLeft'),
    node('PasswordInput', at(50, 70, 420, 90), [img('Images/UI/input_bg', raycast=None), {'type': 'InputField', 'textComponent': 'Text', 'placeholder': 'Placeholder', 'contentType': 'Password'}], [
        label('Text', stretch(20, 0, 20), '', 30, '#FFFFFF', 'MiddleLeft', overflow='Overflow', rich=False),
        label('Placeholder', stretch(20, 0, 20), '至少6位', 30, '#8A93A6', 'MiddleLeft')]),
    node('ShowPasswdBtn', at(150, -40, 220, 72), [img('Images/UI/button_bluegray', raycast=None), clickable()], [
        button_text('显示密码', 28)]),
    node('LoginBtn', at(-130, -190, 240, 100), [img('Images/UI/button_green', raycast=None), clickable()], [
        button_text('登录', 38)]),
    node('ExitBtn', at(130, -190, 240, 100), [img('Images/UI/button_red', raycast=None), clickable()], [
        button_text('退出', 38)])]))

save('UILoginTips', screen('UILoginTips', [
    node('Mask', stretch(), [img('Images/UI/mask', '#000000B4', sliced=False, raycast=True)]),
    node('Popup', at(0, 0, 620, 520), [img('Images/UI/popup', raycast=True)], [
        *light_title('提示', -10, width=500, text_width=460, size=38, anchor=TOP),
        label('Message', at(0, 30, 520, 200), '当前无法进入游戏，请稍后再试。', 32, '#4A2E14', 'MiddleCenter')]),
    node('ExitBtn', at(0, -170, 280, 96), [img('Images/UI/button_red', raycast=None), clickable()], [
        button_text('退出游戏', 34)])]))

save('UIVersion', screen('UIVersion', [
    node('Mask', stretch(), [img('Images/UI/mask', '#000000B4', sliced=False, raycast=True)]),
    node('Popup', at(0, 0, 620, 560), [img('Images/UI/popup', raycast=True)], [
        *light_title('发现新版本', -10, width=500, text_width=460, size=38, anchor=TOP),
        label('Message', at(0, 30, 520, 200), '当前版本过旧，请更新到最新版本后继续游戏。', 32, '#4A2E14', 'MiddleCenter')]),
    node('UpdateBtn', at(-140, -180, 240, 96), [img('Images/UI/button_green', raycast=None), clickable()], [
        button_text('前往更新', 34)]),
    node('ExitBtn', at(140, -180, 240, 96), [img('Images/UI/button_red', raycast=None), clickable()], [
        button_text('退出游戏', 34)])]))

save('UINotice', screen('UINotice', [
    node('NoticePanel', {'anchorMin': [0, 0], 'anchorMax': [1, 1], 'offsetMin': [0, 0], 'offsetMax': [0, 0], 'pivot': [0.5, 0]}, None)]))

save('NoticeCell', node('NoticeCell', {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'sizeDelta': [0, 0]}, None, [
    # opaque: a toast lies over whatever screen is open, and nothing under it may show through its words
    node('Bg', {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'sizeDelta': [560, 60]}, [img(None, '#101820')]),
    label('Text', {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'sizeDelta': [536, 52]}, '', 28, '#FFFFFF', 'MiddleCenter', overflow='Overflow', rich=True)]))

save('UISetting', screen('UISetting', [
    mask('MaskBtn', '#000000B0'),
    board(520, 640),
    *title('设置', 220, size=42),
    label('Hint', at(0, 0, 520, 60), '设置功能即将开放', 32, '#7A5A30', 'MiddleCenter')]))

save('UIGm', screen('UIGm', [
    mask('MaskBtn', '#000000B0'),
    board(1120, 680),
    *title('GM面板', 540, size=42),
    button('TestBtn1', at(-160, 440, 300, 80), '灵石+10^26 深渊石+1万', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn2', at(160, 440, 300, 80), '道具大礼包', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn3', at(-160, 344, 300, 80), '强力预设', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn4', at(160, 344, 300, 80), '新建存档', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn5', at(-160, 248, 300, 80), '装备x100', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn6', at(160, 248, 300, 80), '经验+100亿', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn7', at(-160, 152, 300, 80), '等级+1000', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn8', at(160, 152, 300, 80), '跨天重置', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn9', at(-160, 56, 300, 80), '无', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn10', at(160, 56, 300, 80), '深渊石+1万', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn11', at(-160, -40, 300, 80), '下一张地图', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn12', at(160, -40, 300, 80), '灵石+100亿', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn13', at(-160, -136, 300, 80), '灵石+10万', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn14', at(160, -136, 300, 80), '灵石+100万', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn15', at(-160, -232, 300, 80), '灵石+10万', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn16', at(160, -232, 300, 80), '灵石+100万', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn17', at(-160, -328, 300, 80), '灵石+1000万', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn18', at(160, -328, 300, 80), '灵石+1亿', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830'),
    button('TestBtn19', at(-160, -424, 300, 80), '深渊石+1000', 'Images/UI/button_bluegray', 26, '#FFFFFF', '#202830')]))

save('UIActiveCode', screen('UIActiveCode', [
    node('MaskBtn', stretch(), [img('Images/UI/mask', '#000000B4', sliced=False, raycast=None), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False, 'transition': 'None'}]),
    node('Popup', at(0, 0, 620, 560), [img('Images/UI/popup', raycast=True)], [
        *light_title('兑换码', -10, width=500, text_width=460, size=38, anchor=TOP),
        label('Tip', at(0, 110, 520, 60), '输入兑换码领取奖励', 30, '#4A2E14', 'MiddleCenter')]),
    node('CodeInput', at(0, 20, 500, 96), [img('Images/UI/input_bg', raycast=None), {'type': 'InputField', 'textComponent': 'Text', 'placeholder': 'Placeholder'}], [
        label('Text', stretch(20, 0, 20), '', 30, '#FFFFFF', 'MiddleLeft', overflow='Overflow', rich=False),
        label('Placeholder', stretch(20, 0, 20), '请输入兑换码', 30, '#8A93A6', 'MiddleLeft')]),
    node('GetRewardBtn', at(0, -160, 280, 100), [img('Images/UI/button_green', raycast=None), clickable()], [
        button_text('兑换', 38)])]))

save('UIMail', screen('UIMail', [
    mask('MaskBtn', '#000000B0'),
    board(520, 640),
    *title('邮件', 220, size=42),
    label('Hint', at(0, 0, 520, 60), '暂无邮件', 32, '#7A5A30', 'MiddleCenter')]))

# the code moves the chosen tab's panel to y -148.77
RANK_HIDDEN_X = 5978  # where the code parks the two tabs not chosen
save('UIRank', screen('UIRank', [
    node('MaskBtn', stretch(), [img('Images/UI/mask', '#000000B4', sliced=False, raycast=None), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False, 'transition': 'None'}]),
    node('Board', at(0, 0, 700, BOARD_MAX_H), [img('Images/UI/popup', raycast=True)]),
    *light_title('排行榜', banner_y(BOARD_MAX_H)),
    node('OpenBattlePointRankBtn', at(-215, 410, 200, 76), [img('Images/UI/tab_off', raycast=None), clickable()], [
        button_text('战力榜', 30)]),
    node('OpenLevelRankBtn', at(0, 410, 200, 76), [img('Images/UI/tab_off', raycast=None), clickable()], [
        button_text('等级榜', 30)]),
    node('OpenMapLevelRankBtn', at(215, 410, 200, 76), [img('Images/UI/tab_off', raycast=None), clickable()], [
        button_text('关卡榜', 30)]),
    label('SeverIndex', at(-160, 290, 300, 44), '所属大区：0区', 28, '#4A2E14', 'MiddleLeft'),
    label('GroupCount', at(160, 290, 300, 44), '大区人数：0人', 28, '#4A2E14', 'MiddleRight'),
    node('BattlePointRankPanel', at(0, -148.77, 640, 600), None, [
        node('Header', at(0, 272, 640, 56), [img('Images/UI/panel', '#33456A', raycast=None)], [
            label('RankTitle', at(-270, 0, 100, 56), '名次', 26, '#FFE9A8', 'MiddleCenter'),
            label('InfoTitle', at(-30, 0, 360, 56), '玩家', 26, '#FFE9A8', 'MiddleCenter'),
            label('KeyTitle', at(220, 0, 200, 56), '战力', 26, '#FFE9A8', 'MiddleCenter')]),
        node('BattlePointRankList', at(0, -28, 640, 544), [img(None, '#1E2638', raycast=None), {'type': 'ScrollRect', 'vertical': True, 'horizontal': False, 'content': 'BattlePointRankListView/BattlePointRankListContent', 'viewport': 'BattlePointRankListView'}], [
            node('BattlePointRankListView', stretch(), [img(None, '#00000000', raycast=None)], [
                node('BattlePointRankListContent', rect((0, 1), (0, 1), (0, 0), (640, 0), pivot=(0, 1)), [{'type': 'GridLayoutGroup', 'cellSize': [640, 104], 'spacing': [0, 8], 'constraint': 'FixedColumnCount', 'constraintCount': 1}])])])]),
    node('LevelRankPanel', at(RANK_HIDDEN_X, -148.77, 640, 600), None, [
        node('Header', at(0, 272, 640, 56), [img('Images/UI/panel', '#33456A', raycast=None)], [
            label('RankTitle', at(-270, 0, 100, 56), '名次', 26, '#FFE9A8', 'MiddleCenter'),
            label('InfoTitle', at(-30, 0, 360, 56), '玩家', 26, '#FFE9A8', 'MiddleCenter'),
            label('KeyTitle', at(220, 0, 200, 56), '等级', 26, '#FFE9A8', 'MiddleCenter')]),
        node('LevelRankList', at(0, -28, 640, 544), [img(None, '#1E2638', raycast=None), {'type': 'ScrollRect', 'vertical': True, 'horizontal': False, 'content': 'LevelRankListView/LevelRankListContent', 'viewport': 'LevelRankListView'}], [
            node('LevelRankListView', stretch(), [img(None, '#00000000', raycast=None)], [
                node('LevelRankListContent', rect((0, 1), (0, 1), (0, 0), (640, 0), pivot=(0, 1)), [{'type': 'GridLayoutGroup', 'cellSize': [640, 104], 'spacing': [0, 8], 'constraint': 'FixedColumnCount', 'constraintCount': 1}])])])]),
    node('MapLevelRankPanel', at(RANK_HIDDEN_X, -148.77, 640, 600), None, [
        node('Header', at(0, 272, 640, 56), [img('Images/UI/panel', '#33456A', raycast=None)], [
            label('RankTitle', at(-270, 0, 100, 56), '名次', 26, '#FFE9A8', 'MiddleCenter'),
            label('InfoTitle', at(-30, 0, 360, 56), '玩家', 26, '#FFE9A8', 'MiddleCenter'),
            label('KeyTitle', at(220, 0, 200, 56), '关卡', 26, '#FFE9A8', 'MiddleCenter')]),
        node('MapLevelRankList', at(0, -28, 640, 544), [img(None, '#1E2638', raycast=None), {'type': 'ScrollRect', 'vertical': True, 'horizontal': False, 'content': 'MapLevelRankListView/MapLevelRankListContent', 'viewport': 'MapLevelRankListView'}], [
            node('MapLevelRankListView', stretch(), [img(None, '#00000000', raycast=None)], [
                node('MapLevelRankListContent', rect((0, 1), (0, 1), (0, 0), (640, 0), pivot=(0, 1)), [{'type': 'GridLayoutGroup', 'cellSize': [640, 104], 'spacing': [0, 8], 'constraint': 'FixedColumnCount', 'constraintCount': 1}])])])]),
    label('MyRank', at(-160, -490, 300, 50), '我的排名：未上榜', 30, '#8A3A00', 'MiddleLeft'),
    label('MyId', at(160, -490, 300, 50), '我的ID：0', 30, '#4A2E14', 'MiddleRight')]))

save('BattlePointRankCell', node('BattlePointRankCell', at(0, 0, 640, 104), [img('Images/UI/panel', '#24324E', raycast=None)], [
    label('Rank', at(-270, 0, 90, 104), '0', 38, '#FFE9A8', 'MiddleCenter'),
    label('Id', at(-110, 24, 210, 44), '0', 24, '#FFFFFF', 'MiddleLeft', overflow='Overflow'),
    label('Level', at(160, 24, 310, 44), '', 24, '#D5DCEA', 'MiddleLeft', overflow='Overflow'),
    label('BattlePoint', at(-110, -24, 210, 44), '', 24, '#FFE27A', 'MiddleLeft', overflow='Overflow'),
    label('MapLevel', at(160, -24, 310, 44), '', 24, '#D5DCEA', 'MiddleLeft', overflow='Overflow')]), "WrapGroup")

save('LevelRankCell', node('LevelRankCell', at(0, 0, 640, 104), [img('Images/UI/panel', '#24324E', raycast=None)], [
    label('Rank', at(-270, 0, 90, 104), '0', 38, '#FFE9A8', 'MiddleCenter'),
    label('Id', at(-110, 24, 210, 44), '0', 24, '#FFFFFF', 'MiddleLeft', overflow='Overflow'),
    label('Level', at(160, 24, 310, 44), '', 24, '#FFE27A', 'MiddleLeft', overflow='Overflow'),
    label('BattlePoint', at(-110, -24, 210, 44), '', 24, '#D5DCEA', 'MiddleLeft', overflow='Overflow'),
    label('MapLevel', at(160, -24, 310, 44), '', 24, '#D5DCEA', 'MiddleLeft', overflow='Overflow')]), "WrapGroup")

save('MapLevelRankCell', node('MapLevelRankCell', at(0, 0, 640, 104), [img('Images/UI/panel', '#24324E', raycast=None)], [
    label('Rank', at(-270, 0, 90, 104), '0', 38, '#FFE9A8', 'MiddleCenter'),
    label('Id', at(-110, 24, 210, 44), '0', 24, '#FFFFFF', 'MiddleLeft', overflow='Overflow'),
    label('Level', at(160, 24, 310, 44), '', 24, '#D5DCEA', 'MiddleLeft', overflow='Overflow'),
    label('BattlePoint', at(-110, -24, 210, 44), '', 24, '#D5DCEA', 'MiddleLeft', overflow='Overflow'),
    label('MapLevel', at(160, -24, 310, 44), '', 24, '#FFE27A', 'MiddleLeft', overflow='Overflow')]), "WrapGroup")
