#!/usr/bin/env python3
"""Checks the configuration files in a folder (default assets/Config): every
key each record reads is present with the JSON kind it is read as, and every
cross reference, fixed id, count and id run that the game's rules rely on.

    python3 tools/check_config.py [folder] [--screens file-with-names] [--scan-code source-folder]
                                  [--reads-tool glimmerfall-reads | --reads record.json]

--scan-code adds every screen name that the code passes to OpenUI as a literal.
--reads-tool runs the game's record of property effects (the build makes it:
glimmerfall-reads), --reads takes one it printed: every property a table the
derivation applies grants must be one whose raise alone changed something a
player gets. One of the two is needed: without a record the check fails.

Prints one line per fault and exits 1 when there is any.
"""
import json
import os
import re
import sys

import subprocess

INT32 = (-2 ** 31, 2 ** 31 - 1)
INT64 = (-2 ** 63, 2 ** 63 - 1)
BIG_TEXT = re.compile(r"^\s*[+-]?\d+\s*$")
LAYERS = {"SceneLayer", "BackgroudLayer", "NormalLayer", "BattleLayer", "InfoLayer", "TipLayer", "TopLayer"}

STATS7 = {k: "int" for k in ("attack_interval", "attack_speed", "vampire_point", "dodge_point",
                              "critical_rate", "critical_damage", "heal_rate")}
BIG3 = {"health_point": "big", "attack_point": "big", "armor_point": "big"}

