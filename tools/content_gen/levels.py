#!/usr/bin/env python3
"""Writes the five level scenes (content/Scenes/Level1..5.json), content/build.json and the
level reference docs/levels.md, all from the layouts below and the catalogue tables of
catalogues.py.

Each level is described by a compact layout (LEVELS below); everything else a level scene
holds (services, player, HUD, cameras, belts, museum) follows one plan shared by all
levels, so the zone positions a bot steers by stay predictable. Run from anywhere:
tools/content_gen/levels.py; with --check it writes into a scratch folder and fails when
the committed scenes or docs differ from what it makes.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogues  # noqa: E402  (exhibits, finds and economy)
import dressing  # noqa: E402  (signs, tags and the horizon; changes nothing the game does)

# Exhibit per level, in level order: (collectable, exhibit template name).
EXHIBITS = [(level[0], level[3]) for level in catalogues.LEVELS]

ZONE = 3.0          # edge of the square trigger of every item zone
ZONE_HEIGHT = 2.0
FIELD_GAP = 5.0     # z of the near edge of the first dig field
GALLERY_Z = -10.0   # museum row: the current exhibit at x = 0, earlier ones beside it
GALLERY_X = [0.0, -4.0, 4.0, -8.0, 8.0]
PILE_Z = -14.0      # money piles, behind their exhibits
PAD = 2.0           # edge of an unlockable's buying pad
FENCE = 0.3         # thickness of a gate's fence
PLAYER_RADIUS = 0.4

# The compact layouts.
#   west, east: x of the zone columns;
#   fields: (x, cells along x, cells along z, z of the near edge of the trigger);
#   gates: a fence from wall to wall at z, with its price, the gate it needs bought first
#     (or None), and its buying pad in front of it; everything north of it is closed until
#     it is bought, and a bought gate stays open;
#   exit: the exit's centre when it is not the east column's (a far exit);
#   belt: seconds a find rides the clean belt; pickup_z: z of the pickup zone;
#   teaches: what the level asks that the earlier ones did not.
LEVELS = [
    {"west": -10, "east": 10, "fields": [(0, 4, 3, FIELD_GAP)], "gates": [],
     "teaches": "the loop: dig, clean, pick up, donate, leave (tutorial phase 1)"},
    {"west": -10, "east": 10, "fields": [(0, 5, 3, FIELD_GAP)], "gates": [],
     "teaches": "money: the first exhibit's pile pays, the first upgrades (tutorial phase 2)"},
    {"west": -10, "east": 10, "fields": [(0, 2, 2, FIELD_GAP), (0, 4, 4, 11)],
     "gates": [{"name": "Gate", "z": 10, "price": 120, "requires": None, "pad": (5, 8)}],
     "teaches": "spending: the open field holds too few coins; a gate opens the second field"},
    {"west": -12, "east": 12, "fields": [(-5, 5, 3, FIELD_GAP), (5, 5, 3, FIELD_GAP)], "gates": [],
     "belt": 6.0, "pickup_z": -6.0,
     "teaches": "work: a longer clean line and three times the trash, so action speed pays"},
    {"west": -14, "east": 14, "fields": [(0, 2, 2, FIELD_GAP), (0, 5, 4, 11)],
     "gates": [{"name": "Fence", "z": 10, "price": 250, "requires": None, "pad": (5, 8)},
               {"name": "Portcullis", "z": 19, "price": 300, "requires": "Fence", "pad": (-6, 17)}],
     "exit": (12, 23),
     "teaches": "distance: a chain of two gates, a big field behind the first and the exit behind "
                "the second, so walking speed and capacity pay"},
]

COLOURS = {
    "ground": "#8DB86B", "wall": "#6E6A64", "dig": "#C2A36B", "clean": "#4A90D9",
    "pickup": "#F2C14E", "donate": "#B36AE2", "upgrade": "#3DBE8B", "collect": "#5DD39E",
    "exit": "#E05A47", "belt": "#3B3B3B", "trash": "#7F8C8D", "player": "#2F6FDE",
}


# ---- small builders ---------------------------------------------------------------------

def vec(*v):
    return [round(float(x), 4) for x in v]


def renderer(mesh, colour, **extra):
    fields = {"mesh": mesh, "material": {"color": colour}}
    fields.update(extra)
    return {"type": "Renderer", "fields": fields}


def obj(name, position=(0, 0, 0), components=None, children=None, **keys):
    o = {"name": name, "transform": {"position": vec(*position)}}
    o.update(keys)
    if "scale" in o:
        o["transform"]["scale"] = vec(*o.pop("scale"))
    if "rotation" in o:
        o["transform"]["rotation"] = vec(*o.pop("rotation"))
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box_visual(name, position, size, colour):
    return obj(name, position, [renderer("Box", colour)], scale=size)


def trigger(path, size=(ZONE, ZONE_HEIGHT, ZONE), active=True):
    """The zone's trigger volume: tagged "Zone" so the player reacts to it."""
    o = obj("Trigger", (0, 0, 0), [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "center": vec(0, size[1] / 2, 0), "size": vec(*size)}},
        {"type": "TriggerNotifyZone", "fields": {"zone": path}},
    ], tag="Zone")
    if not active:
        o["active"] = False
    return o


def pad(colour, size=ZONE):
    return box_visual("Pad", (0, 0.025, 0), (size, 0.05, size), colour)


def label(name, anchor, position, text, size=(220, 36), font=28, colour="#FFFFFF", extra=None):
    components = [{"type": "RichTextLabel", "fields": {
        "anchor": vec(*anchor), "screenPosition": vec(*position), "size": vec(*size),
        "text": text, "fontSize": font, "color": colour, "spriteAsset": "HudIcons"}}]
    if extra:
        components += extra
    return obj(name, components=components)


# ---- the level plan ---------------------------------------------------------------------

