#!/usr/bin/env python3
"""Writes the circuit board's light (content/pictures/bulb_glow.png): a warm halo fading out from
its middle, drawn round the bulb once JuniorYear 2's circuit is closed.

    python3 content/art/make_circuit_pictures.py
"""
import math

import make_pictures


def glow(x, y, size=128):
    r = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
    a = max(0.0, 1.0 - r) ** 1.6
    return (255, 236, 140, int(235 * a))


if __name__ == "__main__":
    make_pictures.write_png("bulb_glow.png", 128, 128, glow)