SCHEMA = {
    "GameUIConfig": {"name": "text", "layer": "text", "view": "text", "prefab_path": "text"},
    "MstItemConfig": {"id": "int", "name": "text", "desc": "text", "quality": "int", "type": "int",
                      "bag_type": "int", "sell_price": "int", "max_stack_size": "int", "path": "text",
                      "param": "any"},
    "MstLevelConfig": dict({"id": "int", "need_exp": "big"}, **BIG3),
    "MstAccumulativeAdvertiseConfig": {"id": "int", "desc": "text", "need_count": "int", "reward": "drops"},
    "MstArtifactConfig": {"id": "int", "name": "text", "path": "text", "quality": "int", "upgrade_chip": "int",
                          "cost_item": "int", "type": "int", "property": "triple", "active_property": "triple"},
    "MstChallengeConfig": dict({"id": "int", "challenge_id": "int", "level": "int", "name": "text",
                                "path": "text", "need_map_level": "int", "limit_count": "int",
                                "reward_desc": "text", "monster_id": "int",
                                "random_reward_array": "group", "reward_array": "drops"}, **BIG3, **STATS7),
    "MstGoldFingerConfig": {"id": "int", "name": "text", "path": "text", "cost_item_id": "int",
                            "cost_count": "int", "cost_coin": "int", "reward_desc": "text",
                            "random_reward_array": "group"},
    "MstLotteryConfig": dict({"id": "int", "group": "int", "lib_type": "int", "item_type": "int",
                              "item_id": "int", "item_count": "int", "quality": "int"},
                             **{"weight%d" % i: "int" for i in range(1, 11)}),
    "MstMapConfig": dict({"id": "int", "map_name": "text", "total_level": "int", "level_range": "int",
                          "base_exp": "fbig", "add_exp": "fbig", "base_coin": "fbig", "add_coin": "fbig",
                          "base_skill_item": "int", "add_skill_item": "int", "reward_desc": "text",
                          "base_health_point": "fbig", "health_point": "fbig",
                          "base_attack_point": "fbig", "attack_point": "fbig",
                          "base_armor_point": "fbig", "armor_point": "fbig",
                          "boss_health_rate": "int", "boss_attack_rate": "int",
                          "random_reward_array": "group"}, **STATS7),
    "MstMonsterRecordConfig": {"id": "int", "monster_id": "int", "level": "int", "need_count": "int",
                               "monster_name": "text", "monster_desc": "text", "desc": "text", "type": "int"},
    "MstOnlineRewardConfig": {"id": "int", "time": "int", "reward_desc": "text", "reward_array": "drops"},
    "MstParamConfig": {"id": "int", "first_reward": "drops"},
    "MstRoleFormConfig": {"id": "int", "name": "text", "need_level": "int", "path": "text", "cost_coin": "int",
                          "cost_item": "int", "property1": "triple", "property2": "triple", "property3": "triple"},
    "MstRoleStarConfig": {"id": "int", "need_level": "int", "cost_coin": "i64", "cost_item_count": "int",
                          "property": "triple"},
    "MstRoleTalentConfig": {"id": "int", "name": "text", "quality": "int", "weight1": "int", "weight2": "int",
                            "weight3": "int", "desc": "text", "type": "int", "property": "triple"},
    "MstShopConfig": {"id": "int", "order_id": "int", "shop_id": "int", "buy_limit": "int",
                      "cost": "elem_strict", "reward": "elem_strict"},
    "MstPropertyShopConfig": {"id": "int", "shop_id": "int", "type": "int", "desc": "text", "quality": "int",
                              "buy_limit": "int", "weight": "int", "cost": "elem_strict", "reward": "triple"},
    "MstSignConfig": {"id": "int", "desc": "text", "forver_desc": "text", "reward": "drops",
                      "forver_reward": "drops"},
    "MstSkillConfig": {"id": "int", "name": "text", "skill_desc": "text", "quality": "int", "group": "int",
                       "normal_rate": "int", "normal_level_rate": "int", "cd": "int", "skill_param_1": "int",
                       "skill_param_2": "int", "skill_param_3": "int"},
    "MstSkillUpgradeConfig": {"id": "int", "cost_coin": "i64", "cost_item": "int", "health_point": "int",
                              "attack_point": "int", "armor_point": "int"},
    "MstSkillStarConfig": {"id": "int", "cost_item_count": "int", "attack_rate": "int", "attack_speed": "int",
                           "attack_count": "int"},
    "MstSwordStarConfig": dict({"id": "int", "cost_item_id": "int", "cost_item_count": "int"},
                               **{k: "i64" for k in ("cost_coin", "health_point", "attack_point", "armor_point",
                                                     "sword_speed", "sword_attack_rate", "sword_attack_count",
                                                     "sword_count")}),
    "MstSwordAdvanceConfig": {"id": "int", "need_sword_level": "int", "cost_coin": "i64",
                              "cost_item_count": "int", "property": "triple"},
    "MstTalentConfig": {"id": "int", "name": "text", "group": "int", "floor": "int", "pos": "int",
                        "need_point": "int", "level_limit": "int", "desc": "text", "type": "int",
                        "property": "triple"},
    "MstTaskConfig": {"id": "int", "task_type": "int", "order_id": "int", "name": "text", "tips": "text",
                      "finish_type": "int", "reward": "drops", "param": "task_param"},
    "MstTowerConfig": dict({"id": "int", "fire_coin": "int", "reward_array": "drops"}, **BIG3, **STATS7),
    "MstEquipDropConfig": {"id": "int", "equip_type": "intlist", "quality_pool": "pairs"},
    "MstEquipBaseConfig": {"id": "int", "level": "int", "quality": "int", "sell_coin": "int",
                           "word_count_array": "pairs", "word_type_array": "pairs", "advance_word_array": "pairs"},
    "MstEquipFirstNameConfig": {"id": "int", "first_name": "text", "second_name": "text"},
    "MstEquipModelConfig": {"id": "int", "equip_type": "int", "equip_name": "text", "equip_path": "text"},
    "MstEquipWordConfig": {"id": "int", "property_id": "int", "property_type": "int"},
    "MstEquipPropertyConfig": {"id": "int", "word_id": "int", "level": "int", "property_value1": "big",
                               "property_value2": "big", "group_rate_value1": "int", "group_rate_value2": "int"},
    "MstEquipUpgradeConfig": {k: "int" for k in ("id", "min_level", "max_level", "level_range", "cost_item_id",
                                                  "base_cost", "add_cost", "base_total_cost")},
    "MstLevelNameConfig": {"id": "int", "name": "text"},
    "MstEquipLevelConfig": dict({"id": "int", "need_max_map_id": "int"}, **BIG3, **STATS7),
    "MstRolePropertyConfig": dict({"id": "int"}, **{k: "fbig" for k in (
        "attack_cost_coin", "attack_point", "health_cost_coin", "health_point", "attack_speed_cost_coin",
        "attack_speed", "critical_rate_cost_coin", "critical_rate", "critical_damage_cost_coin",
        "critical_damage", "double_skill_cost_coin", "double_skill", "three_skill_cost_coin", "three_skill")}),
    "MstLotteryLevelConfig": {"id": "int", "need_count": "int"},
    "MstChipUpgradeConfig": {"id": "int", "need_chip_count": "int"},
    "MstAncientWeaponConfig": {"id": "int", "name": "text", "quality": "int", "upgrade_chip": "int",
                               "level_limit": "int", "property": "triple"},
    "MstAncientClothConfig": {"id": "int", "name": "text", "quality": "int", "wear_rate": "int",
                              "wear_level_rate": "int", "normal_rate": "int", "normal_level_rate": "int"},
    "MstSpiritTalentConfig": {"id": "int", "name": "text", "path": "text", "level_limit": "int", "desc": "text",
                              "type": "int", "value": "int"},
    "MstSpiritTalentPointConfig": {"id": "int", "cost_coin": "big"},
    "MstTimeSystemConfig": {"id": "int", "need_time": "int", "cost_coin": "big", "property": "triple"},
    "MstAdvertisePropertyConfig": {"id": "int", "need_count": "int", "cost_item": "int", "cost_coin": "big",
                                   "property": "triple"},
    "MstBulletConfig": dict({"id": "int"}, **{"%s_%d" % (p, k): "int" for p in ("cost", "param")
                                              for k in range(1, 6)}),
    "MstSwordConfig": dict({"id": "int", "cost_coin": "big", "cost_item": "int"}, **BIG3),
    "MstCollectConfig": {"id": "int", "type": "int", "level": "int", "name": "text", "need_coin": "big",
                         "base_property_1": "big", "base_property_2": "triple", "base_property_3": "triple"},
}


# (table, keys) of the property triples each table grants.
GRANTS = [
    ("MstArtifact", ("property", "active_property")), ("MstTimeSystem", ("property",)),
    ("MstAdvertiseProperty", ("property",)), ("MstCollect", ("base_property_2", "base_property_3")),
    ("MstRoleForm", ("property1", "property2", "property3")), ("MstRoleStar", ("property",)),
    ("MstRoleTalent", ("property",)), ("MstTalent", ("property",)),
    ("MstSwordAdvance", ("property",)), ("MstAncientWeapon", ("property",)),
]
REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Sources of the derivation that are the code's own, not a table's.
CODE_SOURCES = {"base": "base values", "role properties": "role-property tracks", "bloodlines": "bloodlines"}
PROPERTY_NAME = re.compile(r"^\s*(\w+)\s*=\s*(\d+)\s*,", re.M)


