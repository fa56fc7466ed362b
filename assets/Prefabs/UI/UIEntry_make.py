#!/usr/bin/env python3
"""Writes the layout templates of the start, login, notice, version, setting, GM, gift-code, mail and rank screens and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)


def input_field(name, rc, hint, password=False):
    """A text box: what is typed on one line, hint shown while it is empty."""
    field = {'type': 'InputField', 'textComponent': 'Text', 'placeholder': 'Placeholder'}
    if password:
        field['contentType'] = 'Password'
    return node(name, rc, [img(INPUT_FIELD_BARE), field], [
        label('Text', stretch(20, 0, 20), '', WHITE_30_LEFT_NOWRAP_PLAIN),
        label('Placeholder', stretch(20, 0, 20), hint, GREY_30_LEFT)])


save('UIStart', screen('UIStart', [
    picture('Background', stretch(), Look(color='#141C2B')),
    picture('Glow', at(0, 260, 640, 360), Look('Images/UI/panel', '#2A3A5A80')),
    label('SubTitle', at(0, 190, 640, 60), '放置修仙 · 御剑斩妖', Text(34, MIST)),
    button('StartGameBtn', at(0, -300, 400, 120), '开始游戏', Button('Images/UI/button_green', 44, raycast=None)),
    label('Hint', at(0, -420, 640, 50), '点击开始进入游戏', Text(26, GREY)),
    label('Title', at(0, 300, 640, 130), '微光之境', Text(96, '#F4E3B0', outline=BUTTON_RIM, width=3))]))

save('UILogin', node('UILogin', stretch(), None, [
    picture('Background', stretch(), Look(color='#141C2B', raycast=True)),
    board(720, 640, 40),
    *light_title('账号登录', 390, width=520, text_width=480),
    label('AccountLabel', at(-210, 200, 120, 90), '账号', BARK_32_LEFT),
    input_field('AccountInput', at(50, 200, 420, 90), '请输入账号'),
    label('PasswordLabel', at(-210, 70, 120, 90), '密码', BARK_32_LEFT),
    input_field('PasswordInput', at(50, 70, 420, 90), '至少6位', password=True),
    button('ShowPasswdBtn', at(150, -40, 220, 72), '显示密码', BTN_BLUEGRAY_28_BARE),
    button('LoginBtn', at(-130, -190, 240, 100), '登录', BTN_GREEN_38_BARE),
    button('ExitBtn', at(130, -190, 240, 100), '退出', Button('Images/UI/button_red', 38, raycast=None))]))

save('UILoginTips', screen('UILoginTips', [
    picture('Mask', stretch(), SHADE),
    node('Popup', at(0, 0, 620, 520), [img(POPUP_BOARD)], role=BOARD, children=[
        *prompt_title('提示'),
        label('Message', at(0, 30, 520, 200), '当前无法进入游戏，请稍后再试。', BARK_32)]),
    button('ExitBtn', at(0, -170, 280, 96), '退出游戏', BTN_RED_34_BARE)]))

save('UIVersion', screen('UIVersion', [
    picture('Mask', stretch(), SHADE),
    node('Popup', at(0, 0, 620, 560), [img(POPUP_BOARD)], role=BOARD, children=[
        *prompt_title('发现新版本'),
        label('Message', at(0, 30, 520, 200), '当前版本过旧，请更新到最新版本后继续游戏。', BARK_32)]),
    button('UpdateBtn', at(-140, -180, 240, 96), '前往更新', Button('Images/UI/button_green', 34, raycast=None)),
    button('ExitBtn', at(140, -180, 240, 96), '退出游戏', BTN_RED_34_BARE)]))

save('UINotice', screen('UINotice', [
    node('NoticePanel', {'anchorMin': [0, 0], 'anchorMax': [1, 1], 'offsetMin': [0, 0], 'offsetMax': [0, 0], 'pivot': [0.5, 0]}, None)]))

save('NoticeCell', node('NoticeCell', {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'sizeDelta': [0, 0]}, None, [
    # opaque: a toast lies over whatever screen is open, and nothing under it may show through its words
    picture('Bg', {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'sizeDelta': [560, 30]}, Look(color='#101820')),
    label('Text', {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'sizeDelta': [536, 30]}, '', Text(22, WHITE, overflow='Overflow', rich=True))]))

save('UISetting', screen('UISetting', [
    mask(),
    board(520, 640),
    *title('设置', 220, size=42),
    label('Hint', at(0, 0, 520, 60), '设置功能即将开放', SOFT_32)]))

# the game-master panel's tests, in the order the code numbers their buttons
GM_TESTS = ['灵石+10^26 深渊石+1万', '道具大礼包', '强力预设', '新建存档', '装备x100',
            '经验+100亿', '等级+1000', '跨天重置', '无', '深渊石+1万',
            '下一张地图', '灵石+100亿', '灵石+10万', '灵石+100万', '灵石+10万',
            '灵石+100万', '灵石+1000万', '灵石+1亿', '深渊石+1000']
save('UIGm', screen('UIGm', [
    mask(),
    board(1120, 680),
    *title('GM面板', 540, size=42),
    # two to a row, 96 px apart
    *[button('TestBtn%d' % (i + 1), at(160 if i % 2 else -160, 440 - i // 2 * 96, 300, 80), t, BTN_GM)
      for i, t in enumerate(GM_TESTS)]]))

save('UIActiveCode', screen('UIActiveCode', [
    mask('MaskBtn', MASK_STILL_BARE),
    node('Popup', at(0, 0, 620, 560), [img(POPUP_BOARD)], role=BOARD, children=[
        *prompt_title('兑换码'),
        label('Tip', at(0, 110, 520, 60), '输入兑换码领取奖励', BARK_30)]),
    input_field('CodeInput', at(0, 20, 500, 96), '请输入兑换码'),
    button('GetRewardBtn', at(0, -160, 280, 100), '兑换', BTN_GREEN_38_BARE)]))

save('UIMail', screen('UIMail', [
    mask(),
    board(520, 640),
    *title('邮件', 220, size=42),
    label('Hint', at(0, 0, 520, 60), '暂无邮件', SOFT_32)]))

# the code moves the chosen tab's panel to y -148.77
RANK_HIDDEN_X = 5978  # where the code parks the two tabs not chosen


def rank_panel(key, x, caption):
    """One ranking's tab: its header over its list; caption names the figure it ranks by."""
    return node(key + 'RankPanel', at(x, -148.77, 640, 600), None, [
        node('Header', at(0, 272, 640, 56), [img(SLATE_PANEL_BARE)], [
            label('RankTitle', at(-270, 0, 100, 56), '名次', PALE_GOLD_26),
            label('InfoTitle', at(-30, 0, 360, 56), '玩家', PALE_GOLD_26),
            label('KeyTitle', at(220, 0, 200, 56), caption, PALE_GOLD_26)]),
        backed_list(key + 'RankList', at(0, -28, 640, 544), (640, 104), (0, 8), 1, RANK_LIST_BACKING)])


