"""Every number that shapes the game's pace, in one place.

The curves are explained in tools/PACING.md. Stage index s runs from 1 to
STAGES; most progressive rows are priced in minutes of the income of the
stage at which a steady player is expected to buy them.
"""

MAP_COUNT = 200
STAGES = 20000
# Maps 1 .. MAP_RAMP_MAPS have MAP_RAMP_LEVELS levels each; the others share
# the rest of the stages.
MAP_RAMP_MAPS = 99
MAP_RAMP_LEVELS = 3

# Monster armour: it rises by ARMOR_EARLY a stage at first and by
# ARMOR_LINEAR after some ARMOR_RAMP stages, plus a mild exponential tail
# ARMOR_SCALE * (ARMOR_GROWTH**s - 1). A hero hit kills with the chance
# (暴击值 - armour) / 10000, so a stage up costs rise / 100 percent points of
# kill chance: small enough that a ten-stage step keeps a hero at the front
# winning.
ARMOR_EARLY = 150.0
ARMOR_LINEAR = 300.0
ARMOR_RAMP = 1000.0
ARMOR_GROWTH = 1.0003
ARMOR_SCALE = 20000.0
# attack(s) = ATTACK_BASE * (1 + s / ATTACK_EARLY) * ATTACK_GROWTH**s
ATTACK_BASE = 2.0
ATTACK_EARLY = 20.0
ATTACK_GROWTH = 1.00080
# Income of a minute of play at stage s:
# COIN_PER_MINUTE * (1 + s / INCOME_EARLY) * INCOME_GROWTH**s (up to
# INCOME_TAPER, then INCOME_LATE_GROWTH a stage); a kill pays that over the
# kills a minute of its map (the first maps send fewer monsters, so a kill
# there pays more).
INCOME_GROWTH = 1.004
INCOME_EARLY = 200.0
INCOME_TAPER = 9000
INCOME_LATE_GROWTH = 1.0015
COIN_PER_MINUTE = 30000.0
EXP_PER_MINUTE = 30000.0
# Seconds a map takes beyond sending its waves: the last monsters' walk and
# the boss.
RUN_OVERHEAD_SECONDS = 5.0
BOSS_ATTACK_RATE = 30000     # boss attack, ten-thousandths of the normal attack
MONSTER_ATTACK_INTERVAL = 2000
BOSS_ATTACK_INTERVAL = 1500

# Minutes of income one role-property level is priced at, at stage s; grows
# so that later levels take longer to afford.
MINUTES_PER_PURCHASE = 0.07
PURCHASE_SLOWDOWN = 1.0       # exponent of (1 + s / 1000)

# Character levels.
LEVEL_COUNT = 3000            # rows 0 .. LEVEL_COUNT - 1
LEVEL_FIRST_EXP = 1000        # need_exp of level 0
LEVEL_STAGE_STEP = 68         # level n is tied to stage n * LEVEL_STAGE_STEP
# Minutes of income (at the stage a level is tied to) level n takes:
# LEVEL_MINUTES_FIRST + LEVEL_MINUTES_RISE * n, at most LEVEL_MINUTES.
LEVEL_MINUTES_FIRST = 0.2
LEVEL_MINUTES_RISE = 0.8
LEVEL_MINUTES = 8.0

# Role properties: value at level n and which stage that level is meant for.
ROLE_STAGE_PER_LEVEL = 5.0
ROLE_PROPERTY_LEVELS = int(STAGES / ROLE_STAGE_PER_LEVEL)
# Levels of the experience and spirit-stone rates (one percent each).
ROLE_RATE_LEVELS = 1500
# Attack speed: levels, ten-thousandths a level, the stage of the last level.
ATTACK_SPEED_LEVELS = 100
ATTACK_SPEED_PER_LEVEL = 300
ATTACK_SPEED_LAST_STAGE = 2000

# Hero health a role-property level gives, in monster attacks of its stage,
# and a ring collection volume.
HEALTH_PER_ATTACK = 3.0
COLLECT_HEALTH_PER_ATTACK = 0.3
COLLECT_CRIT_RATE = 50       # 暴击率 of a 万宝录 volume without a rate, ten-thousandths
COLLECT_CRIT_DAMAGE = 300    # 暴击倍率 of a 灵戒录 volume, ten-thousandths
COLLECT_PRICE_WEIGHT = 1.0   # of price_at, at the stage a step before the volume's