def property_names(root=REPOSITORY):
    """Battle property id -> its name in the code, for the fault lines."""
    try:
        with open(os.path.join(root, "game", "masterdata", "game_const.hpp"), encoding="utf-8") as fh:
            text = fh.read()
    except OSError:
        return {}
    m = re.search(r"struct BattleProperty\s*\{(.*?)\};", text, re.S)
    names = {}
    for name, pid in PROPERTY_NAME.findall(m.group(1) if m else ""):
        names.setdefault(int(pid), name)
    return names


def record_reads(tool):
    """The record of property effects the game's tool prints (see tools/reads)."""
    out = subprocess.run([tool], check=True, capture_output=True, text=True, timeout=600).stdout
    line = next(ln for ln in out.splitlines() if ln.startswith("{"))
    return json.loads(line)


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def big_value(v):
    """The value a big key reads, or None when its JSON form is not a valid big."""
    if is_int(v):
        return v
    if isinstance(v, float):
        return int(v)
    if isinstance(v, str) and BIG_TEXT.match(v):
        return int(v)
    return None


class Checker:
    def __init__(self, folder, data=None, kinds_known_good=(), assets=None, reads=None):
        """data, when given, maps file names (without ".json") to parsed rows
        and stands in for the folder; the row kinds of the files named in
        kinds_known_good are taken as checked already. assets is the folder
        the "Images/..." paths of the rows are read from (default: the
        folder above folder; with neither, pictures are not checked). reads
        is the running game's record of property reads (record_reads; None:
        grants are not checked)."""
        self.reads = reads
        self.folder = folder
        self.assets = assets if assets is not None else (os.path.dirname(os.path.abspath(folder)) if folder else None)
        self.data = data
        self.kinds_known_good = set(kinds_known_good)
        self.faults = []
        self.tables = {}

    def fault(self, msg):
        self.faults.append(msg)

    # ---- kinds

    def kind(self, where, v, kind):
        if kind == "any":
            if v is None:
                self.fault(where + ": null")
            return
        if kind in ("int", "i64"):
            lo, hi = INT32 if kind == "int" else INT64
            if not is_int(v):
                self.fault("%s: %r is not a JSON integer" % (where, v))
            elif not lo <= v <= hi:
                self.fault("%s: %d outside the %s range" % (where, v, kind))
        elif kind == "text":
            if not isinstance(v, str):
                self.fault("%s: %r is not a string" % (where, v))
        elif kind == "big":
            b = big_value(v)
            if b is None:
                self.fault("%s: %r is not a big value" % (where, v))
            elif is_int(v) and not -2 ** 53 < v < 2 ** 53:
                self.fault("%s: %d at or beyond 2^53 must be a decimal string" % (where, v))
            elif isinstance(v, float):
                self.fault("%s: %r: big values are written as integers or strings" % (where, v))
        elif kind == "fbig":
            if not isinstance(v, float):
                self.fault("%s: %r must be written with a fraction (floating-only)" % (where, v))
        elif kind == "intlist":
            if not isinstance(v, list):
                self.fault(where + ": not an array")
            else:
                for i, e in enumerate(v):
                    self.kind("%s[%d]" % (where, i), e, "int")
        elif kind == "pairs":
            if not isinstance(v, list):
                self.fault(where + ": not an array")
            else:
                for i, e in enumerate(v):
                    self.obj("%s[%d]" % (where, i), e, {"param1": "int", "param2": "int"})
        elif kind == "triple":
            self.obj(where, v, {"param1": "int", "param2": "int", "param3": "big"})
        elif kind == "elem_strict":
            self.obj(where, v, {"type": "int", "model_id": "int", "count": "i64"})
        elif kind == "drops":
            if not isinstance(v, list):
                self.fault(where + ": not an array")
            else:
                for i, e in enumerate(v):
                    self.obj("%s[%d]" % (where, i), e, {"type": "int", "model_id": "int", "count": "big"})
        elif kind == "group":
            if not isinstance(v, list):
                self.fault(where + ": not an array")
            else:
                for i, e in enumerate(v):
                    self.obj("%s[%d]" % (where, i), e,
                             {"type": "int", "model_id": "int", "rate": "int", "count": "big"})
        elif kind == "task_param":
            self.obj(where, v, {"param1": "i64"})
        else:
            raise AssertionError(kind)

    def obj(self, where, v, fields):
        if not isinstance(v, dict):
            self.fault("%s: %r is not an object" % (where, v))
            return
        for k, kind in fields.items():
            if k not in v:
                self.fault("%s: key %r missing" % (where, k))
            else:
                self.kind("%s.%s" % (where, k), v[k], kind)

    # ---- loading

    def load(self):
        for name, fields in SCHEMA.items():
            if self.data is not None:
                if name not in self.data:
                    self.fault("%s: cannot read: no such file" % name)
                    continue
                rows = self.data[name]
            else:
                path = os.path.join(self.folder, name + ".json")
                try:
                    with open(path, encoding="utf-8") as f:
                        rows = json.load(f)
                except (OSError, ValueError) as e:
                    self.fault("%s: cannot read: %s" % (name, e))
                    continue
            if not isinstance(rows, list):
                self.fault(name + ": top level is not an array")
                continue
            if name not in self.kinds_known_good:
                for i, row in enumerate(rows):
                    self.obj("%s[%d]" % (name, i), row, fields)
            self.tables[name[:-6] if name.endswith("Config") else name] = rows
        present = self.data.keys() if self.data is not None else \
            [f[:-5] for f in os.listdir(self.folder) if f.endswith(".json")]
        extra = sorted(set(present) - set(SCHEMA))
        for e in extra:
            self.fault("unexpected file %s.json" % e)
        if len(SCHEMA) != 47:
            self.fault("schema lists %d files, not 47" % len(SCHEMA))

    def by_id(self, table):
        return {r.get("id"): r for r in self.tables.get(table, []) if isinstance(r, dict)}

    # ---- checks

    def check_ids(self):
        for table, rows in self.tables.items():
            if table == "GameUI":
                names = [r.get("name") for r in rows]
                if len(set(names)) != len(names):
                    self.fault("GameUI: repeated screen names")
                continue
            ids = [r.get("id") for r in rows]
            if not all(is_int(i) for i in ids):
                continue
            if ids != sorted(ids) or len(set(ids)) != len(ids):
                self.fault("%s: ids are not unique and ascending" % table)

    def run_of(self, table, first, count=None, at_least=None):
        ids = [r.get("id") for r in self.tables.get(table, [])]
        n = len(ids)
        if ids != list(range(first, first + n)):
            self.fault("%s: ids are not the contiguous run %d.." % (table, first))
        if count is not None and n != count:
            self.fault("%s: %d rows, expected %d" % (table, n, count))
        if at_least is not None and n < at_least:
            self.fault("%s: %d rows, expected at least %d" % (table, n, at_least))

    def check_screens(self, screen_names):
        rows = self.tables.get("GameUI", [])
        have = {r.get("name"): r for r in rows}
        for r in rows:
            n = r.get("name", "")
            if r.get("layer") not in LAYERS:
                self.fault("GameUI %s: unknown layer %r" % (n, r.get("layer")))
            if r.get("view") != n + "View":
                self.fault("GameUI %s: view %r" % (n, r.get("view")))
            if r.get("prefab_path") != "Prefabs/UI/" + n:
                self.fault("GameUI %s: prefab_path %r" % (n, r.get("prefab_path")))
        for n in screen_names:
            if n not in have:
                self.fault("GameUI: no row for screen %s" % n)
        fixed = {"UILobby": "BackgroudLayer", "UINotice": "TopLayer"}
        for n, layer in fixed.items():
            if n in have and have[n].get("layer") != layer:
                self.fault("GameUI %s: must be on %s" % (n, layer))

    def ref(self, where, t, model_id, items, drops):
        if t == 1:
            if model_id not in items:
                self.fault("%s: item %r has no MstItem row" % (where, model_id))
        elif t == 2:
            if model_id not in drops:
                self.fault("%s: equipment drop %r has no MstEquipDrop row" % (where, model_id))
            elif model_id in items:
                # Screens that show a reward look its id up as an item first.
                self.fault("%s: equipment drop %r is also an item id" % (where, model_id))
        else:
            self.fault("%s: element type %r is neither 1 nor 2" % (where, t))

    def check_refs(self):
        items = self.by_id("MstItem")
        drops = self.by_id("MstEquipDrop")

        def drop_list(where, lst):
            for i, e in enumerate(lst if isinstance(lst, list) else []):
                if isinstance(e, dict):
                    self.ref("%s[%d]" % (where, i), e.get("type"), e.get("model_id"), items, drops)

        def group(where, lst):
            total = 0
            for i, e in enumerate(lst if isinstance(lst, list) else []):
                if isinstance(e, dict):
                    self.ref("%s[%d]" % (where, i), e.get("type"), e.get("model_id"), items, drops)
                    if is_int(e.get("rate")):
                        if e["rate"] < 0:
                            self.fault("%s[%d]: negative rate" % (where, i))
                        total += e["rate"]
            if total > 10000:
                self.fault("%s: rates sum to %d, beyond 10000" % (where, total))

        for r in self.tables.get("MstItem", []):
            w = "MstItem %s" % r.get("id")
            t = r.get("type")
            if t == 4:
                if not isinstance(r.get("param"), list):
                    self.fault(w + ": packet param is not an array")
                else:
                    self.kind(w + ".param", r["param"], "drops")
                    drop_list(w + ".param", r["param"])
            elif t == 5:
                if not isinstance(r.get("param"), list):
                    self.fault(w + ": random packet param is not an array")
                else:
                    self.kind(w + ".param", r["param"], "group")
                    group(w + ".param", r["param"])
            elif t == 1:
                p = r.get("param")
                if not isinstance(p, dict) or "value" not in p:
                    self.fault(w + ": material param must be {\"value\": int}")
                else:
                    self.kind(w + ".param.value", p["value"], "int")
            elif t != 6:
                self.fault("%s: item type %r is not 1, 4, 5 or 6" % (w, t))
        currencies = sorted(i for i, r in items.items() if r.get("type") == 6)
        if currencies != [6000, 6001, 6003]:
            self.fault("MstItem: type 6 items are %r, expected [6000, 6001, 6003]" % currencies)

        for table, key in (("MstSign", "reward"), ("MstSign", "forver_reward"),
                           ("MstOnlineReward", "reward_array"), ("MstAccumulativeAdvertise", "reward"),
                           ("MstTask", "reward"), ("MstParam", "first_reward"),
                           ("MstChallenge", "reward_array"), ("MstTower", "reward_array")):
            for r in self.tables.get(table, []):
                drop_list("%s %s.%s" % (table, r.get("id"), key), r.get(key))
        for table in ("MstMap", "MstChallenge", "MstGoldFinger"):
            for r in self.tables.get(table, []):
                group("%s %s.random_reward_array" % (table, r.get("id")), r.get("random_reward_array"))
        for table in ("MstSign", "MstOnlineReward", "MstTask"):
            key = {"MstSign": "reward", "MstOnlineReward": "reward_array", "MstTask": "reward"}[table]
            for r in self.tables.get(table, []):
                if not r.get(key):
                    self.fault("%s %s: reward list is empty" % (table, r.get("id")))

        # Every cost is an item, whatever its element type.
        for table in ("MstShop", "MstPropertyShop"):
            for r in self.tables.get(table, []):
                c = r.get("cost", {})
                if isinstance(c, dict) and c.get("model_id") not in items:
                    self.fault("%s %s: cost item %r has no MstItem row" % (table, r.get("id"), c.get("model_id")))
        for r in self.tables.get("MstShop", []):
            rw = r.get("reward", {})
            if isinstance(rw, dict):
                self.ref("MstShop %s.reward" % r.get("id"), rw.get("type"), rw.get("model_id"), items, drops)
        for r in self.tables.get("MstLottery", []):
            self.ref("MstLottery %s" % r.get("id"), r.get("item_type"), r.get("item_id"), items, drops)
        for r in self.tables.get("MstGoldFinger", []):
            if r.get("cost_item_id") not in items:
                self.fault("MstGoldFinger %s: cost item has no MstItem row" % r.get("id"))
        for table, key in (("MstSwordStar", "cost_item_id"), ("MstEquipUpgrade", "cost_item_id")):
            for r in self.tables.get(table, []):
                if r.get(key) not in items:
                    self.fault("%s %s: cost item %r has no MstItem row" % (table, r.get("id"), r.get(key)))
        for table in ("MstSkill", "MstArtifact", "MstAncientWeapon", "MstAncientCloth"):
            for r in self.tables.get(table, []):
                if r.get("id") not in items:
                    self.fault("%s %s: no MstItem row for its chips" % (table, r.get("id")))
        for i in [1, 6000, 6001, 6003] + list(range(1001, 1008)) + [1301, 1302, 1303, 1331, 1332, 1333] + \
                list(range(11001, 11006)):
            if i not in items:
                self.fault("MstItem: fixed item %d missing" % i)

    def check_lottery(self):
        """Every (group, library, level) weight column adds up to exactly
        10000: the odds screen reads the sums as ten-thousandths."""
        sums = {}
        for r in self.tables.get("MstLottery", []):
            key = (r.get("group"), r.get("lib_type"))
            col = sums.setdefault(key, [0] * 10)
            for lv in range(1, 11):
                w = r.get("weight%d" % lv)
                if is_int(w):
                    if w < 0:
                        self.fault("MstLottery %s: negative weight%d" % (r.get("id"), lv))
                    col[lv - 1] += w
        for (group, lib), col in sorted(sums.items(), key=lambda kv: (str(kv[0][0]), str(kv[0][1]))):
            for lv, total in enumerate(col, start=1):
                if total != 10000:
                    self.fault("MstLottery group %r library %r level %d: weights sum to %d, not 10000"
                               % (group, lib, lv, total))

    def check_equipment(self):
        models = self.tables.get("MstEquipModel", [])
        types_with_model = {m.get("equip_type") for m in models}
        for t in range(1, 7):
            if t not in types_with_model:
                self.fault("MstEquipModel: no model for equipment type %d" % t)
        words = self.by_id("MstEquipWord")
        for w in (1001, 1002, 1003):
            if w not in words:
                self.fault("MstEquipWord: base word %d missing" % w)
        for r in words.values():
            if not (is_int(r.get("property_id")) and 1 <= r["property_id"] <= 38):
                self.fault("MstEquipWord %s: property id %r outside 1-38" % (r.get("id"), r.get("property_id")))
        drops = self.by_id("MstEquipDrop")
        if 1001 not in drops:
            self.fault("MstEquipDrop: drop 1001 missing")
        qualities = set()
        for r in drops.values():
            pool = r.get("quality_pool", [])
            if sum(p.get("param2", 0) for p in pool if isinstance(p, dict)) <= 0:
                self.fault("MstEquipDrop %s: quality weights do not sum above 0" % r.get("id"))
            qualities |= {p.get("param1") for p in pool if isinstance(p, dict) and p.get("param2", 0) > 0}
            for t in r.get("equip_type", []):
                if t not in types_with_model:
                    self.fault("MstEquipDrop %s: type %r has no model" % (r.get("id"), t))
        trials = len(self.tables.get("MstEquipLevel", []))
        bases = {(r.get("level"), r.get("quality")): r for r in self.tables.get("MstEquipBase", [])}
        levels = range(1, trials + 2)
        for lv in levels:
            for q in qualities:
                b = bases.get((lv, q))
                if b is None:
                    self.fault("MstEquipBase: no row for level %d quality %r" % (lv, q))
                    continue
                for key in ("word_type_array", "advance_word_array"):
                    arr = b.get(key, [])
                    if sum(p.get("param2", 0) for p in arr if isinstance(p, dict)) <= 0:
                        self.fault("MstEquipBase %s: %s weights do not sum above 0" % (b.get("id"), key))
                    for p in arr:
                        if isinstance(p, dict) and p.get("param1") not in words:
                            self.fault("MstEquipBase %s: word %r has no MstEquipWord row" % (b.get("id"),
                                                                                             p.get("param1")))
        props = {(r.get("word_id"), r.get("level")) for r in self.tables.get("MstEquipProperty", [])}
        for w in words:
            for lv in levels:
                if (w, lv) not in props:
                    self.fault("MstEquipProperty: no row for word %s level %d" % (w, lv))
        names = self.by_id("MstEquipFirstName")
        for i in range(1, 51):
            if i not in names:
                self.fault("MstEquipFirstName: row %d missing" % i)

    def check_properties(self):
        def prop(where, t):
            if isinstance(t, dict) and is_int(t.get("param1")) and t["param1"] > 0:
                if not (is_int(t.get("param2")) and 1 <= t["param2"] <= 38):
                    self.fault("%s: property id %r outside 1-38" % (where, t.get("param2")))

        for table, keys in GRANTS:
            for r in self.tables.get(table, []):
                for k in keys:
                    prop("%s %s.%s" % (table, r.get("id"), k), r.get(k))
        for r in self.tables.get("MstPropertyShop", []):
            if r.get("type") == 1:
                prop("MstPropertyShop %s.reward" % r.get("id"), r.get("reward"))
            elif not (isinstance(r.get("reward"), dict) and is_int(r["reward"].get("param1"))
                      and r["reward"]["param1"] > 0):
                self.fault("MstPropertyShop %s: an income offer needs a positive number of hours" % r.get("id"))

    def check_grants(self):
        """Every property a table the derivation applies, or the code itself,
        grants is one whose raise alone changed an outcome a player gets (the
        record's "effects"), and a property-shop rate offer multiplies
        something a new player has. A table the derivation never applies
        grants nothing and is not vetted."""
        if self.reads is None:
            return
        read = set(self.reads.get("effects", []))
        applied = self.reads.get("applied", {})
        names = property_names()

        def what(pid):
            return "property %s (%s)" % (pid, names.get(pid, "no such property"))

        unread = {}
        for table, keys in GRANTS + [("MstPropertyShop", ("reward",))]:
            if table not in applied:
                continue
            for r in self.tables.get(table, []):
                if table == "MstPropertyShop" and r.get("type") != 1:
                    continue
                for k in keys:
                    t = r.get(k)
                    if isinstance(t, dict) and is_int(t.get("param1")) and t["param1"] > 0 \
                            and is_int(t.get("param2")) and t["param2"] not in read:
                        unread.setdefault(("%s.%s" % (table, k), t["param2"]), []).append(r.get("id"))
        if "MstEquipWord" in applied:
            for r in self.tables.get("MstEquipWord", []):
                if is_int(r.get("property_id")) and r["property_id"] not in read:
                    unread.setdefault(("MstEquipWord.property_id", r["property_id"]), []).append(r.get("id"))
        for (where, pid), rows in sorted(unread.items(), key=lambda kv: (kv[0][0], kv[0][1])):
            self.fault("%s: %d row(s) grant %s, whose raise changes nothing a player gets (rows %s)"
                       % (where, len(rows), what(pid), ", ".join(str(i) for i in rows[:6])
                          + (", ..." if len(rows) > 6 else "")))
        for source, label in sorted(CODE_SOURCES.items()):
            for pid in applied.get(source, []):
                if pid not in read:
                    self.fault("the code's %s grant %s, whose raise changes nothing a player gets"
                               % (label, what(pid)))
        # A rate multiplies the flat sum of its property; without one it adds
        # nothing, so a rate offer needs a property every player has a base of.
        bases = set(self.reads.get("bases", []))
        for r in self.tables.get("MstPropertyShop", []):
            t = r.get("reward")
            if r.get("type") == 1 and isinstance(t, dict) and t.get("param1") != 1 and t.get("param2") not in bases:
                self.fault("MstPropertyShop %s: a rate offer on %s, which has no base value: a player with no "
                           "other source of it sees nothing change" % (r.get("id"), what(t.get("param2"))))

    def check_rewards_seen(self):
        """Rows whose cell names the first element alone: the first element is
        the main prize, by what the 深渊石 shop asks for each item, or 灵石 or
        经验, which no toast names; and no two tasks read the same."""
        price = {6000: 1.0}
        for r in self.tables.get("MstShop", []):
            c, w = r.get("cost", {}), r.get("reward", {})
            if c.get("model_id") == 6000 and w.get("type") == 1 and w.get("count"):
                price.setdefault(w.get("model_id"), c.get("count", 0) / w["count"])

        def worth(e):
            p = price.get(e.get("model_id")) if e.get("type") == 1 else None
            v = big_value(e.get("count"))
            return None if p is None or v is None else p * v

        for table, key in (("MstSign", "reward"), ("MstOnlineReward", "reward_array"), ("MstTask", "reward")):
            for r in self.tables.get(table, []):
                lst = r.get(key)
                if not isinstance(lst, list) or not lst or not all(isinstance(e, dict) for e in lst):
                    continue
                for i, e in enumerate(lst[1:], start=1):
                    if e.get("type") == 1 and e.get("model_id") in (6001, 6003):
                        self.fault("%s %s.%s[%d]: 灵石 and 经验 get no toast, so only the first element, which "
                                   "the cell shows, may be one" % (table, r.get("id"), key, i))
                if lst[0].get("type") == 1 and lst[0].get("model_id") in (6001, 6003):
                    continue
                first = worth(lst[0])
                for i, e in enumerate(lst[1:], start=1):
                    w = worth(e)
                    if w is not None and (first is None or w > first):
                        self.fault("%s %s.%s[%d]: item %s x%s is worth %g 深渊石, more than the first element, "
                                   "which the cell shows alone" % (table, r.get("id"), key, i, e.get("model_id"),
                                                                 e.get("count"), w))
        seen = {}
        for r in self.tables.get("MstTask", []):
            tips = r.get("tips")
            if tips in seen:
                self.fault("MstTask %s: reads %r, like task %s" % (r.get("id"), tips, seen[tips]))
            else:
                seen[tips] = r.get("id")

    def check_fixed(self):
        maps = self.tables.get("MstMap", [])
        self.run_of("MstMap", 1, at_least=1)
        running = 0
        for m in maps:
            if m.get("total_level") != running:
                self.fault("MstMap %s: total_level %r, expected the running sum %d" % (m.get("id"),
                                                                                        m.get("total_level"), running))
            lr = m.get("level_range")
            if not (is_int(lr) and lr > 0):
                self.fault("MstMap %s: level_range must be positive" % m.get("id"))
                break
            running += lr
        self.run_of("MstLevel", 0, at_least=2)
        self.run_of("MstTower", 1, at_least=1)
        self.run_of("MstEquipLevel", 1, at_least=1)
        self.run_of("MstSign", 1, count=30)
        self.run_of("MstTalent", 1, count=120)
        self.run_of("MstLevelName", 1, count=100)
        self.run_of("MstSword", 1, at_least=1)
        self.run_of("MstRoleProperty", 1, at_least=1)
        self.run_of("MstChipUpgrade", 1, at_least=1)
        self.run_of("MstSpiritTalentPoint", 1, at_least=1)
        self.run_of("MstTimeSystem", 1, at_least=1)
        self.run_of("MstAdvertiseProperty", 1, at_least=1)
        self.run_of("MstBullet", 1, at_least=1)
        self.run_of("MstRoleStar", 1, at_least=1)
        self.run_of("MstLotteryLevel", 1)
        if len(self.tables.get("MstLotteryLevel", [])) > 9:
            self.fault("MstLotteryLevel: more than 9 rows would reach a lottery level without weights")
        for r in self.tables.get("MstLotteryLevel", []):
            if not (is_int(r.get("need_count")) and r["need_count"] > 0):
                self.fault("MstLotteryLevel %s: need_count must be positive" % r.get("id"))
        if 1 not in self.by_id("MstParam"):
            self.fault("MstParam: row 1 missing")
        fingers = self.by_id("MstGoldFinger")
        for i in range(1, 5):
            if i not in fingers:
                self.fault("MstGoldFinger: offer %d missing" % i)
        if 301001 not in self.by_id("MstSkill"):
            self.fault("MstSkill: skill 301001 missing")
        if 201001 not in self.by_id("MstAncientCloth"):
            self.fault("MstAncientCloth: cloth 201001 missing")
        shops = {r.get("shop_id") for r in self.tables.get("MstShop", [])}
        for s in (1, 2, 3):
            if s not in shops:
                self.fault("MstShop: shop %d has no offer" % s)
        for pool in (1, 2, 3):
            w = sum(r.get("weight", 0) for r in self.tables.get("MstPropertyShop", []) if r.get("shop_id") == pool)
            if w <= 0:
                self.fault("MstPropertyShop: pool %d has no positive weight" % pool)
        for lib in (1, 2, 3):
            rows = [r for r in self.tables.get("MstLottery", []) if r.get("group") == 1 and r.get("lib_type") == lib]
            if not rows:
                self.fault("MstLottery: group 1 has no library %d" % lib)
            levels = len(self.tables.get("MstLotteryLevel", [])) + 1
            for lv in range(1, levels + 1):
                if sum(r.get("weight%d" % lv, 0) for r in rows) <= 0:
                    self.fault("MstLottery: group 1 library %d has no weight at level %d" % (lib, lv))
            for r in rows:
                if not (is_int(r.get("quality")) and 1 <= r["quality"] <= 7):
                    self.fault("MstLottery %s: quality outside 1-7" % r.get("id"))
        coll = {(r.get("type"), r.get("level")) for r in self.tables.get("MstCollect", [])}
        for t in (1, 2):
            n = sum(1 for (ct, _l) in coll if ct == t)
            if n == 0 or any((t, lv) not in coll for lv in range(1, n + 1)):
                self.fault("MstCollect: type %d levels are not a run from 1" % t)
        talents = {(r.get("group"), r.get("floor"), r.get("pos")) for r in self.tables.get("MstTalent", [])}
        if talents != {(g, f, p) for g in range(1, 5) for f in range(1, 11) for p in range(1, 4)}:
            self.fault("MstTalent: not 4 groups x 10 floors x 3 positions")
        rt = self.tables.get("MstRoleTalent", [])
        for k in ("weight1", "weight2", "weight3"):
            if sum(1 for r in rt if r.get(k, 0) > 0) < 7:
                self.fault("MstRoleTalent: fewer than 7 rows with a positive %s" % k)
        for r in self.tables.get("MstTask", []):
            if not (is_int(r.get("finish_type")) and 1 <= r["finish_type"] <= 9):
                self.fault("MstTask %s: finish_type outside 1-9" % r.get("id"))
        for r in self.tables.get("MstRoleProperty", []):
            for k, v in r.items():
                if k != "id" and isinstance(v, float) and v < 0:
                    self.fault("MstRoleProperty %s: negative %s" % (r.get("id"), k))
        if not self.tables.get("MstChallenge"):
            self.fault("MstChallenge: no challenge")

    def check_images(self):
        """Every picture path a row names must have its file (the engine would
        draw a placeholder)."""
        if self.assets is None:
            return
        seen = {}
        for table, rows in sorted(self.tables.items()):
            for r in rows if isinstance(rows, list) else []:
                for k, v in (r.items() if isinstance(r, dict) else ()):
                    if not (isinstance(v, str) and v.startswith("Images/")):
                        continue
                    if v not in seen:
                        seen[v] = any(os.path.isfile(os.path.join(self.assets, v + ext)) for ext in (".png", ".jpg"))
                    if not seen[v]:
                        self.fault("%s %s.%s: no picture file for %s" % (table, r.get("id"), k, v))

    # What a lobby purchase spends or a lobby row shows once claimed: 深渊石,
    # 灵石, 经验 and artifact chips (法宝); equipment is a lottery prize only,
    # and a small share of every draw.
    USABLE_PRIZES = {6000, 6001, 6003}
    LOTTERY_EQUIPMENT_MOST = 500

    def check_prizes_usable(self):
        """Every element of every reward a lobby button lets a player claim is
        something the player can use."""
        usable = self.USABLE_PRIZES | set(self.by_id("MstArtifact"))

        def vet(where, e, equipment_ok=False):
            t, mid = e.get("type"), e.get("model_id")
            if t == 2 and equipment_ok:
                return
            if t != 1 or mid not in usable:
                self.fault("%s: prize (%s, %s) is nothing a lobby purchase spends or a lobby row shows"
                           % (where, t, mid))

        for table, keys in (("MstSign", ("reward", "forver_reward")), ("MstOnlineReward", ("reward_array",)),
                            ("MstTask", ("reward",))):
            for r in self.tables.get(table, []):
                for key in keys:
                    lst = r.get(key)
                    for i, e in enumerate(lst if isinstance(lst, list) else []):
                        if isinstance(e, dict):
                            vet("%s %s.%s[%d]" % (table, r.get("id"), key, i), e)
        equipment = {}
        for r in self.tables.get("MstLottery", []):
            vet("MstLottery %s" % r.get("id"), {"type": r.get("item_type"), "model_id": r.get("item_id")},
                equipment_ok=True)
            if r.get("item_type") == 2:
                col = equipment.setdefault((r.get("group"), r.get("lib_type")), [0] * 10)
                for lv in range(1, 11):
                    w = r.get("weight%d" % lv)
                    col[lv - 1] += w if is_int(w) else 0
        for (group, lib), col in sorted(equipment.items(), key=lambda kv: (str(kv[0][0]), str(kv[0][1]))):
            for lv, total in enumerate(col, start=1):
                if total > self.LOTTERY_EQUIPMENT_MOST:
                    self.fault("MstLottery group %r library %r level %d: equipment takes %d of 10000, more than %d"
                               % (group, lib, lv, total, self.LOTTERY_EQUIPMENT_MOST))

    # Flat properties a lobby player gets without equipment: the role
    # properties (修炼) and the bloodlines (血脉).
    LOBBY_FLAT_FROM_RULES = {16, 3, 4, 7, 8, 17, 18, 10}
    LOBBY_GRANTS = [("MstArtifact", ("property", "active_property")), ("MstPropertyShop", ("reward",)),
                    ("MstCollect", ("base_property_1", "base_property_2", "base_property_3"))]

    def check_lobby_rates(self):
        """A rate multiplies the flat sum of its property: a rate that a lobby
        purchase grants must have a flat source a lobby player has, or it
        multiplies 0 and the purchase changes nothing."""
        def grants():
            for table, keys in self.LOBBY_GRANTS:
                for r in self.tables.get(table, []):
                    if table == "MstPropertyShop" and r.get("type") != 1:
                        continue
                    for k in keys:
                        t = r.get(k)
                        if isinstance(t, dict) and is_int(t.get("param1")) and is_int(t.get("param2")):
                            yield "%s %s.%s" % (table, r.get("id"), k), t["param1"], t["param2"]

        flat = set(self.LOBBY_FLAT_FROM_RULES)
        flat.update(pid for _w, kind, pid in grants() if kind == 1)
        for where, kind, pid in grants():
            if kind == 2 and pid not in flat:
                self.fault("%s: a rate of property %d, which nothing a lobby player has gives flat, so it "
                           "multiplies 0" % (where, pid))

    def run(self, screen_names):
        self.load()
        self.check_ids()
        self.check_screens(screen_names)
        self.check_refs()
        self.check_equipment()
        self.check_lottery()
        self.check_properties()
        self.check_grants()
        self.check_rewards_seen()
        self.check_prizes_usable()
        self.check_lobby_rates()
        self.check_fixed()
        self.check_images()
        return self.faults


