#!/usr/bin/env python3
"""Writes the layout templates of the welfare screens (tasks, sign-in, online reward, daily reward, ads, activity, achievement, level rewards, tap reward, time system) and their list cells."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layout_kit import *  # noqa: F401,F403  (node builders, anchors, save)

save('UITask', screen('UITask', [
    mask('MaskBtn', MASK_STILL),
    board(1160, 680, 0, name='Board'),
    *light_title('每日任务', 540),
    backed_list('TaskList', at(0, -30, 640, 1020), (640, 160), (0, 10), 1, DARK_LIST_BACKING)]))

save('TaskCell', node('TaskCell', at(0, 0, 640, 160), [img(DARK_CELL_BARE)], [
    label('Tips', at(-100, 45, 400, 44), '', WHITE_28_LEFT_NOWRAP),
    label('Progress', at(-100, 0, 400, 40), '进度：0 / 0', Text(24, '#9EE6FF', LEFT, overflow='Overflow')),
    label('Reward', at(-100, -45, 400, 40), '任务奖励：', HONEY_24_LEFT_NOWRAP),
    button('GetRewardBtn', at(210, 0, 180, 76), '未完成', Button('Images/UI/button_normal', 28, raycast=None))]), "WrapGroup")

save('UISign', screen('UISign', [
    mask('MaskBtn', MASK_STILL),
    board(1160, 680, 0, name='Board'),
    *light_title('每日签到', 540),
    backed_list('SignList', at(0, -30, 640, 1020), (200, 240), (20, 16), 3, DARK_LIST_BACKING)]))

save('SignCell', node('SignCell', at(0, 0, 200, 240), [img(DARK_CELL_BARE)], [
    label('Day', at(0, 75, 190, 56), '第1天', PALE_GOLD_32),
    label('RewardName', at(0, 5, 190, 60), '', Text(24, WHITE)),
    button('RewardBtn', at(0, -82, 170, 68), '未领取', Button('Images/UI/button_bluegray', 26, raycast=None))]), "WrapGroup")

save('UIOnlineReward', screen('UIOnlineReward', [
    mask('MaskBtn', MASK_STILL),
    board(1160, 680, 0, name='Board'),
    *light_title('在线奖励', 540),
    backed_list('OnlineRewardList', at(0, -30, 640, 1020), (640, 130), (0, 10), 1, DARK_LIST_BACKING)]))

save('OnlineRewardCell', node('OnlineRewardCell', at(0, 0, 640, 130), [img(DARK_CELL_BARE)], [
    label('Time', at(-100, 26, 400, 44), '累计在线 0/0 秒', WHITE_28_LEFT_NOWRAP),
    label('Reward', at(-100, -26, 400, 40), '奖励：', HONEY_24_LEFT_NOWRAP),
    button('GetRewardBtn', at(210, 0, 180, 76), '未完成', BTN_BLUEGRAY_28_BARE)]), "WrapGroup")

save('UIDailyReward', screen('UIDailyReward', [
    mask(),
    board(640, 640),
    *title('每日福利', 300, size=42),
    # the rules number the lines in white: they sit on dark plates
    picture('DescBg', at(0, 160, 580, 100), DARK_PLATE),
    label('Desc', at(0, 160, 560, 90), '<color=#FFFFFF>1、</color>今日观看任意视频后可领取深渊石x500', PALE_GOLD_28),
    picture('ExtraCountBg', at(0, 40, 580, 100), DARK_PLATE),
    label('ExtraCount', at(0, 40, 560, 90), '<color=#FFFFFF>2、</color>额外深渊石x0（每领取1次福利额外深渊石+50）', PALE_GOLD_28),
    button('GetFirstRewardBtn', at(0, -180, 320, 100), '领取', BTN_GREEN_40_DEEP)]))

save('UIAccumulativeAdvertise', screen('UIAccumulativeAdvertise', [
    mask(),
    board(1000, 640),
    *title('累计观想', 480, size=42),
    node('AccumulativeAdvertisePanel', at(0, -30, 600, 880), None, [
        label('Hint', at(0, 400, 560, 40), '今日观看视频次数达到要求即可领取', SOFT_26),
        grid_list('AccumulativeAdvertiseList', at(0, -40, 600, 790), (600, 130), (10, 10), columns=1)])]))

save('AccumulativeAdvertiseCell', node('AccumulativeAdvertiseCell', at(0, 0, 600, 130, TL), [img(Look('Images/UI/white', '#5A3A22'))], [
    label('Count', at(210, 28, 380, 44, (0, 0.5)), '累计参与变强 0/0 次', Text(28, CREAM, LEFT)),
    label('Reward', at(210, -24, 380, 40, (0, 0.5)), '', Text(26, '#FFD27A', LEFT)),
    button('GetRewardBtn', at(-105, 0, 170, 72, (1, 0.5)), '未完成', BTN_GREEN_30_DEEP)]), "WrapGroup")

save('UIAdvertise', screen('UIAdvertise', [
    mask(),
    board(640, 640),
    *title('观想', 300, size=42),
    label('Desc', at(0, 170, 540, 90), '观看一次视频可获得深渊石x100\n每日次数有限', Text(30, SOFT)),
    picture('Icon', at(0, 40, 110, 110), DIAMOND_ICON),
    label('AdvertiseCount', at(0, -70, 540, 56), '今日剩余次数 0/50', AMBER_34),
    button('WatchAdvertiseBtn', at(0, -200, 340, 100), '观看视频', BTN_GREEN_40_DEEP)]))

save('UIAdvertiseProperty', screen('UIAdvertiseProperty', [
    mask(),
    board(1040, 640),
    *title('幻灵之力', 500, size=42),
    label('Hint', at(0, 430, 560, 40), '观想次数达到要求后，依次解锁', SOFT_26),
    grid_list('AdvertisePropertyList', at(0, -50, 600, 900), (600, 200), (10, 10), columns=1)]))

save('AdvertisePropertyCell', node('AdvertisePropertyCell', at(0, 0, 600, 200, TL), [img(PALE_CREAM_FACE)], [
    label('Level', at(170, 60, 300, 44, (0, 0.5)), '幻灵之力1级', INK_30_LEFT),
    label('Property', at(180, 18, 320, 36, (0, 0.5)), '', GREEN_24_LEFT),
    label('Count', at(-100, 44, 160, 36, (1, 0.5)), '升级消耗', SOFT_22),
    label('Tips', at(-100, 0, 160, 44, (1, 0.5)), '已激活', GREEN_30),
    label('UpgradeNeedCount', at(185, -20, 330, 30, (0, 0.5)), '', SOFT_22_LEFT),
    label('UpgradeNeedCoin', at(185, -50, 330, 30, (0, 0.5)), '', AMBER_22_LEFT),
    label('UpgradeNeedItem', at(185, -80, 330, 30, (0, 0.5)), '', Text(22, '#6A3AB0', LEFT, fit=True)),
    button('UpgradeBtn', at(-100, -20, 160, 70, (1, 0.5)), '升级', BTN_GREEN_30_DEEP)]), "WrapGroup")

save('UIActivity', screen('UIActivity', [
    mask('MaskBtn', MASK_STILL),
    board(560, 600, 0, name='Board'),
    *light_title('活动', 240),
    label('Tips', at(0, 150, 520, 44), '选择一种挑战', DUSK_26),
    button('OpenChallengeBtn', at(0, 40, 440, 110), '副本挑战', Button('Images/UI/button_red', 36, raycast=None)),
    button('OpenTowerBtn', at(0, -110, 440, 110), '爬塔挑战', Button('Images/UI/button_normal', 36, raycast=None))]))

save('UIAchievement', screen('UIAchievement', [
    mask(),
    board(520, 640),
    *title('成就', 220, size=42),
    label('Hint', at(0, 0, 520, 60), '成就功能即将开放', SOFT_32)]))

save('UILevelUpgradeReward', screen('UILevelUpgradeReward', [
    mask(),
    board(600, 640),
    *title('升级礼', 280, size=42),
    label('Desc', at(0, 170, 560, 50), '每提升1级可领取深渊石x10', SOFT_28),
    label('Level', at(0, 80, 560, 56), '当前奖励进度：0/0', INK_32),
    label('TotalDiamond', at(0, 0, 560, 56), '可领取钻石 0', AMBER_34),
    button('GetRewardBtn', at(0, -160, 320, 100), '领取', BTN_GREEN_40_DEEP)]))

save('UITapReward', screen('UITapReward', [
    mask('MaskBtn', MASK_STILL_BARE),
    node('Popup', at(0, 0, 620, 580), [img(POPUP_BOARD)], role=BOARD, children=[
        *prompt_title('好评奖励'),
        label('Tip', at(0, 120, 540, 100), '前往应用商店为我们评价，\n回来即可领取奖励', BARK_30),
        picture('RewardIcon', at(-90, -10, 96, 96), DIAMOND_ICON),
        label('RewardCount', at(70, -10, 200, 96), 'x3000', Text(40, '#1C6FA8', LEFT))]),
    button('GetRewardBtn', at(0, -180, 280, 100), '前往', BTN_GREEN_38_BARE)]))

save('UITimeSystem', screen('UITimeSystem', [
    mask(),
    board(1040, 640),
    *title('御剑术', 500, size=42),
    label('Hint', at(0, 430, 560, 40), '斩杀妖怪积攒魂魄，依次解锁', SOFT_26),
    grid_list('TimeSystemList', at(0, -50, 600, 900), (600, 170), (10, 10), columns=1)]))

save('TimeSystemCell', node('TimeSystemCell', at(0, 0, 600, 170, TL), [img(PALE_CREAM_FACE)], [
    label('Level', at(170, 44, 300, 44, (0, 0.5)), '御剑术1级', INK_30_LEFT),
    label('Property', at(180, 2, 320, 36, (0, 0.5)), '', GREEN_24_LEFT),
    label('Count', at(-100, 44, 160, 36, (1, 0.5)), '升级消耗', SOFT_22),
    label('Tips', at(-100, 0, 160, 44, (1, 0.5)), '已激活', GREEN_30),
    label('UpgradeNeedCount', at(185, -36, 330, 30, (0, 0.5)), '', SOFT_22_LEFT),
    label('UpgradeNeedCoin', at(185, -62, 330, 30, (0, 0.5)), '', AMBER_22_LEFT),
    button('UpgradeBtn', at(-100, -20, 160, 70, (1, 0.5)), '升级', BTN_GREEN_30_DEEP)]), "WrapGroup")

save('SpecialTips', node('SpecialTips', {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'sizeDelta': [0, 0]}, None, [
    picture('Bg', {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'sizeDelta': [600, 32]}, Look(color='#3A2408D8')),
    label('Text', {'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5], 'sizeDelta': [576, 30]}, '', Text(24, '#FFD54A', overflow='Overflow', rich=True))]), "WrapGroup")
