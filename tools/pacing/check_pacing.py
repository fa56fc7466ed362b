#!/usr/bin/env python3
"""Plays glimmerfall-pacing for seeds 1, 7 and 99 (greedy and returner 600
game minutes, stage-only 30; every run in a process of its own, side by side)
and checks the curve the data set is tuned for. The runs are deterministic,
so the check reads numbers, never times. The bounds live in bounds.json.

    python3 tools/pacing/check_pacing.py path/to/glimmerfall-pacing [--minutes 600] [--seeds 1,7,99] [--jobs N]
    python3 tools/pacing/check_pacing.py --doc              (the bounds as PACING.md lists them)
    python3 tools/pacing/check_pacing.py --check-doc PACING.md

Prints one line per broken expectation and exits 1 when there is any.
"""
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "bounds.json"), encoding="utf-8") as fh:
    SPEC = json.load(fh)
B = {b["name"]: b["value"] for b in SPEC["bounds"]}
SEEDS = tuple(SPEC["seeds"])
STAGE_ONLY_MINUTES = SPEC["stage_only_minutes"]
RETURNS_AT = tuple(SPEC["returns_at"])
EARLY = B["early_minutes"]
KILL_CHANCE = tuple(B["kill_chance_percent"])
OFFLINE_PAY = tuple(B["offline_pay"])
MOST_LEVELS_A_MINUTE = B["most_levels_a_minute"]
MOST_GAIN_MINUTES = B["most_gain_minutes"]
PRIZE_MINUTES = tuple(B["prize_minutes"])
INTS = ("minute", "level", "chosen_stage", "best_stage", "kills", "purchases", "artifacts", "tasks_claimed",
        "tasks_listed", "battle_point")
FLOATS = ("largest_gain_minutes", "kill_chance", "best_kill_chance", "offline_minutes", "offline_pay_minutes")
DOC_BEGIN = "<!-- bounds: written by tools/pacing/check_pacing.py --doc from bounds.json -->"
DOC_END = "<!-- end of bounds -->"


def doc():
    """The bounds as a Markdown list, in bounds.json's order and words."""
    lines = ["For seeds %s (greedy and returner %d minutes, stage-only %d, returns at minutes %s):"
             % (", ".join(str(x) for x in SEEDS), SPEC["minutes"], STAGE_ONLY_MINUTES,
                " and ".join(str(m) for m in RETURNS_AT)), ""]
    for b in SPEC["bounds"]:
        said = b["says"].format(b["value"])
        if b.get("with_previous") and lines[-1].startswith("* "):
            lines[-1] = lines[-1][:-1] + " " + said + ";"
        else:
            lines.append("* %s;" % said)
    lines[-1] = lines[-1][:-1] + "."
    return "\n".join(lines)


def check_doc(path):
    with open(path, encoding="utf-8") as fh:
        text = fh.read()
    if DOC_BEGIN not in text or DOC_END not in text:
        print("%s: no bounds block (%s ... %s)" % (path, DOC_BEGIN, DOC_END))
        return 1
    # A section pasted twice (a heading, a table, a summary line) says nothing new.
    seen = set()
    for block in (b.strip() for b in text.split("\n\n")):
        if block and block in seen:
            print("%s: written twice: %s" % (path, block.splitlines()[0][:80]))
            return 1
        seen.add(block)
    shown = text.split(DOC_BEGIN, 1)[1].split(DOC_END, 1)[0].strip()
    if shown != doc():
        print("%s: the bounds block differs from bounds.json; write it again with --doc" % path)
        return 1
    print("PACING.md bounds OK")
    return 0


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
            if parts and parts[0] == "prize":
                # prize KIND minute M USE minutes W
                notes.setdefault("prizes", []).append(
                    {"kind": parts[1], "minute": float(parts[3]), "use": parts[4], "minutes": float(parts[6])})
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
    for m in range(B["levels_a_minute_from"], minutes + 1):
        if m in level and m - 1 in level and level[m] - level[m - 1] > MOST_LEVELS_A_MINUTE:
            faults.append("%s: minute %d adds %d levels" % (name, m, level[m] - level[m - 1]))
    for r in rows:
        if r["largest_gain_minutes"] > MOST_GAIN_MINUTES:
            faults.append("%s: minute %d has a purchase, claim or return worth %.1f minutes of income"
                          % (name, r["minute"], r["largest_gain_minutes"]))