class Level:
    def __init__(self, number, layout):
        self.n = number
        self.layout = layout
        self.west = layout["west"]
        self.east = layout["east"]
        self.zones = {}  # name -> (x, z, half x, half z); for the overlap check and the docs
        self.fields = []
        for k, (x, dx, dz, near) in enumerate(layout["fields"], start=1):
            self.fields.append(self.field_geometry(k, x, dx, dz, near))
        self.gates = layout["gates"]
        self.exit = layout.get("exit", (self.east, -10.0))
        top = max([f["z"] + f["dz"] / 2 for f in self.fields] + [g["pad"][1] + PAD / 2 for g in self.gates] +
                  [self.exit[1] + ZONE / 2])
        self.north = top + 2.5
        self.south = PILE_Z - 3.0
        self.half_x = max(abs(self.west), abs(self.east)) + 4.5
        self.clean = (self.west, 3.0)
        self.pickup = (self.west, layout.get("pickup_z", -4.0))
        self.belt_seconds = layout.get("belt", 4.0)
        self.belt_x = self.west - 2.5
        self.upgrade = (self.east, 4.0)
        self.collect = (self.east, -3.0)
        self.start = (0.0, 0.0)
        self.exhibit_slots = []  # (level of the exhibit, x)
        self.exhibit_slots.append((number, GALLERY_X[0]))
        for earlier in range(1, number):
            self.exhibit_slots.append((earlier, GALLERY_X[earlier]))

    @staticmethod
    def field_geometry(k, x, dx, dz, near):
        # Cells sit at whole x and half z: the player's dig target (a whole cell corner) and
        # its aim marker (that corner plus half a cell) then both lie within reach of a cell.
        offset_x = (dx * 0.5 - 0.5) % 1.0
        offset_z = (dz * 0.5 - 0.5) % 1.0
        cx = round(x - offset_x) + offset_x
        z_near = near + 1.0
        cz = z_near + dz / 2.0
        cz = round(cz - offset_z - 0.5) + offset_z + 0.5
        return {"k": k, "x": cx, "z": cz, "dx": dx, "dz": dz}

    def add_zone(self, name, x, z, hx=ZONE / 2, hz=ZONE / 2):
        for other, (ox, oz, ohx, ohz) in self.zones.items():
            if abs(ox - x) < hx + ohx and abs(oz - z) < hz + ohz:
                raise SystemExit("level %d: zone %s overlaps %s" % (self.n, name, other))
        self.zones[name] = (x, z, hx, hz)

    # ---- scene parts --------------------------------------------------------------------

    def composition(self):
        return obj("Composition", components=[
            {"type": "Quorvanta.GameName.GameInstaller"},
            {"type": "Quorvanta.GameName.AnalyticsInstaller"},
            {"type": "Installer", "fields": {
                "gps": "Services#GPS",
                "gameManager": "Services#GameManager",
                "levelManager": "Services#LevelManager",
                "itemDatabase": {"asset": "Catalogues/ItemDatabase"},
                "statManager": "Services#StatManager",
                "statDatabase": {"asset": "Catalogues/StatDatabase"},
                "uiManager": "Services#UIManager",
                "tutorialController": "Services#TutorialController",
                "cameraManager": "Services#CameraManager",
            }},
        ])

    def services(self):
        return obj("Services", components=[
            {"type": "GameManager"},
            {"type": "StatManager"},
            {"type": "LevelManager", "fields": {
                "levelDatabase": {"asset": "Catalogues/LevelDatabase"},
                "inventoryRenderer": "Player/Backpack#InventoryRenderer",
                "trashRenderer": "Conveyors/TrashBin#InventoryRenderer",
            }},
            {"type": "UIManager", "fields": {
                "upgradeUI": "HUD/UpgradePanel",
                "upgradeRows": ["HUD/UpgradePanel/Row%d#UpgradeRow" % i for i in range(3)],
                "upgradeRowIds": [s[0] for s in catalogues.STATS],
            }},
            {"type": "CameraManager"},
            {"type": "GPS"},
            {"type": "TutorialController", "fields": {
                "tutorialCanvas": "HUD/Tutorial",
                "tutorialText": "HUD/Tutorial/Prompt#RichTextLabel",
            }},
        ])

    def tutorial_phase(self):
        return {1: "Phase1", 2: "Phase2"}.get(self.n, "Disabled")

    def tutorial(self):
        phase = self.tutorial_phase()
        return obj("Tutorial", components=[{"type": "TutorialActivator", "fields": {"tutorialPhase": phase}}])

    def player(self):
        x, z = self.start
        return obj("Player", (x, 0, z), tag="Player", components=[
            {"type": "CapsuleCollider", "fields": {"center": vec(0, 0.9, 0), "radius": 0.4, "height": 1.8}},
            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
            {"type": "PlayerMovement", "fields": {"speed": 4.0, "turnSpeed": 0.0}},
            {"type": "Player", "fields": {
                "playerAim": "DigAim", "digZoneSpeedMultiplier": 0.5,
                "animator": "Player#PlayerAnimator", "digParticles": "Player/DigParticles#ParticleEmitter"}},
            {"type": "PlayerAnimator", "fields": {"animator": "Player/Body#Animator"}},
        ], children=[
            obj("Body", (0, 0.9, 0), [renderer("Capsule", COLOURS["player"]),
                                      {"type": "Animator", "fields": {"controller": "Player"}}],
                scale=(0.8, 0.9, 0.8)),
            box_visual("Visor", (0, 1.45, 0.35), (0.5, 0.18, 0.12), "#F5F5F5"),
            obj("Backpack", (0, 0.7, -0.55), [{"type": "InventoryRenderer", "fields": {
                "saveInventory": True, "saveId": "playerInventory"}}]),
            obj("DigParticles", (0, 0.2, 0.8), [{"type": "ParticleEmitter", "fields": {
                "playOnAwake": False, "rateOverTime": 0, "startLifetime": 0.6, "startSpeed": 2.5,
                "spread": 60, "startSize": 0.12, "startColor": "#6B4A2E", "gravity": vec(0, -6, 0), "maxParticles": 60}}]),
            obj("Compass", (0, 2.4, 0), [{"type": "Compass", "fields": {
                "compassGraphics": "Player/Compass/Arrow",
                "lookAtConstraint": "Player/Compass/Arrow#LookAtConstraint"}}],
                children=[obj("Arrow", components=[
                    {"type": "LookAtConstraint", "fields": {"constraintActive": True, "weight": 1}}],
                    children=[box_visual("Shaft", (0, 0, 0.35), (0.12, 0.06, 0.7), "#FF3B30"),
                              box_visual("Head", (0, 0, 0.8), (0.35, 0.06, 0.2), "#FF3B30")])]),
        ])

    def dig_aim(self):
        return box_visual("DigAim", (0, 0.06, 0), (0.9, 0.04, 0.9), [1.0, 0.9, 0.2, 0.6])

    def ground(self):
        width = 2 * self.half_x
        depth = self.north - self.south
        cz = (self.north + self.south) / 2
        t = 0.5
        walls = [
            ("WallNorth", (0, 0.75, self.north + t / 2), (width + 2 * t, 1.5, t)),
            ("WallSouth", (0, 0.75, self.south - t / 2), (width + 2 * t, 1.5, t)),
            ("WallEast", (self.half_x + t / 2, 0.75, cz), (t, 1.5, depth)),
            ("WallWest", (-self.half_x - t / 2, 0.75, cz), (t, 1.5, depth)),
        ]
        children = [obj("Ground", (0, 0, cz), [renderer("Plane", COLOURS["ground"])],
                        scale=(width / 10, 1, depth / 10))]
        for name, pos, size in walls:
            # Solid: the character mover slides along it.
            children.append(obj(name, pos, [
                {"type": "BoxCollider", "fields": {"size": vec(*size)}},
                renderer("Box", COLOURS["wall"], meshScale=vec(*size))]))
        return obj("Level", children=children)

    def dig_zones(self):
        out = []
        for f in self.fields:
            name = "DigZone%d" % f["k"]
            path = "Zones/" + name
            hx, hz = f["dx"] / 2 + 1, f["dz"] / 2 + 1
            self.add_zone(name, f["x"], f["z"], hx, hz)
            out.append(obj(name, (f["x"], 0, f["z"]), [{"type": "DigZone", "fields": {
                "zoneType": "Dig", "dimensions": [f["dx"], f["dz"]],
                "soilObject": {"template": "Templates/Soil/SoilCell"},
                "soilBase": path + "/SoilBase", "uniqueId": "level%d_dig%d" % (self.n, f["k"])}}],
                children=[
                    trigger(path, (2 * hx, ZONE_HEIGHT, 2 * hz)),
                    box_visual("Bed", (0, 0.01, 0), (f["dx"] + 0.6, 0.02, f["dz"] + 0.6), COLOURS["dig"]),
                    obj("SoilBase"),
            ]))
        return out

    def item_zones(self):
        zones = []
        cx, cz = self.clean
        self.add_zone("CleanZone", cx, cz)
        zones.append(obj("CleanZone", (cx, 0, cz), [{"type": "CleanZone", "fields": {
            "zoneType": "Clean", "cleanOutput": "Conveyors/CleanBelt#ConveyorSystem",
            "trashOutput": "Conveyors/TrashBelt#ConveyorSystem"}}],
            children=[trigger("Zones/CleanZone"), pad(COLOURS["clean"])]))
        px, pz = self.pickup
        self.add_zone("PickupZone", px, pz)
        zones.append(obj("PickupZone", (px, 0, pz), [{"type": "PickupZone", "fields": {
            "zoneType": "Pickup", "inventoryRenderer": "Zones/PickupZone/Shelf#InventoryRenderer"}}],
            children=[trigger("Zones/PickupZone"), pad(COLOURS["pickup"]),
                      box_visual("Table", (self.belt_x - px, 0.4, 0), (1.2, 0.8, 1.2), "#8B5A2B"),
                      obj("Shelf", (self.belt_x - px, 0.8, 0), [{"type": "InventoryRenderer", "fields": {
                          "saveInventory": True, "saveId": "cleanerOutput"}}])]))
        ux, uz = self.upgrade
        self.add_zone("UpgradeZone", ux, uz)
        zones.append(obj("UpgradeZone", (ux, 0, uz), [{"type": "ZoneBase", "fields": {"zoneType": "Upgrade"}}],
                         children=[trigger("Zones/UpgradeZone"), pad(COLOURS["upgrade"]),
                                   box_visual("Kiosk", (0, 0.6, 1.9), (1.6, 1.2, 0.4), "#2E8B57")]))
        kx, kz = self.collect
        self.add_zone("CollectZone", kx, kz)
        heaps = []
        for i, h in enumerate([0.15, 0.35, 0.6]):
            heaps.append(box_visual("Heap%d" % i, (0, h / 2, 1.9), (1.2, h, 0.8), "#3DA35D"))
            heaps[-1]["active"] = False
        zones.append(obj("CollectZone", (kx, 0, kz), [
            {"type": "ZoneBase", "fields": {"zoneType": "Collect"}},
            {"type": "CollectMoneyRenderer", "fields": {
                "piles": ["Zones/CollectZone/Heap%d" % i for i in range(3)], "thresholds": [1, 100, 300]}}],
            children=[trigger("Zones/CollectZone"), pad(COLOURS["collect"])] + heaps))
        ex, ez = self.exit
        self.add_zone("Exit", ex, ez)
        zones.append(obj("Exit", (ex, 0, ez), [{"type": "CompleteZone", "fields": {
            "zoneType": "Complete", "triggerZone": "Zones/Exit/Trigger", "lockObject": "Zones/Exit/Lock"}}],
            children=[trigger("Zones/Exit"), pad(COLOURS["exit"]),
                      box_visual("PostLeft", (-1.6, 1.25, 0), (0.3, 2.5, 0.3), "#5D4037"),
                      box_visual("PostRight", (1.6, 1.25, 0), (0.3, 2.5, 0.3), "#5D4037"),
                      box_visual("Lintel", (0, 2.6, 0), (3.5, 0.3, 0.3), "#5D4037"),
                      # The lock is a sign of the closed exit, not a wall: the key is what opens it.
                      obj("Lock", children=[box_visual("Bar%d" % i, (-1.0 + i, 1.1, 0), (0.12, 2.2, 0.12), "#B0BEC5")
                                            for i in range(3)])]))
        return obj("Zones", children=self.dig_zones() + zones)

    def mover(self, name, belt_path, points):
        length = sum(((points[i + 1][0] - points[i][0]) ** 2 + (points[i + 1][1] - points[i][1]) ** 2 +
                      (points[i + 1][2] - points[i][2]) ** 2) ** 0.5 for i in range(len(points) - 1))
        block_path = belt_path + "/" + name
        waypoints = [obj("Point%d" % i, p) for i, p in enumerate(points)]
        return obj(name, components=[{"type": "MoverBlock", "fields": {
            "_length": round(length, 4),
            "_waypoints": [block_path + "/Point%d" % i for i in range(len(points))]}}], children=waypoints)

    def belt_surface(self, belt_path, z0, z1):
        mid, length = (z0 + z1) / 2, abs(z1 - z0)
        return obj("Surface", (self.belt_x, 0.35, mid), [
            renderer("Box", COLOURS["belt"], meshScale=vec(0.9, 0.7, length)),
            {"type": "BeltAnimator", "fields": {"_beltRenderer": belt_path + "/Surface#Renderer"}}])

    def conveyors(self):
        bx, y = self.belt_x, 0.85
        cz, pz = self.clean[1], self.pickup[1]
        mid = (cz + pz) / 2
        clean_path = "Conveyors/CleanBelt"
        clean = obj("CleanBelt", components=[{"type": "ConveyorSystem", "fields": {
            "_durationBased": True, "_duration": self.belt_seconds,
            "_conveyorSpeed": round(abs(cz - pz) / (self.belt_seconds - 1.0), 4),
            "_blocks": [clean_path + "/Wash#MoverBlock", clean_path + "/Inspect#WaiterBlock",
                        clean_path + "/ToShelf#MoverBlock"],
            "inventoryRenderer": "Zones/PickupZone/Shelf#InventoryRenderer"}}],
            children=[self.belt_surface(clean_path, cz, pz),
                      self.mover("Wash", clean_path, [(bx, y, cz), (bx, y, mid)]),
                      obj("Inspect", components=[{"type": "WaiterBlock", "fields": {"_duration": 1.0}}]),
                      self.mover("ToShelf", clean_path, [(bx, y, mid), (bx, y, pz)])])
        trash_path = "Conveyors/TrashBelt"
        tz = cz + 4.5
        trash = obj("TrashBelt", components=[{"type": "ConveyorSystem", "fields": {
            "_duration": 3.0, "_conveyorSpeed": 1.5, "_blocks": [trash_path + "/Chute#MoverBlock"],
            "inventoryRenderer": "Conveyors/TrashBin#InventoryRenderer"}}],
            children=[self.belt_surface(trash_path, cz, tz),
                      self.mover("Chute", trash_path, [(bx, y, cz), (bx, y, tz)])])
        station = box_visual("Washer", (bx, 0.7, cz), (1.4, 1.4, 1.4), "#2C6FB7")
        bin_ = obj("TrashBin", (bx, 0.1, tz + 0.9), [renderer("Cylinder", COLOURS["trash"], meshScale=vec(1.2, 0.1, 1.2)),
                                                     {"type": "InventoryRenderer"}])
        return obj("Conveyors", children=[station, clean, trash, bin_])

    def exhibit_source(self):
        """The current exhibit, built in the scene so that its completion can open the exit;
        the donation zone clones it. Kept under an inactive parent so the source itself is
        never seen."""
        collectable, name = EXHIBITS[self.n - 1]
        pieces = catalogues.LEVELS[self.n - 1][1]
        colour, mesh = catalogues.LEVELS[self.n - 1][4], catalogues.LEVELS[self.n - 1][5]
        exhibit = catalogues.exhibit_template(name, collectable, pieces, colour, mesh)
        base = "ExhibitSources/" + name
        fields = exhibit["components"][0]["fields"]
        fields["piecesBase"] = base + "/Pieces"
        fields["hologram"] = base + "/Hologram"
        fields["OnCompleted"] = [
            {"target": "Zones/Exit#CompleteZone", "method": "Unlock"},
            {"target": "Unlockables/ExitLock#UnlockableObject", "method": "Unlock"},
        ]
        return obj("ExhibitSources", active=False, children=[exhibit])

    def museum(self):
        children = []
        for slot, (level, x) in enumerate(self.exhibit_slots):
            collectable, exhibit = EXHIBITS[level - 1]
            name = "Exhibit%d" % level
            current = level == self.n
            if current:
                template = "ExhibitSources/%s#MuseumItem" % exhibit
            else:
                template = {"template": "Templates/Exhibits/%s#MuseumItem" % exhibit}
            self.add_zone(name, x, GALLERY_Z, 1.25, 1.25)
            children.append(obj(name, (x, 0, GALLERY_Z), [{"type": "DonateZone", "fields": {
                "zoneType": "Donate", "active": False, "acceptedItemId": collectable,
                "museumItemTemplate": template, "trigger": "Museum/%s/Trigger" % name,
                "moneyPile": "Museum/Pile%d#MoneyPile" % level,
                # Levels are played in order, so an earlier exhibit stands complete here.
                "forceComplete": not current}}],
                children=[trigger("Museum/" + name, (2.5, ZONE_HEIGHT, 2.5), active=False),
                          box_visual("Plinth", (0, 0.02, 0), (2.5, 0.04, 2.5), COLOURS["donate"])]))
            # Money notes stack from the pile's origin towards +x and +z; the volume covers them.
            children.append(obj("Pile%d" % level, (x - 0.6, 0, PILE_Z - 0.6), [
                {"type": "MoneyPile", "fields": {
                    "collectMoneyId": level, "_moneyPerObject": 20,
                    "_moneyTemplate": {"template": "Templates/Money/MoneyNote"},
                    "_pileWidth": [3, 4], "_grid": "Museum/Pile%d#Grid" % level,
                    "displayText": "HUD/PileCounter%d#CollectMoneyDisplayText" % level}},
                {"type": "Grid", "fields": {"cellSize": vec(0.6, 0.1, 0.3)}},
                {"type": "BoxCollider", "fields": {"isTrigger": True, "center": vec(0.6, 0.75, 0.6),
                                                   "size": vec(2.2, 1.5, 2.2)}},
                renderer("Box", "#2E7D32", meshCenter=vec(0.6, 0.01, 0.6), meshScale=vec(2.2, 0.02, 2.2)),
            ]))
        return obj("Museum", children=children)

    def gate(self, index, gate):
        """A fence from wall to wall, solid while locked; buying it hides the locked form,
        fence and pad with it, and the stored state keeps it open."""
        name, z, price, required = gate["name"], gate["z"], gate["price"], gate["requires"]
        px, pz = gate["pad"]
        for other, (ox, oz, ohx, ohz) in self.zones.items():
            if abs(ox - px) < PAD / 2 + ohx + 0.5 and abs(oz - pz) < PAD / 2 + ohz + 0.5:
                raise SystemExit("level %d: the pad of %s is too close to %s" % (self.n, name, other))
        if not z - FENCE / 2 - PLAYER_RADIUS > pz + PAD / 2:
            raise SystemExit("level %d: the pad of %s must stand south of its fence" % (self.n, name))
        for other, (ox, oz, ohx, ohz) in self.zones.items():
            if oz - ohz - PLAYER_RADIUS < z < oz + ohz + PLAYER_RADIUS:
                raise SystemExit("level %d: the fence of %s crosses %s" % (self.n, name, other))
        path = "Unlockables/" + name
        fields = {"unlockableId": "level%d_%s" % (self.n, name.lower()),
                  "unlockRequirements": {"money": price,
                                         "requiredToUnlock": ["Unlockables/%s#UnlockableObject" % required] if required else []},
                  "defaultState": "Hidden" if required else "Locked",
                  "lockedObject": path + "/Locked", "unlockedObject": path + "/Unlocked",
                  "priceText": path + "/Locked/Price#RichTextLabel"}
        y = -150 - 40 * index
        width = 2 * self.half_x
        posts = [box_visual("Post%d" % i, (-self.half_x + i * 2.0, 0.7, z), (0.2, 1.4, 0.2), "#5D4037")
                 for i in range(int(width / 2.0) + 1)]
        locked = obj("Locked", children=[
            label("Title", (1, 1), (-250, y), name, size=(140, 34), font=24, colour="#FFE082"),
            label("Price", (1, 1), (-110, y), "<sprite=0> %d" % price, size=(140, 34), font=24,
                  colour="#FFE082"),
            obj("Fence", (0, 0.6, z), [
                {"type": "BoxCollider", "fields": {"size": vec(width, 1.2, FENCE)}},
                renderer("Box", "#8D6E63", meshScale=vec(width, 1.2, FENCE))], tag="Gate"),
            obj("Posts", children=posts),
            obj("Pad", (px, 0, pz), children=[
                box_visual("Outline", (0, 0.02, 0), (PAD, 0.04, PAD), [1.0, 0.85, 0.3, 0.6]),
                # The buying volume sits on a child, so only the player's entry buys.
                obj("BuyPad", components=[
                    {"type": "BoxCollider", "fields": {"isTrigger": True, "center": vec(0, 0.5, 0),
                                                       "size": vec(PAD, 1, PAD)}},
                    {"type": "TriggerNotifyUnlockable"}])])])
        # Once bought, only the fence's footings are left.
        unlocked = obj("Unlocked", children=[
            box_visual("Footing%d" % i, (-self.half_x + i * 2.0, 0.05, z), (0.3, 0.1, 0.3), "#6D4C41")
            for i in range(int(width / 2.0) + 1)])
        return obj(name, components=[{"type": "UnlockableObject", "fields": fields}, {"type": "UnlockTrigger"}],
                   children=[locked, unlocked])

    def unlockables(self):
        children = [self.gate(i, g) for i, g in enumerate(self.gates)]
        # The exit's lock: free, bought only by the exhibit's completion, so its stored state
        # keeps the exit open after a restart.
        children.append(obj("ExitLock", components=[{"type": "UnlockableObject", "fields": {
            "unlockableId": "level%d_exit_lock" % self.n, "unlockRequirements": {"money": 0},
            "defaultState": "Locked", "lockedObject": "Zones/Exit/Lock"}}]))
        return obj("Unlockables", children=children)

    def money_place(self):
        """Where the tutorial points at money: from level 2 on, the pile of the previous
        level's exhibit, which already pays; in level 1 the level's own pile."""
        level = self.n - 1 if self.n > 1 else self.n
        return level, (GALLERY_X[level] if level != self.n else GALLERY_X[0], PILE_Z)

    def cameras(self):
        px, pz = self.start
        targets = {
            "DigTutorialCam": "Zones/DigZone1", "CleanTutorialCam1": "Zones/CleanZone",
            "CleanTutorialCam2": "Zones/PickupZone", "MuseumTutorialCam": "Museum/Exhibit%d" % self.n,
            "ExitTutorialCam": "Zones/Exit", "MoneyTutorialCam": "Museum/Pile%d" % self.money_place()[0],
        }
        positions = {
            "DigTutorialCam": (self.fields[0]["x"], self.fields[0]["z"]), "CleanTutorialCam1": self.clean,
            "CleanTutorialCam2": self.pickup, "MuseumTutorialCam": (0, GALLERY_Z),
            "ExitTutorialCam": self.exit, "MoneyTutorialCam": self.money_place()[1],
        }
        children = [
            obj("Main Camera", (px, 11, pz - 8), [{"type": "CameraBrain"}]),
            obj("Player Camera", (px, 11, pz - 8), [{"type": "VirtualCamera", "fields": {
                "priority": 10, "follow": "Player", "lookAt": "Player", "followOffset": vec(0, 11, -8)}}]),
        ]
        for name, target in targets.items():
            x, z = positions[name]
            children.append(obj(name, (x, 9, z - dressing.CAMERA_BACK), [{"type": "VirtualCamera", "fields": {
                "priority": 9, "lookAt": target}}]))
        return obj("Cameras", children=children)

    def destinations(self):
        places = {
            "dig": (self.fields[0]["x"], self.fields[0]["z"]), "cleaning": self.clean, "cleaning2": self.pickup,
            "museum": (0, GALLERY_Z), "exit": self.exit, "money": self.money_place()[1],
        }
        return obj("Destinations", children=[
            obj(name, (x, 0, z), [{"type": "GPSDestination", "fields": {"id": name}}]) for name, (x, z) in places.items()])

    def hud(self):
        rows = []
        for i, (stat_id, _base, _values, title, _icon) in enumerate(catalogues.STATS):
            row = "HUD/UpgradePanel/Row%d" % i
            y = 90 - 90 * i
            rows.append(obj("Row%d" % i, components=[{"type": "UpgradeRow", "fields": {
                "icon": row + "/Icon#Image", "titleText": row + "/Title#RichTextLabel",
                "priceText": row + "/Price#RichTextLabel", "buyButton": row + "/Buy#Button"}}],
                children=[
                    obj("Icon", components=[{"type": "Image", "fields": {
                        "screenPosition": vec(-220, y), "size": vec(56, 56), "color": "#FFFFFF"}}]),
                    label("Title", (0.5, 0.5), (-90, y), title, size=(180, 40)),
                    label("Price", (0.5, 0.5), (70, y), "", size=(140, 40)),
                    obj("Buy", components=[{"type": "Button", "fields": {
                        "screenPosition": vec(200, y), "size": vec(110, 50),
                        "onClick": [{"target": row + "#UpgradeRow", "method": "OnClick"}]}}]),
                ]))
        panel = obj("UpgradePanel", active=False, components=[{"type": "Image", "fields": {
            "size": vec(560, 340), "color": [0.1, 0.12, 0.16, 0.85]}}],
            children=[label("Heading", (0.5, 0.5), (0, 150), "Upgrades", size=(300, 40), font=32)] + rows + [
                obj("Close", components=[{"type": "Button", "fields": {
                    "screenPosition": vec(250, 150), "size": vec(44, 44),
                    "onClick": [{"target": "Services#UIManager", "method": "HideUpgradeUI"}]}}])])
        pile_counters = []
        for slot, (level, _x) in enumerate(self.exhibit_slots):
            counter = label("PileCounter%d" % level, (0, 1), (130, -150 - 40 * slot), "", size=(200, 34), font=24,
                            colour="#A5D6A7",
                            extra=[{"type": "CollectMoneyDisplayText",
                                    "fields": {"_moneyText": "HUD/PileCounter%d#RichTextLabel" % level}}])
            counter["active"] = False
            pile_counters.append(counter)
        tutorial = obj("Tutorial", active=False, components=[{"type": "Image", "fields": {
            "anchor": vec(0.5, 1), "screenPosition": vec(0, -170), "size": vec(520, 90),
            "color": [0, 0, 0, 0.55]}}],
            children=[label("Prompt", (0.5, 1), (0, -170), "", size=(500, 80), font=30)])
        return obj("HUD", components=[{"type": "Canvas", "fields": {"referenceResolution": vec(1280, 720)}}],
                   children=[
                       label("Money", (0, 1), (130, -50), "", extra=[
                           {"type": "MoneyDisplayText", "fields": {"_moneyText": "HUD/Money#RichTextLabel"}}]),
                       label("Backpack", (0, 1), (130, -95), "", extra=[
                           {"type": "InventoryDisplayText", "fields": {"_inventoryText": "HUD/Backpack#RichTextLabel"}}]),
                       label("LevelName", (0.5, 1), (0, -40), "Level %d" % self.n, size=(200, 40), font=32),
                   ] + self.goal() + pile_counters + [
                       obj("Joystick", components=[{"type": "VirtualJoystick", "fields": {
                           "onDirection": [{"target": "Player#PlayerMovement", "method": "OnVirtualJoystick"}]}}]),
                       tutorial, panel])

    def scene(self):
        zones = self.item_zones()
        museum = self.museum()
        return {"objects": [
            self.composition(), self.services(), self.tutorial(), self.ground(), zones, self.conveyors(),
            museum, self.exhibit_source(), self.unlockables(), self.player(), self.dig_aim(),
            self.cameras(), self.destinations(), self.hud(),
        ]}

    def goal(self):
        """The level's goal under its name, where no tutorial prompt says what to do."""
        if self.tutorial_phase() != "Disabled":
            return []
        return [label("Goal", (0.5, 1), (0, -82), "", size=(560, 34), font=26, colour="#FFF59D", extra=[
            {"type": "GoalDisplayText", "fields": {
                "_goalText": "HUD/Goal#RichTextLabel",
                "goalFormat": "Restore %s: {0}/{1}" % catalogues.LEVELS[self.n - 1][6],
                "completedText": "Take the key to the exit"}}])]

    def summary(self):
        return {
            "level": self.n, "start": self.start,
            "bounds": (-self.half_x, self.south, self.half_x, self.north),
            "fields": self.fields, "zones": self.zones,
            "piles": {"Pile%d" % lv: (x, PILE_Z) for lv, x in self.exhibit_slots},
            "gates": self.gates, "exit": self.exit,
        }


