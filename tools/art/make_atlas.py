#!/usr/bin/env python3
"""Draws the HUD icon atlas: content/Sprites/HudIcons.png and its index HudIcons.atlas.

Every icon is a few signed-distance shapes filled with analytic antialiasing, so the script
needs only the standard library. The index lists one sprite per line, "name x y width height"
in pixels from the top left; "alias name target" lines give another name to a sprite, and
"index N name" lines say which sprite a numbered sprite tag shows.
Run from anywhere: tools/art/make_atlas.py
"""
import math
import os
import struct
import zlib

CELL = 64
COLUMNS = 8
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "Sprites")


def hexc(h, a=255):
    return (int(h[1:3], 16), int(h[3:5], 16), int(h[5:7], 16), a)


# ---- shapes: distance in pixels from the edge, negative inside ---------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rbox(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


# ---- the icons: lists of (shape, colour), painted in order, each outlined in dark -------

OUTLINE = (34, 28, 24, 255)


def coin():
    return [(circle(32, 32, 24), hexc("#F4C430")), (circle(32, 32, 17), hexc("#E2A81A")),
            (rbox(32, 32, 3.5, 10, 2), hexc("#FFF1A8"))]


def backpack():
    return [(rbox(32, 14, 9, 6, 5), hexc("#8A5A2B")), (rbox(32, 36, 18, 21, 8), hexc("#C07A3A")),
            (rbox(32, 44, 12, 9, 4), hexc("#A4622C")), (rbox(32, 28, 18, 2.5), hexc("#8A5A2B"))]


def soil():
    return [(polygon([(8, 50), (18, 28), (32, 20), (46, 26), (56, 50)]), hexc("#7A5230")),
            (circle(24, 38, 3), hexc("#5C3D22")), (circle(38, 32, 2.5), hexc("#5C3D22")),
            (circle(42, 43, 3), hexc("#96683E"))]


def vase():
    return [(polygon([(24, 10), (40, 10), (38, 18), (48, 32), (40, 54), (24, 54), (16, 32), (26, 18)]),
             hexc("#C8643C")), (rbox(32, 32, 13, 2.5), hexc("#8E3E1E"))]


def bone():
    return [(union(segment(18, 46, 46, 18, 5), circle(14, 44, 6), circle(20, 50, 6), circle(44, 14, 6),
                   circle(50, 20, 6)), hexc("#EDE6D0"))]


def gold_coin():
    return [(circle(26, 36, 16), hexc("#E8B923")), (circle(40, 28, 16), hexc("#F4CE4A")),
            (circle(40, 28, 10), hexc("#D9A514"))]


def statue():
    return [(rbox(32, 52, 16, 5, 1), hexc("#7D8287")), (rbox(32, 34, 9, 14, 3), hexc("#9EA3A8")),
            (circle(32, 15, 8), hexc("#B5BABE"))]


def skull():
    return [(union(circle(32, 28, 18), rbox(32, 44, 10, 8, 3)), hexc("#F2EEDC")),
            (circle(25, 28, 5), hexc("#3A3430")), (circle(39, 28, 5), hexc("#3A3430")),
            (rbox(32, 46, 1.2, 4), hexc("#3A3430"))]


def can():
    return [(rbox(32, 33, 13, 20, 3), hexc("#8C9AA6")), (rbox(32, 33, 13, 6), hexc("#C0392B"))]


def bottle():
    return [(union(rbox(32, 40, 11, 16, 5), rbox(32, 16, 4, 9, 2)), hexc("#3F8F5A")),
            (rbox(27, 40, 2, 10, 2), hexc("#7FCF98"))]


def boot():
    return [(polygon([(18, 10), (36, 10), (36, 36), (54, 42), (54, 54), (14, 54), (18, 36)]), hexc("#4A3B2E")),
            (rbox(34, 52, 20, 2.5), hexc("#2A211A"))]


def key():
    return [(union(ring(20, 32, 10, 7), rbox(40, 32, 16, 3.5), rbox(50, 39, 2.5, 5), rbox(42, 38, 2.5, 4)),
             hexc("#FFD700"))]


def lock():
    return [(ring(32, 24, 11, 6), hexc("#B0BEC5")), (rbox(32, 40, 18, 14, 4), hexc("#F2B134")),
            (circle(32, 38, 4), hexc("#5D4037")), (rbox(32, 45, 2, 5), hexc("#5D4037"))]


def speed():
    return [(polygon([(14, 14), (34, 32), (14, 50), (22, 50), (42, 32), (22, 14)]), hexc("#4FC3F7")),
            (polygon([(30, 14), (50, 32), (30, 50), (38, 50), (58, 32), (38, 14)]), hexc("#81D4FA"))]


def action():
    # A trowel: blade and handle.
    return [(polygon([(30, 8), (44, 22), (30, 40), (16, 26)]), hexc("#CFD8DC")),
            (segment(32, 38, 46, 54, 4), hexc("#8D6E63"))]


def capacity():
    return backpack()[:2] + [(polygon([(32, 30), (44, 42), (36, 42), (36, 52), (28, 52), (28, 42), (20, 42)]),
                              hexc("#7CFC9A"))]


def pip_on():
    return [(circle(32, 32, 20), hexc("#FFD54F"))]


def pip_off():
    return [(circle(32, 32, 20), hexc("#5A5F66"))]


