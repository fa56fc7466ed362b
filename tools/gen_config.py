#!/usr/bin/env python3
"""Builds every configuration table of the game from the source tables in
tools/config_src (texts.py: names and descriptions; tunables.py: every number
that sets the pace) and writes them as JSON arrays of rows.

    python3 tools/gen_config.py [output folder]   (default: assets/Config)
    python3 tools/gen_config.py --verify [folder]  (fails when the folder is stale)

The output depends on nothing but the sources: no clock, no unseeded random.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from config_src import texts as T          # noqa: E402
from config_src import tunables as P       # noqa: E402

SAFE_INT = 2 ** 53

# Equipment-drop rows (the ids of type-2 reward elements). They stay clear of
# every item id, so that a (type, id) element can never be read as an item.
DROP_ANY = 2001          # any equipment type, mostly low qualities
DROP_GOOD = 2002
DROP_BEST = 2003
DROP_TYPE_BASE = 2010    # DROP_TYPE_BASE + t: one equipment type t
DROP_GM = 1001
INT32_MAX = 2 ** 31 - 1


# ---------------------------------------------------------------- value kinds

def big(v):
    """A big value: a JSON integer while a double holds it exactly, else a
    decimal string."""
    v = int(v)
    return v if -SAFE_INT < v < SAFE_INT else str(v)


def fbig(v):
    """A floating-only big value: always written with a fraction or exponent."""
    return float(int(v))


def i32(v):
    v = int(v)
    if not -2 ** 31 <= v <= INT32_MAX:
        raise ValueError("int out of 32-bit range: %d" % v)
    return v


def i64(v):
    v = int(v)
    if not -2 ** 63 <= v < 2 ** 63:
        raise ValueError("64-bit out of range: %d" % v)
    return v


def elem(t, model_id, count):
    return {"type": i32(t), "model_id": i32(model_id), "count": big(count)}


def cost_obj(t, model_id, count):
    return {"type": i32(t), "model_id": i32(model_id), "count": i64(count)}


def group_entry(t, model_id, rate, count):
    return {"type": i32(t), "model_id": i32(model_id), "rate": i32(rate), "count": big(count)}


def triple(ptype, pid, value):
    return {"param1": i32(ptype), "param2": i32(pid), "param3": big(value)}


def pair(a, b):
    return {"param1": i32(a), "param2": i32(b)}


def bonus_text(ptype, pid, value):
    """How a bonus reads in a description: a rate as a percentage, a flat
    value as a number."""
    name = T.PROPERTY_NAMES[pid - 1]
    if ptype == 1:
        return "%s+%d" % (name, value)
    return "%s+%s%%" % (name, ("%.2f" % (value / 100.0)).rstrip("0").rstrip("."))


MYRIAD_UNITS = [(31, 28, "穰"), (27, 24, "秭"), (23, 20, "垓"), (19, 16, "京"), (15, 12, "兆"),
                (11, 8, "亿"), (7, 4, "万")]


def format_number(v):
    """A count as the game's screens write big numbers (CommonUtil::FormatNumber):
    above 9999999 in myriad units, truncated."""
    v = int(v)
    for bound_exp, div_exp, unit in MYRIAD_UNITS:
        if v > 10 ** bound_exp - 1:
            return "%d%s" % (v // 10 ** div_exp, unit)
    return "%d" % v


# ---------------------------------------------------------------- pacing curves

def armor_at(s):
    """Monster armour at stage s: a rise a stage that climbs from ARMOR_EARLY
    to ARMOR_LINEAR over the first few thousand stages (a kill chance moves by
    that rise over 100 percent points a stage), and a mild exponential tail."""
    ramp = (P.ARMOR_LINEAR - P.ARMOR_EARLY) * P.ARMOR_RAMP * (1.0 - math.exp(-s / P.ARMOR_RAMP))
    return P.ARMOR_LINEAR * s - ramp + P.ARMOR_SCALE * (P.ARMOR_GROWTH ** s - 1.0)


def attack_at(s):
    return P.ATTACK_BASE * (1.0 + s / P.ATTACK_EARLY) * P.ATTACK_GROWTH ** s


def income_at(s):
    """Growth of a minute's income with the stage (1 at stage 0)."""
    steep = min(s, P.INCOME_TAPER)
    return ((1.0 + s / P.INCOME_EARLY) * P.INCOME_GROWTH ** steep *
            P.INCOME_LATE_GROWTH ** max(0.0, s - P.INCOME_TAPER))


# The battle's waves by map id (lowest id, monsters a wave, seconds between
# waves): a map sends 50 waves and then its boss.
WAVES = [(200, 6, 0.05), (100, 5, 0.05), (90, 4, 0.08), (80, 4, 0.1), (70, 3, 0.1), (65, 2, 0.12),
         (60, 2, 0.14), (55, 2, 0.16), (50, 2, 0.18), (45, 2, 0.2), (40, 2, 0.22), (35, 2, 0.25),
         (30, 2, 0.26), (27, 2, 0.27), (17, 2, 0.28), (10, 2, 0.29), (1, 2, 0.3)]


def kills_per_minute(map_id):
    """Kills a minute of a hero who kills what reaches it: the map's monsters
    over the time its waves take and the walk and boss after them."""
    count, gap = next((c, g) for lowest, c, g in WAVES if map_id >= lowest)
    return 60.0 * (50 * count + 1) / (50 * gap + P.RUN_OVERHEAD_SECONDS)


def map_of_stage(s):
    t = 0
    for m, levels in enumerate(map_ranges(), start=1):
        if s <= t + levels:
            return m
        t += levels
    return P.MAP_COUNT


def coin_at(s, map_id=None):
    """Spirit stones a kill at stage s pays: a minute's income over the kills
    of a minute there, so that the sparse first maps pay more a kill."""
    return P.COIN_PER_MINUTE * income_at(s) / kills_per_minute(map_id or map_of_stage(s))


def exp_at(s, map_id=None):
    return P.EXP_PER_MINUTE * income_at(s) / kills_per_minute(map_id or map_of_stage(s))


def minutes_budget(s):
    return P.MINUTES_PER_PURCHASE * (1.0 + s / 1000.0) ** P.PURCHASE_SLOWDOWN


def price_at(s, weight=1.0):
    """Spirit stones a purchase meant for stage s costs: minutes of the income
    there."""
    return max(1, int(P.COIN_PER_MINUTE * income_at(s) * minutes_budget(s) * weight))


def price64(s, weight=1.0):
    """A price in a 64-bit column: the top rows of the longest tables stop at
    the column's limit."""
    return min(price_at(s, weight), 2 ** 63 - 1)


def trial_stage(t):
    return (t - 1) * P.TRIAL_STAGE_STEP + 50


def typical_stage(minute):
    """The stage a player who keeps playing stands on after `minute` minutes
    of play, between the measured points."""
    pts = P.TYPICAL_STAGE
    for (m0, s0), (m1, s1) in zip(pts, pts[1:]):
        if minute <= m1 or (m1, s1) == pts[-1]:
            return min(P.STAGES, max(1, int(round(s0 + (s1 - s0) * (max(minute, m0) - m0) / (m1 - m0)))))


def exp_minutes(s, minutes):
    """Experience of `minutes` minutes of play at stage s."""
    return int(P.EXP_PER_MINUTE * income_at(s) * minutes)


# ---------------------------------------------------------------- screen table

