#!/usr/bin/env python3
"""Writes the game's world sounds by synthesis: footsteps on grass, paving and an indoor floor, a
door, the ball's bounce, rim and net, the water gun's spray and splash, a key typed, the till,
paper, the crowd's cheer and applause, a car's door and horn, a bicycle bell, and the Fight Club's
mat and crowd. Each is 16-bit mono WAV at 22050 Hz under content/audio/effects/, an exact number
of samples long, with its clip asset beside it. Needs only Python; run it again after a change.

    content/art/make_effects.py

Every sound is made from a fixed seed, so a second run writes the same bytes.
"""
import math
import pathlib
import random
import struct

RATE = 22050
OUT = pathlib.Path(__file__).resolve().parent.parent / "audio" / "effects"


# ---- pieces -----------------------------------------------------------------------------------

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def noise(rng, seconds):
    return [rng.uniform(-1, 1) for _ in range(int(round(seconds * RATE)))]


def lowpass(x, cutoff):
    a = math.exp(-2 * math.pi * cutoff / RATE)
    y, out = 0.0, []
    for s in x:
        y = (1 - a) * s + a * y
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [s - l for s, l in zip(x, low)]


def bandpass(x, centre, q):
    """A two-pole resonator at `centre` Hz, `q` its sharpness."""
    w = 2 * math.pi * centre / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for s in x:
        y = (b0 * s + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, s, y1, y
        out.append(y)
    return out


def envelope(x, attack, decay, hold=0.0):
    """Up over `attack` s, held `hold` s, then down by e every `decay` s."""
    out = []
    for i, s in enumerate(x):
        t = i / RATE
        if t < attack:
            g = t / attack if attack > 0 else 1.0
        elif t < attack + hold:
            g = 1.0
        else:
            g = math.exp(-(t - attack - hold) / decay)
        out.append(s * g)
    return out


def tone(seconds, partials, decay, sweep=0.0):
    """Sine partials (frequency, level), each dying by e every decay×(first/its own frequency) s;
    `sweep` bends every frequency by that many octaves over the sound."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    base = partials[0][0]
    for f, level in partials:
        phase = 0.0
        d = decay * (base / f) ** 0.5
        for i in range(n):
            t = i / RATE
            phase += 2 * math.pi * f * 2 ** (sweep * t / seconds) / RATE
            out[i] += level * math.sin(phase) * math.exp(-t / d)
    return out


def mix(*parts, at=None):
    at = at or [0.0] * len(parts)
    n = max(int(round(a * RATE)) + len(p) for p, a in zip(parts, at))
    out = [0.0] * n
    for p, a in zip(parts, at):
        o = int(round(a * RATE))
        for i, s in enumerate(p):
            out[o + i] += s
    return out


def scale(x, k):
    return [s * k for s in x]


def fit(x, seconds):
    n = int(round(seconds * RATE))
    x = (x + [0.0] * n)[:n]
    # A few milliseconds' fade at the end, so a cut never clicks.
    tail = min(n, int(0.004 * RATE))
    for i in range(tail):
        x[n - 1 - i] *= i / tail
    return x


def write(name, x, seconds, peak=0.8):
    x = fit(x, seconds)
    top = max(1e-9, max(abs(s) for s in x))
    data = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * peak / top)) * 32767))) for s in x)
    OUT.mkdir(parents=True, exist_ok=True)
    with open(OUT / f"{name}.wav", "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)
    (OUT / f"{name}.json").write_text(f'{{ "name": "{name}", "file": "audio/effects/{name}.wav" }}\n',
                                      encoding="utf-8")
    print(f"{name}: {len(x) / RATE:.3f} s")


# ---- the sounds -------------------------------------------------------------------------------

def footsteps(rng):
    # Grass: a soft, dull brush of blades.
    for k in range(2):
        brush = envelope(bandpass(noise(rng, 0.2), 1400 + 300 * k, 0.8), 0.012, 0.045)
        thump = envelope(lowpass(noise(rng, 0.2), 180), 0.004, 0.03)
        write(f"step_grass_{k + 1}", mix(scale(brush, 0.7), scale(thump, 2.5)), 0.18, 0.55)
    # Paving: a gritty scuff over a firm heel.
    for k in range(2):
        grit = envelope(highpass(noise(rng, 0.15), 2500), 0.002, 0.02)
        heel = envelope(bandpass(noise(rng, 0.15), 500 + 80 * k, 2.0), 0.001, 0.025)
        write(f"step_paving_{k + 1}", mix(scale(grit, 0.35), heel), 0.14, 0.6)
    # Indoor: a hard heel on a wooden floor, with the floor's short ring.
    for k in range(2):
        tap = envelope(bandpass(noise(rng, 0.16), 1100 + 150 * k, 4.0), 0.0008, 0.018)
        ring = tone(0.16, [(210 + 20 * k, 1.0), (530, 0.4)], 0.03)
        write(f"step_indoor_{k + 1}", mix(tap, scale(ring, 0.5)), 0.15, 0.6)


def doors(rng):
    # A door opened: the handle's click, then a short creak bending up.
    click = envelope(bandpass(noise(rng, 0.05), 3000, 3.0), 0.0005, 0.006)
    creak = []
    phase = 0.0
    n = int(0.45 * RATE)
    for i in range(n):
        t = i / RATE
        f = 260 + 140 * t / 0.45 + 30 * math.sin(2 * math.pi * 9 * t)
        phase += 2 * math.pi * f / RATE
        # A stick-slip rasp: a narrow pulse train, loud in the middle of the swing.
        s = 1.0 if (phase % (2 * math.pi)) < 0.5 else 0.0
        creak.append(s * math.sin(math.pi * t / 0.45) ** 2)
    creak = bandpass(highpass(creak, 200), 900, 1.5)
    write("door_open", mix(click, scale(creak, 0.6), at=[0, 0.05]), 0.55, 0.6)


def ball(rng):
    # A bounce on the court: a hollow low thump, its pitch falling, and the slap of the skin.
    thump = tone(0.25, [(150, 1.0), (300, 0.25)], 0.05, sweep=-0.6)
    slap = envelope(bandpass(noise(rng, 0.05), 1800, 1.2), 0.0005, 0.008)
    write("ball_bounce", mix(thump, scale(slap, 0.6)), 0.25, 0.75)
    # The rim: a struck steel ring, its partials out of tune with each other.
    ring = tone(0.9, [(620, 1.0), (1480, 0.6), (2330, 0.4), (3350, 0.25)], 0.18)
    hit = envelope(highpass(noise(rng, 0.03), 3000), 0.0005, 0.004)
    write("ball_rim", mix(ring, scale(hit, 0.5)), 0.9, 0.7)
    # Through the net: a swish that swells and dies.
    swish = bandpass(noise(rng, 0.4), 3200, 0.7)
    swish = [s * math.sin(math.pi * min(1.0, i / (0.4 * RATE))) ** 1.5 for i, s in enumerate(swish)]
    write("ball_net", swish, 0.4, 0.6)


def water(rng):
    # The spray: a steady hiss with the nozzle's flutter, even from end to end so it can loop.
    n = int(1.0 * RATE)
    hiss = highpass(noise(rng, 1.0), 1500)
    hiss = [s * (0.8 + 0.2 * math.sin(2 * math.pi * 23 * i / RATE)) for i, s in enumerate(hiss)]
    write("water_spray", hiss[:n], 1.0, 0.45)
    # The splash: a burst of spray and drops falling back, each a small rising bloop.
    burst = envelope(bandpass(noise(rng, 0.6), 1800, 0.6), 0.005, 0.12)
    drops = []
    for _ in range(14):
        f = rng.uniform(700, 1600)
        drops.append((tone(0.05, [(f, 1.0)], 0.012, sweep=0.8), rng.uniform(0.05, 0.5)))
    write("water_splash", mix(burst, *[scale(d, 0.5) for d, _ in drops], at=[0] + [a for _, a in drops]), 0.6, 0.7)


def office(rng):
    # A key typed: the plastic click and the key bottoming out.
    for k in range(3):
        click = envelope(bandpass(noise(rng, 0.06), 3000 + 500 * k, 3.0), 0.0003, 0.005)
        bottom = envelope(bandpass(noise(rng, 0.06), 600, 2.0), 0.0005, 0.01)
        write(f"type_key_{k + 1}", mix(scale(click, 0.8), bottom, at=[0, 0.008]), 0.06, 0.55)
    # The till: the drawer's rattle out and a bright bell.
    drawer = envelope(bandpass(noise(rng, 0.3), 900, 1.0), 0.01, 0.08)
    bell = tone(0.9, [(2093, 1.0), (2637, 0.5), (4186, 0.3)], 0.25)
    write("till", mix(scale(drawer, 0.8), bell, at=[0, 0.12]), 1.0, 0.7)
    # Paper: a sheet handled, crackles in bunches.
    rustle = []
    n = int(0.45 * RATE)
    level = 0.0
    for i in range(n):
        if rng.random() < 0.004:
            level = rng.uniform(0.4, 1.0)
        level *= 0.9985
        rustle.append(rng.uniform(-1, 1) * level)
    rustle = bandpass(highpass(rustle, 1200), 4000, 0.6)
    write("paper", rustle, 0.45, 0.55)


def voices(rng, count, seconds, rise):
    """A crowd: `count` voices on vowel-shaped sawtooths, each at its own pitch, bending up by `rise`
    octaves as they cheer, with breath under them."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    for _ in range(count):
        f0 = rng.uniform(180, 420)
        start = rng.uniform(0, 0.25)
        length = seconds - start - rng.uniform(0, 0.3)
        phase = 0.0
        v = [0.0] * n
        for i in range(int(start * RATE), min(n, int((start + length) * RATE))):
            t = (i / RATE - start) / length
            f = f0 * 2 ** (rise * math.sin(math.pi * min(1.0, t * 1.6)) * 0.5) * (1 + 0.01 * math.sin(31 * t + f0))
            phase += f / RATE
            v[i] = (2 * (phase % 1.0) - 1) * max(0.0, math.sin(math.pi * t)) ** 0.6
        vowel = mix(bandpass(v, rng.choice([700, 800, 900]), 4.0), scale(bandpass(v, 1150, 5.0), 0.6))
        out = [a + b for a, b in zip(out, vowel[:n])]
    breath = envelope(bandpass(noise(rng, seconds), 2000, 0.5), 0.1, seconds / 2)
    return mix(out, scale(breath, 0.08 * count))


def claps(rng, count, seconds, rate):
    """`count` people clapping about `rate` times a second each, out of step with each other."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    for _ in range(count):
        t = rng.uniform(0, 0.3)
        centre = rng.uniform(900, 2000)
        while t < seconds - 0.05:
            clap = envelope(bandpass(noise(rng, 0.03), centre, 1.5), 0.0005, 0.006)
            o = int(t * RATE)
            fade = max(0.0, math.sin(math.pi * t / seconds)) ** 0.4
            for i, s in enumerate(clap):
                if o + i < n:
                    out[o + i] += s * fade
            t += 1 / rate * rng.uniform(0.85, 1.15)
    return out


def crowd(rng):
    write("crowd_cheer", mix(voices(rng, 16, 2.4, 0.6), scale(claps(rng, 10, 2.4, 4.5), 0.6)), 2.4, 0.75)
    write("applause", claps(rng, 24, 3.0, 4.0), 3.0, 0.7)
    # The Fight Club's crowd: a bigger cheer for a point won, and the hall's murmur between.
    write("fight_crowd_cheer", mix(voices(rng, 24, 2.0, 0.8), scale(claps(rng, 12, 2.0, 5.0), 0.5)), 2.0, 0.8)
    murmur = voices(rng, 20, 4.0, 0.0)
    write("fight_crowd_murmur", murmur, 4.0, 0.35)


def vehicles(rng):
    # A car door: the heavy thunk of the door and the lock's double click.
    thunk = envelope(lowpass(noise(rng, 0.4), 150), 0.002, 0.08)
    body = tone(0.4, [(95, 1.0), (190, 0.3)], 0.07)
    lock = envelope(bandpass(noise(rng, 0.04), 2200, 3.0), 0.0005, 0.008)
    write("car_door", mix(scale(thunk, 3), body, scale(lock, 0.6), scale(lock, 0.5), at=[0, 0, 0.02, 0.07]), 0.45, 0.8)
    # The horn: two reedy notes a third apart.
    n = int(0.55 * RATE)
    horn = []
    for i in range(n):
        t = i / RATE
        s = sum((1 if (f * t) % 1.0 < 0.5 else -1) for f in (415, 523))
        horn.append(s * min(1.0, t / 0.01) * min(1.0, (0.55 - t) / 0.05))
    write("car_horn", bandpass(lowpass(horn, 2500), 900, 0.7), 0.55, 0.6)
    # The bicycle bell: a thumb lever rung twice, each a bright shivering bell.
    ring = tone(0.6, [(2950, 1.0), (4150, 0.5), (6900, 0.25)], 0.2)
    ring = [s * (0.75 + 0.25 * math.sin(2 * math.pi * 32 * i / RATE)) for i, s in enumerate(ring)]
    write("bicycle_bell", mix(ring, ring, at=[0, 0.22]), 0.85, 0.65)


def fight(rng):
    # A fighter thrown onto the mat: a deep soft thud and the mat's slap.
    thud = envelope(lowpass(noise(rng, 0.35), 120), 0.003, 0.07)
    slap = envelope(bandpass(noise(rng, 0.1), 1200, 0.9), 0.001, 0.02)
    write("fight_mat", mix(scale(thud, 3), scale(slap, 0.8)), 0.35, 0.85)


def main():
    rng = random.Random(2027)
    for make in (footsteps, doors, ball, water, office, crowd, vehicles, fight):
        make(rng)


if __name__ == "__main__":
    main()
