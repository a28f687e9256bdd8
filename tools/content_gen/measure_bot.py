#!/usr/bin/env python3
"""Plays the game with the bot on fixed seeds, once per purchase policy, and writes the
figures docs/levels.md shows (tools/content_gen/bot_figures.json); then regenerates the docs.

    tools/content_gen/measure_bot.py build/debug/app/trowel [--seeds 20] [--jobs 4]
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIGURES = os.path.join(HERE, "bot_figures.json")
POLICIES = ("all", "gates", "nothing")
LEVEL_LINE = re.compile(r"Level (\d+) complete: (\d+) cells dug, (\d+) pieces shown, (\d+) upgrades, ([\d.]+) game s")
STOP_LINE = re.compile(r"Autoplay stuck: stopped by the gate (\S+) .* in level (\d+)")


def play(trowel, seed, policy):
    data = tempfile.mkdtemp(prefix="trowel-measure-")
    try:
        run = subprocess.run([trowel, "--headless", "--autoplay", "--data-dir", data, "--seed", str(seed),
                              "--autoplay-buys", policy], capture_output=True, text=True, timeout=1800)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    levels = {int(m[0]): {"seconds": float(m[4]), "upgrades": int(m[3])} for m in LEVEL_LINE.findall(run.stdout)}
    stop = STOP_LINE.search(run.stdout)
    return seed, policy, levels, (stop.group(1), int(stop.group(2))) if stop else None, run.returncode


def summary(values, digits):
    mean = sum(values) / len(values)
    return {"mean": round(mean, digits), "min": round(min(values), digits), "max": round(max(values), digits),
            "runs": len(values)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("trowel")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    # Seed 1 once more: the figures are reproducible when both of its runs agree.
    runs = [(s, p) for p in POLICIES for s in range(1, args.seeds + 1)] + [(1, "all")]
    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for result in pool.map(lambda r: play(os.path.abspath(args.trowel), *r), runs):
            results.append(result)
    repeat = results.pop()
    first = next(r for r in results if r[0] == 1 and r[1] == "all")
    figures = {"seeds": args.seeds, "levels": {}, "stops": {}, "failures": [], "reproducible": repeat[2] == first[2]}
    for seed, policy, levels, stop, status in results:
        finished = policy == "nothing" or (status == 0 and len(levels) == 5)
        if not finished:
            figures["failures"].append("seed %d, %s: exit %d after %d levels" % (seed, policy, status, len(levels)))
        if stop:
            key = "%s in level %d" % stop
            figures["stops"][key] = figures["stops"].get(key, 0) + 1
    for policy in ("all", "gates"):
        for n in range(1, 6):
            done = [levels[n] for _s, p, levels, _stop, _st in results if p == policy and n in levels]
            if not done:
                continue
            entry = figures["levels"].setdefault(str(n), {})
            entry[policy] = {"seconds": summary([d["seconds"] for d in done], 1),
                             "upgrades": summary([d["upgrades"] for d in done], 1)}
    with open(FIGURES, "w") as out:
        json.dump(figures, out, indent=1, sort_keys=True)
        out.write("\n")
    print(json.dumps(figures, indent=1, sort_keys=True))
    subprocess.run([sys.executable, os.path.join(HERE, "levels.py")], check=True)
    return 1 if figures["failures"] else 0


if __name__ == "__main__":
    sys.exit(main())
