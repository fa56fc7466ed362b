#!/usr/bin/env python3
"""A coarse headless model of a steady player on the generated tables: it
fights the best main-line stage it can hold, spends spirit stones on the two
role properties that gate progress (kill power and health), collections and
the kill-fed track, and climbs a stage once its kill chance is good enough.

    python3 tools/sim_pacing.py [folder]    (default assets/Config)

It prints when the milestones of tools/PACING.md are reached. It models the
battle only roughly (kills per second from the wave table and the kill
chance), so it checks the shape of the curve, not exact times.
"""
import json
import os
import sys

HOUR = 3600.0
DAY = 24 * HOUR


def load(folder, name):
    with open(os.path.join(folder, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def wave_setup(map_id):
    table = [(200, 6, 0.05), (100, 5, 0.05), (90, 4, 0.08), (80, 4, 0.1), (70, 3, 0.1), (65, 2, 0.12),
             (60, 2, 0.14), (55, 2, 0.16), (50, 2, 0.18), (45, 2, 0.2), (40, 2, 0.22), (35, 2, 0.25),
             (30, 2, 0.26), (27, 2, 0.27), (17, 2, 0.28), (10, 2, 0.29), (0, 2, 0.3)]
    for lo, n, t in table:
        if map_id >= lo:
            return n, t
    return 2, 0.3


class Model:
    HITS_PER_SECOND = 4.0   # hero, sword lights and spells together

    def __init__(self, folder):
        self.maps = load(folder, "MstMapConfig")
        self.levels = {r["id"]: int(r["need_exp"]) for r in load(folder, "MstLevelConfig")}
        self.role = {r["id"]: r for r in load(folder, "MstRolePropertyConfig")}
        self.collect = [r for r in load(folder, "MstCollectConfig") if r["type"] == 1]
        self.stages = sum(m["level_range"] for m in self.maps)

    def map_of(self, s):
        for m in reversed(self.maps):
            if m["total_level"] < s:
                return m
        return self.maps[0]

    def stage_stats(self, s):
        m = self.map_of(s)
        lv = s - m["total_level"]
        return (int(m["base_armor_point"]) + int(m["armor_point"]) * lv,
                int(m["base_attack_point"]) + int(m["attack_point"]) * lv,
                int(m["base_coin"]) + int(m["add_coin"]) * lv,
                int(m["base_exp"]) + int(m["add_exp"]) * lv, m["id"])

    def run(self, limit=90 * DAY):
        t = 0.0
        s = 1
        coin = exp = 0
        level = 0
        n1 = n2 = 0
        collect_lv = 0
        milestones = {}

        def mark(name):
            if name not in milestones:
                milestones[name] = t

        while t < limit and s <= self.stages:
            power = 10100 + (int(self.role[n1]["attack_point"]) if n1 else 0)
            power += sum(int(c["base_property_1"]) for c in self.collect[:collect_lv])
            health = 50 + (int(self.role[n2]["health_point"]) if n2 else 0)
            armor, attack, c_kill, e_kill, map_id = self.stage_stats(s)
            chance = max(0.0, min(1.0, (power - armor) / 10000.0))
            wave, interval = wave_setup(map_id)
            kills_per_s = min(wave / interval, self.HITS_PER_SECOND * chance)
            if kills_per_s <= 0 or health < attack * 4:
                # Cannot hold this stage: step back one and keep farming.
                s = max(1, s - 1)
                armor, attack, c_kill, e_kill, map_id = self.stage_stats(s)
                chance = max(0.0, min(1.0, (power - armor) / 10000.0))
                kills_per_s = max(0.2, min(wave / interval, self.HITS_PER_SECOND * chance))
            step = 10.0
            t += step
            coin += int(c_kill * kills_per_s * step)
            exp += int(e_kill * kills_per_s * step)
            while level in self.levels and exp >= self.levels[level] and level + 1 in self.levels:
                exp -= self.levels[level]
                level += 1
                mark("first level-up")
            # Spend: the cheapest of the three useful purchases first.
            bought = True
            while bought:
                bought = False
                options = []
                if n1 + 1 in self.role:
                    options.append((float(self.role[n1 + 1]["attack_cost_coin"]), "n1"))
                if n2 + 1 in self.role and health < attack * 12:
                    options.append((float(self.role[n2 + 1]["health_cost_coin"]), "n2"))
                if collect_lv < len(self.collect):
                    options.append((float(int(self.collect[collect_lv]["need_coin"])), "c"))
                options.sort()
                if options and options[0][0] <= coin:
                    price, what = options[0]
                    coin -= int(price)
                    if what == "n1":
                        n1 += 1
                    elif what == "n2":
                        n2 += 1
                    else:
                        collect_lv += 1
                    bought = True
                    mark("first purchase")
            # Climb while the next stage is held well.
            while s < self.stages:
                nxt_armor = self.stage_stats(s + 1)[0]
                if (power - nxt_armor) / 10000.0 >= 0.7:
                    s += 1
                else:
                    break
            for name, stage in (("stage 100", 100), ("stage 800 (first challenge)", 800), ("stage 1000", 1000),
                                ("stage 5000", 5000), ("stage 10000", 10000), ("stage 15000", 15000),
                                ("last map", self.stages - 99), ("last stage", self.stages)):
                if s >= stage:
                    mark(name)
        return milestones, s, level


def fmt(sec):
    if sec < HOUR:
        return "%.1f min" % (sec / 60)
    if sec < DAY:
        return "%.1f h" % (sec / HOUR)
    return "%.1f days" % (sec / DAY)


def main(argv):
    folder = argv[1] if len(argv) > 1 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets", "Config")
    milestones, stage, level = Model(folder).run()
    for name, t in sorted(milestones.items(), key=lambda kv: kv[1]):
        print("%-30s %s" % (name, fmt(t)))
    print("after the run: stage %d, character level %d" % (stage, level))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
