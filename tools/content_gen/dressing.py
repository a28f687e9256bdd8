"""What dresses a level for the player: a sign above each zone, the unlockables' names and
prices at their pads, and each money pile's counter over its pile, all on world-space canvases;
the upgrade rows' tier pips and button captions; the tutorial prompt's band; and fields that
reach past the walls to the horizon.

levels.py calls decorate() on each finished scene; nothing here changes what the game does.
"""

SIGN_HEIGHT = 1.7      # metres above the ground of a zone sign's centre
PIXEL = 0.012          # metres per reference pixel of the world canvases
CAMERA_BACK = 7.0      # metres a tutorial camera stands south of what it looks at
NAMES = {"Clean": "CleanZone", "Shelf": "PickupZone", "Upgrades": "UpgradeZone", "Collect": "CollectZone"}


def _vec(*v):
    return [round(float(x), 4) for x in v]


def _canvas(order=-10):
    return {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "worldPixelSize": PIXEL,
                                         "referenceResolution": _vec(1280, 720), "sortingOrder": order}}


def _label(text, position=(0, 0), size=(220, 44), font=30, colour="#FFFFFF"):
    return {"type": "RichTextLabel", "fields": {
        "screenPosition": _vec(*position), "size": _vec(*size), "text": text, "fontSize": font,
        "color": colour, "spriteAsset": "HudIcons"}}


def _board(size, colour=(0.08, 0.09, 0.12, 0.72)):
    return {"type": "Image", "fields": {"size": _vec(*size), "color": list(colour)}}


def _child(parent, name):
    for c in parent.get("children", []):
        if c["name"] == name:
            return c
    raise SystemExit("dressing: %s has no child %s" % (parent["name"], name))


def _root(scene, name):
    for o in scene["objects"]:
        if o["name"] == name:
            return o
    raise SystemExit("dressing: the scene has no %s" % name)


def _sign(name, icon, text, x, y, z):
    width = 70 + 22 * len(text)
    return {"name": name, "transform": {"position": _vec(x, y, z)},
            "components": [_canvas(), _board((width, 60))],
            "children": [{"name": "Text", "transform": {"position": _vec(0, 0, 0)},
                          "components": [_label('<sprite name="%s"> %s' % (icon, text), size=(width, 56))]}]}


def zone_signs(level):
    signs = []
    for text, zone in NAMES.items():
        x, z, _hx, hz = level.zones[zone]
        signs.append(_sign(zone + "Sign", "sign_" + text.lower(), text, x, SIGN_HEIGHT, z + hz))
    for zone, (x, z, _hx, hz) in level.zones.items():
        if zone.startswith("DigZone"):
            # At the field's far edge, inside the trigger's margin.
            signs.append(_sign(zone + "Sign", "sign_dig", "Dig", x, SIGN_HEIGHT, z + hz - 1))
    x, z, _hx, hz = level.zones["Exhibit%d" % level.n]
    signs.append(_sign("MuseumSign", "sign_museum", "Museum", x, SIGN_HEIGHT + 0.6, z + hz))
    x, z, _hx, _hz = level.zones["Exit"]
    signs.append(_sign("ExitSign", "sign_exit", "Exit", x, 3.4, z))
    return {"name": "Signs", "transform": {"position": _vec(0, 0, 0)}, "children": signs}


def price_tags(scene):
    """Moves each unlockable's name and price from the screen's corner onto a canvas standing
    over its pad."""
    for unlockable in _root(scene, "Unlockables").get("children", []):
        if not any(c["type"] == "UnlockableObject" and "priceText" in c.get("fields", {})
                   for c in unlockable.get("components", [])):
            continue
        locked = _child(unlockable, "Locked")
        title, price = _child(locked, "Title"), _child(locked, "Price")
        locked["children"] = [c for c in locked["children"] if c not in (title, price)]
        for o, y, font in ((title, 26, 28), (price, -20, 30)):
            fields = o["components"][0]["fields"]
            fields.pop("anchor", None)
            fields["screenPosition"] = _vec(0, y)
            fields["size"] = _vec(180, 44)
            fields["fontSize"] = font
        # Over the buying pad where the unlockable has one apart from itself (a gate's pad
        # stands south of its fence), else over the unlockable.
        pad = next((c for c in locked["children"] if c["name"] == "Pad"), None)
        px, _py, pz = pad["transform"]["position"] if pad else (0, 0, 0)
        tag = {"name": "Tag", "transform": {"position": _vec(px, 1.8, pz)},
               "components": [_canvas(), _board((190, 96))], "children": [title, price]}
        locked["children"].append(tag)
        for c in unlockable["components"]:
            if c["type"] == "UnlockableObject":
                c["fields"]["priceText"] = c["fields"]["priceText"].replace("/Locked/Price#", "/Locked/Tag/Price#")


