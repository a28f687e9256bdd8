#!/usr/bin/env python3
"""Writes a copy of the content folder whose last level is ten times the size of the
shipped one, for measuring how the frame cost grows with a level.

    tools/content_gen/big_level.py OUT [--scale N]

OUT receives the whole content folder with Scenes/Level5.json replaced by a level built
from level 5's plan with N times its dig cells (default 10: 512 cells against 50), spread
over more and larger fields, the zone columns and unlockables pushed outwards to make
room. Everything else (ids, save keys, catalogues) stays level 5's, so the bot and the
save treat it as level 5. Play it with `trowel --content OUT`, or point TROWEL_CONTENT_DIR
at OUT for the benchmarks.
"""
import argparse
import json
import math
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(__file__))
import levels  # noqa: E402

SOURCE = os.path.join(os.path.dirname(__file__), "..", "..", "content")


def big_layout(base, scale):
    """Level 5's layout with `scale` times its dig cells in as many square fields side by side."""
    cells = sum(dx * dz for _x, dx, dz in base["fields"]) * scale
    count = len(base["fields"])
    edge = max(2, round(math.sqrt(cells / count)))
    gap = 2
    width = count * edge + (count - 1) * gap
    first = -width / 2 + edge / 2
    fields = [(first + k * (edge + gap), edge, edge) for k in range(count)]
    side = math.ceil(width / 2) + 4
    unlockables = [(name, math.copysign(side, x), z, price, required)
                   for name, x, z, price, required in base["unlockables"]]
    return {"west": -side, "east": side, "fields": fields, "unlockables": unlockables}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", help="folder to write the content copy to")
    parser.add_argument("--scale", type=int, default=10, help="times level 5's dig cells (default 10)")
    args = parser.parse_args()
    if args.scale < 1:
        raise SystemExit("--scale needs a whole number from 1 up")

    number = len(levels.LEVELS)
    layout = big_layout(levels.LEVELS[number - 1], args.scale)
    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    shutil.copytree(SOURCE, args.out)
    level = levels.Level(number, layout)
    with open(os.path.join(args.out, "Scenes", "Level%d.json" % number), "w") as out:
        json.dump(level.scene(), out, indent=1)
        out.write("\n")
    cells = sum(f["dx"] * f["dz"] for f in level.fields)
    print("Level%d: %d dig cells in %d fields, written to %s" % (number, cells, len(level.fields), args.out))


if __name__ == "__main__":
    main()