def fmt(v):
    return ("%g" % v) if isinstance(v, (int, float)) else str(v)


def pos(x, z):
    return "(%s, 0, %s)" % (fmt(x), fmt(z))


# The bot's figures, measured by tools/content_gen/measure_bot.py: "all" is the normal bot,
# "gates" the one that buys nothing but what a gate requires, "stops" where the one buying
# nothing at all was stopped.
FIGURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bot_figures.json")


def measured():
    if not os.path.exists(FIGURES):
        return {"seeds": 0, "levels": {}, "stops": {}, "reproducible": False}
    with open(FIGURES) as data:
        return json.load(data)


def seconds_text(entry):
    t = entry["seconds"]
    return "%g s (%g to %g)" % (t["mean"], t["min"], t["max"])


def bot_columns(figures, level, stop):
    entry = figures["levels"].get(str(level.n), {})
    normal = "%s, %g upgrades" % (seconds_text(entry["all"]), entry["all"]["upgrades"]["mean"]) \
        if "all" in entry else "not measured"
    gates = seconds_text(entry["gates"]) if "gates" in entry else "not measured"
    if not stop:
        return normal, gates, "finishes"
    key = "level%d_%s in level %d" % (level.n, stop["name"].lower(), level.n)
    count = figures["stops"].get(key, 0)
    if count == 0 and figures["stops"]:
        return normal, gates, "%s would stop it (never reached)" % stop["name"]
    return normal, gates, "stopped by %s (%d of %d seeds)" % (stop["name"], count, figures["seeds"])


