#!/usr/bin/env python3
"""Writes the counting quiz's question pictures (content/pictures/quiz_dots_*.png).

Plain Python (zlib and struct only), like make_pictures.py:
    python3 content/art/make_quiz_pictures.py
Each picture is a card with a number of coloured dots; the quiz asks how many there are.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "pictures")
W, H, R = 320, 200, 22
CARD, EDGE = (250, 248, 240), (32, 72, 120)
COLOURS = [(204, 63, 51), (235, 180, 60), (106, 153, 78), (46, 111, 186)]

# Dot centres per picture, laid out by hand so none touch.
PICTURES = {
    "quiz_dots_4.png": [(70, 60), (160, 130), (250, 60), (110, 150)],
    "quiz_dots_7.png": [(50, 50), (130, 60), (210, 45), (275, 90), (80, 140), (170, 150), (250, 155)],
    "quiz_dots_9.png": [(50, 45), (120, 45), (190, 45), (260, 45), (85, 100), (155, 100), (225, 100),
                        (120, 155), (190, 155)],
}


def write_png(name, pixel):
    rows = bytearray()
    for y in range(H):
        rows.append(0)
        for x in range(W):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png)


def card(dots):
    def pixel(x, y):
        if x < 4 or y < 4 or x >= W - 4 or y >= H - 4:
            return EDGE + (255,)
        for i, (cx, cy) in enumerate(dots):
            if (x - cx) ** 2 + (y - cy) ** 2 <= R * R:
                return COLOURS[i % len(COLOURS)] + (255,)
        return CARD + (255,)
    return pixel


if __name__ == "__main__":
    for name, dots in PICTURES.items():
        write_png(name, card(dots))
