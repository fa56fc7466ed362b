#!/usr/bin/env python3
"""Plays glimmerfall-pacing for seeds 1, 7 and 99 (greedy and returner 600
game minutes, stage-only 30; every run in a process of its own, side by side)
and checks the curve the data set is tuned for. The runs are deterministic,
so the check reads numbers, never times.

    python3 tools/pacing/check_pacing.py path/to/glimmerfall-pacing [--minutes 600] [--seeds 1,7,99]

Prints one line per broken expectation and exits 1 when there is any.
"""
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

SEEDS = (1, 7, 99)
EARLY = 180          # the first targets hold over the first three hours
STAGE_ONLY_MINUTES = 30
KILL_CHANCE = (20.0, 200.0)   # percent, at the best stage, from minute 10
OFFLINE_PAY = (0.3, 1.0)      # minutes of live income per minute away
MOST_LEVELS_A_MINUTE = 10
MOST_GAIN_MINUTES = 300.0
INTS = ("minute", "level", "chosen_stage", "best_stage", "kills", "purchases")
FLOATS = ("largest_gain_minutes", "kill_chance", "best_kill_chance", "offline_minutes", "offline_pay_minutes")


def parse(text):
    rows, notes, returns = [], {}, []
    lines = text.splitlines()
    header = lines[0].split()
    for ln in lines[1:]:
        if ln.startswith("#"):
            parts = ln[1:].split()
            if parts and parts[0] == "return":
                returns.append(dict(zip(parts[1::2], (float(v) for v in parts[2::2]))))
                continue
            if parts and parts[0] == "used":
                notes["used"] = dict(zip(parts[1::2], (int(v) for v in parts[2::2])))
                continue
            for k, v in zip(parts[0::2], parts[1::2]):
                notes[k] = v
            continue
        row = dict(zip(header, ln.split()))
        for k in INTS:
            row[k] = int(row[k])
        for k in FLOATS:
            row[k] = float(row[k])
        row["health"] = int(row["health"])
        row["crit"] = int(row["crit"])
        rows.append(row)
    return rows, notes, returns


