#!/usr/bin/env python3
"""Runs glimmerfall-pacing for the greedy and the stage-only player (seed 7,
180 game minutes) and checks the curve the data set is tuned for. The runs
are deterministic, so the check reads numbers, never times.

    python3 tools/pacing/check_pacing.py path/to/glimmerfall-pacing [--minutes 180]

Prints one line per broken expectation and exits 1 when there is any.
"""
import subprocess
import sys

SEED = 7


def parse(text):
    rows, notes = [], {}
    lines = text.splitlines()
    header = lines[0].split()
    for ln in lines[1:]:
        if ln.startswith("#"):
            parts = ln[1:].split()
            for k, v in zip(parts[0::2], parts[1::2]):
                notes[k] = v
            continue
        vals = ln.split()
        row = dict(zip(header, vals))
        for k in ("minute", "level", "chosen_stage", "best_stage", "kills", "purchases"):
            row[k] = int(row[k])
        row["largest_gain_minutes"] = float(row["largest_gain_minutes"])
        rows.append(row)
    return rows, notes


def start(binary, player, minutes):
    return subprocess.Popen([binary, "--minutes", str(minutes), "--seed", str(SEED), "--player", player],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def finish(proc, player):
    out, err = proc.communicate()
    if proc.returncode != 0:
        sys.exit("glimmerfall-pacing --player %s failed (%d): %s" % (player, proc.returncode, err.strip()))
    return parse(out)


def check(greedy, greedy_notes, stage_only, minutes):
    faults = []
    level = {0: 0}
    best = {0: 1}
    for r in greedy:
        level[r["minute"]] = r["level"]
        best[r["minute"]] = r["best_stage"]
    if len(greedy) != minutes:
        faults.append("greedy: %d minute lines, expected %d" % (len(greedy), minutes))

    first_level = float(greedy_notes.get("first_level_up_seconds", -1))
    first_buy = float(greedy_notes.get("first_purchase_seconds", -1))
    if not 0 <= first_level <= 20:
        faults.append("greedy: first level-up at %.2f s, not within 20 s" % first_level)
    if not 0 <= first_buy <= 30:
        faults.append("greedy: first purchase at %.2f s, not within 30 s" % first_buy)

    for m in range(0, minutes - 9, 10):
        if m + 10 in level and level[m + 10] <= level[m]:
            faults.append("greedy: level does not rise in minutes %d-%d (%d)" % (m, m + 10, level[m]))
    for m in range(6, minutes + 1):
        if m in level and level[m] - level[m - 1] > 10:
            faults.append("greedy: minute %d adds %d levels" % (m, level[m] - level[m - 1]))
    for r in greedy:
        if r["largest_gain_minutes"] > 300:
            faults.append("greedy: minute %d has a purchase or claim worth %.1f minutes of income"
                          % (r["minute"], r["largest_gain_minutes"]))
    for m in range(0, min(60, minutes), 20):
        if m + 20 in best and best[m + 20] <= best[m]:
            faults.append("greedy: best stage does not rise in minutes %d-%d (%d)" % (m, m + 20, best[m]))

    for first, last, what in (("health_first", "health_last", "生命值"), ("crit_first", "crit_last", "暴击值")):
        a, b = int(greedy_notes.get(first, 0)), int(greedy_notes.get(last, 0))
        if a <= 0 or b < 10 * a:
            faults.append("greedy: lobby %s grows from %d to %d, less than tenfold" % (what, a, b))

    g30 = next((r["best_stage"] for r in greedy if r["minute"] == 30), None)
    s30 = next((r["best_stage"] for r in stage_only if r["minute"] == 30), None)
    if g30 is None or s30 is None:
        faults.append("no minute 30 in the runs")
    elif 3 * s30 > g30:
        faults.append("stage-only best stage %d at minute 30 is more than a third of the greedy player's %d"
                      % (s30, g30))
    return faults


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    binary = argv[1]
    minutes = int(argv[argv.index("--minutes") + 1]) if "--minutes" in argv else 180
    procs = {p: start(binary, p, minutes) for p in ("greedy", "stage-only")}
    greedy, notes = finish(procs["greedy"], "greedy")
    stage_only, _ = finish(procs["stage-only"], "stage-only")
    faults = check(greedy, notes, stage_only, minutes)
    last = greedy[-1] if greedy else {}
    print("greedy after %d minutes: level %s, best stage %s, %s purchases; stage-only best stage at minute 30: %s"
          % (minutes, last.get("level"), last.get("best_stage"), last.get("purchases"),
             stage_only[29]["best_stage"] if len(stage_only) >= 30 else "?"))
    for f in faults:
        print(f)
    if faults:
        print("%d pacing fault(s)" % len(faults))
        return 1
    print("pacing OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
