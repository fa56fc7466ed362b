#!/usr/bin/env python3
"""The configuration checker must report each kind of broken data: every case
breaks one rule in a copy of the committed files and expects a fault line."""
import copy
import json
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_config  # noqa: E402

CONFIG = os.path.join(os.path.dirname(HERE), "assets", "Config")
ASSETS = os.path.dirname(CONFIG)
# The game's record of property reads: CTest names the tool the build made.
READS_TOOL = os.environ.get("GLIMMER_READS_TOOL")


def first(rows, **match):
    return next(r for r in rows if all(r.get(k) == v for k, v in match.items()))


def set_key(table, key, value, **match):
    def f(data):
        first(data[table], **match)[key] = value
    return f


def drop_row(table, **match):
    def f(data):
        data[table].remove(first(data[table], **match))
    return f


def custom(fn):
    return fn


CASES = [
    # (description, mutation, expected text in a fault line)
    ("floating-only written as int", set_key("MstMapConfig", "base_exp", 3, id=1), "fraction"),
    ("role property written as int", set_key("MstRolePropertyConfig", "attack_point", 5, id=1), "fraction"),
    ("int written with fraction", set_key("MstTowerConfig", "fire_coin", 2.0, id=1), "not a JSON integer"),
    ("int beyond 32 bits", set_key("MstRoleFormConfig", "cost_coin", 2 ** 31, id=2), "outside the int range"),
    ("big beyond 2^53 as number", set_key("MstLevelConfig", "need_exp", 2 ** 60, id=5), "decimal string"),
    ("big as bad text", set_key("MstLevelConfig", "need_exp", "12x", id=5), "not a big value"),
    ("null value", set_key("MstItemConfig", "desc", None, id=1), "not a string"),
    ("missing key", custom(lambda d: first(d["MstSkillConfig"], id=301001).pop("cd")), "key 'cd' missing"),
    ("shop cost count as float",
     custom(lambda d: first(d["MstShopConfig"], id=1)["cost"].update(count=5.0)), "not a JSON integer"),
    ("drop list item unknown",
     custom(lambda d: first(d["MstSignConfig"], id=1)["reward"][0].update(model_id=99999)), "no MstItem row"),
    ("equipment drop unknown",
     custom(lambda d: first(d["MstTowerConfig"], id=10)["reward_array"].append(
         {"type": 2, "model_id": 4242, "count": 1})), "no MstEquipDrop row"),
    ("shop cost not an item",
     custom(lambda d: first(d["MstShopConfig"], id=1)["cost"].update(type=2, model_id=4242)), "cost item"),
    ("lottery prize unknown", set_key("MstLotteryConfig", "item_id", 77777, id=1), "no MstItem row"),
    ("experience where no toast names it",
     custom(lambda d: first(d["MstTaskConfig"], id=2)["reward"][1].update(model_id=6003)), "get no toast"),
    ("artifact rate of a property a lobby player has none of",
     set_key("MstArtifactConfig", "property", {"param1": 2, "param2": 2, "param3": 200}, id=406001),
     "multiplies 0"),
    ("sign-in prize of no use",
     custom(lambda d: first(d["MstSignConfig"], id=3)["reward"][1].update(model_id=1001)), "nothing a lobby purchase"),
    ("task prize of no use",
     custom(lambda d: first(d["MstTaskConfig"], id=2)["reward"][1].update(model_id=1007)), "nothing a lobby purchase"),
    ("equipment as an online reward",
     custom(lambda d: first(d["MstOnlineRewardConfig"], id=1)["reward_array"].append(
         {"type": 2, "model_id": 2001, "count": 1})), "nothing a lobby purchase"),
    ("lottery prize of no use", set_key("MstLotteryConfig", "item_id", 1333, id=2), "nothing a lobby purchase"),
    ("lottery equipment too likely", set_key("MstLotteryConfig", "weight1", 600, id=4), "equipment takes"),
    ("group rates beyond 10000",
     custom(lambda d: first(d["MstGoldFingerConfig"], id=1)["random_reward_array"][0].update(rate=9999)),
     "beyond 10000"),
    ("empty sign-in reward", set_key("MstSignConfig", "reward", [], id=3), "reward list is empty"),
    ("empty task reward", set_key("MstTaskConfig", "reward", [], id=1), "reward list is empty"),
    ("fourth currency", set_key("MstItemConfig", "type", 6, id=1001), "type 6 items"),
    ("currency not type 6", set_key("MstItemConfig", "type", 1, id=6001), "type 6 items"),
    ("material without value", set_key("MstItemConfig", "param", 0, id=1003), "material param"),
    ("packet param not a list", set_key("MstItemConfig", "param", {"value": 1}, id=5001), "packet param"),
    ("skill without chip item", drop_row("MstItemConfig", id=301002), "no MstItem row for its chips"),
    ("fixed item gone", drop_row("MstItemConfig", id=1331), "fixed item 1331"),
    ("total_level not a running sum", set_key("MstMapConfig", "total_level", 150, id=3), "running sum"),
    ("level 0 missing", drop_row("MstLevelConfig", id=0), "contiguous run 0"),
    ("tower gap", drop_row("MstTowerConfig", id=50), "contiguous run 1"),
    ("29 sign-in days", drop_row("MstSignConfig", id=30), "expected 30"),
    ("ten lottery levels",
     custom(lambda d: d["MstLotteryLevelConfig"].append({"id": 10, "need_count": 5})), "more than 9"),
    ("property id 39", custom(lambda d: first(d["MstArtifactConfig"], id=401001)["property"].update(param2=39)),
     "outside 1-38"),
    ("word property id 0", set_key("MstEquipWordConfig", "property_id", 0, id=2001), "outside 1-38"),
    ("no model for type 6", custom(lambda d: d.__setitem__(
        "MstEquipModelConfig", [m for m in d["MstEquipModelConfig"] if m["equip_type"] != 6])), "type 6"),
    ("base row missing", drop_row("MstEquipBaseConfig", level=7, quality=3), "level 7 quality 3"),
    ("word value row missing", drop_row("MstEquipPropertyConfig", word_id=1002, level=9), "word 1002 level 9"),
    ("pool without weight", custom(lambda d: [r.update(weight=0) for r in d["MstPropertyShopConfig"]
                                              if r["shop_id"] == 2]), "pool 2"),
    ("library missing", custom(lambda d: d.__setitem__(
        "MstLotteryConfig", [r for r in d["MstLotteryConfig"] if r["lib_type"] != 3])), "library 3"),
    ("gold finger 4 missing", drop_row("MstGoldFingerConfig", id=4), "offer 4"),
    ("param row missing", drop_row("MstParamConfig", id=1), "row 1 missing"),
    ("talent hole", drop_row("MstTalentConfig", id=60), "MstTalent"),
    ("role-talent weights", custom(lambda d: [r.update(weight3=0) for r in d["MstRoleTalentConfig"][3:]]),
     "positive weight3"),
    ("unsorted ids", custom(lambda d: d["MstShopConfig"].reverse()), "unique and ascending"),
    ("screen missing", custom(lambda d: d.__setitem__(
        "GameUIConfig", [r for r in d["GameUIConfig"] if r["name"] != "UITower"])), "screen UITower"),
    ("screen view misnamed", set_key("GameUIConfig", "view", "UILobby", name="UILobby"), "view"),
    ("lobby layer", set_key("GameUIConfig", "layer", "NormalLayer", name="UILobby"), "BackgroudLayer"),
    ("unknown layer", set_key("GameUIConfig", "layer", "PopLayer", name="UIShop"), "unknown layer"),
    ("first names short", drop_row("MstEquipFirstNameConfig", id=50), "row 50"),
    ("artifact picture missing", set_key("MstArtifactConfig", "path", "Images/glimmer_fall/artifact/none", id=401001),
     "no picture file for Images/glimmer_fall/artifact/none"),
    ("equipment picture missing", set_key("MstEquipModelConfig", "equip_path", "Images/equip_gone", id=3),
     "MstEquipModel 3.equip_path: no picture file"),
    ("lottery column one over",
     custom(lambda d: first(d["MstLotteryConfig"], id=1).update(weight3=first(d["MstLotteryConfig"], id=1)["weight3"] + 1)),
     "level 3: weights sum to 10001"),
    ("lottery row gone from library 2",
     custom(lambda d: d["MstLotteryConfig"].remove(first(d["MstLotteryConfig"], lib_type=2))),
     "library 2 level 1: weights sum to"),
    ("lottery equipment prize with an item's id",
     custom(lambda d: first(d["MstLotteryConfig"], item_type=2).update(item_id=1001)), "is also an item id"),
    ("sign-in equipment with an item's id",
     custom(lambda d: first(d["MstSignConfig"], id=7)["reward"].append({"type": 2, "model_id": 1001, "count": 1})),
     "MstSign 7.reward[3]: equipment drop 1001 is also an item id"),
    # Properties something stores but nothing a player gets depends on: the
    # bullets 35 widens are never made, the count 37 fills is never read, and
    # the hero casts no skill whose cooldown 19 would shorten.
    ("track level granting bullet range",
     custom(lambda d: first(d["MstTimeSystemConfig"], id=3)["property"].update(param2=35)),
     "MstTimeSystem.property: 1 row(s) grant property 35 (global_skill_attack), whose raise changes nothing a "
     "player gets (rows 3)"),
    ("artifact granting a split count",
     custom(lambda d: first(d["MstArtifactConfig"], id=401001)["property"].update(param2=37)),
     "MstArtifact.property: 1 row(s) grant property 37 (global_skill_count)"),
    ("collection volume granting skill cooldown",
     custom(lambda d: first(d["MstCollectConfig"], id=7)["base_property_2"].update(param2=19)),
     "MstCollect.base_property_2: 1 row(s) grant property 19 (sword_speed)"),
    ("offer of a wind spell's power",
     custom(lambda d: first(d["MstPropertyShopConfig"], id=13)["reward"].update(param2=22)),
     "MstPropertyShop.reward: 1 row(s) grant property 22 (feng_attack_rate)"),
    ("collection volume granting an ice spell's power",
     custom(lambda d: first(d["MstCollectConfig"], id=130)["base_property_2"].update(param2=28)),
     "MstCollect.base_property_2: 1 row(s) grant property 28 (bing_attack_rate)"),
    ("offer of final damage", custom(lambda d: first(d["MstPropertyShopConfig"], id=13)["reward"].update(param2=9)),
     "MstPropertyShop.reward: 1 row(s) grant property 9 (final_damage)"),
    ("equipment word of heal rate", set_key("MstEquipWordConfig", "property_id", 12, id=3009),
     "MstEquipWord.property_id: 1 row(s) grant property 12 (heal_rate)"),
    ("rate offer on a property with no base",
     custom(lambda d: first(d["MstPropertyShopConfig"], id=4)["reward"].update(param1=2)),
     "MstPropertyShop 4: a rate offer on property 7 (exp_rate), which has no base value"),
    ("main prize of day 30 second",
     custom(lambda d: first(d["MstSignConfig"], id=30)["reward"].reverse()), "MstSign 30.reward["),
    ("online reward worth less than its second element",
     custom(lambda d: first(d["MstOnlineRewardConfig"], id=1)["reward_array"].append(
         {"type": 1, "model_id": 1333, "count": 1})), "MstOnlineReward 1.reward_array[2]: item 1333 x1 is worth 800"),
    ("two tasks with one text", set_key("MstTaskConfig", "tips", "签到1次", id=1), "like task"),
    ("packet equipment with an item's id",
     custom(lambda d: first(d["MstItemConfig"], id=5102)["param"][0].update(model_id=1001)), "is also an item id"),
]


