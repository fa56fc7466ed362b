#!/usr/bin/env python3
"""Writes the layout templates of the map, map reward, challenge, tower, battle end, history and monster record screens and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)

save('UIMap', screen('UIMap', [
    node('MaskBtn', stretch(), [img('Images/UI/white', '#000000B4', sliced=False, raycast=True), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False, 'transition': 'None'}]),
    node('ContentPanel', at(0, 0, 680, 1160), None, [
        node('Board', stretch(), [img('Images/UI/popup', raycast=True)]),
        *light_title('关卡选择', 540),
        label('NowMapIndex', at(0, 440, 600, 70), '第1关', 48, '#B03A1E', 'MiddleCenter'),
        label('NowMapRewardDesc', at(0, 375, 600, 44), '关卡掉落：', 26, '#5A4030', 'MiddleCenter'),
        label('NowMapRewardExp', at(-150, 320, 290, 44), '怪物经验：0', 26, '#1F5FA0', 'MiddleLeft', overflow='Overflow'),
        label('NowMapRewardCoin', at(150, 320, 290, 44), '怪物灵石：0', 26, '#9A5A00', 'MiddleLeft', overflow='Overflow'),
        label('PerExpReward', at(0, 265, 600, 44), '预估经验收益：0/每分钟', 26, '#1F5FA0', 'MiddleCenter'),
        label('PerCoinReward', at(0, 220, 600, 44), '预估灵石收益：0/每分钟', 26, '#9A5A00', 'MiddleCenter'),
        label('MoveTitle', at(0, 150, 600, 44), '切换关卡', 28, '#6B3A12', 'MiddleCenter'),
        node('ReduceMapBtn1', at(-160, 70, 260, 72), [img('Images/UI/button_bluegray', raycast=None), clickable()], [
            button_text('-1 关', 30)]),
        node('AddMapBtn1', at(160, 70, 260, 72), [img('Images/UI/button_green', raycast=None), clickable()], [
            button_text('+1 关', 30)]),
        node('ReduceMapBtn2', at(-160, -14, 260, 72), [img('Images/UI/button_bluegray', raycast=None), clickable()], [
            button_text('-10 关', 30)]),
        node('AddMapBtn2', at(160, -14, 260, 72), [img('Images/UI/button_green', raycast=None), clickable()], [
            button_text('+10 关', 30)]),
        node('ReduceMapBtn3', at(-160, -98, 260, 72), [img('Images/UI/button_bluegray', raycast=None), clickable()], [
            button_text('-100 关', 30)]),
        node('AddMapBtn3', at(160, -98, 260, 72), [img('Images/UI/button_green', raycast=None), clickable()], [
            button_text('+100 关', 30)]),
        node('ReduceMapBtn4', at(-160, -182, 260, 72), [img('Images/UI/button_bluegray', raycast=None), clickable()], [
            button_text('-1000 关', 30)]),
        node('AddMapBtn4', at(160, -182, 260, 72), [img('Images/UI/button_green', raycast=None), clickable()], [
            button_text('+1000 关', 30)]),
        node('ReduceMapBtn5', at(-160, -266, 260, 72), [img('Images/UI/button_bluegray', raycast=None), clickable()], [
            button_text('-1万 关', 30)]),
        node('AddMapBtn5', at(160, -266, 260, 72), [img('Images/UI/button_green', raycast=None), clickable()], [
            button_text('+1万 关', 30)]),
        node('ReduceMapBtn6', at(-160, -350, 260, 72), [img('Images/UI/button_bluegray', raycast=None), clickable()], [
            button_text('-10万 关', 30)]),
        node('AddMapBtn6', at(160, -350, 260, 72), [img('Images/UI/button_green', raycast=None), clickable()], [
            button_text('+10万 关', 30)]),
        node('Divider', at(0, -400, 600, 4), [img('Images/UI/white', '#3A4B70', sliced=False)]),
        label('EquipTitle', at(-200, -440, 220, 44), '装备试炼', 30, '#6B3A12', 'MiddleLeft'),
        label('EquipLevel', at(-40, -440, 140, 44), '0级', 30, '#B03A1E', 'MiddleLeft'),
        label('EquipChallengeNeedLevel', at(-120, -490, 380, 40), '通关0关解锁', 24, '#5A4030', 'MiddleLeft'),
        node('EquipChallengeBtn', at(190, -462, 240, 84), [img('Images/UI/button_red', raycast=None), clickable()], [
            button_text('挑战', 32)])])]))

save('MapLevelCell', node('MapLevelCell', at(0, 0, 640, 120), [img('Images/UI/panel', '#24324E', raycast=None)], [
    label('LevelName', at(-110, 30, 380, 44), '', 28, '#FFFFFF', 'MiddleLeft', overflow='Overflow'),
    label('Desc', at(-110, -12, 380, 36), '', 22, '#C9D4E8', 'MiddleLeft', overflow='Overflow'),
    label('RewardSkillItem', at(-110, -44, 380, 30), '', 20, '#FFD86B', 'MiddleLeft', overflow='Overflow'),
    label('FinishState', at(120, 30, 120, 40), '', 22, '#2BFF00', 'MiddleCenter'),
    node('EnterBtn', at(230, -10, 140, 72), [img('Images/UI/button_green', raycast=None), clickable()], [
        button_text('进入', 26)])]), "WrapGroup")

save('MapTabCell', node('MapTabCell', at(0, 0, 160, 72), None, [
    node('ChooseBtn', stretch(), [img('Images/UI/tab_off', raycast=None), clickable()], [
        button_text('', 26)])]), "WrapGroup")

save('UIMapReward', screen('UIMapReward', [
    node('MaskBtn', stretch(), [img('Images/UI/white', '#000000B4', sliced=False, raycast=True), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False, 'transition': 'None'}]),
    board(680, 600, 0, name='Board'),
    *light_title('灵石宝箱', 300),
    node('CoinIcon', at(0, 170, 120, 120), [img('Images/UI/icon_coin', sliced=False)]),
    label('CoinLabel', at(0, 80, 500, 44), '宝箱中的灵石', 26, '#5A4030', 'MiddleCenter'),
    label('RewardCoin', at(0, 25, 500, 64), '0', 48, '#9A5A00', 'MiddleCenter'),
    label('TimeLabel', at(0, -45, 500, 40), '本轮剩余时间', 24, '#5A4030', 'MiddleCenter'),
    label('RewardTime', at(0, -90, 500, 48), '', 34, '#3B2A1A', 'MiddleCenter'),
    node('GetRewardBtn', at(-140, -220, 240, 84), [img('Images/UI/button_green', raycast=None), clickable()], [
        button_text('领取', 32)]),
    node('WatchAdvertiseBtn', at(140, -220, 240, 84), [img('Images/UI/button_normal', raycast=None), clickable()], [
        button_text('看广告 三倍领取', 26)])]))

save('UIChallenge', screen('UIChallenge', [
    node('MaskBtn', stretch(), [img('Images/UI/white', '#000000B4', sliced=False, raycast=True), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False, 'transition': 'None'}]),
    board(1160, 680, 0, name='Board'),
    *light_title('副本挑战', 540),
    node('ChallengeList', at(0, -30, 640, 1020), [img(None, '#3B2A1AC8', raycast=None), {'type': 'ScrollRect', 'vertical': True, 'horizontal': False, 'content': 'ChallengeListView/ChallengeListContent', 'viewport': 'ChallengeListView'}], [
        node('ChallengeListView', stretch(), [img(None, '#00000000', raycast=None)], [
            node('ChallengeListContent', rect((0, 1), (0, 1), (0, 0), (640, 0), pivot=(0, 1)), [{'type': 'GridLayoutGroup', 'cellSize': [640, 150], 'spacing': [0, 10], 'constraint': 'FixedColumnCount', 'constraintCount': 1}])])]),
    node('ChallengeDetialPanel', stretch(), None, [
        node('ChallengeDetialPanelMaskBtn', stretch(), [img('Images/UI/white', '#000000B4', sliced=False, raycast=True), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False, 'transition': 'None'}]),
        node('ChallengeDetialContent', at(0, 0, 600, 820), [img('Images/UI/popup', raycast=True)], [
            node('PathBg', at(0, 240, 220, 220), [img('Images/UI/panel', '#33456A')]),
            node('Path', at(0, 240, 200, 200), [img('Images/UI/placeholder', sliced=False)]),
            label('Name', at(0, 95, 520, 56), '', 38, '#3B2A1A', 'MiddleCenter'),
            label('LevelLabel', at(-110, 35, 200, 44), '难度：', 28, '#5A4030', 'MiddleRight'),
            # the level's name comes in a quality colour: it sits on a dark tag
            node('LevelBg', at(58, 35, 96, 44), [img('Images/UI/panel', '#A0A8C0')]),
            label('Level', at(58, 35, 96, 44), '', 28, '#FFFFFF', 'MiddleCenter'),
            label('CountLabel', at(-110, -15, 200, 44), '今日次数：', 28, '#5A4030', 'MiddleRight'),
            label('Count', at(110, -15, 200, 44), '0/0', 28, '#B03A1E', 'MiddleLeft'),
            label('DescLabel', at(0, -70, 520, 40), '挑战奖励', 26, '#6B3A12', 'MiddleCenter'),
            label('Desc', at(0, -150, 520, 110), '', 26, '#3B2A1A', 'UpperCenter'),
            node('ChallengeBtn', at(0, -320, 320, 96), [img('Images/UI/button_red', raycast=None), clickable()], [
                button_text('开始挑战', 34)])])])]))

save('ChallengeCell', node('ChallengeCell', at(0, 0, 640, 150), None, [
    node('ClickBtn', stretch(), [img('Images/UI/panel', '#24324E', raycast=None), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False}]),
    node('PathBg', at(-240, 0, 124, 124), [img('Images/UI/panel', '#33456A')]),
    node('Path', at(-240, 0, 112, 112), [img('Images/UI/placeholder', sliced=False)]),
    label('Name', at(0, 20, 300, 50), '', 34, '#FFFFFF', 'MiddleLeft', overflow='Overflow'),
    label('Hint', at(0, -30, 300, 36), '点击查看详情', 22, '#8C9BB8', 'MiddleLeft'),
    label('CountLabel', at(220, 25, 160, 36), '今日次数', 22, '#C9D4E8', 'MiddleCenter'),
    label('Count', at(220, -20, 160, 50), '0/0', 32, '#FFE27A', 'MiddleCenter')]), "WrapGroup")

save('UITower', screen('UITower', [
    node('MaskBtn', stretch(), [img('Images/UI/white', '#000000B4', sliced=False, raycast=True), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False, 'transition': 'None'}]),
    board(880, 640, 40, name='Board'),
    *light_title('爬塔挑战', 440),
    label('NowLabel', at(0, 340, 560, 40), '当前层产能', 26, '#6B3A12', 'MiddleCenter'),
    label('NowRewardCount', at(0, 295, 560, 48), '怨灵碎片产能：0 / 5分钟', 30, '#3B2A1A', 'MiddleCenter'),
    label('Time', at(0, 240, 560, 44), '下一次获得倒计时：00:00:00', 26, '#5A4030', 'MiddleCenter'),
    label('ItemCount', at(0, 185, 560, 44), '当前拥有怨灵碎片：0', 26, '#9A5A00', 'MiddleCenter', fit=True),
    node('Divider', at(0, 130, 560, 4), [img('Images/UI/white', '#3A4B70', sliced=False)]),
    label('NextLabel', at(0, 80, 560, 40), '下一层', 26, '#6B3A12', 'MiddleCenter'),
    label('Coin', at(0, 30, 560, 48), '', 30, '#3B2A1A', 'MiddleCenter'),
    label('DescLabel', at(0, -40, 560, 40), '首次通关奖励', 24, '#5A4030', 'MiddleCenter'),
    label('Desc', at(0, -85, 560, 48), '', 30, '#B03A1E', 'MiddleCenter'),
    node('ChallengeBtn', at(0, -260, 360, 100), [img('Images/UI/button_red', raycast=None), clickable()], [
        button_text('挑战难度1', 34)])]))

save('UIBattleEnd', screen('UIBattleEnd', [
    node('Mask', stretch(), [img('Images/UI/mask', '#000000B0', raycast=True)]),
    board(520, 640),
    *title('战斗结束', 220, size=42),
    label('Hint', at(0, 20, 520, 60), '本场战斗已结束', 32, '#7A5A30', 'MiddleCenter'),
    button('ExitBtn', at(0, -150, 300, 96), '退出', 'Images/UI/button_green', 36, '#FFFFFF', '#1A4A10')]))

save('UIHistoryRecord', screen('UIHistoryRecord', [
    mask('MaskBtn', '#000000B0'),
    board(900, 640),
    *title('修仙记录', 430, size=42),
    stat_row('CreateTime', 320, '创建日期'),
    stat_row('KillMonster', 232, '累计斩妖'),
    stat_row('AdvertiseCount', 144, '累计观想'),
    stat_row('LotteryCount', 56, '累计寻宝'),
    stat_row('EquipCount', -32, '上古装备等级'),
    stat_row('ArtifactLevel', -120, '神器总等级'),
    stat_row('SignCount', -208, '累计签到'),
    stat_row('TowerCount', -296, '关卡进度')]))

save('UIMonsterRecord', screen('UIMonsterRecord', [
    mask('MaskBtn', '#000000B0'),
    board(520, 640),
    *title('妖怪图鉴', 220, size=42),
    label('Hint', at(0, 0, 520, 60), '图鉴功能即将开放', 32, '#7A5A30', 'MiddleCenter')]))