# Grouped by subsystem; the table has no id, so this order is the file order.
# Side screens go on NormalLayer; screens opened over a side screen on
# InfoLayer (the lottery too, since the ancient-cloth popup opens it).
SCREENS = [
    # shell and online services
    ("UIStart", "NormalLayer"), ("UIVersion", "NormalLayer"), ("UILogin", "NormalLayer"),
    ("UILoginTips", "NormalLayer"), ("UIActiveCode", "NormalLayer"),
    ("UITapReward", "NormalLayer"), ("UIRank", "NormalLayer"), ("UINotice", "TopLayer"),
    # lobby, stage and welfare
    ("UILobby", "BackgroudLayer"), ("UIPlayer", "NormalLayer"), ("UIOffline", "NormalLayer"),
    ("UIDetialProperty", "NormalLayer"), ("UIHistoryRecord", "NormalLayer"),
    ("UITimeSystem", "NormalLayer"), ("UIAdvertiseProperty", "NormalLayer"),
    ("UIGm", "NormalLayer"), ("UISetting", "NormalLayer"), ("UIAchievement", "NormalLayer"),
    ("UIMail", "NormalLayer"), ("UIMonsterRecord", "NormalLayer"),
    ("UIBattleEnd", "NormalLayer"), ("UIMap", "NormalLayer"), ("UIMapReward", "NormalLayer"),
    ("UIActivity", "NormalLayer"), ("UIChallenge", "InfoLayer"), ("UITower", "InfoLayer"),
    ("UISign", "NormalLayer"), ("UIOnlineReward", "NormalLayer"), ("UITask", "NormalLayer"),
    ("UIAdvertise", "NormalLayer"), ("UIAccumulativeAdvertise", "NormalLayer"),
    ("UIDailyReward", "NormalLayer"), ("UILevelUpgradeReward", "NormalLayer"),
    ("UIEnergy", "NormalLayer"),
    # growth, equipment and shops
    ("UIEquip", "NormalLayer"), ("UIEquipLevel", "NormalLayer"), ("UIShop", "NormalLayer"),
    ("UIBag", "NormalLayer"), ("UIGoldFinger", "NormalLayer"), ("UIGamble", "NormalLayer"),
    ("UILottery", "InfoLayer"), ("UIPropertyShop", "NormalLayer"),
    ("UIArtifact", "NormalLayer"), ("UICollect", "NormalLayer"),
    ("UIAncientEquip", "NormalLayer"), ("UIAncientWeapon", "InfoLayer"),
    ("UIAncientCloth", "InfoLayer"), ("UITalent", "NormalLayer"),
    ("UIRoleTalent", "NormalLayer"), ("UIRoleTalentList", "InfoLayer"),
    ("UIRoleTalentDetial", "InfoLayer"), ("UISpiritTalent", "NormalLayer"),
    ("UIRoleForm", "NormalLayer"), ("UIRoleStar", "NormalLayer"), ("UISword", "NormalLayer"),
    ("UISwordStar", "NormalLayer"), ("UISwordAdvance", "NormalLayer"),
    ("UIBlood", "NormalLayer"), ("UIBullet", "NormalLayer"), ("UISkill", "NormalLayer"),
    ("UISkillStudy", "NormalLayer"),
]


def gen_ui():
    return [{"name": n, "layer": layer, "view": n + "View", "prefab_path": "Prefabs/UI/" + n}
            for n, layer in SCREENS]


# ---------------------------------------------------------------- ids of things

def skill_ids():
    out = []
    for prefix, _elem, names in T.SKILL_SERIES:
        for i, name in enumerate(names):
            out.append((prefix * 1000 + i + 1, name, prefix, i))
    return out


def series_ids(series):
    out = []
    for prefix, names in series:
        for i, name in enumerate(names):
            out.append((prefix * 1000 + i + 1, name, prefix, i))
    return out


def series_quality(prefix, base):
    return min(5, prefix - base + 1)


# ---------------------------------------------------------------- items