def tutorial_band(scene):
    """The tutorial prompt in a narrow band at the top, clear of the field it names."""
    tutorial = _child(_root(scene, "HUD"), "Tutorial")
    board = tutorial["components"][0]["fields"]
    board["screenPosition"] = _vec(0, -36)
    board["size"] = _vec(640, 52)
    prompt = _child(tutorial, "Prompt")["components"][0]["fields"]
    prompt["screenPosition"] = _vec(0, -36)
    prompt["size"] = _vec(620, 48)
    prompt["fontSize"] = 26
    # The level's name gives the band up and moves to the top right corner.
    name = _child(_root(scene, "HUD"), "LevelName")["components"][0]["fields"]
    name["anchor"] = _vec(1, 1)
    name["screenPosition"] = _vec(-110, -40)


def pile_counters(scene, level):
    """Stands every pile's counter over its pile instead of in a column at the screen's edge."""
    hud = _root(scene, "HUD")
    for lv, x in level.exhibit_slots:
        counter = _child(hud, "PileCounter%d" % lv)
        pile = _child(_root(scene, "Museum"), "Pile%d" % lv)
        px, _py, pz = pile["transform"]["position"]
        volume = next(c for c in pile["components"] if c["type"] == "BoxCollider")["fields"]["center"]
        counter["transform"]["position"] = _vec(px + volume[0], 2.0, pz + volume[2])
        label = counter["components"][0]["fields"]
        label.pop("anchor", None)
        label["screenPosition"] = _vec(0, 0)
        label["fontSize"] = 30
        label["size"] = _vec(170, 44)
        counter["components"].insert(0, _canvas())
        counter["components"].insert(1, _board((170, 48)))


def upgrade_rows(scene):
    """Tier pips under each stat's name, "Buy" on its button and a cross on the close button."""
    panel = _child(_root(scene, "HUD"), "UpgradePanel")
    for row in panel["children"]:
        if not row["name"].startswith("Row"):
            continue
        title = _child(row, "Title")["components"][0]["fields"]
        x, y = title["screenPosition"]
        title["screenPosition"] = _vec(x, y + 12)
        row["children"].append({"name": "Tier", "transform": {"position": _vec(0, 0, 0)},
                                "components": [_label("", (x, y - 18), (180, 26), 24)]})
        path = "HUD/UpgradePanel/%s" % row["name"]
        row["components"][0]["fields"]["tierText"] = path + "/Tier#RichTextLabel"
        buy = _child(row, "Buy")
        bx, by = buy["components"][0]["fields"]["screenPosition"]
        buy.setdefault("children", []).append({"name": "Caption", "transform": {"position": _vec(0, 0, 0)},
                                               "components": [_label("Buy", (bx, by), (110, 50), 28, "#1B1B1B")]})
    close = _child(panel, "Close")
    cx, cy = close["components"][0]["fields"]["screenPosition"]
    close.setdefault("children", []).append({"name": "Cross", "transform": {"position": _vec(0, 0, 0)},
                                             "components": [{"type": "Image", "fields": {
                                                 "screenPosition": _vec(cx, cy), "size": _vec(30, 30),
                                                 "sprite": "cross", "color": "#455A64"}}]})


def horizon(level):
    """Meadow beyond the walls, a little below the level's ground so the two never fight, out
    to where the camera's far plane ends the view."""
    return {"name": "Horizon", "transform": {"position": _vec(0, -0.03, 0), "scale": _vec(80, 1, 80)},
            "components": [{"type": "Renderer", "fields": {"mesh": "Plane", "material": {"color": "#7FA862"}}}]}


def tutorial_shots(scene, level):
    """Keeps every tutorial camera inside the walls. One that would stand behind the south wall
    moves in and up, still looking from the south, when there is room for it there; one whose
    target stands close to the wall (the money shot looks at a pile by it) would look straight
    down from there, so it looks from the north instead, across the museum."""
    for camera in _root(scene, "Cameras")["children"]:
        if "TutorialCam" not in camera["name"]:
            continue
        x, y, z = camera["transform"]["position"]
        inside = level.south + 1.0
        if z >= inside:
            continue
        target = z + CAMERA_BACK
        if target - inside >= CAMERA_BACK / 2:
            camera["transform"]["position"] = _vec(x, y + (inside - z) * 0.8, inside)
        else:
            camera["transform"]["position"] = _vec(x, y, target + CAMERA_BACK)


def decorate(scene, level):
    price_tags(scene)
    pile_counters(scene, level)
    upgrade_rows(scene)
    tutorial_band(scene)
    tutorial_shots(scene, level)
    scene["objects"].append(zone_signs(level))
    scene["objects"].append(horizon(level))
    return scene
