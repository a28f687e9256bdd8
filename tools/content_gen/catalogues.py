#!/usr/bin/env python3
"""Writes the game's catalogues and item templates into content/.

The JSON under content/ is what the game reads and this script is where it comes from:
change the tables below and run it (tools/content_gen/catalogues.py). With --check it
writes into a scratch folder instead and fails when the committed files differ; --root DIR
works on the content/ and docs/ of another checkout.
"""
import filecmp
import json
import os
import shutil
import sys
import tempfile

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
ROOT = CONTENT

# (id, type, height, colour, variant count, shape). A find shows the variant of its piece
# index, so a collectable needs a variant for every piece its level can turn up.
ITEMS = [
    ("Soil", "Soil", 0.3, "#7A5230", 4, "Sphere"),
    ("VasePiece", "Relic", 0.35, "#C8643C", 5, "Cylinder"),
    ("BonePiece", "Bone", 0.3, "#EDE6D0", 6, "Capsule"),
    ("GoldCoin", "Valuable", 0.2, "#E8B923", 6, "Cylinder"),
    ("StatuePiece", "Relic", 0.4, "#9EA3A8", 7, "Box"),
    ("SkullPiece", "Bone", 0.35, "#F2EEDC", 8, "Sphere"),
    ("Can", "Trash", 0.3, "#8C9AA6", 0, "Cylinder"),
    ("Bottle", "Trash", 0.35, "#3F8F5A", 0, "Cylinder"),
    ("Boot", "Trash", 0.3, "#4A3B2E", 0, "Box"),
    ("Key", "Key", 0.2, "#FFD700", 0, "Box"),
]

# (collectable, exhibit pieces, trash count, exhibit name, exhibit colour, piece mesh, goal).
# A level lists exactly its exhibit's pieces and its trash: every find is needed or is
# rubbish to clear, and none waits past the exhibit's last piece.
LEVELS = [
    ("VasePiece", 5, 3, "Vase", "#C8643C", "Cylinder", "the vase"),
    ("BonePiece", 6, 4, "Skeleton", "#EDE6D0", "Capsule", "the skeleton"),
    ("GoldCoin", 6, 6, "Hoard", "#E8B923", "Cylinder", "the coin hoard"),
    ("StatuePiece", 7, 13, "Statue", "#9EA3A8", "Box", "the statue"),
    ("SkullPiece", 8, 8, "Skull", "#F2EEDC", "Sphere", "the skull"),
]

# The museum's yield: an exhibit of level n pays 2 x R((Y(n) - Y(n-1)) / 5) a second with
# Y(n) = R((RELIC_MULTIPLIER x n x n + 1) x BASE_YIELD), so 2, 4, 6, 8, 10 for levels 1 to 5.
BASE_YIELD = 3
RELIC_MULTIPLIER = 1.0

# Per stat: (id, base value, [(price, bonus) per tier], row title, icon). Walking and work
# get dearer faster than the backpack, whose last tier (10) still fits the largest level.
STATS = [
    ("WalkingSpeed", 4.0, [(40, 0.15), (100, 0.15), (220, 0.2), (420, 0.25)], "Speed", "icon_speed"),
    ("ActionSpeed", 1.0, [(60, 0.1), (140, 0.1), (280, 0.15), (480, 0.15)], "Work", "icon_action"),
    ("CarryingCapacity", 5.0, [(50, 1), (150, 2), (320, 2)], "Backpack", "icon_capacity"),
]


def R(value):
    """Rounds to the nearest integer, halves to the even neighbour, as the game does."""
    return int(round(value))


def cumulative_yield(level):
    return 0 if level == 0 else R((RELIC_MULTIPLIER * level * level + 1) * BASE_YIELD)


def income(level):
    """Money per second that the exhibit of a level pays once complete."""
    return 2 * R((cumulative_yield(level) - cumulative_yield(level - 1)) / 5)


def shade(hex_colour, step):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    f = 1.0 - 0.08 * step
    return "#%02X%02X%02X" % (int(r * f), int(g * f), int(b * f))


def item_template(item_id, kind, height, colour, variants, shape):
    visual_scale = [0.35, height, 0.35]
    root = {
        "name": item_id,
        "components": [
            {"type": "BackpackItem", "fields": {"itemBase": item_id + "/Variants" if variants else None}},
            {"type": "Rigidbody", "fields": {"isKinematic": True}},
        ],
        "children": [],
    }
    # Finds ride the belts out of the cleaning station; soil and the key never do.
    if kind not in ("Soil", "Key"):
        root["components"].append({"type": "ConveyorTransportable", "fields": {"itemId": item_id}})
    if variants:
        children = []
        for i in range(variants):
            children.append({
                "name": "Variant%d" % i,
                "transform": {"position": [0, 0.01 * i, 0], "scale": visual_scale},
                "components": [{"type": "Renderer", "fields": {"mesh": shape, "material": {"color": shade(colour, i)}}}],
            })
        root["children"].append({"name": "Variants", "children": children})
    else:
        root["children"].append({
            "name": "Visual",
            "transform": {"scale": visual_scale},
            "components": [{"type": "Renderer", "fields": {"mesh": shape, "material": {"color": colour}}}],
        })
    return root


