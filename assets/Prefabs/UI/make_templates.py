#!/usr/bin/env python3
"""Runs every screen-template generator (*_make.py) in this folder.

    python3 make_templates.py            writes the templates here
    python3 make_templates.py --verify   writes them into a scratch folder and fails
                                         when a committed template differs, is missing
                                         or is not produced by any generator

Each template is written by exactly one generator; the output depends on nothing
but the generator sources. Both runs list what the layout kit moved to fit a
board between the margins or to set a banner on its board's edge.
"""
import filecmp
import glob
import os
import runpy
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import layout_kit  # noqa: E402


def generators():
    return sorted(glob.glob(os.path.join(HERE, "*_make.py")))


def write_all(out):
    """Runs every generator into out; returns the fits the kit made on the way."""
    layout_kit.OUT = out
    del layout_kit.fitted[:]
    for g in generators():
        runpy.run_path(g, run_name="__main__")
    return list(layout_kit.fitted)


def show_fits(fits):
    for line in layout_kit.fit_report(fits):
        print(line)


def templates(folder):
    have = set()
    for sub in ("", "WrapGroup"):
        d = os.path.join(folder, sub)
        if os.path.isdir(d):
            have |= {os.path.join(sub, f) for f in os.listdir(d) if f.endswith(".json")}
    return have


def verify():
    with tempfile.TemporaryDirectory() as tmp:
        show_fits(write_all(tmp))
        fresh, have = templates(tmp), templates(HERE)
        bad = 0
        for f in sorted(fresh):
            if f not in have:
                print("missing from the committed templates: %s" % f)
                bad += 1
            elif not filecmp.cmp(os.path.join(tmp, f), os.path.join(HERE, f), shallow=False):
                print("differs from a fresh generation: %s" % f)
                bad += 1
        for f in sorted(have - fresh):
            print("not produced by any generator: %s" % f)
            bad += 1
        print("%d templates from %d generators, %d stale" % (len(fresh), len(generators()), bad))
        return bad


def main(args):
    if args and args[0] == "--verify":
        return 1 if verify() else 0
    show_fits(write_all(HERE))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
