#!/usr/bin/env python3
"""Writes a copy of the content folder whose last level is ten times the size of the
shipped one, for measuring how the frame cost grows with a level.

    tools/content_gen/big_level.py OUT [--scale N]

OUT receives the whole content folder with the last level's scene replaced by one built from
its layout with about N times its dig cells (default 10: 244 cells against 24). Each field
grows by the square root of N along both sides; whatever lies north of a field (the gates
with their pads, the later fields, a far exit) moves north by what the field grew, and the
pads and zone columns move outwards to clear the wider fields. The level's trash grows with
its soil, so the supply of soil per find stays what the shipped level has and the content
rules still hold; its collectable pieces stay those of its exhibit. Everything else (ids,
save keys, prices, catalogues) stays the shipped level's, so the bot and the save treat it
as that level. Play it with `trowel --content OUT`, or point TROWEL_CONTENT_DIR at OUT for
the benchmarks.
"""
import argparse
import json
import math
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogues  # noqa: E402
import dressing  # noqa: E402
import levels  # noqa: E402

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
PAD_CLEARANCE = 0.5  # between a gate's pad and the widest field's trigger, as levels.py asks


def cells_of(fields):
    return sum(dx * dz for _x, dx, dz, _near in fields)


def grown_fields(fields, scale):
    """Each field's sides times sqrt(scale), rounded, so the cells come to about `scale` times."""
    side = math.sqrt(scale)
    return [(x, max(1, round(dx * side)), max(1, round(dz * side)), near) for x, dx, dz, near in fields]


def big_layout(base, scale):
    """The base layout with `scale` times its dig cells and everything north of a field moved
    north by what that field grew."""
    fields = grown_fields(base["fields"], scale)
    growth = [(near, dz_new - dz) for (_x, _dx, dz, near), (_x2, _dx2, dz_new, _n2) in zip(base["fields"], fields)]

    def north(z):
        return z + sum(grown for near, grown in growth if near < z)

    fields = [(x, dx, dz, north(near)) for x, dx, dz, near in fields]
    # Half the width of the widest field's trigger (the field plus 1 m on each side).
    half = max(dx / 2 + 1 for _x, dx, _dz, _near in fields)
    pad_x = math.ceil(half + levels.PAD / 2 + PAD_CLEARANCE)
    old_side = max(abs(base["west"]), abs(base["east"]))
    side = max(old_side, math.ceil(half) + 3)
    gates = []
    for gate in base["gates"]:
        px, pz = gate["pad"]
        moved = dict(gate)
        moved["z"] = north(gate["z"])
        moved["pad"] = (math.copysign(max(abs(px), pad_x), px), north(pz))
        gates.append(moved)
    layout = dict(base, west=-side, east=side, fields=fields, gates=gates)
    if "exit" in base:
        ex, ez = base["exit"]
        layout["exit"] = (math.copysign(abs(ex) + side - old_side, ex), north(ez))
    return layout


def scaled_finds(entry, base_cells, cells):
    """The level's catalogue entry with its trash grown so that soil per find stays as shipped."""
    finds = sum(item["Count"] for item in entry["LevelItems"])
    wanted = max(finds, round(finds * cells / base_cells))
    pieces = sum(item["Count"] for item in entry["LevelItems"] if item["ItemId"] != "Trash")
    entry = json.loads(json.dumps(entry))
    for item in entry["LevelItems"]:
        if item["ItemId"] == "Trash":
            item["Count"] = wanted - pieces
    return entry


def write_json(path, data, indent):
    with open(path, "w") as out:
        json.dump(data, out, indent=indent)
        out.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", help="folder to write the content copy to")
    parser.add_argument("--scale", type=int, default=10, help="times the last level's dig cells (default 10)")
    args = parser.parse_args()
    if args.scale < 1:
        raise SystemExit("--scale needs a whole number from 1 up")

    number = len(levels.LEVELS)
    base = levels.LEVELS[number - 1]
    layout = big_layout(base, args.scale)
    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    shutil.copytree(SOURCE, args.out)
    level = levels.Level(number, layout)
    write_json(os.path.join(args.out, "Scenes", "Level%d.json" % number), dressing.decorate(level.scene(), level), 1)

    database_path = os.path.join(args.out, "Catalogues", "LevelDatabase.json")
    with open(database_path) as source:
        database = json.load(source)
    entries = database["fields"]["Levels"]
    cells = cells_of(layout["fields"])
    entries[number - 1] = scaled_finds(entries[number - 1], cells_of(base["fields"]), cells)
    write_json(database_path, database, 2)

    finds = sum(item["Count"] for item in entries[number - 1]["LevelItems"])
    pieces = catalogues.LEVELS[number - 1][1]
    print("Level%d: %d dig cells in %d fields for %d finds (%d pieces + %d trash, %.2f cells a find), written to %s"
          % (number, cells, len(level.fields), finds, pieces, finds - pieces, cells / finds, args.out))


if __name__ == "__main__":
    main()