def play(binary, player, minutes, seed):
    proc = subprocess.run([binary, "--minutes", str(minutes), "--seed", str(seed), "--player", player],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if proc.returncode != 0:
        sys.exit("glimmerfall-pacing --player %s --seed %d failed (%d): %s"
                 % (player, seed, proc.returncode, proc.stderr.strip()))
    return parse(proc.stdout)


def check_run(name, rows, minutes, faults):
    """Targets every player that plays the whole run meets."""
    if len(rows) != minutes:
        faults.append("%s: %d minute lines, expected %d" % (name, len(rows), minutes))
    level = {0: 0}
    for r in rows:
        level[r["minute"]] = r["level"]
    for m in range(6, minutes + 1):
        if m in level and m - 1 in level and level[m] - level[m - 1] > MOST_LEVELS_A_MINUTE:
            faults.append("%s: minute %d adds %d levels" % (name, m, level[m] - level[m - 1]))
    for r in rows:
        if r["largest_gain_minutes"] > MOST_GAIN_MINUTES:
            faults.append("%s: minute %d has a purchase, claim or return worth %.1f minutes of income"
                          % (name, r["minute"], r["largest_gain_minutes"]))


def check_greedy(name, rows, notes, minutes, faults):
    level = {0: 0}
    best = {0: 1}
    for r in rows:
        level[r["minute"]] = r["level"]
        best[r["minute"]] = r["best_stage"]
    first_level = float(notes.get("first_level_up_seconds", -1))
    first_buy = float(notes.get("first_purchase_seconds", -1))
    if not 0 <= first_level <= 20:
        faults.append("%s: first level-up at %.2f s, not within 20 s" % (name, first_level))
    if not 0 <= first_buy <= 30:
        faults.append("%s: first purchase at %.2f s, not within 30 s" % (name, first_buy))
    early = min(EARLY, minutes)
    for m in range(0, early - 9, 10):
        if m + 10 in level and level[m + 10] <= level[m]:
            faults.append("%s: level does not rise in minutes %d-%d (%d)" % (name, m, m + 10, level[m]))
    for m in range(0, min(60, minutes), 20):
        if m + 20 in best and best[m + 20] <= best[m]:
            faults.append("%s: best stage does not rise in minutes %d-%d (%d)" % (name, m, m + 20, best[m]))
    at_early = next((r for r in rows if r["minute"] == early), None)
    first_health, first_crit = int(notes.get("health_first", 0)), int(notes.get("crit_first", 0))
    if at_early:
        for what, first, last in (("生命值", first_health, at_early["health"]), ("暴击值", first_crit, at_early["crit"])):
            if first <= 0 or last < 10 * first:
                faults.append("%s: lobby %s grows from %d to %d by minute %d, less than tenfold"
                              % (name, what, first, last, early))
    low, high = KILL_CHANCE
    for r in rows:
        if r["minute"] >= 10 and not low <= r["best_kill_chance"] <= high:
            faults.append("%s: minute %d kill chance at the best stage %.1f %%, not within %g-%g %%"
                          % (name, r["minute"], r["best_kill_chance"], low, high))


def check_returns(name, returns, expected, faults):
    if len(returns) != expected:
        faults.append("%s: %d returns, expected %d" % (name, len(returns), expected))
    low, high = OFFLINE_PAY
    for ret in returns:
        away = ret.get("offline_minutes", 0)
        for what in ("exp", "coin"):
            pay = ret.get(what + "_pay_minutes", 0)
            ratio = pay / away if away > 0 else 0
            if not low <= ratio <= high:
                faults.append("%s: %.0f minutes away pay %.1f minutes of live %s income (%.2fx), not %g-%gx"
                              % (name, away, pay, what, ratio, low, high))


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    binary = argv[1]
    minutes = int(argv[argv.index("--minutes") + 1]) if "--minutes" in argv else 600
    seeds = tuple(int(s) for s in argv[argv.index("--seeds") + 1].split(",")) if "--seeds" in argv else SEEDS
    jobs = {}
    with ThreadPoolExecutor(max_workers=max(1, min(len(seeds) * 3, os.cpu_count() or 1))) as pool:
        for seed in seeds:
            jobs[("greedy", seed)] = pool.submit(play, binary, "greedy", minutes, seed)
            jobs[("returner", seed)] = pool.submit(play, binary, "returner", minutes, seed)
            jobs[("stage-only", seed)] = pool.submit(play, binary, "stage-only", STAGE_ONLY_MINUTES, seed)
        runs = {k: f.result() for k, f in jobs.items()}

    faults = []
    for seed in seeds:
        greedy, notes, _ = runs[("greedy", seed)]
        returner, _, returns = runs[("returner", seed)]
        stage_only, _, _ = runs[("stage-only", seed)]
        g = "greedy seed %d" % seed
        r = "returner seed %d" % seed
        check_run(g, greedy, minutes, faults)
        check_greedy(g, greedy, notes, minutes, faults)
        check_run(r, returner, minutes, faults)
        check_returns(r, returns, sum(1 for m in (60, 240) if m < minutes), faults)
        g30 = next((x["best_stage"] for x in greedy if x["minute"] == 30), None)
        s30 = next((x["best_stage"] for x in stage_only if x["minute"] == 30), None)
        if g30 is None or s30 is None:
            faults.append("seed %d: no minute 30 in the runs" % seed)
        elif 3 * s30 > g30:
            faults.append("seed %d: stage-only best stage %d at minute 30 is more than a third of the greedy "
                          "player's %d" % (seed, s30, g30))

        def at(rows, m):
            return next((x for x in rows if x["minute"] == m), {})
        kc = [x["best_kill_chance"] for x in greedy if x["minute"] >= 10]
        ratios = ["%.2f/%.2f" % (x["exp_pay_minutes"] / x["offline_minutes"], x["coin_pay_minutes"] / x["offline_minutes"])
                  for x in returns if x.get("offline_minutes")]
        print("seed %d: greedy best stage %s at minute 180, %s at %d; level %s, %s; kill chance %.0f-%.0f %%; "
              "largest gain %.1f min; returner pay exp/coin per minute away %s"
              % (seed, at(greedy, 180).get("best_stage"), at(greedy, minutes).get("best_stage"), minutes,
                 at(greedy, 180).get("level"), at(greedy, minutes).get("level"), min(kc or [0]), max(kc or [0]),
                 max([x["largest_gain_minutes"] for x in greedy + returner] or [0]), " ".join(ratios)))
    for f in faults:
        print(f)
    if faults:
        print("%d pacing fault(s)" % len(faults))
        return 1
    print("pacing OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
