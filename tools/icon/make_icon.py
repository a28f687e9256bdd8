#!/usr/bin/env python3
"""Draws the launcher icon (a trowel over a dig site) and writes it as PNG.

Usage: make_icon.py OUT.png [SIZE]      (256 by default)
Drawn with plain supersampled geometry so the committed picture can be made again anywhere.
"""
import math
import struct
import sys
import zlib

SKY = (0x8f, 0xc9, 0xe8)
SOIL = (0x8a, 0x5a, 0x32)
SOIL_DARK = (0x5e, 0x3b, 0x1f)
BLADE = (0xd8, 0xdc, 0xe2)
BLADE_EDGE = (0x8e, 0x96, 0xa3)
HANDLE = (0xc4, 0x7a, 0x2c)
GOLD = (0xf2, 0xc2, 0x3a)


def rounded_square(x, y, r):
    """Signed inside test for the icon's rounded tile in unit coordinates."""
    qx = max(abs(x - 0.5) - (0.5 - r), 0.0)
    qy = max(abs(y - 0.5) - (0.5 - r), 0.0)
    return math.hypot(qx, qy) <= r


def in_polygon(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i, (xi, yi) in enumerate(pts):
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def rotate(pts, angle, cx, cy):
    c, s = math.cos(angle), math.sin(angle)
    return [(cx + (px - cx) * c - (py - cy) * s, cy + (px - cx) * s + (py - cy) * c) for px, py in pts]


# The blade points down into the soil, the handle up and to the right.
ANGLE = math.radians(30)
BLADE_PTS = rotate([(0.56, 0.82), (0.70, 0.56), (0.56, 0.48), (0.42, 0.56)], ANGLE, 0.56, 0.56)
BLADE_INNER = rotate([(0.56, 0.77), (0.66, 0.57), (0.56, 0.515), (0.46, 0.57)], ANGLE, 0.56, 0.56)
SHAFT_PTS = rotate([(0.545, 0.40), (0.575, 0.40), (0.575, 0.49), (0.545, 0.49)], ANGLE, 0.56, 0.56)
HANDLE_PTS = rotate([(0.53, 0.16), (0.59, 0.16), (0.595, 0.40), (0.525, 0.40)], ANGLE, 0.56, 0.56)


def colour_at(x, y):
    if not rounded_square(x, y, 0.18):
        return None
    c = SKY if y < 0.55 else SOIL
    if y >= 0.55 and (int(x * 14) + int(y * 14)) % 5 == 0:
        c = SOIL_DARK
    if math.hypot(x - 0.24, y - 0.74) < 0.07:
        c = GOLD
    if in_polygon(x, y, HANDLE_PTS):
        c = HANDLE
    elif in_polygon(x, y, SHAFT_PTS):
        c = BLADE_EDGE
    elif in_polygon(x, y, BLADE_INNER):
        c = BLADE
    elif in_polygon(x, y, BLADE_PTS):
        c = BLADE_EDGE
    return c


def render(size, samples=3):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    if c is None:
                        continue
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
                    acc[3] += 255
            n = samples * samples
            covered = acc[3] // 255
            if covered == 0:
                row += bytes(4)
            else:
                row += bytes([acc[0] // covered, acc[1] // covered, acc[2] // covered, acc[3] // n])
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(pixels, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 256
    write_png(sys.argv[1], size, render(size))


if __name__ == "__main__":
    main()
