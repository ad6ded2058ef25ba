#!/usr/bin/env python3
"""Writes the game's colour grading table, content/art/color_grading.png.

The table is 16 squares of 16 x 16 side by side: square b holds the colours with blue b/15, red
growing to the right and green downwards; the renderer looks every drawn colour up in it (blending
between neighbours). The grade is the campus's sunny look: slightly warm, a little more colour and
a gentle S-curve of contrast that keeps black and white where they are.

    python3 content/art/make_color_grading.py
"""
import os
import struct
import zlib

SIZE = 16


def grade(r, g, b):
    # A little warmer.
    r, b = r * 1.03 + 0.01, b * 0.96
    # A little more colour, round the pixel's own grey.
    grey = 0.299 * r + 0.587 * g + 0.114 * b
    r, g, b = (grey + (c - grey) * 1.12 for c in (r, g, b))
    # A gentle S-curve of contrast, fixed at 0 and 1.
    def curve(c):
        c = min(max(c, 0.0), 1.0)
        s = c * c * (3 - 2 * c)
        return c + (s - c) * 0.25
    return curve(r), curve(g), curve(b)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    rows = []
    for gi in range(SIZE):
        row = []
        for bi in range(SIZE):
            for ri in range(SIZE):
                r, g, b = grade(ri / (SIZE - 1), gi / (SIZE - 1), bi / (SIZE - 1))
                row += [round(r * 255), round(g * 255), round(b * 255)]
        rows.append(row)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "color_grading.png")
    with open(out, "wb") as f:
        f.write(png(SIZE * SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