def gen_item():
    rows = []

    def add(i, name, desc, quality, typ, param, bag_type=1, sell=0, stack=999999):
        rows.append({"id": i32(i), "name": name, "desc": desc, "quality": i32(quality),
                     "type": i32(typ), "bag_type": i32(bag_type), "sell_price": i32(sell),
                     "max_stack_size": i32(stack), "path": "Images/glimmer_fall/item/item_%d" % i,
                     "param": param})

    for i, name, desc, q, typ, param in T.ITEMS:
        add(i, name, desc, q, typ, param)
    for i, name, desc in T.BULLETS:
        add(i, name, desc, 4, 1, {"value": 1})
    for i, name, desc, q, kind, contents in T.PACKETS:
        if kind == 4:
            param = [elem(t, m, c) for t, m, c in contents]
        else:
            param = [group_entry(t, m, r, c) for t, m, r, c in contents]
        add(i, name, desc, q, kind, param, bag_type=2)
    for i, name, prefix, _ in skill_ids():
        q = [2, 3, 4, 5, 5, 5][_]
        add(i, name + "残页", "记载功法《%s》的残页，集齐可参悟或精进。" % name, q, 1, {"value": 1}, bag_type=3)
    for i, name, prefix, _ in series_ids(T.ANCIENT_WEAPONS):
        add(i, name + "灵符碎片", "封印上古神兵%s的灵符碎片。" % name, series_quality(prefix, 101), 1, {"value": 1}, bag_type=3)
    for i, name, prefix, _ in series_ids(T.ANCIENT_CLOTHS):
        add(i, name + "碎片", "上古仙衣%s的碎片。" % name, series_quality(prefix, 201), 1, {"value": 1}, bag_type=3)
    for i, name, prefix, _ in series_ids(T.ARTIFACTS):
        add(i, name + "碎片", "法宝%s的碎片，集齐可激活与升级。" % name, min(5, (prefix - 401) // 2 + 2), 1,
            {"value": 1}, bag_type=3)
    rows.sort(key=lambda r: r["id"])
    return rows


# ---------------------------------------------------------------- maps and battle

MONSTER_STATS_ZERO = {"vampire_point": 0, "dodge_point": 0, "critical_rate": 0,
                      "critical_damage": 0, "heal_rate": 0}


def monster_side_stats(s, boss=False):
    tier = s / P.STAGES
    return {
        "attack_interval": i32(P.BOSS_ATTACK_INTERVAL if boss else P.MONSTER_ATTACK_INTERVAL),
        "attack_speed": i32(int(2000 * tier)),
        "vampire_point": i32(int(300 * tier)),
        "dodge_point": i32(int(500 * tier)),
        "critical_rate": i32(int(1000 * tier)),
        "critical_damage": i32(5000 + int(5000 * tier)),
        "heal_rate": i32(int(200 * tier)),
    }


def map_ranges():
    """Levels of each map. The battle sends denser waves the higher the map id
    (5 monsters every 0.05 s from map 100 on), so the first maps are short:
    the waves thicken over the first minutes and the rest of the stages lie
    on the dense maps."""
    ramp = [P.MAP_RAMP_LEVELS] * P.MAP_RAMP_MAPS
    rest = P.MAP_COUNT - P.MAP_RAMP_MAPS
    left = P.STAGES - sum(ramp)
    out = ramp + [left // rest] * rest
    out[-1] += left - sum(out[P.MAP_RAMP_MAPS:])
    return out


def map_name(m):
    a = T.MAP_NAMES_A[(m - 1) // 20 % len(T.MAP_NAMES_A)]
    b = T.MAP_NAMES_B[(m - 1) % len(T.MAP_NAMES_B)]
    return "%s%s" % (a, b)


def gen_map():
    rows = []
    t = 0
    for m, levels in enumerate(map_ranges(), start=1):
        e = t + levels

        def lin(f):
            return f(t), max(0.0, (f(e) - f(t)) / levels)

        be, ae = lin(lambda x: exp_at(x, m))
        bc, ac = lin(lambda x: coin_at(x, m))
        ba, aa = lin(attack_at)
        br, ar = lin(armor_at)
        stats = monster_side_stats(t)
        row = {
            "id": m, "map_name": "第%d重·%s" % (m, map_name(m)), "total_level": t,
            "level_range": levels,
            "base_exp": fbig(be), "add_exp": fbig(ae), "base_coin": fbig(bc), "add_coin": fbig(ac),
            "base_skill_item": 1, "add_skill_item": 0,
            "reward_desc": "经验、灵石",
            "base_health_point": 1.0, "health_point": 0.0,
            "base_attack_point": fbig(ba), "attack_point": fbig(aa),
            "base_armor_point": fbig(br), "armor_point": fbig(ar),
            "boss_health_rate": 10000, "boss_attack_rate": P.BOSS_ATTACK_RATE,
        }
        row.update(stats)
        row["attack_speed"] = i32(P.BOSS_ATTACK_INTERVAL)  # the boss's interval in ms
        row["random_reward_array"] = [group_entry(1, 1001, 6000, 1 + m // 10),
                                      group_entry(1, 1003, 3000, 1 + m // 20),
                                      group_entry(1, 1, 1000, 1)]
        rows.append(row)
        t = e
    return rows


CHALLENGE_STAGES = [800, 2500, 5000, 9000, 14000, 19000]


def challenge_rewards(kind, level):
    lv = level
    if kind == 1:
        rnd = [group_entry(1, 6001, 7000, price_at(CHALLENGE_STAGES[lv - 1], 2.0)),
               group_entry(1, 6000, 3000, 50 * lv)]
        fixed = [elem(1, 6001, price_at(CHALLENGE_STAGES[lv - 1], 3.0))]
    elif kind == 2:
        rnd = [group_entry(1, 1002, 5000, 2 * lv), group_entry(1, 1001, 5000, 300 * lv)]
        fixed = [elem(1, 1001, 500 * lv)]
    elif kind == 3:
        rnd = [group_entry(1, 1004, 4000, 3 * lv), group_entry(1, 1003, 4000, 20 * lv),
               group_entry(1, 11000 + lv % 5 + 1, 2000, 5 * lv)]
        fixed = [elem(1, 1003, 30 * lv)]
    elif kind == 4:
        sk = skill_ids()
        rnd = [group_entry(1, sk[(lv * 5) % len(sk)][0], 5000, 2 * lv),
               group_entry(1, 1, 5000, lv)]
        fixed = [elem(1, 1, lv)]
    else:
        rnd = [group_entry(2, DROP_GOOD, 5000, 1), group_entry(2, DROP_BEST, 3000, 1),
               group_entry(1, (100 + lv % 5 + 1) * 1000 + 1, 1000, 2), group_entry(1, (200 + lv % 5 + 1) * 1000 + 1, 1000, 2)]
        fixed = [elem(2, DROP_ANY, lv)]
    return rnd, fixed


def boss_stats(s, hits):
    return {"health_point": big(999999 * hits), "attack_point": big(attack_at(s) * 3),
            "armor_point": big(armor_at(s))}


def gen_challenge():
    rows = []
    for k, (name, desc) in enumerate(T.CHALLENGES, start=1):
        for lv in range(1, P.CHALLENGE_LEVELS + 1):
            s = CHALLENGE_STAGES[lv - 1]
            rnd, fixed = challenge_rewards(k, lv)
            row = {"id": (k - 1) * P.CHALLENGE_LEVELS + lv, "challenge_id": k, "level": lv,
                   "name": name, "path": "Images/glimmer_fall/challenge/challenge_%d" % k,
                   "need_map_level": s, "limit_count": P.CHALLENGE_LIMIT,
                   "reward_desc": "挑战可得：" + desc, "monster_id": 2000 + k}
            row.update(boss_stats(s, P.BOSS_HITS + 2 * lv))
            row.update(monster_side_stats(s, boss=True))
            row["random_reward_array"] = rnd
            row["reward_array"] = fixed
            rows.append(row)
    return rows


def gen_tower():
    rows = []
    for f in range(1, P.TOWER_FLOORS + 1):
        s = f * P.TOWER_STAGE_STEP
        row = {"id": f, "fire_coin": P.TOWER_FIRE_COIN_BASE + f // 5}
        row.update(boss_stats(s, P.BOSS_HITS + f // 20))
        row.update(monster_side_stats(s, boss=True))
        reward = [elem(1, 6000, 20 + f // 2), elem(1, 1005, 10 + f), elem(1, 1, 1 + f // 20)]
        if f % 10 == 0:
            reward.append(elem(2, DROP_GOOD if f < 100 else DROP_BEST, 1))
        if f % 25 == 0:
            series = (f // 25 - 1) % 5
            reward.append(elem(1, (101 + series) * 1000 + 1, 5))
            reward.append(elem(1, (201 + series) * 1000 + 1, 5))
        row["reward_array"] = reward
        rows.append(row)
    return rows


def gen_equip_level():
    rows = []
    for t in range(1, P.EQUIP_TRIALS + 1):
        s = trial_stage(t)
        row = {"id": t, "need_max_map_id": s}
        row.update(boss_stats(s, P.BOSS_HITS))
        row.update(monster_side_stats(s, boss=True))
        rows.append(row)
    return rows


def level_stage(n):
    return min(P.STAGES, n * P.LEVEL_STAGE_STEP)


def gen_level():
    rows = []
    for n in range(0, P.LEVEL_COUNT):
        minutes = min(P.LEVEL_MINUTES, P.LEVEL_MINUTES_FIRST + P.LEVEL_MINUTES_RISE * n)
        need = P.LEVEL_FIRST_EXP if n == 0 else P.EXP_PER_MINUTE * income_at(level_stage(n)) * minutes
        if level_stage(n) >= P.STAGES:
            need *= (n / (P.STAGES / P.LEVEL_STAGE_STEP)) ** 2
        rows.append({"id": n, "need_exp": big(need), "health_point": big(50 + 10 * n),
                     "attack_point": big(10 + 2 * n), "armor_point": big(n)})
    return rows


def gen_level_name():
    return [{"id": i + 1, "name": n} for i, n in enumerate(T.LEVEL_NAMES)]


def gen_monster_record():
    rows = []
    rid = 1
    for mid, name, desc in T.MONSTERS:
        for lv in range(1, 6):
            rows.append({"id": rid, "monster_id": mid, "level": lv, "need_count": 100 * 10 ** (lv - 1),
                         "monster_name": name, "monster_desc": desc,
                         "desc": "斩杀%s累计达到%s只" % (name, format_number(100 * 10 ** (lv - 1))),
                         "type": 1 if mid < 2000 else 2})
            rid += 1
    return rows


def gen_skill():
    rows = []
    elem_prop = {301: "风", 302: "火", 303: "冰", 304: "雷", 305: "剑", 306: "体"}
    for sid, name, prefix, idx in skill_ids():
        q = [2, 3, 4, 5, 5, 5][idx]
        rows.append({"id": sid, "name": name,
                     "skill_desc": "%s系功法。施展时对前方妖兽造成%s属性伤害。" % (elem_prop[prefix], elem_prop[prefix]),
                     "quality": q, "group": prefix - 300,
                     "normal_rate": 1000 + 500 * idx, "normal_level_rate": 50 + 25 * idx,
                     "cd": 8000 + 2000 * idx, "skill_param_1": 10000 + 5000 * idx,
                     "skill_param_2": 0, "skill_param_3": 0})
    return rows


def gen_skill_star():
    return [{"id": i, "cost_item_count": 10 * i, "attack_rate": 500 * i, "attack_speed": 100 * i,
             "attack_count": i // 3} for i in range(1, P.SKILL_STAR_ROWS + 1)]


def gen_skill_upgrade():
    return [{"id": i, "cost_coin": i64(price64(i * 150, 0.5)), "cost_item": i, "health_point": 20 * i,
             "attack_point": 5 * i, "armor_point": 2 * i} for i in range(1, P.SKILL_UPGRADE_ROWS + 1)]


# Effect of energy bullet 11001 .. 11005 at level lv: damage, speed and the two
# chances in ten-thousandths; the split count as a whole number.
BULLET_EFFECTS = [lambda lv: 100 * lv, lambda lv: 100 * lv, lambda lv: 50 * lv, lambda lv: 30 * lv,
                  lambda lv: (lv + 9) // 10]


def gen_bullet():
    rows = []
    for lv in range(1, P.BULLET_LEVELS + 1):
        row = {"id": lv}
        for k in range(1, 6):
            row["cost_%d" % k] = i32(lv * (k + 1) // 2 + 1)
            row["param_%d" % k] = i32(BULLET_EFFECTS[k - 1](lv))
        rows.append(row)
    return rows


# ---------------------------------------------------------------- growth tables

def gen_sword():
    rows = []
    for lv in range(1, P.SWORD_LEVELS + 1):
        s = lv * P.STAGES / P.SWORD_LEVELS
        rows.append({"id": lv, "cost_coin": big(0 if lv == 1 else price_at(s, 0.5)),
                     "cost_item": i32(0 if lv == 1 else 2 + lv // 3),
                     "health_point": big(attack_at(s) * 5), "attack_point": big(armor_at(s) * 0.05 + 10),
                     "armor_point": big(attack_at(s) * 0.2)})
    return rows


def gen_sword_star():
    return [{"id": i, "cost_coin": i64(price64(i * 90, 0.3)), "cost_item_id": 1002, "cost_item_count": i + 1,
             "health_point": i64(100 * i), "attack_point": i64(20 * i), "armor_point": i64(5 * i),
             "sword_speed": i64(10 * i), "sword_attack_rate": i64(50 * i), "sword_attack_count": i64(i // 20),
             "sword_count": i64(i // 50)} for i in range(0, P.SWORD_STARS + 1)]


def gen_sword_advance():
    props = [(2, 4, 200), (2, 3, 200), (2, 16, 100), (1, 17, 50), (1, 18, 50)]
    rows = []
    for i in range(1, P.SWORD_ADVANCES + 1):
        pt, pid, v = props[(i - 1) % len(props)]
        rows.append({"id": i, "need_sword_level": 20 * i, "cost_coin": i64(price64(i * 600, 1.0)),
                     "cost_item_count": 5 * i, "property": triple(pt, pid, v * ((i - 1) // len(props) + 1))})
    return rows


ROLE_KEYS = [
    ("attack_cost_coin", "attack_point"), ("health_cost_coin", "health_point"),
    ("attack_speed_cost_coin", "attack_speed"), ("critical_rate_cost_coin", "critical_rate"),
    ("critical_damage_cost_coin", "critical_damage"), ("double_skill_cost_coin", "double_skill"),
    ("three_skill_cost_coin", "three_skill"),
]
# (levels the track has, value per level, the stage its last level is meant
# for) for k = 3 .. 7
ROLE_CAPPED = {3: (P.ATTACK_SPEED_LEVELS, P.ATTACK_SPEED_PER_LEVEL, P.ATTACK_SPEED_LAST_STAGE),
               4: (P.ROLE_RATE_LEVELS, 100, P.STAGES * 0.8), 5: (P.ROLE_RATE_LEVELS, 100, P.STAGES * 0.8),
               6: (100, 30, P.STAGES * 0.8), 7: (100, 20, P.STAGES * 0.8)}


def gen_role_property():
    rows = []
    for n in range(1, P.ROLE_PROPERTY_LEVELS + 1):
        s = n * P.ROLE_STAGE_PER_LEVEL
        row = {"id": n}
        for k, (ck, vk) in enumerate(ROLE_KEYS, start=1):
            if k == 1:
                cost, value = price_at(s, 1.0), armor_at(s + P.ROLE_STAGE_PER_LEVEL) * 0.8 + 10 * n
            elif k == 2:
                cost, value = price_at(s, 0.8), P.HEALTH_PER_ATTACK * attack_at(s + P.ROLE_STAGE_PER_LEVEL)
            else:
                levels, per, last = ROLE_CAPPED[k]
                if n > levels:
                    cost, value = 0, 0
                else:
                    ts = n * last / levels
                    cost, value = price_at(ts, 0.6), per * n
            row[ck] = fbig(cost)
            row[vk] = fbig(value)
        rows.append(row)
    return rows


def gen_role_form():
    rows = []
    props = [(2, 3, 1000), (2, 16, 500), (2, 4, 1000)]
    for i, (name, desc) in enumerate(T.ROLE_FORMS, start=1):
        need = 0 if i == 1 else 50 * (i - 1) ** 2
        row = {"id": i, "name": name, "need_level": need, "path": "Images/glimmer_fall/role/form_%d" % i,
               "cost_coin": i32(min(INT32_MAX, 0 if i == 1 else 10000 * 8 ** (i - 1))),
               "cost_item": 0 if i == 1 else 10 * i * i}
        for j, (pt, pid, v) in enumerate(props, start=1):
            row["property%d" % j] = triple(pt, pid, v * i)
        rows.append(row)
    return rows


def gen_role_star():
    props = [(2, 3, 300), (2, 16, 150), (2, 4, 300), (1, 17, 30)]
    rows = []
    for i in range(1, P.ROLE_STARS + 1):
        pt, pid, v = props[(i - 1) % len(props)]
        rows.append({"id": i, "need_level": 10 * i, "cost_coin": i64(price64(level_stage(10 * i), 2.0)),
                     "cost_item_count": 2 * i, "property": triple(pt, pid, v * ((i + 3) // 4))})
    return rows


ROLE_TALENT_WEIGHTS = {1: (1000, 600, 200), 2: (500, 500, 300), 3: (200, 350, 400),
                       4: (60, 150, 300), 5: (10, 40, 120)}


def gen_role_talent():
    rows = []
    for i, (name, q, pid, pt, v) in enumerate(T.ROLE_TALENTS, start=1):
        w1, w2, w3 = ROLE_TALENT_WEIGHTS[q]
        rows.append({"id": i, "name": name, "quality": q, "weight1": w1, "weight2": w2, "weight3": w3,
                     "desc": "天资加身，%s" % bonus_text(pt, pid, v), "type": 1, "property": triple(pt, pid, v)})
    return rows


TALENT_PROPS = [(16, 2, 100), (3, 2, 150), (7, 2, 200), (17, 2, 50)]


def gen_talent():
    rows = []
    for g in range(1, 5):
        pid, pt, v = TALENT_PROPS[g - 1]
        for f in range(1, 11):
            for p in range(1, 4):
                tid = (g - 1) * 30 + (f - 1) * 3 + p
                name = T.TALENT_GROUPS[g - 1] + "·" + T.TALENT_NAMES[g - 1][f - 1] + T.TALENT_POS[p - 1]
                rows.append({"id": tid, "name": name, "group": g, "floor": f, "pos": p,
                             "need_point": (f - 1) * 5, "level_limit": 5,
                             "desc": "每研习一级，%s" % bonus_text(pt, pid, v * f), "type": 1,
                             "property": triple(pt, pid, v * f)})
    return rows


def gen_spirit_talent():
    return [{"id": i, "name": n, "path": "Images/glimmer_fall/talent/spirit_%d" % i,
             "level_limit": 20, "desc": d, "type": 1, "value": 100}
            for i, (n, d) in enumerate(T.SPIRIT_TALENTS, start=1)]


def gen_spirit_talent_point():
    return [{"id": i, "cost_coin": big(price_at(i * 120, 2.0))} for i in range(1, P.SPIRIT_POINTS + 1)]


ARTIFACT_PROPS = [(16, 2, 10), (3, 2, 150), (8, 2, 300), (7, 2, 300), (4, 2, 200), (17, 1, 10), (16, 2, 5)]


def gen_artifact():
    rows = []
    for aid, name, prefix, idx in series_ids(T.ARTIFACTS):
        series = prefix - 401
        pid, pt, v = ARTIFACT_PROPS[series]
        q = min(5, series // 2 + 2)
        rows.append({"id": aid, "name": name, "path": "Images/glimmer_fall/artifact/artifact_%d" % aid,
                     "quality": q, "upgrade_chip": 2 + idx + series, "cost_item": 1007, "type": series + 1,
                     "property": triple(pt, pid, v + v * idx // 5),
                     "active_property": triple(1, 16 if series % 2 == 0 else 3, 100 * (idx + 1) * (series + 1))})
    return rows


def gen_ancient_weapon():
    rows = []
    for wid, name, prefix, idx in series_ids(T.ANCIENT_WEAPONS):
        series = prefix - 101
        rows.append({"id": wid, "name": name, "quality": series + 1, "upgrade_chip": 3 + series,
                     "level_limit": 10 + 5 * series, "property": triple(2, 16, 100 * (series + 1) + 20 * idx)})
    return rows


def gen_ancient_cloth():
    rows = []
    for cid, name, prefix, idx in series_ids(T.ANCIENT_CLOTHS):
        series = prefix - 201
        rows.append({"id": cid, "name": name, "quality": series + 1,
                     "wear_rate": 500 * (series + 1) + 100 * idx, "wear_level_rate": 50 * (series + 1),
                     "normal_rate": 100 * (series + 1) + 20 * idx, "normal_level_rate": 10 * (series + 1)})
    return rows


def gen_chip_upgrade():
    return [{"id": n, "need_chip_count": 1 if n == 1 else 2 * n} for n in range(1, P.CHIP_LEVELS + 1)]


def gen_collect():
    rows = []
    rid = 1
    for typ in (1, 2):
        for lv in range(1, P.COLLECT_LEVELS + 1):
            s = lv * P.STAGES * 0.95 / P.COLLECT_LEVELS
            base = armor_at(s) * 0.004 + 20 * lv if typ == 1 else attack_at(s) * P.COLLECT_HEALTH_PER_ATTACK
            # The battle point is made of 攻击, 暴击率 and 暴击倍率: a 暴击值 volume
            # grants as much 攻击, a ring volume 暴击倍率.
            extra2 = triple(1, 1, base) if typ == 1 else triple(1, 6, P.COLLECT_CRIT_DAMAGE)
            # One slot left: every tenth volume its income rate, the fifth
            # between them twice the old speed or health rate of every fifth;
            # the other 暴击值 volumes 暴击率. (暴击率 comes with 攻击 only: on its
            # own its rise can be lost to the battle point's rounding.)
            if lv % 10 == 0:
                extra3 = triple(2, 8 if typ == 1 else 7, 100)
            elif lv % 5 == 0:
                extra3 = triple(2, 4 if typ == 1 else 3, 100)
            elif typ == 1:
                extra3 = triple(1, 5, P.COLLECT_CRIT_RATE)
            else:
                extra3 = triple(0, 0, 0)
            # Priced a step early (the ring volumes half a step) and at the
            # role properties' weight, so that the first 万宝录 volume comes
            # with the first purchases and the two kinds take turns: each
            # raises the battle point.
            step = P.STAGES * 0.95 / P.COLLECT_LEVELS
            priced_at = s - step if typ == 1 else s - step / 2
            rows.append({"id": rid, "type": typ, "level": lv,
                         "name": "%s·第%d卷" % (T.COLLECT_NAMES[typ], lv),
                         "need_coin": big(price_at(priced_at, P.COLLECT_PRICE_WEIGHT)), "base_property_1": big(base),
                         "base_property_2": extra2, "base_property_3": extra3})
            rid += 1
    return rows


TIME_PROPS = [(2, 16, 20), (2, 3, 20), (2, 4, 30), (1, 17, 5)]


def gen_time_system():
    rows = []
    for n in range(1, P.TIME_SYSTEM_LEVELS + 1):
        pt, pid, v = TIME_PROPS[(n - 1) % len(TIME_PROPS)]
        s = n * P.STAGES * 0.9 / P.TIME_SYSTEM_LEVELS
        rows.append({"id": n, "need_time": i32(200 * n), "cost_coin": big(price_at(s, 0.8)),
                     "property": triple(pt, pid, v)})
    return rows


AD_PROPS = [(2, 16, 100), (2, 3, 100), (2, 8, 200), (2, 7, 200)]


def gen_advertise_property():
    rows = []
    for n in range(1, P.ADVERTISE_LEVELS + 1):
        pt, pid, v = AD_PROPS[(n - 1) % len(AD_PROPS)]
        s = n * P.STAGES * 0.8 / P.ADVERTISE_LEVELS
        rows.append({"id": n, "need_count": 2 * n, "cost_item": 1 + n // 10, "cost_coin": big(price_at(s, 0.5)),
                     "property": triple(pt, pid, v)})
    return rows


# ---------------------------------------------------------------- items, rewards, shops

SHOPS = {
    # shop 1: spirit stones
    1: [(0, 6001, 20000, 1, 1003, 10), (0, 6001, 50000, 1, 1001, 100), (5, 6001, 200000, 1, 1004, 2),
        (3, 6001, 500000, 1, 5101, 1), (0, 6001, 100000, 2, DROP_ANY, 1)],
    # shop 2: diamonds
    2: [(5, 6000, 100, 1, 1004, 5), (5, 6000, 100, 1, 1002, 5), (3, 6000, 200, 1, 1331, 5),
        (2, 6000, 300, 1, 1332, 3), (1, 6000, 800, 1, 1333, 1), (3, 6000, 150, 1, 1301, 1),
        (1, 6000, 500, 1, 5102, 1), (2, 6000, 300, 2, DROP_GOOD, 1), (1, 6000, 1000, 1, 5103, 1),
        (10, 6000, 50, 1, 1006, 1), (5, 6000, 200, 1, 1, 5)],
    # shop 3: tower coins
    3: [(0, 1005, 50, 1, 1003, 10), (10, 1005, 100, 1, 1004, 2), (5, 1005, 300, 1, 1002, 3),
        (3, 1005, 500, 1, 1007, 5), (2, 1005, 800, 2, DROP_BEST, 1), (1, 1005, 1000, 1, 1302, 1),
        (5, 1005, 100, 1, 1, 1), (5, 1005, 200, 1, 11001, 10), (5, 1005, 200, 1, 11002, 10),
        (5, 1005, 200, 1, 11003, 10), (5, 1005, 200, 1, 11004, 10), (5, 1005, 200, 1, 11005, 10)],
}


def gen_shop():
    rows = []
    oid = 1
    for shop_id in (1, 2, 3):
        for order, (limit, cid, ccount, rtype, rid, rcount) in enumerate(SHOPS[shop_id], start=1):
            rows.append({"id": oid, "order_id": order, "shop_id": shop_id, "buy_limit": limit,
                         "cost": cost_obj(1, cid, ccount), "reward": cost_obj(rtype, rid, rcount)})
            oid += 1
    return rows


PROPERTY_SHOP = {
    # pool: [(type, desc, quality, buy_limit, weight, cost id, cost count, (ptype, pid, value))]
    # Every offer raises a lobby row. A rate multiplies what the player has of
    # a property, so rates go only to 暴击值 and 生命 (which every hero has);
    # the other rows take flat values.
    1: [(1, "范围增强", 2, 3, 1000, 6000, 20, (1, 13, 10)),
        (1, "生命提升", 2, 3, 1000, 6000, 20, (2, 3, 200)),
        (1, "暴击值提升", 2, 3, 1000, 6000, 30, (2, 16, 2)),
        (1, "经验增多", 2, 3, 800, 6000, 30, (1, 7, 20)),
        (1, "灵石增多", 2, 3, 800, 6000, 30, (1, 8, 20)),
        (1, "躲闪提升", 2, 3, 1000, 6000, 20, (1, 10, 10)),
        (1, "连击提升", 3, 2, 500, 6000, 50, (1, 17, 5)),
        (1, "攻速提高", 3, 2, 500, 6000, 50, (1, 4, 5))],
    # No income offers: one would pay hours of the current stage's income at
    # once (the reference clear time is at least 5 s, 100 kills a wave), more
    # than hours of play are worth.
    2: [(1, "攻速大幅提高", 3, 2, 1000, 6000, 80, (1, 4, 15)),
        (1, "生命大幅提升", 3, 2, 1000, 6000, 80, (2, 3, 500)),
        (1, "经验大幅增多", 3, 2, 600, 6000, 100, (1, 7, 50))],
    3: [(1, "暴击值极大提升", 4, 1, 500, 6000, 200, (2, 16, 20)),
        (1, "连击", 4, 1, 500, 6000, 200, (1, 17, 10)),
        (1, "三连击", 5, 1, 300, 6000, 300, (1, 18, 10)),
        (1, "暴击值大幅提升", 4, 1, 500, 6000, 150, (2, 16, 10)),
        (1, "灵石大幅增多", 4, 1, 500, 6000, 150, (1, 8, 100))],
}


def gen_property_shop():
    rows = []
    oid = 1
    for pool in (1, 2, 3):
        for typ, desc, q, limit, w, cid, ccount, (pt, pid, v) in PROPERTY_SHOP[pool]:
            rows.append({"id": oid, "shop_id": pool, "type": typ, "desc": desc, "quality": q,
                         "buy_limit": limit, "weight": w, "cost": cost_obj(1, cid, ccount),
                         "reward": triple(pt, pid, v)})
            oid += 1
    return rows


def gen_gold_finger():
    groups = [
        [group_entry(1, 6001, 7000, 2000000), group_entry(1, 6000, 3000, 300)],
        [group_entry(2, DROP_GOOD, 7000, 1), group_entry(2, DROP_BEST, 3000, 1)],
        [group_entry(1, 1, 6000, 3), group_entry(1, 5101, 4000, 1)],
        [group_entry(1, 1333, 3000, 1), group_entry(1, 1303, 3000, 1), group_entry(1, 1007, 4000, 10)],
    ]
    costs = [(1301, 1, 10000), (1301, 2, 50000), (1302, 1, 100000), (1302, 2, 500000)]
    rows = []
    for i, ((name, desc), (cid, cnt, coin)) in enumerate(zip(T.GOLD_FINGERS, costs), start=1):
        rows.append({"id": i, "name": name, "path": "Images/glimmer_fall/ui/gold_finger_%d" % i,
                     "cost_item_id": cid, "cost_count": cnt, "cost_coin": i32(coin), "reward_desc": desc,
                     "random_reward_array": groups[i - 1]})
    return rows


# Share of a draw (ten-thousandths) that each quality 1 .. 7 gets at lottery
# level 1 of library 1; every level moves weight from low to high qualities,
# and the 10th and 50th draws (libraries 2 and 3) favour the high ones.
LOTTERY_QUALITY_SHARE = {1: 3000, 2: 2800, 3: 2200, 4: 1200, 5: 600, 6: 160, 7: 40}


def lottery_quality_weights(lib, lv):
    out = {}
    for q, base in LOTTERY_QUALITY_SHARE.items():
        mult = max(0.1, 1.0 + (lv - 1) * (q - 3.5) * 0.08)
        if lib > 1:
            mult *= 0.3 if q <= 2 else 1.5 if q >= 4 else 1.0
        if lib == 3 and q >= 5:
            mult *= 2.0
        out[q] = base * mult
    return out


def split_exact(weights, total):
    """Integer weights in proportion to `weights` that add up to exactly
    `total` (largest remainders), each at least 1 where the raw weight is
    positive."""
    raw_sum = sum(weights)
    exact = [w * total / raw_sum for w in weights]
    out = [max(1, int(x)) if w > 0 else 0 for x, w in zip(exact, weights)]
    rest = total - sum(out)
    order = sorted(range(len(weights)), key=lambda i: (-(exact[i] - int(exact[i])), i))
    i = 0
    while rest != 0:
        k = order[i % len(order)]
        if rest > 0:
            out[k] += 1
            rest -= 1
        elif out[k] > 1:
            out[k] -= 1
            rest += 1
        i += 1
    return out


def lottery_columns(entries, lib):
    """weight1 .. weight10 of every entry of one library: each level's column
    sums to exactly 10000 (the odds screen reads the sums as ten-thousandths).
    Equipment gets LOTTERY_EQUIPMENT_SHARE in all, split evenly; the rest goes
    by quality, a quality's share split evenly among its entries."""
    cols = []
    equipment = [e for e in entries if e[0] == 2]
    rest_total = 10000 - (P.LOTTERY_EQUIPMENT_SHARE if equipment else 0)
    for lv in range(1, 11):
        share = lottery_quality_weights(lib, lv)
        live = [e for e in entries if e[0] != 2]
        per_q = {}
        for e in live:
            per_q[e[3]] = per_q.get(e[3], 0) + 1
        q_total = sum(share[q] for q in per_q)
        raw = []
        for e in entries:
            if e[0] == 2:
                raw.append(P.LOTTERY_EQUIPMENT_SHARE / len(equipment))
            else:
                raw.append(rest_total * share[e[3]] / per_q[e[3]] / q_total)
        cols.append(split_exact(raw, 10000))
    return [{"weight%d" % (lv + 1): i32(cols[lv][i]) for lv in range(10)} for i in range(len(entries))]


def gen_lottery():
    # No fixed 灵石: a lottery level lasts hours in which the income grows a
    # thousandfold, more than a 32-bit count covers (tools/PACING.md).
    entries = [(1, 6000, n, q) for n, q in P.LOTTERY_DIAMONDS]  # (item_type, item_id, count, quality)
    entries += [(2, DROP_ANY, 1, 3), (2, DROP_GOOD, 1, 4), (2, DROP_BEST, 1, 5)]
    # Artifact chips make most of the draw: the first two series often and by
    # the handful, so that the first draws activate an artifact (法宝).
    for aid, _n, prefix, idx in series_ids(T.ARTIFACTS):
        series = prefix - 401
        if series < 2:
            entries.append((1, aid, P.LOTTERY_CHIPS_FIRST_SERIES, 2))
        else:
            entries.append((1, aid, P.LOTTERY_CHIPS_LATER_SERIES, min(7, (series - 2) // 2 + 3)))
    last = T.ARTIFACTS[-1][0]
    entries += [(1, aid, P.LOTTERY_CHIPS_LAST_SERIES_TOP, 7) for aid, _n, prefix, idx in series_ids(T.ARTIFACTS)
                if prefix == last]
    rows = []
    rid = 1
    for lib in (1, 2, 3):
        for (t, mid, cnt, q), weights in zip(entries, lottery_columns(entries, lib)):
            row = {"id": rid, "group": 1, "lib_type": lib, "item_type": t, "item_id": mid,
                   "item_count": i32(min(INT32_MAX, cnt * P.LOTTERY_LIBRARY_COUNT[lib - 1])), "quality": q}
            row.update(weights)
            rows.append(row)
            rid += 1
    return rows


def gen_lottery_level():
    return [{"id": i, "need_count": n} for i, n in enumerate(P.LOTTERY_LEVEL_NEED, start=1)]


def artifact_chips(aid, level=1):
    """The chips that raise artifact aid to `level`."""
    row = next(r for r in gen_artifact() if r["id"] == aid)
    return row["upgrade_chip"] * level


def gen_sign():
    rows = []
    arts = [aid for aid, _n, _p, _i in series_ids(T.ARTIFACTS)]
    for d in range(1, 31):
        dia = P.SIGN_DIAMONDS[(d - 1) % 7]
        # The cell names the first element alone and the claim's toasts name
        # the items: the main prize goes first and nothing is equipment
        # (equipment gets no toast). Each day pays one artifact's first level
        # of chips, the seventh the next one's too.
        if d == 30:
            dia = P.SIGN_LAST_DAY_DIAMONDS
        art = arts[(d - 1) % len(arts)]
        reward = [elem(1, 6000, dia), elem(1, art, artifact_chips(art))]
        if d % 7 == 0:
            nxt = arts[d % len(arts)]
            reward.append(elem(1, nxt, artifact_chips(nxt)))
        rows.append({"id": d, "desc": "第%d天签到" % d, "forver_desc": "永久签到第%d天" % d,
                     "reward": reward, "forver_reward": [elem(1, 6000, 10 * d)]})
    return rows


def gen_online_reward():
    """深渊石 and, from ONLINE_EXP_FROM seconds on, 经验 worth ONLINE_EXP_MINUTES
    minutes of the income of the stage a player stands on after that much
    play; the earlier rows pay the chips of the first artifacts (法宝)."""
    rows = []
    arts = [aid for aid, _n, prefix, _i in series_ids(T.ARTIFACTS) if prefix == 401]
    for i, (t, d) in enumerate(zip(P.ONLINE_TIMES, P.ONLINE_DIAMONDS), start=1):
        # No toast names experience: it goes first, where the cell shows it.
        if t >= P.ONLINE_EXP_FROM:
            reward = [elem(1, 6003, exp_minutes(typical_stage(t / 60.0), P.ONLINE_EXP_MINUTES)), elem(1, 6000, d)]
        else:
            art = arts[(i - 1) % len(arts)]
            reward = [elem(1, 6000, d), elem(1, art, artifact_chips(art))]
        rows.append({"id": i, "time": t, "reward_desc": "累计在线%d秒" % t, "reward_array": reward})
    return rows


def gen_accumulative_advertise():
    rewards = [(1, 6000, 50), (1, 1006, 2), (1, 6000, 100), (1, 1006, 5), (1, 1302, 1),
               (1, 6000, 200), (1, 1006, 10), (1, 1303, 1)]
    return [{"id": i, "desc": "今日观想%d次" % n, "need_count": n, "reward": [elem(*rewards[i - 1])]}
            for i, n in enumerate(P.AD_MILESTONES, start=1)]


# Targets by finish type. Only what the lobby's buttons do without a server:
# no upgrades of skills or ancient relics (8, no lobby button) and no videos
# (9, they need the server's ad switch); one sign-in a day.
TASK_TARGETS = {1: (10000, 1000000, 100000000), 2: (100, 500), 3: (1000, 10000, 50000), 4: (1, 10), 5: (1,),
                6: (1, 4, 8), 7: (5, 50, 200)}


def gen_task():
    rows = []
    tid = 1
    # The chips of the first two artifact series, in turn (法宝).
    arts = [aid for aid, _n, prefix, _i in series_ids(T.ARTIFACTS) if prefix - 401 < 2]
    for ft in sorted(TASK_TARGETS):
        for j, target in enumerate(TASK_TARGETS[ft]):
            rows.append({"id": tid, "task_type": 1, "order_id": tid, "name": T.TASK_NAMES[ft],
                         "tips": T.TASK_TIPS[ft].format(format_number(target)), "finish_type": ft,
                         "reward": [elem(1, 6000, P.TASK_DIAMONDS_FIRST + P.TASK_DIAMONDS_RISE * j),
                                    elem(1, arts[(tid - 1) % len(arts)], P.TASK_CHIPS_FIRST + P.TASK_CHIPS_RISE * j)],
                         "param": {"param1": i64(target)}})
            tid += 1
    return rows


def gen_param():
    return [{"id": 1, "first_reward": [elem(1, 6000, 500)]}]


# ---------------------------------------------------------------- equipment

QUALITY_POOLS = {
    DROP_ANY: ([1, 2, 3, 4, 5, 6], [(1, 5000), (2, 3000), (3, 1500), (4, 400), (5, 100)]),
    DROP_GOOD: ([1, 2, 3, 4, 5, 6], [(1, 1000), (2, 3000), (3, 3500), (4, 2000), (5, 500)]),
    DROP_BEST: ([1, 2, 3, 4, 5, 6], [(3, 3000), (4, 5000), (5, 2000)]),
}
# Row 1001 is the game-master panel's fixed equipment grant; no reward list
# names it (1001 is also an item).
QUALITY_POOLS[DROP_GM] = QUALITY_POOLS[DROP_ANY]
for _t in range(1, 7):
    QUALITY_POOLS[DROP_TYPE_BASE + _t] = ([_t], [(1, 4000), (2, 3000), (3, 2000), (4, 800), (5, 200)])


def gen_equip_drop():
    return [{"id": i, "equip_type": types, "quality_pool": [pair(q, w) for q, w in pool]}
            for i, (types, pool) in sorted(QUALITY_POOLS.items())]


# word id -> (property id, property type, kind); kind picks the value curve
EQUIP_WORDS = [
    (1001, 16, 1, "power"), (1002, 2, 1, "guard"), (1003, 3, 1, "life"),
    (2001, 16, 1, "attack"), (2002, 16, 1, "power_small"), (2003, 2, 1, "guard_small"),
    (2004, 3, 1, "life_small"), (2005, 17, 1, "rate"), (2006, 7, 1, "rate_big"),
    (2007, 8, 1, "rate_big"), (2008, 4, 1, "rate"),
    (3001, 4, 2, "pct"), (3002, 2, 2, "pct"), (3003, 3, 2, "pct"), (3004, 16, 2, "pct"),
    (3005, 18, 1, "rate_big"), (3006, 16, 2, "rate"), (3007, 10, 1, "rate_small"),
    (3008, 11, 1, "rate_small"), (3009, 3, 2, "rate_small"), (3010, 17, 1, "rate_small"),
    (3011, 18, 1, "rate_small"), (3012, 13, 1, "rate"),
]


def word_range(kind, level):
    s = trial_stage(level) + P.TRIAL_STAGE_STEP
    if kind == "power":
        hi = armor_at(s) * 0.15 + 200 * level
    elif kind == "guard":
        hi = attack_at(s) * 0.5
    elif kind == "life":
        hi = attack_at(s) * 4.0
    elif kind == "attack":
        hi = armor_at(s) * 0.1 + 100 * level
    elif kind == "power_small":
        hi = armor_at(s) * 0.05 + 50 * level
    elif kind == "guard_small":
        hi = attack_at(s) * 0.2
    elif kind == "life_small":
        hi = attack_at(s) * 1.5
    elif kind == "pct":
        hi = 200 + 10 * level
    elif kind == "rate":
        hi = 50 + 2 * level
    elif kind == "rate_big":
        hi = 200 + 10 * level
    else:
        hi = 20 + level
    hi = max(2, int(hi))
    return max(1, hi // 5), hi


def gen_equip_word():
    return [{"id": w, "property_id": pid, "property_type": pt} for w, pid, pt, _k in EQUIP_WORDS]


def gen_equip_property():
    rows = []
    rid = 1
    for w, _pid, _pt, kind in EQUIP_WORDS:
        for lv in range(1, P.EQUIP_LEVELS + 1):
            lo, hi = word_range(kind, lv)
            rows.append({"id": rid, "word_id": w, "level": lv, "property_value1": big(lo),
                         "property_value2": big(hi), "group_rate_value1": 0, "group_rate_value2": 0})
            rid += 1
    return rows


def gen_equip_base():
    rows = []
    extra = [w for w, _p, _t, _k in EQUIP_WORDS if 2001 <= w < 3000]
    adv = [w for w, _p, _t, _k in EQUIP_WORDS if w >= 3000]
    for lv in range(1, P.EQUIP_LEVELS + 1):
        for q in range(1, P.EQUIP_QUALITIES + 1):
            rows.append({"id": (lv - 1) * P.EQUIP_QUALITIES + q, "level": lv, "quality": q,
                         "sell_coin": i32(q * (2 + lv // 2)),
                         "word_count_array": [pair(1, 100)],
                         "word_type_array": [pair(w, 100) for w in extra],
                         "advance_word_array": [pair(w, 100 if w <= 3004 else 60) for w in adv]})
    return rows


def gen_equip_model():
    rows = []
    mid = 1
    for typ in range(1, 7):
        for name in T.EQUIP_MODELS[typ]:
            rows.append({"id": mid, "equip_type": typ, "equip_name": name,
                         "equip_path": "Images/glimmer_fall/equip/equip_%d_%d" % (typ, mid)})
            mid += 1
    return rows


def gen_equip_first_name():
    return [{"id": i, "first_name": a, "second_name": b}
            for i, (a, b) in enumerate(zip(T.FIRST_NAMES, T.SECOND_NAMES), start=1)]


def gen_equip_upgrade():
    rows = []
    for i in range(1, 5):
        lo, hi = (i - 1) * 5 + 1, i * 5
        rows.append({"id": i, "min_level": lo, "max_level": hi, "level_range": 5, "cost_item_id": 1003,
                     "base_cost": lo, "add_cost": 1, "base_total_cost": sum(range(1, lo))})
    return rows


# ---------------------------------------------------------------- output

TABLES = [
    ("GameUIConfig", gen_ui), ("MstItemConfig", gen_item), ("MstLevelConfig", gen_level),
    ("MstAccumulativeAdvertiseConfig", gen_accumulative_advertise), ("MstArtifactConfig", gen_artifact),
    ("MstChallengeConfig", gen_challenge), ("MstGoldFingerConfig", gen_gold_finger),
    ("MstLotteryConfig", gen_lottery), ("MstMapConfig", gen_map),
    ("MstMonsterRecordConfig", gen_monster_record), ("MstOnlineRewardConfig", gen_online_reward),
    ("MstParamConfig", gen_param), ("MstRoleFormConfig", gen_role_form),
    ("MstRoleStarConfig", gen_role_star), ("MstRoleTalentConfig", gen_role_talent),
    ("MstShopConfig", gen_shop), ("MstPropertyShopConfig", gen_property_shop),
    ("MstSignConfig", gen_sign), ("MstSkillConfig", gen_skill),
    ("MstSkillUpgradeConfig", gen_skill_upgrade), ("MstSkillStarConfig", gen_skill_star),
    ("MstSwordStarConfig", gen_sword_star), ("MstSwordAdvanceConfig", gen_sword_advance),
    ("MstTalentConfig", gen_talent), ("MstTaskConfig", gen_task), ("MstTowerConfig", gen_tower),
    ("MstEquipDropConfig", gen_equip_drop), ("MstEquipBaseConfig", gen_equip_base),
    ("MstEquipFirstNameConfig", gen_equip_first_name), ("MstEquipModelConfig", gen_equip_model),
    ("MstEquipWordConfig", gen_equip_word), ("MstEquipPropertyConfig", gen_equip_property),
    ("MstEquipUpgradeConfig", gen_equip_upgrade), ("MstLevelNameConfig", gen_level_name),
    ("MstEquipLevelConfig", gen_equip_level), ("MstRolePropertyConfig", gen_role_property),
    ("MstLotteryLevelConfig", gen_lottery_level), ("MstChipUpgradeConfig", gen_chip_upgrade),
    ("MstAncientWeaponConfig", gen_ancient_weapon), ("MstAncientClothConfig", gen_ancient_cloth),
    ("MstSpiritTalentConfig", gen_spirit_talent), ("MstSpiritTalentPointConfig", gen_spirit_talent_point),
    ("MstTimeSystemConfig", gen_time_system), ("MstAdvertisePropertyConfig", gen_advertise_property),
    ("MstBulletConfig", gen_bullet), ("MstSwordConfig", gen_sword), ("MstCollectConfig", gen_collect),
]


def check_plain(value, where):
    if value is None:
        raise ValueError("null in " + where)
    if isinstance(value, float) and (math.isnan(value) or math.isinf(value)):
        raise ValueError("non-finite number in " + where)
    if isinstance(value, dict):
        for k, v in value.items():
            check_plain(v, where + "." + k)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            check_plain(v, "%s[%d]" % (where, i))


def render(name, rows):
    if name != "GameUIConfig":
        ids = [r["id"] for r in rows]
        if ids != sorted(ids) or len(set(ids)) != len(ids):
            raise ValueError(name + ": ids must be unique and ascending")
    for r in rows:
        check_plain(r, name)
    lines = [json.dumps(r, ensure_ascii=False, separators=(",", ":"), allow_nan=False) for r in rows]
    return "[\n" + ",\n".join(lines) + "\n]\n"


def write_all(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, fn in TABLES:
        text = render(name, fn())
        with open(os.path.join(out_dir, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


def verify(committed):
    """Regenerates into a temporary folder and compares it with the committed
    files; returns the number of files that differ, are missing or extra."""
    import filecmp
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        write_all(tmp)
        fresh = sorted(os.listdir(tmp))
        have = sorted(f for f in os.listdir(committed) if f.endswith(".json")) if os.path.isdir(committed) else []
        bad = 0
        for f in fresh:
            if f not in have:
                print("missing from %s: %s" % (committed, f))
                bad += 1
            elif not filecmp.cmp(os.path.join(tmp, f), os.path.join(committed, f), shallow=False):
                print("differs from a fresh generation: %s" % f)
                bad += 1
        for f in have:
            if f not in fresh:
                print("not produced by the generator: %s" % f)
                bad += 1
    if bad:
        print("%d file(s) out of date; run python3 tools/gen_config.py" % bad)
    else:
        print("%d files match a fresh generation" % len(fresh))
    return bad


def main(argv):
    default_dir = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets", "Config")
    args = argv[1:]
    if args and args[0] == "--verify":
        return 1 if verify(args[1] if len(args) > 1 else default_dir) else 0
    write_all(args[0] if args else default_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