# Tower, trials, challenges.
TOWER_FLOORS = 200
TOWER_STAGE_STEP = STAGES // TOWER_FLOORS      # floor f matches stage f * step
TOWER_FIRE_COIN_BASE = 2
EQUIP_TRIALS = 100
TRIAL_STAGE_STEP = STAGES // EQUIP_TRIALS
BOSS_HITS = 8                 # one-hit-kills a boss of a stage takes at level
CHALLENGE_KINDS = 5
CHALLENGE_LEVELS = 6
CHALLENGE_LIMIT = 3

# Equipment.
EQUIP_LEVELS = EQUIP_TRIALS + 1   # equip_level runs 1 .. trials + 1
EQUIP_QUALITIES = 5

# Welfare diamonds.
SIGN_DIAMONDS = [50, 80, 100, 120, 150, 200, 500]
ONLINE_TIMES = [60, 300, 600, 1200, 1800, 3600, 7200, 10800]
ONLINE_DIAMONDS = [40, 60, 100, 120, 160, 200, 300, 400]
AD_MILESTONES = [1, 3, 5, 8, 10, 15, 20, 30]

LOTTERY_LEVEL_NEED = [20, 40, 80, 150, 300, 500, 800, 1200, 2000]

SWORD_LEVELS = 600
SWORD_STARS = 200
CHIP_LEVELS = 100
SPIRIT_POINTS = 150
TIME_SYSTEM_LEVELS = 300
ADVERTISE_LEVELS = 100
BULLET_LEVELS = 60
COLLECT_LEVELS = 150
ROLE_STARS = 60
SWORD_ADVANCES = 30
SKILL_UPGRADE_ROWS = 100
SKILL_STAR_ROWS = 10

# ---------------------------------------------------------------- prizes
# Every prize a lobby reward pays is something a lobby purchase spends (灵石,
# 深渊石, artifact chips) or that a lobby row shows at once; equipment stays a
# lottery prize of small weight.
#
# The stage a player who keeps playing stands on after m minutes of play,
# read from the greedy pacing player (seed 7, tools/PACING.md); the fixed
# prizes are sized by it. Past the last point it goes on as between the
# last two.
TYPICAL_STAGE = [(0, 1), (1, 2), (5, 52), (10, 122), (20, 262), (30, 402), (60, 815), (120, 1431),
                 (180, 1946), (240, 2396), (360, 3207), (600, 4551)]
# Online-time rewards: from ONLINE_EXP_FROM seconds online on, the first
# element (the one the cell shows; no toast names experience) is 经验 worth ONLINE_EXP_MINUTES minutes of the modelled income of
# the stage reached after that much play (the live income, with the rates a
# player has bought, is 1.4 to 4 times the model over the first three
# hours). Experience and not 灵石: 灵石 buys 暴击值 so cheaply that a lump of
# a few minutes' worth lifts the kill chance far above the stage, while a
# level is what the lobby's level row shows. Earlier rows pay artifact chips.
ONLINE_EXP_FROM = 1200
ONLINE_EXP_MINUTES = 12.0
# Share (ten-thousandths) of a lottery draw that goes to equipment, each of
# the three equipment prizes a third of it, at every level and library.
LOTTERY_EQUIPMENT_SHARE = 300
# The lottery's other prizes: 深渊石 (count, quality), and artifact chips:
# this many of each artifact of the first two series (quality 2) and of the
# later ones (qualities 3-5), and of the last series also a quality-7 prize.
# The 10th and 50th draws (libraries 2 and 3) multiply every count.
LOTTERY_DIAMONDS = [(20, 1), (100, 3), (1000, 6)]
LOTTERY_CHIPS_FIRST_SERIES = 6
LOTTERY_CHIPS_LATER_SERIES = 2
LOTTERY_CHIPS_LAST_SERIES_TOP = 10
LOTTERY_LIBRARY_COUNT = [1, 2, 5]
# A sign-in day pays the chips of one level of the day's artifact (a seventh
# day the next artifact's too) beside its 深渊石 (SIGN_DIAMONDS; the last day
# SIGN_LAST_DAY_DIAMONDS). Task rows pay 深渊石 and the chips of the first two
# artifact series in turn, FIRST + RISE * (the row's place among its kind's).
TASK_CHIPS_FIRST = 2
TASK_CHIPS_RISE = 1
TASK_DIAMONDS_FIRST = 30
TASK_DIAMONDS_RISE = 40
SIGN_LAST_DAY_DIAMONDS = 1000