def check_battle_point(name, rows, notes, minutes, faults):
    """The battle point follows the purchases that make the hero hit harder:
    above 0 from the first purchase's minute on, rising in every window of
    the early minutes."""
    first_buy = float(notes.get("first_purchase_seconds", -1))
    if first_buy < 0:
        faults.append("%s: no purchase, so no battle point" % name)
        return
    for r in rows:
        if r["minute"] * 60 >= first_buy and r["battle_point"] <= 0:
            faults.append("%s: minute %d battle point %d, after the first purchase at %.2f s"
                          % (name, r["minute"], r["battle_point"], first_buy))
            break
    point = {0: 0}
    for r in rows:
        point[r["minute"]] = r["battle_point"]
    w = B["battle_point_rises_every"]
    for m in range(0, min(EARLY, minutes) - w + 1, w):
        if m + w in point and point[m + w] <= point[m]:
            faults.append("%s: battle point does not rise in minutes %d-%d (%d)" % (name, m, m + w, point[m]))


def check_greedy(name, rows, notes, minutes, faults):
    level = {0: 0}
    best = {0: 1}
    for r in rows:
        level[r["minute"]] = r["level"]
        best[r["minute"]] = r["best_stage"]
    first_level = float(notes.get("first_level_up_seconds", -1))
    first_buy = float(notes.get("first_purchase_seconds", -1))
    if not 0 <= first_level <= B["first_level_up_seconds"]:
        faults.append("%s: first level-up at %.2f s, not within %g s" % (name, first_level, B["first_level_up_seconds"]))
    if not 0 <= first_buy <= B["first_purchase_seconds"]:
        faults.append("%s: first purchase at %.2f s, not within %g s" % (name, first_buy, B["first_purchase_seconds"]))
    early = min(EARLY, minutes)
    w = B["level_rises_every"]
    for m in range(0, early - w + 1, w):
        if m + w in level and level[m + w] <= level[m]:
            faults.append("%s: level does not rise in minutes %d-%d (%d)" % (name, m, m + w, level[m]))
    w = B["best_stage_rises_every"]
    for m in range(0, min(B["best_stage_rises_until"], minutes), w):
        if m + w in best and best[m + w] <= best[m]:
            faults.append("%s: best stage does not rise in minutes %d-%d (%d)" % (name, m, m + w, best[m]))
    at_early = next((r for r in rows if r["minute"] == early), None)
    first_health, first_crit = int(notes.get("health_first", 0)), int(notes.get("crit_first", 0))
    if at_early:
        for what, first, last in (("生命值", first_health, at_early["health"]), ("暴击值", first_crit, at_early["crit"])):
            if first <= 0 or last < B["lobby_growth_fold"] * first:
                faults.append("%s: lobby %s grows from %d to %d by minute %d, less than %g-fold"
                              % (name, what, first, last, early, B["lobby_growth_fold"]))
    low, high = KILL_CHANCE
    for r in rows:
        if r["minute"] >= B["kill_chance_from_minute"] and not low <= r["best_kill_chance"] <= high:
            faults.append("%s: minute %d kill chance at the best stage %.1f %%, not within %g-%g %%"
                          % (name, r["minute"], r["best_kill_chance"], low, high))
    low, high = PRIZE_MINUTES
    for p in notes.get("prizes", []):
        if p["minute"] < B["first_day_minutes"] and not low <= p["minutes"] <= high:
            faults.append("%s: minute %.1f: %s paid %s worth %.2f minutes of live income, not %g-%g"
                          % (name, p["minute"], p["use"], p["kind"], p["minutes"], low, high))
    last = rows[-1] if rows else {}
    if minutes >= SPEC["minutes"] and last.get("artifacts", 0) < B["artifacts_by_end"]:
        faults.append("%s: %d artifacts activated by minute %d, fewer than %d"
                      % (name, last.get("artifacts", 0), minutes, B["artifacts_by_end"]))
    if minutes >= SPEC["minutes"] and full_task_days(rows) < B["all_daily_tasks_on_a_day"]:
        faults.append("%s: every listed daily task claimed on %d day(s) of the run, fewer than %d (most in a day: %s)"
                      % (name, full_task_days(rows), B["all_daily_tasks_on_a_day"], task_days(rows)))


def task_days(rows):
    """The most daily tasks claimed on each day of the run, and the number
    listed: a day ends where the count of claimed tasks falls (the reset)."""
    days, prev = [], None
    for r in rows:
        if prev is None or r["tasks_claimed"] < prev:
            days.append((0, r["tasks_listed"]))
        days[-1] = (max(days[-1][0], r["tasks_claimed"]), r["tasks_listed"])
        prev = r["tasks_claimed"]
    return days


