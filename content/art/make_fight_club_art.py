#!/usr/bin/env python3
"""Writes the Fight Club's prompt pictures, opponent portraits and sounds (plain Python, zlib, struct
and wave only):  python3 content/art/make_fight_club_art.py
Prompts are badges with big block figures (round numbers 1-5, a burst for the fight call, a star for
the knock-out, a crown for a win, a cross for a loss); sounds are short tones and thuds."""
import math
import os
import struct
import wave

import make_pictures as pictures

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "..", "pictures", "fightclub")
AUDIO = os.path.join(HERE, "..", "audio", "fightclub")

RED, GOLD, WHITE, GREY, NAVY = (200, 40, 40), (240, 185, 50), (250, 250, 250), (120, 120, 125), (30, 50, 90)

# 3x5 block figures, one string per row.
DIGITS = {
    "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"],
    "5": ["111", "100", "111", "001", "111"],
}


def write_png(name, w, h, pixel):
    # The campus pictures' writer, into the Fight Club's own folder.
    pictures.write_png(os.path.join("fightclub", name), w, h, pixel)


def badge(inner, ring=RED, size=128):
    """A round badge with a ring; inner(u, v) in -1..1 gives a colour or None."""
    def pixel(x, y):
        u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        r = math.hypot(u, v)
        if r > 1:
            return (0, 0, 0, 0)
        if r > 0.86:
            return ring + (255,)
        c = inner(u, v)
        return (c if c else NAVY) + (255,)
    return pixel


def figure(rows, colour, scale=0.9):
    def inner(u, v):
        cols, lines = len(rows[0]), len(rows)
        cell = scale * 2 / max(lines, 1) * 0.6
        x0, y0 = -cols * cell / 2, -lines * cell / 2
        i, j = int((u - x0) // cell), int((v - y0) // cell)
        if 0 <= j < lines and 0 <= i < cols and rows[j][i] == "1":
            return colour
        return None
    return inner


def burst(u, v):
    a = math.atan2(v, u)
    r = math.hypot(u, v)
    return GOLD if r < 0.35 + 0.35 * abs(math.cos(4 * a)) else None


def star(u, v):
    a = math.atan2(v, u) + math.pi / 2
    r = math.hypot(u, v)
    return WHITE if r < 0.3 + 0.38 * (0.5 + 0.5 * math.cos(5 * a)) ** 3 else None


def crown(u, v):
    if 0.15 < v < 0.45 and abs(u) < 0.55:
        return GOLD
    if -0.45 < v <= 0.15 and abs(u) < 0.55:
        peaks = abs(((u + 0.55) / 0.55 * 2) % 2 - 1)  # three points along the top
        return GOLD if v > -0.45 + 0.6 * peaks else None
    return None


def cross(u, v):
    return GREY if abs(abs(u) - abs(v)) < 0.18 and abs(u) < 0.55 else None


def portrait(skin, hair, shirt, size=96):
    def pixel(x, y):
        u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        if v > 0.55 and abs(u) < 0.8:
            return shirt + (255,)
        r = math.hypot(u / 0.5, (v + 0.1) / 0.6)
        if r < 1:
            return (hair if v < -0.35 else skin) + (255,)
        if math.hypot(u / 0.62, (v + 0.2) / 0.62) < 1 and v < 0.1:
            return hair + (255,)
        return (220, 225, 235, 255)
    return pixel


def tone(seconds, parts, rate=22050):
    out = [0.0] * int(seconds * rate)
    for at, length, hz, loud, noise in parts:
        seed = 1
        for i in range(int(length * rate)):
            k = int(at * rate) + i
            if k >= len(out):
                break
            t = i / rate
            env = min(1.0, t / 0.004) * math.exp(-4.0 * t / length)
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            n = (seed / 0x7FFFFFFF * 2 - 1) * noise
            out[k] += loud * env * (math.sin(2 * math.pi * hz * t) * (1 - noise) + n)
    return out


def write_wav(name, samples, rate=22050):
    with wave.open(os.path.join(AUDIO, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 30000)) for s in samples))
    with open(os.path.join(AUDIO, name + ".json"), "w") as f:
        f.write('{ "name": "%s", "file": "audio/fightclub/%s.wav" }\n' % (name, name))


def main():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(AUDIO, exist_ok=True)
    for d, rows in DIGITS.items():
        write_png("round_%s.png" % d, 128, 128, badge(figure(rows, WHITE)))
    write_png("fight.png", 128, 128, badge(burst, GOLD))
    write_png("knock_out.png", 128, 128, badge(star, RED))
    write_png("winner.png", 128, 128, badge(crown, GOLD))
    write_png("loser.png", 128, 128, badge(cross, GREY))
    looks = [((245, 210, 180), (60, 40, 30), (200, 60, 60)), ((225, 180, 140), (20, 20, 25), (60, 140, 90)),
             ((250, 220, 195), (200, 150, 60), (120, 80, 170)), ((200, 150, 110), (40, 25, 20), (230, 150, 40))]
    for i, (skin, hair, shirt) in enumerate(looks):
        write_png("opponent_%d.png" % (i + 1), 96, 96, portrait(skin, hair, shirt))
    for n in range(1, 6):
        beeps = [(0.18 * k, 0.15, 520 + 60 * n, 0.5, 0.0) for k in range(n)]
        write_wav("round_%d" % n, tone(0.18 * n + 0.2, beeps))
    write_wav("fight", tone(0.9, [(0, 0.9, 180, 0.6, 0.2), (0, 0.6, 360, 0.3, 0.0)]))
    write_wav("knock_out", tone(0.7, [(0, 0.7, 90, 0.8, 0.5)]))
    write_wav("ground_hit", tone(0.35, [(0, 0.35, 70, 0.8, 0.7)]))
    write_wav("hit", tone(0.2, [(0, 0.2, 240, 0.6, 0.6)]))


if __name__ == "__main__":
    main()
