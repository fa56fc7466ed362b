#!/usr/bin/env python3
"""Whole-process start-up times of the game binary: `--help`, and a headless
start to the title with the late-game save in the slot (`--headless --frames 2`),
each the median of many runs on a fixed set of CPUs.

    python3 tools/startup_time.py [--binary FILE]... [--runs N] [--cpus 0,1]
                                  [--instructions]

--binary    the game binary to time (default build-dev/glimmerfall); give it
            more than once to compare builds: their runs are interleaved, so a
            change in the machine's load touches each the same
--runs      runs of each command and binary (default 15)
--cpus      the CPUs the runs may use (default 0,1: a two-core machine)
--instructions
            also counts each command's instructions once under valgrind's
            callgrind (every thread, the program loader included), a figure
            the machine's load does not move

Before timing, a data folder is made with the late save (the game writes the
slot itself from tests/fixtures/saves/late_game.json), and each binary is
checked to show the title's texts after its second frame. The load average is
printed before and after: wall times on a busy machine are only comparable
within one run of this script.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TITLE_TEXTS = {
    "@UIStart/ContentRoot/Title": "微光之境",
    "@UIStart/ContentRoot/SubTitle": "放置修仙 · 御剑斩妖",
    "@UIStart/ContentRoot/StartGameBtn/Text": "开始游戏",
    "@UIStart/ContentRoot/Hint": "点击开始进入游戏",
}


def run_script(binary, data_dir, lines):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        script = f.name
    try:
        out = subprocess.run([binary, "--headless", "--data-dir", data_dir, "--script", script],
                             capture_output=True, text=True, cwd=ROOT, check=False)
    finally:
        os.unlink(script)
    if out.returncode != 0:
        sys.exit("%s --script exited with %d: %s" % (binary, out.returncode, out.stderr.strip()[-400:]))
    return out.stdout.splitlines()


def make_late_save(binary, data_dir):
    fixture = os.path.join(ROOT, "tests/fixtures/saves/late_game.json")
    out = run_script(binary, data_dir, ["frames 3", "player-load " + fixture, "quit"])
    if "player-load = ok" not in out:
        sys.exit("the late save could not be loaded: " + " | ".join(out))


def check_title(binary, data_dir):
    lines = ["frames 2"] + ["text " + path for path in TITLE_TEXTS]
    out = run_script(binary, data_dir, lines)
    for path, want in TITLE_TEXTS.items():
        if "text %s = %s" % (path, want) not in out:
            sys.exit("%s: frame 2 does not show the title's %s (%s)" % (binary, path, " | ".join(out)))


def wall_ms(cmd):
    """A run that fails would time as fast as it fails: it ends the timing."""
    start = time.perf_counter()
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=ROOT, check=False)
    ms = (time.perf_counter() - start) * 1000.0
    if done.returncode != 0:
        sys.exit("%s exited with %d, nothing timed: %s"
                 % (" ".join(cmd), done.returncode, done.stderr.decode(errors="replace").strip()[-400:]))
    return ms


def instructions(cmd):
    with tempfile.TemporaryDirectory() as tmp:
        out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + tmp + "/cg.out"] + cmd,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, cwd=ROOT, check=False)
    m = re.search(r"Collected : (\d+)", out.stderr)
    return int(m.group(1)) if m else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", action="append")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--cpus", default="0,1")
    ap.add_argument("--instructions", action="store_true")
    args = ap.parse_args()
    binaries = [os.path.abspath(b) for b in (args.binary or [os.path.join(ROOT, "build-dev/glimmerfall")])]
    # The children inherit the affinity, and no extra program starts each run.
    os.sched_setaffinity(0, {int(c) for c in args.cpus.split(",")})

    work = tempfile.mkdtemp(prefix="glimmer-startup-")
    try:
        seed_dir = os.path.join(work, "seed")
        make_late_save(binaries[0], seed_dir)
        dirs = {}
        for i, b in enumerate(binaries):
            dirs[b] = os.path.join(work, "run%d" % i)
            shutil.copytree(seed_dir, dirs[b])
            check_title(b, dirs[b])
        commands = {}
        for b in binaries:
            commands[(b, "--help")] = [b, "--help"]
            commands[(b, "title")] = [b, "--headless", "--frames", "2", "--data-dir", dirs[b]]
        print("load before: %.2f %.2f %.2f" % os.getloadavg())
        times = {key: [] for key in commands}
        for _ in range(args.runs):
            for key, cmd in commands.items():
                times[key].append(wall_ms(cmd))
        print("load after:  %.2f %.2f %.2f" % os.getloadavg())
        for (b, what), ts in times.items():
            line = "%-6s median %6.1f ms  min %6.1f  max %6.1f  (%d runs)  %s" % (
                what, statistics.median(ts), min(ts), max(ts), len(ts), b)
            if args.instructions:
                ir = instructions(commands[(b, what)])
                line += "  instructions %s" % ("%.1fM" % (ir / 1e6) if ir else "?")
            print(line)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