def open_fields(level):
    """The dig fields a player reaches without buying a gate: those south of every fence."""
    first_fence = min([g["z"] for g in level.gates], default=None)
    return [f for f in level.fields if first_fence is None or f["z"] < first_fence]


def blocking_gate(level, pieces):
    """The gate that stops a player who buys nothing, or None: the first fence when the open
    fields hold fewer cells than the exhibit's pieces or the exit stands behind a fence."""
    if not level.gates:
        return None
    open_cells = sum(f["dx"] * f["dz"] for f in open_fields(level))
    first = min(level.gates, key=lambda g: g["z"])
    if open_cells < pieces or level.exit[1] > first["z"]:
        return first
    return None


def economy_lines():
    lines = [
        "## Economy",
        "",
        "An exhibit pays every second from its completion on, in every later level too (baseYield %d, "
        "relicMultiplier %g):" % (catalogues.BASE_YIELD, catalogues.RELIC_MULTIPLIER),
        "",
        "| Exhibit of level | " + " | ".join(str(n) for n in range(1, len(catalogues.LEVELS) + 1)) + " |",
        "|---|" + "---|" * len(catalogues.LEVELS),
        "| Money per second | " + " | ".join(str(catalogues.income(n)) for n in range(1, len(catalogues.LEVELS) + 1)) + " |",
        "",
        "Upgrade tiers, bought in order; each stat has its own prices:",
        "",
        "| Stat | Base | Tiers (price: value after the tier) | All tiers cost |",
        "|---|---|---|---|",
    ]
    for stat_id, base, tiers, _name, _icon in catalogues.STATS:
        value, steps = base, []
        for price, bonus in tiers:
            if stat_id == "WalkingSpeed":
                value = base * (1 + sum(b for _p, b in tiers[:len(steps) + 1]))
                text = "%g m/s" % round(value, 2)
            elif stat_id == "ActionSpeed":
                value = base * (1 - sum(b for _p, b in tiers[:len(steps) + 1]))
                text = "%g s an action" % round(value, 2)
            else:
                value = base + sum(b for _p, b in tiers[:len(steps) + 1])
                text = "%g lumps" % value
            steps.append("%d: %s" % (price, text))
        lines.append("| %s | %g | %s | %d |" % (stat_id, base, ", ".join(steps), sum(p for p, _b in tiers)))
    lines.append("")
    return lines


