"""Every number that shapes the game's pace, in one place.

The curves are explained in tools/PACING.md. Stage index s runs from 1 to
MAP_COUNT * MAP_LEVELS; most progressive rows are priced against the stage at
which a steady player is expected to buy them.
"""

MAP_COUNT = 200
MAP_LEVELS = 100
STAGES = MAP_COUNT * MAP_LEVELS

# Growth per main-line stage of monster armour, monster attack and income.
# armour(s) = ARMOR_LINEAR * s + ARMOR_SCALE * (ARMOR_GROWTH**s - 1): the linear
# part makes the first maps a wall for a hero who buys nothing, the
# exponential part is the long tail.
ARMOR_LINEAR = 300.0
ARMOR_GROWTH = 1.00085
ARMOR_SCALE = 100000.0
# attack(s) = ATTACK_BASE * (1 + s / ATTACK_EARLY) * ATTACK_GROWTH**s
ATTACK_BASE = 2.0
ATTACK_EARLY = 20.0
ATTACK_GROWTH = 1.00080
# Coins and experience per kill: PER_KILL * (1 + s / INCOME_EARLY) * INCOME_GROWTH**s,
# so that every stage step pays more than the last.
INCOME_GROWTH = 1.00088
INCOME_EARLY = 50.0
COIN_PER_KILL = 100.0        # at stage 0
EXP_PER_KILL = 100.0
BOSS_ATTACK_RATE = 30000     # boss attack, ten-thousandths of the normal attack
MONSTER_ATTACK_INTERVAL = 2000
BOSS_ATTACK_INTERVAL = 1500

# Kills one role-property level is priced at, at stage s: grows so that later
# levels take longer to afford.
KILLS_PER_PURCHASE = 40.0
PURCHASE_SLOWDOWN = 2.0       # exponent of (1 + s / 1000)

# Character levels.
LEVEL_COUNT = 3000            # rows 0 .. LEVEL_COUNT - 1
LEVEL_FIRST_EXP = 1000        # need_exp of level 0
# Kills (at the stage a level is tied to) level n takes:
# LEVEL_KILLS_BASE + LEVEL_KILLS * n ** LEVEL_KILLS_POWER.
LEVEL_KILLS_BASE = 20.0
LEVEL_KILLS = 1.2
LEVEL_KILLS_POWER = 1.5

# Role properties: value at level n and which stage that level is meant for.
ROLE_PROPERTY_LEVELS = 1500
ROLE_STAGE_PER_LEVEL = STAGES / 1400.0

# Hero health needed against a monster attack.
HEALTH_PER_ATTACK = 12.0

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
ONLINE_DIAMONDS = [20, 30, 50, 60, 80, 100, 150, 200]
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