OPEN_UI = re.compile(r'OpenUI\(\s*"(UI[A-Za-z0-9_]*)"\s*\)')


def screens_opened_in_code(root):
    """Screen names passed as literals to OpenUI anywhere under root."""
    names = set()
    for dirpath, _dirs, files in os.walk(root):
        for f in files:
            if f.endswith((".cpp", ".hpp", ".h")):
                with open(os.path.join(dirpath, f), encoding="utf-8", errors="replace") as fh:
                    names.update(OPEN_UI.findall(fh.read()))
    return sorted(names)


def main(argv):
    folder = None
    screens_file = None
    code_root = None
    reads = None
    args = argv[1:]
    while args:
        a = args.pop(0)
        if a == "--screens":
            screens_file = args.pop(0)
        elif a == "--scan-code":
            code_root = args.pop(0)
        elif a == "--reads-tool":
            reads = record_reads(args.pop(0))
        elif a == "--reads":
            with open(args.pop(0), encoding="utf-8") as fh:
                reads = json.load(fh)
        else:
            folder = a
    if folder is None:
        folder = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets", "Config")
    names = []
    if screens_file:
        with open(screens_file, encoding="utf-8") as f:
            names = [ln.strip() for ln in f if ln.strip() and not ln.startswith("#")]
    if code_root:
        names += screens_opened_in_code(code_root)
    if reads is None:
        print("no record of property effects: give --reads-tool glimmerfall-reads or --reads FILE")
        return 1
    faults = Checker(folder, reads=reads).run(names)
    for f in faults:
        print(f)
    if faults:
        print("%d fault(s) in %s" % (len(faults), folder))
        return 1
    print("configuration OK: %s" % folder)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
