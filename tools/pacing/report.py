#!/usr/bin/env python3
"""Plays every pacing player for 600 game minutes (seed 7; greedy and
returner also with seeds 1 and 99, side by side) and prints the measured
tables of tools/PACING.md in Markdown, the bounds block and the table of the
fixed prizes among them.

    python3 tools/pacing/report.py path/to/glimmerfall-pacing [--jobs N]
"""
import os
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import check_pacing as c  # noqa: E402
import gen_config as gc  # noqa: E402

MINUTES = 600
SEED = 7
SHOWN = (1, 2, 5, 10, 20, 30, 45, 60, 61, 90, 120, 180, 240, 241, 300, 360, 420, 480, 540, 600)


def money(v):
    """A number as the lobby writes it (myriad units, truncated)."""
    v = int(v)
    for bound, div, unit in ((31, 28, "穰"), (27, 24, "秭"), (23, 20, "垓"), (19, 16, "京"), (15, 12, "兆"),
                             (11, 8, "亿"), (7, 4, "万")):
        if v > 10 ** bound - 1:
            return "%d%s" % (v // 10 ** div, unit)
    return str(v)


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    binary = argv[1]
    runs = {("greedy", s): None for s in c.SEEDS}
    runs.update({("returner", s): None for s in c.SEEDS})
    runs[("stage-only", SEED)] = None
    runs[("idle", SEED)] = None
    jobs_at_most = int(argv[argv.index("--jobs") + 1]) if "--jobs" in argv else os.cpu_count() or 1
    with ThreadPoolExecutor(max_workers=max(1, jobs_at_most)) as pool:
        jobs = {k: pool.submit(c.play, binary, k[0], MINUTES, k[1]) for k in runs}
        runs = {k: f.result() for k, f in jobs.items()}

    def by_minute(player, seed=SEED):
        return {r["minute"]: r for r in runs[(player, seed)][0]}

    g, r, so, idle = by_minute("greedy"), by_minute("returner"), by_minute("stage-only"), by_minute("idle")
    print("### Seed %d, %d game minutes\n" % (SEED, MINUTES))
    print("| minute | level | best stage | kill chance | 生命值 | 暴击值 | 战力 | 灵石 | purchases | largest gain (min) "
          "| artifacts | tasks claimed | returner level | returner best stage | stage-only level | stage-only best "
          "| idle level | idle best |")
    print("|" + "---:|" * 18)
    for m in SHOWN:
        if m not in g:
            continue
        x = g[m]
        print("| %d | %d | %d | %.0f %% | %s | %s | %s | %s | %d | %.1f | %d | %d | %d | %d | %d | %d | %d | %d |"
              % (m, x["level"], x["best_stage"], x["best_kill_chance"], money(x["health"]), money(x["crit"]),
                 money(x["battle_point"]), money(x["coin"]), x["purchases"], x["largest_gain_minutes"], x["artifacts"], x["tasks_claimed"],
                 r[m]["level"], r[m]["best_stage"], so[m]["level"], so[m]["best_stage"], idle[m]["level"],
                 idle[m]["best_stage"]))

    print("\n### Every seed\n")
    print("| seed | best stage at 60 / 180 / 600 | level at 60 / 180 / 600 | kill chance, minutes 10-600 "
          "| most levels a minute | largest gain (min) | artifacts at 60 / 180 / 600 | tasks claimed a day "
          "| 12 h away at 60: pays (min, exp/coin), levels | 12 h away at 240 "
          "| 战力 at 10 / 60 / 180 / 600, greedy; returner |")
    print("|---:|---|---|---|---:|---:|---|---|---|---|---|")
    for s in c.SEEDS:
        gs = by_minute("greedy", s)
        rs = by_minute("returner", s)
        kc = [x["best_kill_chance"] for x in gs.values() if x["minute"] >= 10]
        largest = max(x["largest_gain_minutes"] for x in list(gs.values()) + list(rs.values()))
        cells = []
        for ret in runs[("returner", s)][2]:
            away = ret["offline_minutes"]
            cells.append("%.0f/%.0f (%.2fx/%.2fx), +%d levels"
                         % (ret["exp_pay_minutes"], ret["coin_pay_minutes"], ret["exp_pay_minutes"] / away,
                            ret["coin_pay_minutes"] / away, ret["level_after"] - ret["level_before"]))
        rets = {60: cells[0] if cells else "", 240: cells[1] if len(cells) > 1 else ""}
        for m in (61, 241):
            gained = rs[m]["level"] - rs[m - 1]["level"]
            key = 60 if m == 61 else 240
            rets[key] += " (%d in the minute)" % gained
        steps = [xs[m]["level"] - xs[m - 1]["level"] for xs in (gs, rs) for m in xs if m - 1 in xs and m >= 6]
        days = " ".join("%d/%d" % d for d in c.task_days(runs[("greedy", s)][0]))
        points = ["%s / %s / %s / %s" % tuple(money(xs[m]["battle_point"]) for m in (10, 60, 180, MINUTES))
                  for xs in (gs, rs)]
        print("| %d | %d / %d / %d | %d / %d / %d | %.0f-%.0f %% | %d | %.1f | %d / %d / %d | %s | %s | %s | %s |"
              % (s, gs[60]["best_stage"], gs[180]["best_stage"], gs[MINUTES]["best_stage"], gs[60]["level"],
                 gs[180]["level"], gs[MINUTES]["level"], min(kc), max(kc), max(steps), largest,
                 gs[60]["artifacts"], gs[180]["artifacts"], gs[MINUTES]["artifacts"], days, rets[60], rets[240],
                 "; ".join(points)))

    notes = runs[("greedy", SEED)][1]
    print("\nGreedy, seed %d: first level-up at %s s, first purchase at %s s, battle point above 0 from %s s; "
          "lobby 生命值 %s -> %s, 暴击值 %s -> %s."
          % (SEED, notes.get("first_level_up_seconds"), notes.get("first_purchase_seconds"),
             notes.get("first_battle_point_seconds"),
             notes.get("health_first"), money(g[MINUTES]["health"]), notes.get("crit_first"),
             money(g[MINUTES]["crit"])))
    used = ", ".join("%s %d" % kv for kv in sorted(notes.get("used", {}).items()))
    print("\nPresses that changed something, greedy, seed %d: %s." % (SEED, used))

    print("\n### Fixed prizes\n")
    print("| reward | pays | typical stage | modelled minutes | live minutes, greedy, seeds %s |"
          % " / ".join(str(x) for x in c.SEEDS))
    print("|---|---|---:|---:|---|")
    for row in gc.gen_online_reward():
        t = row["time"]
        fixed = [e for e in row["reward_array"] if e["model_id"] in (6001, 6003)]
        if not fixed:
            continue
        stage = gc.typical_stage(t / 60.0)
        live = []
        for x in c.SEEDS:
            got = [p["minutes"] for p in runs[("greedy", x)][1].get("prizes", [])
                   if p["use"].startswith("@UIOnlineReward") and abs(p["minute"] - t / 60.0) < 1.0]
            live.append("%.1f" % got[0] if got else "-")
        print("| 在线 %d s | %s %s | %d | %g | %s |"
              % (t, "经验" if fixed[0]["model_id"] == 6003 else "灵石", fixed[0]["count"], stage,
                 gc.P.ONLINE_EXP_MINUTES, " / ".join(live)))

    print("\n### Bounds\n")
    print(c.DOC_BEGIN)
    print(c.doc())
    print(c.DOC_END)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