def full_task_days(rows):
    return sum(1 for claimed, listed in task_days(rows) if listed > 0 and claimed >= listed)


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
    if argv[1] == "--doc":
        print(doc())
        return 0
    if argv[1] == "--check-doc":
        return check_doc(argv[2])
    binary = argv[1]
    minutes = int(argv[argv.index("--minutes") + 1]) if "--minutes" in argv else SPEC["minutes"]
    jobs_at_most = int(argv[argv.index("--jobs") + 1]) if "--jobs" in argv else os.cpu_count() or 1
    seeds = tuple(int(s) for s in argv[argv.index("--seeds") + 1].split(",")) if "--seeds" in argv else SEEDS
    jobs = {}
    with ThreadPoolExecutor(max_workers=max(1, min(len(seeds) * 3, jobs_at_most))) as pool:
        for seed in seeds:
            jobs[("greedy", seed)] = pool.submit(play, binary, "greedy", minutes, seed)
            jobs[("returner", seed)] = pool.submit(play, binary, "returner", minutes, seed)
            jobs[("stage-only", seed)] = pool.submit(play, binary, "stage-only", STAGE_ONLY_MINUTES, seed)
        runs = {k: f.result() for k, f in jobs.items()}

    faults = []
    for seed in seeds:
        greedy, notes, _ = runs[("greedy", seed)]
        returner, returner_notes, returns = runs[("returner", seed)]
        stage_only, _, _ = runs[("stage-only", seed)]
        g = "greedy seed %d" % seed
        r = "returner seed %d" % seed
        check_run(g, greedy, minutes, faults)
        check_greedy(g, greedy, notes, minutes, faults)
        check_run(r, returner, minutes, faults)
        check_battle_point(g, greedy, notes, minutes, faults)
        check_battle_point(r, returner, returner_notes, minutes, faults)
        check_returns(r, returns, sum(1 for m in RETURNS_AT if m < minutes), faults)
        g30 = next((x["best_stage"] for x in greedy if x["minute"] == STAGE_ONLY_MINUTES), None)
        s30 = next((x["best_stage"] for x in stage_only if x["minute"] == STAGE_ONLY_MINUTES), None)
        if g30 is None or s30 is None:
            faults.append("seed %d: no minute %d in the runs" % (seed, STAGE_ONLY_MINUTES))
        elif s30 > B["stage_only_share"] * g30:
            faults.append("seed %d: stage-only best stage %d at minute %d is more than %.3g of the greedy "
                          "player's %d" % (seed, s30, STAGE_ONLY_MINUTES, B["stage_only_share"], g30))

        def at(rows, m):
            return next((x for x in rows if x["minute"] == m), {})
        kc = [x["best_kill_chance"] for x in greedy if x["minute"] >= B["kill_chance_from_minute"]]
        first_day = [p["minutes"] for p in notes.get("prizes", []) if p["minute"] < B["first_day_minutes"]]
        ratios = ["%.2f/%.2f" % (x["exp_pay_minutes"] / x["offline_minutes"], x["coin_pay_minutes"] / x["offline_minutes"])
                  for x in returns if x.get("offline_minutes")]
        print("seed %d: greedy best stage %s at minute 180, %s at %d; level %s, %s; kill chance %.0f-%.0f %%; "
              "largest gain %.1f min; returner pay exp/coin per minute away %s; artifacts %s; "
              "daily tasks claimed a day %s; fixed prizes of the first day %s min; "
              "battle point at minutes 10/60/180/%d %s, first above 0 at %s s"
              % (seed, at(greedy, 180).get("best_stage"), at(greedy, minutes).get("best_stage"), minutes,
                 at(greedy, 180).get("level"), at(greedy, minutes).get("level"), min(kc or [0]), max(kc or [0]),
                 max([x["largest_gain_minutes"] for x in greedy + returner] or [0]), " ".join(ratios),
                 at(greedy, minutes).get("artifacts"), " ".join("%d/%d" % d for d in task_days(greedy)),
                 "%.1f-%.1f" % (min(first_day or [0]), max(first_day or [0])), minutes,
                 "/".join(str(at(greedy, m).get("battle_point")) for m in (10, 60, 180, minutes)),
                 notes.get("first_battle_point_seconds")))
    for f in faults:
        print(f)
    if faults:
        print("%d pacing fault(s)" % len(faults))
        return 1
    print("pacing OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