def exhibit_template(name, collectable, pieces, colour, mesh):
    """A museum exhibit: its pieces stack from the lowest up, one per donation; a
    translucent hologram stands for the whole until the last piece is in place."""
    children = []
    y = 0.0
    for i in range(pieces):
        height = 0.3
        children.append({
            "name": "Piece%d" % i,
            "transform": {"position": [0, y + height / 2, 0], "scale": [0.9 - 0.08 * (i % 3), height, 0.9 - 0.08 * (i % 3)]},
            "components": [{"type": "Renderer", "fields": {"mesh": mesh, "material": {"color": shade(colour, i % 4)}}}],
        })
        y += height
    return {
        "name": name,
        "components": [{
            "type": "MuseumItem",
            "fields": {"itemId": collectable, "piecesBase": name + "/Pieces", "hologram": name + "/Hologram"},
        }],
        "children": [
            {"name": "Pieces", "children": children},
            {
                "name": "Hologram",
                "transform": {"position": [0, y / 2, 0], "scale": [1.0, y, 1.0]},
                "components": [{"type": "Renderer", "fields": {"mesh": "Box", "material": {"color": [0.3, 0.7, 1.0, 0.35]}}}],
            },
        ],
    }


def money_note():
    return {
        "name": "MoneyNote",
        "components": [{"type": "Renderer", "fields": {"mesh": "Box", "meshScale": [0.5, 0.08, 0.25],
                                                        "material": {"color": "#3DA35D"}}}],
    }


def write(path, data):
    full = os.path.join(ROOT, path)
    WRITTEN.append(path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as out:
        json.dump(data, out, indent=2)
        out.write("\n")


WRITTEN = []


def generate():
    items = []
    for item_id, kind, height, colour, variants, shape in ITEMS:
        write("Templates/Items/%s.json" % item_id, item_template(item_id, kind, height, colour, variants, shape))
        items.append({
            "Id": item_id,
            "ItemName": item_id,
            "ItemType": kind,
            "staticTemplate": {"template": "Templates/Items/" + item_id},
            "Size": [0.35, height, 0.35],
        })
    write("Catalogues/ItemDatabase.json", {"type": "Quorvanta.GameName.ItemDatabase", "fields": {"Items": items}})

    levels = []
    for n, (collectable, pieces, trash, exhibit, colour, mesh, _goal) in enumerate(LEVELS, start=1):
        write("Templates/Exhibits/%s.json" % exhibit, exhibit_template(exhibit, collectable, pieces, colour, mesh))
        levels.append({
            "LevelId": "Level %d" % n,
            "CollectableId": collectable,
            "LevelItems": [{"ItemId": collectable, "Count": pieces}, {"ItemId": "Trash", "Count": trash}],
        })
    write("Catalogues/LevelDatabase.json", {
        "type": "Quorvanta.GameName.LevelDatabase",
        "fields": {"baseYield": BASE_YIELD, "relicMultiplier": RELIC_MULTIPLIER, "Levels": levels},
    })

    write("Templates/Money/MoneyNote.json", money_note())

    stats = []
    for stat_id, base, tiers, name, icon in STATS:
        stats.append({
            "StatId": stat_id,
            "BaseValue": base,
            "StatUI": {"Name": name, "Icon": icon},
            "UpgradeTiers": [{"cost": c, "value": v} for c, v in tiers],
        })
    write("Catalogues/StatDatabase.json", {"type": "Quorvanta.GameName.StatDatabase", "fields": {"Stats": stats}})


def check(generator, name):
    """Runs `generator` into a scratch folder and compares what it wrote with the committed
    files; returns the paths that differ (empty when the committed content is generated)."""
    global ROOT
    scratch = tempfile.mkdtemp(prefix="trowel-" + name + "-")
    # Generators address the docs beside content/, so the scratch copy keeps that shape.
    saved, ROOT = ROOT, os.path.join(scratch, "content")
    del WRITTEN[:]
    try:
        generator()
        return [p for p in WRITTEN
                if not os.path.exists(os.path.join(saved, p))
                or not filecmp.cmp(os.path.join(ROOT, p), os.path.join(saved, p), shallow=False)]
    finally:
        ROOT = saved
        shutil.rmtree(scratch, ignore_errors=True)


def run(generator, name):
    global ROOT
    if "--root" in sys.argv:
        at = sys.argv.index("--root") + 1
        if at >= len(sys.argv):
            print("--root needs a folder holding content/ and docs/")
            return 2
        ROOT = os.path.join(os.path.abspath(sys.argv[at]), "content")
    if "--check" not in sys.argv:
        generator()
        return 0
    stale = check(generator, name)
    for path in stale:
        print("%s: differs from what tools/content_gen/%s.py makes; run it instead of editing the file" % (
            os.path.normpath(os.path.join(ROOT, path)), name))
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(run(generate, "catalogues"))