def design_lines(levels):
    figures = measured()
    lines = [
        "## Design",
        "",
        "Each level asks something the earlier ones did not. A level lists exactly its exhibit's",
        "pieces and its trash; its soil is 1.2 to 2 times those finds, so every cell can still turn",
        "up something the level needs (a piece may come last) and the content check refuses any",
        "other supply. Income is what the earlier exhibits pay while the level is played.",
        "",
        "| Level | Asks | Layout | Soil: open + gated cells for finds (pieces + trash) | Income per s | Gates (price, needs) | Bot: game s, upgrades (mean) | Gates-only bot: game s | Bot buying nothing |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for level in levels:
        collectable, pieces, trash = catalogues.LEVELS[level.n - 1][:3]
        cells = sum(f["dx"] * f["dz"] for f in level.fields)
        opened = sum(f["dx"] * f["dz"] for f in open_fields(level))
        finds = pieces + trash
        fields = ", ".join("%dx%d" % (f["dx"], f["dz"]) for f in level.fields)
        layout = "%s by %s m; fields %s%s" % (
            fmt(2 * level.half_x), fmt(level.north - level.south), fields,
            "; exit far north at %s" % pos(*level.exit) if "exit" in level.layout else "")
        if level.belt_seconds != 4.0:
            layout += "; clean belt %gs" % level.belt_seconds
        gates = ", ".join("%s %d%s" % (g["name"], g["price"], (" (needs %s)" % g["requires"]) if g["requires"] else "")
                          for g in level.gates) or "none"
        income = sum(catalogues.income(k) for k in range(1, level.n))
        normal, gates_only, nothing = bot_columns(figures, level, blocking_gate(level, pieces))
        lines.append("| %d | %s | %s | %d + %d for %d (%d %s + %d): %.2fx | %d | %s | %s | %s | %s |" % (
            level.n, level.layout["teaches"], layout, opened, cells - opened, finds, pieces, collectable, trash,
            cells / finds, income, gates, normal, gates_only, nothing))
    lines += [
        "",
        "Bot figures: game seconds from entering the level to walking out of it, mean over seeds 1",
        "to %d of a new game with the range in brackets (a bot that stops in a level has no later" % figures["seeds"],
        "figures); regenerate them with `tools/content_gen/measure_bot.py build/debug/app/trowel`",
        "after a change to a level or the economy. The bot plays faster than a person: it never",
        "looks for where to go.",
    ] + ([] if figures.get("reproducible") else [
        "These runs were not reproducible: the order of a level's finds did not follow `--seed`",
        "when they were measured, so a seed's figures vary from run to run.",
    ]) + [
        "The first find of a new game is always the level's collectable; the rest come in shuffled order.",
        "",
    ]
    return lines


def docs(levels):
    """docs/levels.md: the design of every level and the coordinates a bot can steer by."""
    lines = [
        "# Levels",
        "",
        "Generated by `tools/content_gen/levels.py` from its layouts and the tables of",
        "`tools/content_gen/catalogues.py`; edit those, not this page.",
        "Scene n of `content/build.json` plays level n (catalogue entry n - 1); scene 0 is the boot scene.",
        "World x is right, z forward, y up; every zone sits on the ground (y = 0).",
        "",
    ] + design_lines(levels) + economy_lines() + [
        "## Layout",
        "",
        "All levels follow one plan: dig fields to the north, the cleaning station to the west, the",
        "museum to the south, the upgrade zone, collect zone and exit to the east (level 5: the exit",
        "far north, behind its second gate). Solid walls stand at the perimeter, and a gate's fence",
        "crosses the level from wall to wall until it is bought; every other object is walkable, so",
        "a straight line joins any two zone centres on the same side of the fences. Triggers do not",
        "overlap, and no fence crosses one.",
        "",
        "| Level | Start | Dig zone centres and cells | Clean | Pickup (shelf) | Donate (current) | Money pile (current) | Upgrade | Collect | Exit | Walls at x, z |",
        "|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for level in levels:
        digs = ", ".join("%s: cells x %s..%s, z %s..%s" % (
            pos(f["x"], f["z"]), fmt(f["x"] - (f["dx"] - 1) / 2), fmt(f["x"] + (f["dx"] - 1) / 2),
            fmt(f["z"] - (f["dz"] - 1) / 2), fmt(f["z"] + (f["dz"] - 1) / 2)) for f in level.fields)
        shelf = pos(level.belt_x, level.pickup[1])
        lines.append("| %d | %s | %s | %s | %s, shelf %s | %s | %s | %s | %s | %s | +-%s; %s, %s |" % (
            level.n, pos(*level.start), digs, pos(*level.clean), pos(*level.pickup), shelf,
            pos(0, GALLERY_Z), pos(0, PILE_Z), pos(*level.upgrade), pos(*level.collect), pos(*level.exit),
            fmt(level.half_x), fmt(level.south), fmt(level.north)))
    lines += [
        "",
        "Earlier exhibits stand beside the current one, complete and paying into their own piles;",
        "their donation zones are inactive (no trigger). The current level's exhibit stands at",
        "x = %s; the exhibit of earlier level k = 1, 2, 3, 4 at x = %s; all at z = %s, each with" % (
            fmt(GALLERY_X[0]), ", ".join(fmt(x) for x in GALLERY_X[1:]), fmt(GALLERY_Z)),
        "its pile at the same x and z = %s. The pile of level k's exhibit keeps its money under" % fmt(PILE_Z),
        "\"collect_\" + k in every level.",
        "",
        "The compass destinations (ids of the tutorial) are the zone centres: \"dig\" the first dig",
        "zone, \"cleaning\" the clean zone, \"cleaning2\" the pickup zone, \"museum\" the current",
        "donation zone, \"exit\" the exit, and \"money\" the pile of the previous level's exhibit",
        "(level 1: its own pile), which already pays when the level starts.",
        "",
        "Gates are fences from wall to wall, solid until bought; their pads stand south of them.",
        "",
        "| Level | Gates: fence z, pad centre |",
        "|---|---|",
    ]
    for level in levels:
        lines.append("| %d | %s |" % (level.n, ", ".join("%s z = %s, pad %s" % (g["name"], fmt(g["z"]), pos(*g["pad"]))
                                                         for g in level.gates) or "none"))
    lines += [
        "",
        "## Sizes and behaviour worth knowing",
        "",
        "- Player: capsule of radius 0.4 m, walking speed 4 m/s from the stats, halved on soil; it",
        "  turns at once to face the joystick direction.",
        "- Item zones (clean, pickup, upgrade, collect, exit) have a 3 x 3 m trigger; a donation zone",
        "  2.5 x 2.5 m. A dig zone's trigger is its field plus 1 m on every side. Money piles have a",
        "  2.2 x 2.2 m trigger centred on the coordinates above; gate pads 2 x 2 m.",
        "- Leaving any trigger volume ends the player's zone state, so piles and pads keep at least",
        "  1 m from every zone; cross them only on the way between zones.",
        "- Soil cells lie on whole x and half z (x = ..., -1, 0, 1, ...; z = ..., 6.5, 7.5, ...).",
        "  The player digs the cell in front of it each time that cell changes, so walking along a",
        "  whole-x column across a field digs about one cell per metre.",
        "- The clean belt takes 4 s (level 4: 6 s) from the cleaning station to the shelf; trash rides its own",
        "  belt north to the bin and never reaches the shelf.",
        "- The exit's lock is a sign, not a wall: entering the exit with the key (given by the",
        "  donation that completes the exhibit, or the next one when the backpack was full) loads",
        "  the next level. The lock opens when the exhibit completes and stays open after a restart.",
        "- Level 1 runs the tutorial's phase 1 and level 2 its phase 2; their camera shots freeze",
        "  the controls for 3 to 4 s each (phase 1: 0.5 s after the start and after each completed",
        "  step; phase 2: 1 s after the start). The activator starts its phase at its Awake, once",
        "  every object of the scene is injected, so the first step finds its destination, the",
        "  compass and the cameras wherever the scene lists them.",
        "- Unlockable ids (\"level<n>_<name>\"), dig field ids (\"level<n>_dig<k>\") and the exit",
        "  lock (\"level<n>_exit_lock\") are unique across the build, as the save keeps them globally.",
        "",
    ]
    write_text("../docs/levels.md", "\n".join(lines))


def write_text(path, text):
    full = os.path.join(catalogues.ROOT, path)
    catalogues.WRITTEN.append(path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as out:
        out.write(text)


def write(path, data):
    write_text(path, json.dumps(data, indent=1) + "\n")


def build_levels():
    return [Level(n, layout) for n, layout in enumerate(LEVELS, start=1)]


def generate():
    levels = build_levels()
    for level in levels:
        write("Scenes/Level%d.json" % level.n, dressing.decorate(level.scene(), level))
    docs(levels)
    write_text("build.json", json.dumps({"scenes": ["Scenes/Boot"] + ["Scenes/Level%d" % l.n for l in levels]}) + "\n")


def main():
    if "--summary" in sys.argv:
        for level in build_levels():
            level.scene()
            print(json.dumps(level.summary()))
        return 0
    return catalogues.run(generate, "levels")


if __name__ == "__main__":
    sys.exit(main())