save('UIRank', screen('UIRank', [
    mask('MaskBtn', MASK_STILL_BARE),
    board(BOARD_MAX_H, name='Board'),
    *light_title('排行榜', banner_y(BOARD_MAX_H)),
    button('OpenBattlePointRankBtn', at(-215, 410, 200, 76), '战力榜', BTN_TAB_OFF_30_BARE),
    button('OpenLevelRankBtn', at(0, 410, 200, 76), '等级榜', BTN_TAB_OFF_30_BARE),
    button('OpenMapLevelRankBtn', at(215, 410, 200, 76), '关卡榜', BTN_TAB_OFF_30_BARE),
    label('SeverIndex', at(-160, 290, 300, 44), '所属大区：0区', Text(28, BARK, LEFT)),
    label('GroupCount', at(160, 290, 300, 44), '大区人数：0人', Text(28, BARK, RIGHT)),
    rank_panel('BattlePoint', 0, '战力'),
    rank_panel('Level', RANK_HIDDEN_X, '等级'),
    rank_panel('MapLevel', RANK_HIDDEN_X, '关卡'),
    label('MyRank', at(-160, -490, 300, 50), '我的排名：未上榜', Text(30, '#8A3A00', LEFT)),
    label('MyId', at(160, -490, 300, 50), '我的ID：0', Text(30, BARK, RIGHT))]))

def rank_cell(key):
    """A row of the ranking by key (BattlePoint, Level or MapLevel): that figure in gold."""
    def ink(field):
        return GOLD_24_LEFT_NOWRAP if field == key else SILVER_24_LEFT_NOWRAP
    return node(key + 'RankCell', at(0, 0, 640, 104), [img(DARK_CELL_BARE)], [
        label('Rank', at(-270, 0, 90, 104), '0', PALE_GOLD_38),
        label('Id', at(-110, 24, 210, 44), '0', WHITE_24_LEFT_NOWRAP),
        label('Level', at(160, 24, 310, 44), '', ink('Level')),
        label('BattlePoint', at(-110, -24, 210, 44), '', ink('BattlePoint')),
        label('MapLevel', at(160, -24, 310, 44), '', ink('MapLevel'))])


for key in ('BattlePoint', 'Level', 'MapLevel'):
    save(key + 'RankCell', rank_cell(key), "WrapGroup")