class CopyOnRead(dict):
    """The shared tables, with each table a mutation touches copied first."""

    def __init__(self, shared):
        super().__init__(shared)
        self.copied = set()

    def __getitem__(self, name):
        if name not in self.copied:
            self.copied.add(name)
            dict.__setitem__(self, name, copy.deepcopy(dict.__getitem__(self, name)))
        return dict.__getitem__(self, name)

    def __setitem__(self, name, value):
        self.copied.add(name)
        dict.__setitem__(self, name, value)

    def __delitem__(self, name):
        self.copied.add(name)
        dict.__delitem__(self, name)

    def result(self):
        return dict(self.items())


class CheckerFindsFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = {}
        for f in os.listdir(CONFIG):
            if f.endswith(".json"):
                with open(os.path.join(CONFIG, f), encoding="utf-8") as fh:
                    cls.data[f[:-5]] = json.load(fh)
        with open(os.path.join(HERE, "config_src", "screen_names.txt"), encoding="utf-8") as fh:
            cls.screens = [ln.strip() for ln in fh if ln.strip() and not ln.startswith("#")]
        cls.reads = check_config.record_reads(READS_TOOL) if READS_TOOL else None

    def run_checker(self, data, unchanged=()):
        return check_config.Checker(None, data, unchanged, ASSETS, reads=self.reads).run(self.screens)

    def test_the_record_holds_what_the_fight_reads(self):
        if self.reads is None:
            self.skipTest("GLIMMER_READS_TOOL names no glimmerfall-reads (CTest sets it)")
        effects = set(self.reads["effects"])
        # The hero's hit (暴击值), health, dodge, the kill payments' rates; the
        # battle point's three; the boss's armour cut (boss fights only).
        self.assertLessEqual({3, 7, 8, 10, 13, 16, 1, 5, 6, 15}, effects)
        # Spells are never cast, the bullets 35 widens never made, 37 never read.
        self.assertFalse({19, 22, 25, 28, 35, 37} & effects, sorted(effects))
        # Every source of the derivation showed what it adds, so none goes unvetted.
        self.assertLessEqual({"MstArtifact", "MstPropertyShop", "MstCollect", "MstTimeSystem", "MstAdvertiseProperty",
                              "MstEquipWord", "role properties", "bloodlines", "base"}, set(self.reads["applied"]))
        self.assertEqual([3, 16], self.reads["bases"])

    def test_a_grant_read_only_by_boss_fights_passes(self):
        if self.reads is None:
            self.skipTest("GLIMMER_READS_TOOL names no glimmerfall-reads (CTest sets it)")
        data = CopyOnRead(self.data)
        first(data["MstArtifactConfig"], id=401001)["property"].update(param1=1, param2=15)
        faults = self.run_checker(data.result(), [n for n in data if n not in data.copied])
        self.assertEqual([], faults)

    def test_reading_from_a_folder(self):
        tmp = tempfile.mkdtemp()
        try:
            for name, rows in self.data.items():
                if name != "MstBulletConfig":
                    with open(os.path.join(tmp, name + ".json"), "w", encoding="utf-8") as fh:
                        json.dump(rows, fh, ensure_ascii=False)
            with open(os.path.join(tmp, "MstMapConfig.json"), "w", encoding="utf-8") as fh:
                fh.write("[{")
            faults = check_config.Checker(tmp).run(self.screens)
            self.assertTrue(any("MstBulletConfig: cannot read" in f for f in faults))
            self.assertTrue(any("MstMapConfig: cannot read" in f for f in faults))
        finally:
            shutil.rmtree(tmp)

    def test_committed_set_is_clean(self):
        self.assertEqual([], self.run_checker(self.data))

    def test_screens_opened_by_code_need_rows(self):
        tmp = tempfile.mkdtemp()
        try:
            with open(os.path.join(tmp, "a.cpp"), "w", encoding="utf-8") as fh:
                fh.write('UIManager::Instance().OpenUI("UIShop");\nUIManager::Instance().OpenUI( "UIFreshPopup" );\n'
                         'OpenUI(name);\n')
            names = check_config.screens_opened_in_code(tmp)
            self.assertEqual(["UIFreshPopup", "UIShop"], names)
            faults = check_config.Checker(None, self.data, list(self.data)).run(names)
            self.assertEqual(["GameUI: no row for screen UIFreshPopup"], faults)
        finally:
            shutil.rmtree(tmp)

    def test_each_broken_rule_is_reported(self):
        for desc, mutate, expected in CASES:
            if self.reads is None and ("grant property" in expected or "rate offer" in expected):
                continue  # needs the game's record of reads
            with self.subTest(desc):
                data = CopyOnRead(self.data)
                mutate(data)
                unchanged = [n for n in data if n not in data.copied]
                faults = self.run_checker(data.result(), unchanged)
                self.assertTrue(any(expected in f for f in faults),
                                "%s: no fault mentions %r; got %r" % (desc, expected, faults[:5]))


