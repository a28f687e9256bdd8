#!/usr/bin/env python3
"""Writes the game's catalogues and item templates into content/.

The JSON under content/ is what the game reads; this script only saves typing when the
catalogue changes. Run from the repository root: tools/content_gen/catalogues.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")

# (id, type, height, colour, variant count, shape)
ITEMS = [
    ("Soil", "Soil", 0.3, "#7A5230", 4, "Sphere"),
    ("VasePiece", "Relic", 0.35, "#C8643C", 5, "Cylinder"),
    ("BonePiece", "Bone", 0.3, "#EDE6D0", 5, "Capsule"),
    ("GoldCoin", "Valuable", 0.2, "#E8B923", 5, "Cylinder"),
    ("StatuePiece", "Relic", 0.4, "#9EA3A8", 6, "Box"),
    ("SkullPiece", "Bone", 0.35, "#F2EEDC", 6, "Sphere"),
    ("Can", "Trash", 0.3, "#8C9AA6", 0, "Cylinder"),
    ("Bottle", "Trash", 0.35, "#3F8F5A", 0, "Cylinder"),
    ("Boot", "Trash", 0.3, "#4A3B2E", 0, "Box"),
    ("Key", "Key", 0.2, "#FFD700", 0, "Box"),
]

# (collectable, exhibit pieces, trash count, exhibit name, exhibit colour, piece mesh)
LEVELS = [
    ("VasePiece", 5, 4, "Vase", "#C8643C", "Cylinder"),
    ("BonePiece", 5, 5, "Skeleton", "#EDE6D0", "Capsule"),
    ("GoldCoin", 5, 5, "Hoard", "#E8B923", "Cylinder"),
    ("StatuePiece", 6, 6, "Statue", "#9EA3A8", "Box"),
    ("SkullPiece", 6, 6, "Skull", "#F2EEDC", "Sphere"),
]

PRICES = [25, 50, 90, 150, 240]
STATS = [
    ("WalkingSpeed", 4.0, [0.1, 0.1, 0.15, 0.15, 0.2], "Speed", "icon_speed"),
    ("ActionSpeed", 1.0, [0.08, 0.08, 0.1, 0.1, 0.14], "Work", "icon_action"),
    ("CarryingCapacity", 5.0, [1, 1, 2, 2, 3], "Backpack", "icon_capacity"),
]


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
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as out:
        json.dump(data, out, indent=2)
        out.write("\n")


def main():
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
    for n, (collectable, pieces, trash, exhibit, colour, mesh) in enumerate(LEVELS, start=1):
        write("Templates/Exhibits/%s.json" % exhibit, exhibit_template(exhibit, collectable, pieces, colour, mesh))
        levels.append({
            "LevelId": "Level %d" % n,
            "CollectableId": collectable,
            "LevelItems": [{"ItemId": collectable, "Count": pieces + 3}, {"ItemId": "Trash", "Count": trash}],
        })
    write("Catalogues/LevelDatabase.json", {
        "type": "Quorvanta.GameName.LevelDatabase",
        "fields": {"baseYield": 15, "relicMultiplier": 0.15, "Levels": levels},
    })

    write("Templates/Money/MoneyNote.json", money_note())

    stats = []
    for stat_id, base, values, name, icon in STATS:
        stats.append({
            "StatId": stat_id,
            "BaseValue": base,
            "StatUI": {"Name": name, "Icon": icon},
            "UpgradeTiers": [{"cost": c, "value": v} for c, v in zip(PRICES, values)],
        })
    write("Catalogues/StatDatabase.json", {"type": "Quorvanta.GameName.StatDatabase", "fields": {"Stats": stats}})


if __name__ == "__main__":
    main()