def cross():
    return [(union(segment(18, 18, 46, 46, 5), segment(46, 18, 18, 46, 5)), hexc("#FFFFFF"))]


def dig():
    return [(polygon([(32, 6), (46, 22), (40, 36), (24, 36), (18, 22)]), hexc("#CFD8DC")),
            (segment(32, 36, 32, 56, 4), hexc("#8D6E63")), (rbox(32, 56, 8, 3, 2), hexc("#6D4C41"))]


def clean():
    return [(union(circle(32, 38, 15), polygon([(32, 6), (45, 32), (19, 32)])), hexc("#4A90D9")),
            (circle(26, 40, 4), hexc("#BBDEFB"))]


def shelf():
    return [(rbox(32, 22, 24, 2.5), hexc("#8B5A2B")), (rbox(32, 46, 24, 2.5), hexc("#8B5A2B")),
            (rbox(10, 34, 2.5, 22), hexc("#6D4322")), (rbox(54, 34, 2.5, 22), hexc("#6D4322")),
            (circle(22, 14, 6), hexc("#C8643C")), (rbox(40, 38, 6, 6, 1), hexc("#9EA3A8"))]


def museum():
    return [(polygon([(8, 20), (32, 6), (56, 20)]), hexc("#E0D6C2")), (rbox(32, 54, 24, 3), hexc("#C9BEA8")),
            (rbox(17, 36, 3.5, 14), hexc("#E0D6C2")), (rbox(32, 36, 3.5, 14), hexc("#E0D6C2")),
            (rbox(47, 36, 3.5, 14), hexc("#E0D6C2"))]


def upgrades():
    return [(polygon([(32, 6), (54, 30), (40, 30), (40, 56), (24, 56), (24, 30), (10, 30)]), hexc("#3DBE8B"))]


def collect():
    return [(rbox(32, 50, 18, 5, 2), hexc("#3DA35D")), (rbox(32, 40, 18, 5, 2), hexc("#4CBF6E")),
            (rbox(32, 30, 18, 5, 2), hexc("#5DD39E")), (circle(44, 16, 9), hexc("#F4C430"))]


def exit_():
    return [(rbox(28, 34, 16, 22, 2), hexc("#8D6E63")), (rbox(28, 36, 11, 18, 1), hexc("#3E2723")),
            (polygon([(40, 24), (56, 34), (40, 44)]), hexc("#E05A47"))]


def star():
    pts = []
    for i in range(10):
        r = 26 if i % 2 == 0 else 11
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((32 + r * math.cos(a), 34 + r * math.sin(a)))
    return [(polygon(pts), hexc("#FFE082"))]


def full():
    return [(circle(32, 32, 24), hexc("#E53935")), (rbox(32, 32, 14, 4, 2), hexc("#FFFFFF"))]


# Order fixes the atlas layout; coin comes first so the numbered sprite 0 of HudIcons is it.
SPRITES = [
    ("coin", coin), ("backpack", backpack), ("soil", soil), ("key", key), ("lock", lock),
    ("VasePiece", vase), ("BonePiece", bone), ("GoldCoin", gold_coin), ("StatuePiece", statue),
    ("SkullPiece", skull), ("Can", can), ("Bottle", bottle), ("Boot", boot),
    ("icon_speed", speed), ("icon_action", action), ("icon_capacity", capacity),
    ("pip_on", pip_on), ("pip_off", pip_off), ("cross", cross), ("star", star), ("full", full),
    ("sign_dig", dig), ("sign_clean", clean), ("sign_shelf", shelf), ("sign_museum", museum),
    ("sign_upgrades", upgrades), ("sign_collect", collect), ("sign_exit", exit_),
]
ALIASES = [("money", "coin"), ("dirt", "backpack"), ("Soil", "soil"), ("Key", "key")]
INDICES = [(0, "coin")]


def paint(pixels, width, ox, oy, layers):
    for y in range(CELL):
        for x in range(CELL):
            px, py = x + 0.5, y + 0.5
            r = g = b = a = 0.0
            for shape, colour in layers:
                d = shape(px, py)
                # Each layer: a dark outline 2 px wide under the fill, both antialiased.
                for dist, col in ((d - 2.0, OUTLINE), (d, colour)):
                    cover = max(0.0, min(1.0, 0.5 - dist)) * col[3] / 255.0
                    if cover <= 0:
                        continue
                    na = cover + a * (1 - cover)
                    r = (col[0] * cover + r * a * (1 - cover)) / na
                    g = (col[1] * cover + g * a * (1 - cover)) / na
                    b = (col[2] * cover + b * a * (1 - cover)) / na
                    a = na
            i = ((oy + y) * width + ox + x) * 4
            pixels[i:i + 4] = bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    rows = (len(SPRITES) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * CELL, rows * CELL
    pixels = bytearray(width * height * 4)
    lines = ["# name x y width height (pixels, from the top left); written by tools/art/make_atlas.py"]
    for k, (name, draw) in enumerate(SPRITES):
        ox, oy = (k % COLUMNS) * CELL, (k // COLUMNS) * CELL
        paint(pixels, width, ox, oy, draw())
        lines.append("%s %d %d %d %d" % (name, ox, oy, CELL, CELL))
    lines += ["alias %s %s" % a for a in ALIASES]
    lines += ["index %d %s" % i for i in INDICES]
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "HudIcons.png"), width, height, pixels)
    with open(os.path.join(OUT, "HudIcons.atlas"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
