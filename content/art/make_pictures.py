#!/usr/bin/env python3
"""Writes the menu's and loading screens' pictures (content/pictures/*.png) from the campus palette.

Plain Python (zlib and struct only), so anyone can run it again after changing a colour:
    python3 content/art/make_pictures.py
Each picture is drawn from a few shapes: sky and ground bands, building blocks with windows, a
lock, a school crest, and the speakers' portraits for the dialogue box. Sizes are small; the renderer scales them to their UI boxes.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "pictures")

SKY_TOP, SKY_LOW = (150, 200, 240), (225, 240, 250)
GRASS, PATH = (106, 153, 78), (181, 172, 150)
WALL, ROOF, WINDOW = (170, 160, 145), (140, 60, 40), (40, 80, 130)
NAVY, GOLD, WHITE = (32, 72, 120), (235, 180, 60), (245, 245, 245)


def write_png(name, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def campus(buildings, horizon=0.62):
    """A pixel function: sky gradient, grass, a path, and (x0, x1, top, roof) buildings in 0..1."""
    def pixel(x, y, w=256, h=144):
        u, v = x / w, y / h
        for x0, x1, top in buildings:
            if x0 <= u < x1 and top <= v < horizon:
                if v < top + 0.03:
                    return ROOF + (255,)
                wx, wy = (u - x0) * 40 % 1, (v - top) * 30 % 1
                return (WINDOW if 0.3 < wx < 0.7 and 0.3 < wy < 0.7 else WALL) + (255,)
        if v < horizon:
            return mix(SKY_TOP, SKY_LOW, v / horizon) + (255,)
        if abs(u - 0.5) < (v - horizon) * 0.9:
            return PATH + (255,)
        return GRASS + (255,)
    return pixel


def crest(x, y, size=128):
    u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
    r = (u * u + v * v) ** 0.5
    if r > 0.95:
        return (0, 0, 0, 0)
    if r > 0.82:
        return GOLD + (255,)
    # A book: two pages under a roof line.
    if -0.5 < u < 0.5 and 0.0 < v < 0.45 and abs(u) > 0.04:
        return WHITE + (255,)
    if -0.55 < u < 0.55 and -0.45 < v < -0.05 and v > -0.45 + abs(u) * 0.0 and abs(u) < 0.55 + v:
        return GOLD + (255,)
    return NAVY + (255,)


def lock(x, y, size=64):
    u, v = (x + 0.5) / size, (y + 0.5) / size
    body = 0.2 < u < 0.8 and 0.45 < v < 0.9
    cx, cy = 0.5, 0.45
    d = ((u - cx) ** 2 + (v - cy) ** 2) ** 0.5
    shackle = 0.18 < d < 0.26 and v < 0.47
    if body:
        keyhole = ((u - 0.5) ** 2 + (v - 0.62) ** 2) ** 0.5 < 0.06 or (abs(u - 0.5) < 0.025 and 0.62 < v < 0.78)
        return (NAVY if keyhole else GOLD) + (255,)
    if shackle:
        return (200, 200, 210, 255)
    return (0, 0, 0, 0)


def coin(x, y, size=64):
    u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
    r = (u * u + v * v) ** 0.5
    if r > 0.95:
        return (0, 0, 0, 0)
    if r > 0.78:
        return (200, 130, 30, 255)
    # A raised bar across the face, like a stamped coin.
    if abs(u) < 0.14 and abs(v) < 0.45:
        return (255, 225, 130, 255)
    return (242, 175, 55, 255)


def trophy(x, y, size=64):
    u, v = (x + 0.5) / size, (y + 0.5) / size
    cup = 0.22 < u < 0.78 and 0.12 < v < 0.5 and abs(u - 0.5) < 0.28 - (v - 0.12) * 0.35
    handle = 0.12 < v < 0.36 and (0.1 < u < 0.22 or 0.78 < u < 0.9) and not (0.16 < v < 0.3 and (
        0.14 < u < 0.2 or 0.8 < u < 0.86))
    stem = abs(u - 0.5) < 0.06 and 0.5 <= v < 0.72
    base = abs(u - 0.5) < 0.24 and 0.72 <= v < 0.88
    if cup or handle or stem:
        return GOLD + (255,)
    if base:
        return (170, 110, 40, 255)
    return (0, 0, 0, 0)


def film(x, y, size=64):
    """The mark of a button that plays a video: a frame of film with sprocket holes."""
    u, v = (x + 0.5) / size, (y + 0.5) / size
    if not (0.06 < u < 0.94 and 0.16 < v < 0.84):
        return (0, 0, 0, 0)
    edge = v < 0.3 or v > 0.7
    if edge:
        hole = (u * 6) % 1 > 0.35 and (u * 6) % 1 < 0.75 and (0.2 < v < 0.26 or 0.74 < v < 0.8)
        return (WHITE if hole else (40, 40, 48)) + (255,)
    # A play mark in the frame.
    if 0.4 < u < 0.62 and abs(v - 0.5) < (0.62 - u) * 0.8:
        return WHITE + (255,)
    return (40, 40, 48, 255)


SKIN = (238, 200, 165)
INK = (40, 36, 34)


def portrait(back, hair, clothes, style, glasses=False, tie=None, size=128):
    """A speaker's portrait for the dialogue box: head and shoulders on a round backdrop.
    style: "short", "spiky", "long", "bun" or "bald" (the hair's outline)."""
    def pixel(x, y):
        u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        r = (u * u + v * v) ** 0.5
        if r > 0.97:
            return (0, 0, 0, 0)
        if r > 0.9:
            return WHITE + (255,)
        # Shoulders, with a tie or a collar in front.
        if v > 0.45 and abs(u) < 0.85 - (1 - v) * 0.4:
            if tie and abs(u) < 0.07 + (v - 0.45) * 0.15:
                return tie + (255,)
            if abs(u) < 0.18 - (v - 0.45) * 0.5:
                return WHITE + (255,)
            return clothes + (255,)
        head = (u / 0.42) ** 2 + ((v + 0.08) / 0.5) ** 2
        hu, hv = u, v + 0.08
        if style == "long" and abs(u) < 0.55 and -0.6 < v < 0.5 and head >= 1:
            return hair + (255,)
        if style == "bun" and (u ** 2 + (v + 0.68) ** 2) ** 0.5 < 0.2:
            return hair + (255,)
        if style == "spiky" and -0.78 < v < -0.4 and abs(u) < 0.45 and (u * 5 % 1) < 1.2 - (-v - 0.4) * 3:
            return hair + (255,)
        if head < 1:
            top = hv < -0.18 + abs(hu) * 0.2
            if style != "bald" and top:
                return hair + (255,)
            if style == "bald" and abs(hu) > 0.36 and -0.2 < hv < 0.1:
                return hair + (255,)
            eye = min(((u - s) ** 2 + (v + 0.02) ** 2) ** 0.5 for s in (-0.16, 0.16))
            if eye < 0.05:
                return INK + (255,)
            if glasses and 0.09 < eye < 0.12:
                return INK + (255,)
            if abs(u) < 0.13 and 0.2 < v < 0.24:
                return (190, 80, 80, 255)
            return SKIN + (255,)
        return back + (255,)
    return pixel


PORTRAITS = {
    "portrait_player.png": ((170, 205, 235), (30, 30, 35), NAVY, "short", False, None),
    "portrait_friend.png": ((250, 215, 150), (90, 55, 30), (230, 120, 40), "spiky", False, None),
    "portrait_teacher.png": ((190, 225, 190), (120, 120, 125), (70, 120, 80), "bun", True, None),
    "portrait_principal.png": ((215, 200, 230), (110, 100, 95), (45, 45, 60), "bald", True, (190, 40, 40)),
    "portrait_senior.png": ((245, 195, 200), (40, 30, 30), (170, 40, 50), "long", False, None),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("splash_logo.png", 128, 128, crest)
    write_png("lock.png", 64, 64, lock)
    write_png("coin.png", 64, 64, coin)
    write_png("trophy.png", 64, 64, trophy)
    write_png("film.png", 64, 64, film)
    scenes = {
        "loading_gate.png": [(0.05, 0.3, 0.25), (0.7, 0.95, 0.25)],
        "loading_library.png": [(0.2, 0.8, 0.2)],
        "loading_field.png": [(0.0, 0.15, 0.45), (0.85, 1.0, 0.45)],
        "loading_default.png": [(0.1, 0.4, 0.3), (0.55, 0.9, 0.35)],
        "loading_1.png": [(0.05, 0.45, 0.3)],
        "loading_2.png": [(0.5, 0.95, 0.28)],
        "loading_3.png": [(0.3, 0.7, 0.22)],
    }
    for name, buildings in scenes.items():
        write_png(name, 256, 144, campus(buildings))
    for name, look in PORTRAITS.items():
        write_png(name, 128, 128, portrait(*look))


if __name__ == "__main__":
    main()
