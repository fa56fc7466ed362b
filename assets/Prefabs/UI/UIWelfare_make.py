#!/usr/bin/env python3
"""Writes the layout templates of the welfare screens (tasks, sign-in, online reward, daily reward, ads, activity, achievement, level rewards, tap reward, time system) and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)

save('UITask', screen('UITask', [
    node('MaskBtn', stretch(), [img('Images/UI/white', '#000000B4', sliced=False, raycast=True), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False, 'transition': 'None'}]),
    board(1160, 680, 0, name='Board'),
    *light_title('每日任务', 540),
    node('TaskList', at(0, -30, 640, 1020), [img(None, '#3B2A1AC8', raycast=None), {'type': 'ScrollRect', 'vertical': True, 'horizontal': False, 'content': 'TaskListView/TaskListContent', 'viewport': 'TaskListView'}], [
        node('TaskListView', stretch(), [img(None, '#00000000', raycast=None)], [
            node('TaskListContent', rect((0, 1), (0, 1), (0, 0), (640, 0), pivot=(0, 1)), [{'type': 'GridLayoutGroup', 'cellSize': [640, 160], 'spacing': [0, 10], 'constraint': 'FixedColumnCount', 'constraintCount': 1}])])])]))

save('TaskCell', node('TaskCell', at(0, 0, 640, 160), [img('Images/UI/panel', '#24324E', raycast=None)], [
    label('Tips', at(-100, 45, 400, 44), '', 28, '#FFFFFF', 'MiddleLeft', overflow='Overflow'),
    label('Progress', at(-100, 0, 400, 40), '进度：0 / 0', 24, '#9EE6FF', 'MiddleLeft', overflow='Overflow'),
    label('Reward', at(-100, -45, 400, 40), '任务奖励：', 24, '#FFD86B', 'MiddleLeft', overflow='Overflow'),
    node('GetRewardBtn', at(210, 0, 180, 76), [img('Images/UI/button_normal', raycast=None), clickable()], [
        button_text('未完成', 28)])]), "WrapGroup")

save('UISign', screen('UISign', [
    node('MaskBtn', stretch(), [img('Images/UI/white', '#000000B4', sliced=False, raycast=True), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False, 'transition': 'None'}]),
    board(1160, 680, 0, name='Board'),
    *light_title('每日签到', 540),
    node('SignList', at(0, -30, 640, 1020), [img(None, '#3B2A1AC8', raycast=None), {'type': 'ScrollRect', 'vertical': True, 'horizontal': False, 'content': 'SignListView/SignListContent', 'viewport': 'SignListView'}], [
        node('SignListView', stretch(), [img(None, '#00000000', raycast=None)], [
            node('SignListContent', rect((0, 1), (0, 1), (0, 0), (640, 0), pivot=(0, 1)), [{'type': 'GridLayoutGroup', 'cellSize': [200, 240], 'spacing': [20, 16], 'constraint': 'FixedColumnCount', 'constraintCount': 3}])])])]))

save('SignCell', node('SignCell', at(0, 0, 200, 240), [img('Images/UI/panel', '#24324E', raycast=None)], [
    label('Day', at(0, 75, 190, 56), '第1天', 32, '#FFE9A8', 'MiddleCenter'),
    label('RewardName', at(0, 5, 190, 60), '', 24, '#FFFFFF', 'MiddleCenter'),
    node('RewardBtn', at(0, -82, 170, 68), [img('Images/UI/button_bluegray', raycast=None), clickable()], [
        button_text('未领取', 26)])]), "WrapGroup")

save('UIOnlineReward', screen('UIOnlineReward', [
    node('MaskBtn', stretch(), [img('Images/UI/white', '#000000B4', sliced=False, raycast=True), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False, 'transition': 'None'}]),
    board(1160, 680, 0, name='Board'),
    *light_title('在线奖励', 540),
    node('OnlineRewardList', at(0, -30, 640, 1020), [img(None, '#3B2A1AC8', raycast=None), {'type': 'ScrollRect', 'vertical': True, 'horizontal': False, 'content': 'OnlineRewardListView/OnlineRewardListContent', 'viewport': 'OnlineRewardListView'}], [
        node('OnlineRewardListView', stretch(), [img(None, '#00000000', raycast=None)], [
            node('OnlineRewardListContent', rect((0, 1), (0, 1), (0, 0), (640, 0), pivot=(0, 1)), [{'type': 'GridLayoutGroup', 'cellSize': [640, 130], 'spacing': [0, 10], 'constraint': 'FixedColumnCount', 'constraintCount': 1}])])])]))

save('OnlineRewardCell', node('OnlineRewardCell', at(0, 0, 640, 130), [img('Images/UI/panel', '#24324E', raycast=None)], [
    label('Time', at(-100, 26, 400, 44), '累计在线 0/0 秒', 28, '#FFFFFF', 'MiddleLeft', overflow='Overflow'),
    label('Reward', at(-100, -26, 400, 40), '奖励：', 24, '#FFD86B', 'MiddleLeft', overflow='Overflow'),
    node('GetRewardBtn', at(210, 0, 180, 76), [img('Images/UI/button_bluegray', raycast=None), clickable()], [
        button_text('未完成', 28)])]), "WrapGroup")

save('UIDailyReward', screen('UIDailyReward', [
    mask('MaskBtn', '#000000B0'),
    board(640, 640),
    *title('每日福利', 300, size=42),
    # the rules number the lines in white: they sit on dark plates
    node('DescBg', at(0, 160, 580, 100), [img('Images/UI/panel', '#00000099')]),
    label('Desc', at(0, 160, 560, 90), '<color=#FFFFFF>1、</color>今日观看任意视频后可领取深渊石x500', 28, '#FFE9A8', 'MiddleCenter'),
    node('ExtraCountBg', at(0, 40, 580, 100), [img('Images/UI/panel', '#00000099')]),
    label('ExtraCount', at(0, 40, 560, 90), '<color=#FFFFFF>2、</color>额外深渊石x0（每领取1次福利额外深渊石+50）', 28, '#FFE9A8', 'MiddleCenter'),
    button('GetFirstRewardBtn', at(0, -180, 320, 100), '领取', 'Images/UI/button_green', 40, '#FFFFFF', '#1A4A10')]))

save('UIAccumulativeAdvertise', screen('UIAccumulativeAdvertise', [
    mask('MaskBtn', '#000000B0'),
    board(1000, 640),
    *title('累计观想', 480, size=42),
    node('AccumulativeAdvertisePanel', at(0, -30, 600, 880), None, [
        label('Hint', at(0, 400, 560, 40), '今日观看视频次数达到要求即可领取', 26, '#7A5A30', 'MiddleCenter'),
        grid_list('AccumulativeAdvertiseList', at(0, -40, 600, 790), (600, 130), (10, 10), columns=1)])]))

save('AccumulativeAdvertiseCell', node('AccumulativeAdvertiseCell', at(0, 0, 600, 130, TL), [img('Images/UI/white', '#5A3A22')], [
    label('Count', at(210, 28, 380, 44, (0, 0.5)), '累计参与变强 0/0 次', 28, '#FFF4D0', 'MiddleLeft'),
    label('Reward', at(210, -24, 380, 40, (0, 0.5)), '', 26, '#FFD27A', 'MiddleLeft'),
    button('GetRewardBtn', at(-105, 0, 170, 72, (1, 0.5)), '未完成', 'Images/UI/button_green', 30, '#FFFFFF', '#1A4A10')]), "WrapGroup")

save('UIAdvertise', screen('UIAdvertise', [
    mask('MaskBtn', '#000000B0'),
    board(640, 640),
    *title('观想变强', 300, size=42),
    label('Desc', at(0, 170, 540, 90), '观看一次视频可获得深渊石x100\n每日次数有限', 30, '#7A5A30', 'MiddleCenter'),
    node('Icon', at(0, 40, 110, 110), [img('Images/UI/icon_diamond', sliced=False)]),
    label('AdvertiseCount', at(0, -70, 540, 56), '今日剩余次数 0/50', 34, '#A45000', 'MiddleCenter'),
    button('WatchAdvertiseBtn', at(0, -200, 340, 100), '观看视频', 'Images/UI/button_green', 40, '#FFFFFF', '#1A4A10')]))

save('UIAdvertiseProperty', screen('UIAdvertiseProperty', [
    mask('MaskBtn', '#000000B0'),
    board(1040, 640),
    *title('幻灵之力', 500, size=42),
    label('Hint', at(0, 430, 560, 40), '观想次数达到要求后，依次解锁', 26, '#7A5A30', 'MiddleCenter'),
    grid_list('AdvertisePropertyList', at(0, -50, 600, 900), (600, 200), (10, 10), columns=1)]))

save('AdvertisePropertyCell', node('AdvertisePropertyCell', at(0, 0, 600, 200, TL), [img('Images/UI/white', '#FFF1D6')], [
    label('Level', at(170, 60, 300, 44, (0, 0.5)), '幻灵之力1级', 30, '#4A2A00', 'MiddleLeft'),
    label('Property', at(180, 18, 320, 36, (0, 0.5)), '', 24, '#2E7D32', 'MiddleLeft'),
    label('Count', at(-100, 44, 160, 36, (1, 0.5)), '升级消耗', 22, '#7A5A30', 'MiddleCenter'),
    label('Tips', at(-100, 0, 160, 44, (1, 0.5)), '已激活', 30, '#2E7D32', 'MiddleCenter'),
    label('UpgradeNeedCount', at(185, -20, 330, 30, (0, 0.5)), '', 22, '#7A5A30', 'MiddleLeft'),
    label('UpgradeNeedCoin', at(185, -50, 330, 30, (0, 0.5)), '', 22, '#A45000', 'MiddleLeft'),
    label('UpgradeNeedItem', at(185, -80, 330, 30, (0, 0.5)), '', 22, '#6A3AB0', 'MiddleLeft', fit=True),
    button('UpgradeBtn', at(-100, -20, 160, 70, (1, 0.5)), '升级', 'Images/UI/button_green', 30, '#FFFFFF', '#1A4A10')]), "WrapGroup")

save('UIActivity', screen('UIActivity', [
    node('MaskBtn', stretch(), [img('Images/UI/white', '#000000B4', sliced=False, raycast=True), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False, 'transition': 'None'}]),
    board(560, 600, 0, name='Board'),
    *light_title('活动', 240),
    label('Tips', at(0, 150, 520, 44), '选择一种挑战', 26, '#5A4030', 'MiddleCenter'),
    node('OpenChallengeBtn', at(0, 40, 440, 110), [img('Images/UI/button_red', raycast=None), clickable()], [
        button_text('副本挑战', 36)]),
    node('OpenTowerBtn', at(0, -110, 440, 110), [img('Images/UI/button_normal', raycast=None), clickable()], [
        button_text('爬塔挑战', 36)])]))

save('UIAchievement', screen('UIAchievement', [
    mask('MaskBtn', '#000000B0'),
    board(520, 640),
    *title('成就', 220, size=42),
    label('Hint', at(0, 0, 520, 60), '成就功能即将开放', 32, '#7A5A30', 'MiddleCenter')]))

save('UILevelUpgradeReward', screen('UILevelUpgradeReward', [
    mask('MaskBtn', '#000000B0'),
    board(600, 640),
    *title('升级奖励', 280, size=42),
    label('Desc', at(0, 170, 560, 50), '每提升1级可领取深渊石x10', 28, '#7A5A30', 'MiddleCenter'),
    label('Level', at(0, 80, 560, 56), '当前奖励进度：0/0', 32, '#4A2A00', 'MiddleCenter'),
    label('TotalDiamond', at(0, 0, 560, 56), '可领取钻石 0', 34, '#A45000', 'MiddleCenter'),
    button('GetRewardBtn', at(0, -160, 320, 100), '领取', 'Images/UI/button_green', 40, '#FFFFFF', '#1A4A10')]))

save('UITapReward', screen('UITapReward', [
    node('MaskBtn', stretch(), [img('Images/UI/mask', '#000000B4', sliced=False, raycast=None), {'type': 'UIScaleButton', 'interactable': True, 'scaleable': False, 'transition': 'None'}]),
    node('Popup', at(0, 0, 620, 580), [img('Images/UI/popup', raycast=True)], [
        *light_title('好评奖励', -10, width=500, text_width=460, size=38, anchor=TOP),
        label('Tip', at(0, 120, 540, 100), '前往应用商店为我们评价，\n回来即可领取奖励', 30, '#4A2E14', 'MiddleCenter'),
        node('RewardIcon', at(-90, -10, 96, 96), [img('Images/UI/icon_diamond', sliced=False)]),
        label('RewardCount', at(70, -10, 200, 96), 'x3000', 40, '#1C6FA8', 'MiddleLeft')]),
    node('GetRewardBtn', at(0, -180, 280, 100), [img('Images/UI/button_green', raycast=None), clickable()], [
        button_text('前往', 38)])]))

save('UITimeSystem', screen('UITimeSystem', [
    mask('MaskBtn', '#000000B0'),
    board(1040, 640),
    *title('御剑术', 500, size=42),
    label('Hint', at(0, 430, 560, 40), '斩杀妖怪积攒魂魄，依次解锁', 26, '#7A5A30', 'MiddleCenter'),
    grid_list('TimeSystemList', at(0, -50, 600, 900), (600, 170), (10, 10), columns=1)]))

save('TimeSystemCell', node('TimeSystemCell', at(0, 0, 600, 170, TL), [img('Images/UI/white', '#FFF1D6')], [
    label('Level', at(170, 44, 300, 44, (0, 0.5)), '御剑术1级', 30, '#4A2A00', 'MiddleLeft'),
    label('Property', at(180, 2, 320, 36, (0, 0.5)), '', 24, '#2E7D32', 'MiddleLeft'),
    label('Count', at(-100, 44, 160, 36, (1, 0.5)), '升级消耗', 22, '#7A5A30', 'MiddleCenter'),
    label('Tips', at(-100, 0, 160, 44, (1, 0.5)), '已激活', 30, '#2E7D32', 'MiddleCenter'),
    label('UpgradeNeedCount', at(185, -36, 330, 30, (0, 0.5)), '', 22, '#7A5A30', 'MiddleLeft'),
    label('UpgradeNeedCoin', at(185, -62, 330, 30, (0, 0.5)), '', 22, '#A45000', 'MiddleLeft'),
    button('UpgradeBtn', at(-100, -20, 160, 70, (1, 0.5)), '升级', 'Images/UI/button_green', 30, '#FFFFFF', '#1A4A10')]), "WrapGroup")

save('SpecialTips', node('SpecialTips', {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'sizeDelta': [0, 0]}, None, [
    node('Bg', {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'sizeDelta': [600, 68]}, [img(None, '#3A2408D8')]),
    label('Text', {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'sizeDelta': [576, 60]}, '', 32, '#FFD54A', 'MiddleCenter', overflow='Overflow', rich=True)]), "WrapGroup")