# A record of reads written by hand: which tables it says the derivation
# applies decides what is vetted.
HAND_RECORD = {"effects": [3, 16], "applied": {"MstArtifact": [3, 16], "role properties": [16, 7]}, "bases": [3, 16]}


class GrantsAgainstARecord(unittest.TestCase):
    def test_only_applied_tables_and_code_sources_are_vetted(self):
        data = {
            "MstArtifactConfig": [{"id": 1, "property": {"param1": 2, "param2": 16, "param3": 1},
                                   "active_property": {"param1": 1, "param2": 4, "param3": 1}}],
            "MstTalentConfig": [{"id": 1, "property": {"param1": 1, "param2": 22, "param3": 1}}],
        }
        checker = check_config.Checker(None, {}, reads=HAND_RECORD)
        checker.tables = {k[:-6]: v for k, v in data.items()}
        checker.check_grants()
        self.assertEqual(["MstArtifact.active_property: 1 row(s) grant property 4 (attack_speed), whose raise "
                          "changes nothing a player gets (rows 1)",
                          "the code's role-property tracks grant property 7 (exp_rate), whose raise changes "
                          "nothing a player gets"], checker.faults)

    def test_a_grant_of_the_boss_armour_cut_passes(self):
        # 15 changes only boss fights; a record that played them has it.
        data = {"MstArtifactConfig": [{"id": 1, "property": {"param1": 2, "param2": 15, "param3": 1},
                                       "active_property": {"param1": 1, "param2": 16, "param3": 1}}]}
        record = dict(HAND_RECORD, effects=[3, 15, 16])
        checker = check_config.Checker(None, {}, reads=record)
        checker.tables = {k[:-6]: v for k, v in data.items()}
        checker.check_grants()
        self.assertFalse([f for f in checker.faults if "MstArtifact" in f], checker.faults)

    def test_without_a_record_the_check_fails(self):
        self.assertEqual(1, check_config.main(["check_config.py", CONFIG]))


if __name__ == "__main__":
    unittest.main()
