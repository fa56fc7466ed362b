#!/usr/bin/env python3
"""Writes the layout templates of the map, map reward, challenge, tower, battle end, history and monster record screens and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)

save('UIMap', screen('UIMap', [
    mask('MaskBtn', MASK_STILL),
    node('ContentPanel', at(0, 0, 680, 1160), None, role=BOARD, children=[
        picture('Board', stretch(), POPUP_BOARD),
        *light_title('关卡选择', 540),
        label('NowMapIndex', at(0, 440, 600, 70), '第1关', Text(48, '#B03A1E')),
        label('NowMapRewardDesc', at(0, 375, 600, 44), '关卡掉落：', DUSK_26),
        label('NowMapRewardExp', at(-150, 320, 290, 44), '怪物经验：0', Text(26, '#1F5FA0', LEFT, overflow='Overflow')),
        label('NowMapRewardCoin', at(150, 320, 290, 44), '怪物灵石：0', Text(26, '#9A5A00', LEFT, overflow='Overflow')),
        label('PerExpReward', at(0, 265, 600, 44), '预估经验收益：0/每分钟', Text(26, '#1F5FA0')),
        label('PerCoinReward', at(0, 220, 600, 44), '预估灵石收益：0/每分钟', Text(26, '#9A5A00')),
        label('MoveTitle', at(0, 150, 600, 44), '切换关卡', Text(28, RUST)),
        # each step down on the left, up on the right, 84 px apart
        *[b for k, step in enumerate(['1', '10', '100', '1000', '1万', '10万'], 1) for b in (
            button('ReduceMapBtn%d' % k, at(-160, 154 - k * 84, 260, 72), '-%s 关' % step, BTN_BLUEGRAY_30_BARE),
            button('AddMapBtn%d' % k, at(160, 154 - k * 84, 260, 72), '+%s 关' % step, BTN_GREEN_30_BARE))],
        picture('Divider', at(0, -400, 600, 4), DIVIDER),
        label('EquipTitle', at(-200, -440, 220, 44), '装备试炼', Text(30, RUST, LEFT)),
        label('EquipLevel', at(-40, -440, 140, 44), '0级', Text(30, '#B03A1E', LEFT)),
        label('EquipChallengeNeedLevel', at(-120, -490, 380, 40), '通关0关解锁', Text(24, DUSK, LEFT)),
        button('EquipChallengeBtn', at(190, -462, 240, 84), '挑战', Button('Images/UI/button_red', 32, raycast=None))])]))

save('MapLevelCell', node('MapLevelCell', at(0, 0, 640, 120), [img(DARK_CELL_BARE)], [
    label('LevelName', at(-110, 30, 380, 44), '', WHITE_28_LEFT_NOWRAP),
    label('Desc', at(-110, -12, 380, 36), '', Text(22, MIST, LEFT, overflow='Overflow')),
    label('RewardSkillItem', at(-110, -44, 380, 30), '', Text(20, HONEY, LEFT, overflow='Overflow')),
    label('FinishState', at(120, 30, 120, 40), '', Text(22, '#2BFF00')),
    button('EnterBtn', at(230, -10, 140, 72), '进入', Button('Images/UI/button_green', 26, raycast=None))]), "WrapGroup")

save('MapTabCell', node('MapTabCell', at(0, 0, 160, 72), None, [
    button('ChooseBtn', stretch(), '', Button('Images/UI/tab_off', 26, raycast=None))]), "WrapGroup")

save('UIMapReward', screen('UIMapReward', [
    mask('MaskBtn', MASK_STILL),
    board(680, 600, 0, name='Board'),
    *light_title('灵石宝箱', 300),
    picture('CoinIcon', at(0, 170, 120, 120), COIN_ICON),
    label('CoinLabel', at(0, 80, 500, 44), '宝箱中的灵石', DUSK_26),
    label('RewardCoin', at(0, 25, 500, 64), '0', Text(48, '#9A5A00')),
    label('TimeLabel', at(0, -45, 500, 40), '本轮剩余时间', DUSK_24),
    label('RewardTime', at(0, -90, 500, 48), '', Text(34, UMBER)),
    button('GetRewardBtn', at(-140, -220, 240, 84), '领取', Button('Images/UI/button_green', 32, raycast=None)),
    button('WatchAdvertiseBtn', at(140, -220, 240, 84), '看广告 三倍领取', Button('Images/UI/button_normal', 26, raycast=None))]))

save('UIChallenge', screen('UIChallenge', [
    mask('MaskBtn', MASK_STILL),
    board(1160, 680, 0, name='Board'),
    *light_title('副本挑战', 540),
    backed_list('ChallengeList', at(0, -30, 640, 1020), (640, 150), (0, 10), 1, DARK_LIST_BACKING),
    popup('ChallengeDetialPanel', [
        mask('ChallengeDetialPanelMaskBtn', MASK_STILL),
        node('ChallengeDetialContent', at(0, 0, 600, 820), [img(POPUP_BOARD)], [
            picture('PathBg', at(0, 240, 220, 220), SLATE_PANEL),
            picture('Path', at(0, 240, 200, 200), PLACEHOLDER),
            label('Name', at(0, 95, 520, 56), '', Text(38, UMBER)),
            label('LevelLabel', at(-110, 35, 200, 44), '难度：', DUSK_28_RIGHT),
            # the level's name comes in a quality colour: it sits on a dark tag
            picture('LevelBg', at(58, 35, 96, 44), QUALITY_TAG_PLATE),
            label('Level', at(58, 35, 96, 44), '', WHITE_28_RIMMED),
            label('CountLabel', at(-110, -15, 200, 44), '今日次数：', DUSK_28_RIGHT),
            label('Count', at(110, -15, 200, 44), '0/0', Text(28, '#B03A1E', LEFT)),
            label('DescLabel', at(0, -70, 520, 40), '挑战奖励', RUST_26),
            label('Desc', at(0, -150, 520, 110), '', Text(26, UMBER, UPPER)),
            button('ChallengeBtn', at(0, -320, 320, 96), '开始挑战', BTN_RED_34_BARE)])])]))

save('ChallengeCell', node('ChallengeCell', at(0, 0, 640, 150), None, [
    node('ClickBtn', stretch(), [img(DARK_CELL_BARE), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False}]),
    picture('PathBg', at(-240, 0, 124, 124), SLATE_PANEL),
    picture('Path', at(-240, 0, 112, 112), PLACEHOLDER),
    label('Name', at(0, 20, 300, 50), '', Text(34, WHITE, LEFT, overflow='Overflow')),
    label('Hint', at(0, -30, 300, 36), '点击查看详情', Text(22, '#8C9BB8', LEFT)),
    label('CountLabel', at(220, 25, 160, 36), '今日次数', MIST_22),
    label('Count', at(220, -20, 160, 50), '0/0', Text(32, GOLD))]), "WrapGroup")

save('UITower', screen('UITower', [
    mask('MaskBtn', MASK_STILL),
    board(880, 640, 40, name='Board'),
    *light_title('爬塔挑战', 440),
    label('NowLabel', at(0, 340, 560, 40), '当前层产能', RUST_26),
    label('NowRewardCount', at(0, 295, 560, 48), '怨灵碎片产能：0 / 5分钟', UMBER_30),
    label('Time', at(0, 240, 560, 44), '下一次获得倒计时：00:00:00', DUSK_26),
    label('ItemCount', at(0, 185, 560, 44), '当前拥有怨灵碎片：0', Text(26, '#9A5A00', fit=True)),
    picture('Divider', at(0, 130, 560, 4), DIVIDER),
    label('NextLabel', at(0, 80, 560, 40), '下一层', RUST_26),
    label('Coin', at(0, 30, 560, 48), '', UMBER_30),
    label('DescLabel', at(0, -40, 560, 40), '首次通关奖励', DUSK_24),
    label('Desc', at(0, -85, 560, 48), '', Text(30, '#B03A1E')),
    button('ChallengeBtn', at(0, -260, 360, 100), '挑战难度1', BTN_RED_34_BARE)]))

save('UIBattleEnd', screen('UIBattleEnd', [
    picture('Mask', stretch(), Look('Images/UI/mask', '#000000B0', raycast=True)),
    board(520, 640),
    *title('战斗结束', 220, size=42),
    label('Hint', at(0, 20, 520, 60), '本场战斗已结束', SOFT_32),
    button('ExitBtn', at(0, -150, 300, 96), '退出', Button('Images/UI/button_green', 36, outline=DEEP_GREEN_RIM))]))

save('UIHistoryRecord', screen('UIHistoryRecord', [
    mask(),
    board(900, 640),
    *title('修仙记录', 430, size=42),
    stat_row('CreateTime', 320, '创建日期'),
    stat_row('KillMonster', 232, '累计斩妖'),
    stat_row('AdvertiseCount', 144, '累计观想'),
    stat_row('LotteryCount', 56, '累计抽奖'),
    stat_row('EquipCount', -32, '上古装备等级'),
    stat_row('ArtifactLevel', -120, '法宝总等级'),
    stat_row('SignCount', -208, '累计签到'),
    stat_row('TowerCount', -296, '关卡进度')]))

save('UIMonsterRecord', screen('UIMonsterRecord', [
    mask(),
    board(520, 640),
    *title('妖怪图鉴', 220, size=42),
    label('Hint', at(0, 0, 520, 60), '图鉴功能即将开放', SOFT_32)]))
