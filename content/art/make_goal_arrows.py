#!/usr/bin/env python3
"""Writes the HUD's arrow to the next step's goal (content/pictures/goal_arrow_0.png to _7.png):
one picture for each of eight directions, 0 pointing right and each next one 45 degrees further
anticlockwise, so the arrow turns without the UI rotating pictures. A warm orange chevron with a
white rim, in the step ring's colour, drawn with 4x4 samples a pixel for smooth edges."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures")
SIZE = 64
FILL = (242, 165, 65)
RIM = (255, 255, 255)
# The arrow pointing right, in units of the picture's half size (x right, y up).
ARROW = [(0.9, 0.0), (-0.2, 0.72), (-0.2, 0.3), (-0.8, 0.3), (-0.8, -0.3), (-0.2, -0.3), (-0.2, -0.72)]


def inside(poly, x, y):
    hit = False
    for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def scaled(poly, k):
    return [(x * k, y * k) for x, y in poly]


def write_png(path, pixel):
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def arrow(direction):
    a = math.radians(45 * direction)
    c, s = math.cos(a), math.sin(a)
    outer = [(x * c - y * s, x * s + y * c) for x, y in ARROW]
    inner = scaled(outer, 0.78)

    def pixel(px, py):
        fill = rim = 0
        for i in range(4):
            for j in range(4):
                x = ((px + (i + 0.5) / 4) / SIZE) * 2 - 1
                y = 1 - ((py + (j + 0.5) / 4) / SIZE) * 2
                if inside(inner, x, y):
                    fill += 1
                elif inside(outer, x, y):
                    rim += 1
        covered = fill + rim
        if not covered:
            return (0, 0, 0, 0)
        colour = [round((FILL[k] * fill + RIM[k] * rim) / covered) for k in range(3)]
        return (*colour, round(255 * covered / 16))

    return pixel


def main():
    for d in range(8):
        path = os.path.join(OUT, "goal_arrow_%d.png" % d)
        write_png(path, arrow(d))
        print(path)


if __name__ == "__main__":
    main()
