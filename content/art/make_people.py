#!/usr/bin/env python3
"""Writes content/models/student.glb: a stylised low-poly student, skinned to a humanoid skeleton
of 23 joints (four weights a vertex), with the clips idle, walk, run, cheer, wave, talk, sit, pickUp,
shoot (basketball), spray (the water gun), ride (a bicycle), drive, bow and the Fight Club's push,
grab, knockOut and getDown.

Every piece of clothing is its own node, all on the one skin, so an outfit is the set of nodes
drawn: the body (skin, face: eyes, brows, mouth, nose, ears), shirts (ShirtBlue: the school
blazer over a white shirt, ShirtGown: the graduation gown, ShirtWhite: the summer uniform,
ShirtGreen: the sports hoodie), trousers (TrousersGrey, TrousersBlack, TrousersKhaki: shorts,
TrousersTrack), ShirtTee and TrousersPlain (light, for tinting), hairstyles (Hair0 short brown,
Hair1 black crop, Hair2 auburn with a ponytail) and shoes (ShoesBlack, ShoesWhite, ShoesRed).

The joints carry the names the animator's humanoid rig looks for (Hips, Torso, Chest, Neck, Head,
UpperArmL, LowerArmL, HandL, ..., UpperLegL, LowerLegL, FootL, ...) and stand unturned at bind, so
a clip's rotation is the turn from the rest pose (what the game's hand-written clips assume too).
1 unit = 1 metre, y up, the student faces +z with the left side towards -x, feet on y = 0.

Also writes content/prefabs/person.json, the skeleton as scene objects with the parts on it.
Run: python3 content/art/make_people.py (plain Python, no packages), then ./build/campus fmt on
content/prefabs/person.json.
"""
import json
import math
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent.parent / "models" / "student.glb"

# ---- skeleton -------------------------------------------------------------------------------
# name, parent, local offset at bind (no rotation)
JOINTS = [
    ("Hips", None, (0, 0.90, 0)),
    ("Torso", "Hips", (0, 0.10, 0)),
    ("Chest", "Torso", (0, 0.22, 0)),
    ("Neck", "Chest", (0, 0.19, 0)),
    ("Head", "Neck", (0, 0.06, 0)),
]
for side, sx in (("L", -1), ("R", 1)):
    JOINTS += [
        ("UpperArm" + side, "Chest", (0.20 * sx, 0.15, 0)),
        ("LowerArm" + side, "UpperArm" + side, (0, -0.27, 0)),
        ("Hand" + side, "LowerArm" + side, (0, -0.25, 0)),
        ("Fingers" + side, "Hand" + side, (0, -0.075, 0.005)),
        ("Thumb" + side, "Hand" + side, (-0.03 * sx, -0.02, 0.03)),
        ("UpperLeg" + side, "Hips", (0.095 * sx, -0.04, 0)),
        ("LowerLeg" + side, "UpperLeg" + side, (0, -0.42, 0)),
        ("Foot" + side, "LowerLeg" + side, (0, -0.38, 0)),
        ("Toes" + side, "Foot" + side, (0, -0.05, 0.12)),
    ]
INDEX = {name: i for i, (name, _, _) in enumerate(JOINTS)}


def world(name):
    x = y = z = 0.0
    while name:
        _, parent, (dx, dy, dz) = JOINTS[INDEX[name]]
        x, y, z = x + dx, y + dy, z + dz
        name = parent
    return (x, y, z)


WORLD = {name: world(name) for name, _, _ in JOINTS}
# Each joint's bone for weighting: from the joint to where its chain goes next.
BONE_END = {
    "Hips": WORLD["Torso"], "Torso": WORLD["Chest"], "Chest": WORLD["Neck"], "Neck": WORLD["Head"],
    "Head": (0, WORLD["Head"][1] + 0.2, 0),
}
for s in "LR":
    BONE_END.update({
        "UpperArm" + s: WORLD["LowerArm" + s], "LowerArm" + s: WORLD["Hand" + s],
        "Hand" + s: WORLD["Fingers" + s],
        "Fingers" + s: tuple(a + b for a, b in zip(WORLD["Fingers" + s], (0, -0.06, 0))),
        "Thumb" + s: tuple(a + b for a, b in zip(WORLD["Thumb" + s], (0, -0.04, 0.02))),
        "UpperLeg" + s: WORLD["LowerLeg" + s], "LowerLeg" + s: WORLD["Foot" + s],
        "Foot" + s: WORLD["Toes" + s],
        "Toes" + s: tuple(a + b for a, b in zip(WORLD["Toes" + s], (0, 0, 0.06))),
    })


def seg_distance(p, a, b):
    ab = [b[i] - a[i] for i in range(3)]
    ap = [p[i] - a[i] for i in range(3)]
    L = sum(c * c for c in ab)
    t = 0 if L == 0 else max(0.0, min(1.0, sum(ap[i] * ab[i] for i in range(3)) / L))
    q = [a[i] + ab[i] * t for i in range(3)]
    return math.sqrt(sum((p[i] - q[i]) ** 2 for i in range(3)))


def weights_for(p, bones, sharpness=5.0):
    """Four joints and weights by closeness to the bones named: near a joint the neighbours share,
    so clothes fold there instead of breaking."""
    scored = []
    for name in bones:
        d = seg_distance(p, WORLD[name], BONE_END[name]) + 0.01
        scored.append((d ** -sharpness, INDEX[name]))
    scored.sort(reverse=True)
    scored = scored[:4]
    total = sum(w for w, _ in scored)
    joints = [j for _, j in scored] + [0] * (4 - len(scored))
    ws = [w / total for w, _ in scored] + [0.0] * (4 - len(scored))
    # Tiny shares are dropped, so each vertex follows the few joints near it.
    ws = [w if w > 0.02 else 0.0 for w in ws]
    t = sum(ws)
    return joints, [w / t for w in ws]


# ---- shapes ---------------------------------------------------------------------------------
class Mesh:
    """Positions, triangles and per-vertex skinning; one primitive in one colour."""

    def __init__(self, color):
        self.color = color
        self.positions, self.indices, self.joints, self.weights = [], [], [], []

    def add(self, positions, indices, bones, sharpness=5.0):
        base = len(self.positions)
        for p in positions:
            j, w = weights_for(p, bones, sharpness)
            self.positions.append(p)
            self.joints.append(j)
            self.weights.append(w)
        self.indices += [base + i for i in indices]
        return self


def ellipsoid(c, r, rings=6, segs=10, top=1.0, bottom=-1.0):
    """An ellipsoid (or a band of it between the heights top..bottom, -1..1) as a closed
    low-poly shell."""
    positions, indices = [], []
    t0, t1 = math.asin(max(-1, min(1, bottom))), math.asin(max(-1, min(1, top)))
    for i in range(rings + 1):
        phi = t0 + (t1 - t0) * i / rings
        for k in range(segs):
            th = 2 * math.pi * k / segs
            positions.append((c[0] + r[0] * math.cos(phi) * math.sin(th), c[1] + r[1] * math.sin(phi),
                              c[2] + r[2] * math.cos(phi) * math.cos(th)))
    for i in range(rings):
        for k in range(segs):
            a, b = i * segs + k, i * segs + (k + 1) % segs
            indices += [a, b, a + segs, b, b + segs, a + segs]
    # Caps where the band is open.
    for ring, up in ((0, False), (rings, True)):
        centre = len(positions)
        phi = t1 if up else t0
        positions.append((c[0], c[1] + r[1] * math.sin(phi), c[2]))
        for k in range(segs):
            a, b = ring * segs + k, ring * segs + (k + 1) % segs
            indices += [a, centre, b] if up else [a, b, centre]
    return positions, indices


def tube(points, radii, segs=10, caps=True):
    """Rings round a vertical-ish line of points (x, y, z), each ring an ellipse (rx, rz)."""
    positions, indices = [], []
    for (x, y, z), (rx, rz) in zip(points, radii):
        for k in range(segs):
            th = 2 * math.pi * k / segs
            positions.append((x + rx * math.sin(th), y, z + rz * math.cos(th)))
    n = len(points)
    for i in range(n - 1):
        for k in range(segs):
            a, b = i * segs + k, i * segs + (k + 1) % segs
            indices += [a, a + segs, b, b, a + segs, b + segs]
    if caps:
        for ring, top in ((0, True), (n - 1, False)):
            centre = len(positions)
            positions.append(points[ring])
            for k in range(segs):
                a, b = ring * segs + k, ring * segs + (k + 1) % segs
                indices += [a, b, centre] if top else [a, centre, b]
    return positions, indices


def box(c, s):
    hx, hy, hz = s[0] / 2, s[1] / 2, s[2] / 2
    positions = [(c[0] + (hx if i & 1 else -hx), c[1] + (hy if i & 2 else -hy), c[2] + (hz if i & 4 else -hz))
                 for i in range(8)]
    indices = [0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6,
               1, 3, 5, 3, 7, 5]
    return positions, indices


def hexcol(h, a=1.0):
    h = h.lstrip("#")
    return [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)] + [a]


def mirror(points, sx):
    return [(p[0] * sx, p[1], p[2]) for p in points]


SKIN = hexcol("#F1C8A5")
TORSO_BONES = ["Hips", "Torso", "Chest", "Neck"]


def arm_points(side, top, bottom):
    sx = -1 if side == "L" else 1
    x = WORLD["UpperArm" + side][0]
    return [(x + 0.005 * sx, y, 0) for y in (top, (top + WORLD["LowerArm" + side][1]) / 2,
                                                WORLD["LowerArm" + side][1], bottom)]


def leg_points(side, top, bottom):
    x = WORLD["UpperLeg" + side][0]
    knee = WORLD["LowerLeg" + side][1]
    return [(x, top, 0), (x, (top + knee) / 2, 0.005), (x, knee, 0.01), (x, (knee + bottom) / 2, 0), (x, bottom, 0)]


def arm_bones(s):
    return ["Chest", "UpperArm" + s, "LowerArm" + s, "Hand" + s]


def leg_bones(s):
    return ["Hips", "UpperLeg" + s, "LowerLeg" + s, "Foot" + s]


def body():
    skin = Mesh(SKIN)
    head = WORLD["Head"]
    hc = (0, head[1] + 0.12, 0.01)
    skin.add(*ellipsoid(hc, (0.115, 0.135, 0.122), rings=7, segs=12), ["Head"], 8)
    skin.add(*tube([(0, WORLD["Neck"][1] - 0.02, 0), (0, head[1] + 0.04, 0)], [(0.045, 0.045)] * 2, 8),
             ["Chest", "Neck", "Head"])
    for s, sx in (("L", -1), ("R", 1)):
        skin.add(*ellipsoid((0.116 * sx, hc[1], hc[2] - 0.01), (0.02, 0.035, 0.025), 3, 6), ["Head"])  # ear
        # Arms and legs under the clothes (seen where sleeves and trousers are short).
        skin.add(*tube(arm_points(s, WORLD["UpperArm" + s][1], WORLD["Hand" + s][1] + 0.01),
                       [(0.05, 0.05), (0.045, 0.045), (0.04, 0.04), (0.032, 0.03)], 8), arm_bones(s))
        skin.add(*tube(leg_points(s, WORLD["Hips"][1] - 0.02, WORLD["Foot" + s][1] + 0.02),
                       [(0.075, 0.075), (0.066, 0.066), (0.054, 0.054), (0.05, 0.05), (0.04, 0.04)], 8),
                 leg_bones(s))
        # Hands: a palm, four fingers as one mitten, and a thumb.
        hand = WORLD["Hand" + s]
        skin.add(*ellipsoid((hand[0], hand[1] - 0.035, 0.005), (0.028, 0.045, 0.042), 3, 8),
                 ["LowerArm" + s, "Hand" + s], 8)
        fingers = WORLD["Fingers" + s]
        skin.add(*ellipsoid((fingers[0], fingers[1] - 0.025, 0.006), (0.022, 0.04, 0.036), 3, 8),
                 ["Hand" + s, "Fingers" + s], 8)
        thumb = WORLD["Thumb" + s]
        skin.add(*ellipsoid((thumb[0] - 0.005 * sx, thumb[1] - 0.02, thumb[2] + 0.01), (0.014, 0.028, 0.014), 2,
                            6), ["Hand" + s, "Thumb" + s], 8)
    # The face, each feature in its own colour.
    white, iris, brow, mouth = Mesh(hexcol("#FFFFFF")), Mesh(hexcol("#2B2420")), Mesh(hexcol("#3A2A1E")), Mesh(
        hexcol("#B5524A"))
    eye_y, face_z = hc[1] + 0.012, hc[2] + 0.116
    for sx in (-1, 1):
        white.add(*ellipsoid((0.04 * sx, eye_y, face_z - 0.012), (0.021, 0.024, 0.012), 3, 8), ["Head"])
        iris.add(*ellipsoid((0.04 * sx, eye_y - 0.002, face_z - 0.002), (0.011, 0.014, 0.006), 2, 6), ["Head"])
        brow.add(*box((0.042 * sx, eye_y + 0.04, face_z - 0.006), (0.04, 0.009, 0.012)), ["Head"])
    mouth.add(*box((0, hc[1] - 0.06, face_z - 0.016), (0.045, 0.01, 0.012)), ["Head"])
    nose = Mesh([c * 0.94 for c in SKIN[:3]] + [1.0])
    nose.add(*ellipsoid((0, hc[1] - 0.018, face_z - 0.002), (0.014, 0.022, 0.018), 2, 6), ["Head"])
    return [skin, white, iris, brow, mouth, nose]


def torso_shell(color, length=0.0, chest=(0.17, 0.115), waist=(0.15, 0.1)):
    """A shirt's body: from the hips to the neck, and down to `length` below the hips (a gown)."""
    m = Mesh(color)
    hips, chest_y, neck = WORLD["Hips"][1], WORLD["Chest"][1], WORLD["Neck"][1]
    pts = [(0, hips - 0.06 - length, 0), (0, hips + 0.02, 0), (0, WORLD["Torso"][1] + 0.05, 0),
           (0, chest_y + 0.06, 0.01), (0, neck - 0.03, 0), (0, neck + 0.015, 0)]
    flare = 0.165 + length * 0.25
    radii = [(flare, 0.115 + length * 0.2), (0.158, 0.108), waist, chest, (0.19, 0.105), (0.065, 0.06)]
    m.add(*tube(pts, radii, 12), TORSO_BONES + (["UpperLegL", "UpperLegR"] if length else []), 4)
    return m


def sleeves(color, short=False):
    m = Mesh(color)
    for s in "LR":
        top = WORLD["UpperArm" + s][1] + 0.04
        bottom = WORLD["LowerArm" + s][1] + 0.08 if short else WORLD["Hand" + s][1] + 0.03
        top = WORLD["UpperArm" + s][1]
        pts = arm_points(s, top, bottom)
        if short:
            pts = [pts[0], (pts[0][0], (top + bottom) / 2, 0), (pts[0][0], bottom, 0)]
            radii = [(0.07, 0.068), (0.066, 0.064), (0.062, 0.06)]
        else:
            radii = [(0.068, 0.066), (0.062, 0.06), (0.056, 0.055), (0.048, 0.046)]
        m.add(*tube(pts, radii, 10), arm_bones(s))
        # A rounded shoulder over the sleeve's top.
        m.add(*ellipsoid((pts[0][0] * 0.93, WORLD["UpperArm" + s][1] + 0.005, 0), (0.078, 0.07, 0.075), 4, 10),
              ["Chest", "UpperArm" + s], 4)
    return m


def trousers(color, shorts=False):
    m = Mesh(color)
    hips = WORLD["Hips"][1]
    m.add(*tube([(0, hips - 0.1, 0), (0, hips + 0.03, 0)], [(0.16, 0.11), (0.155, 0.105)], 12),
          ["Hips", "Torso", "UpperLegL", "UpperLegR"], 4)
    for s in "LR":
        bottom = WORLD["LowerLeg" + s][1] + 0.08 if shorts else WORLD["Foot" + s][1] + 0.03
        pts = leg_points(s, hips - 0.04, bottom)
        radii = [(0.092, 0.09), (0.082, 0.08), (0.068, 0.068), (0.062, 0.062), (0.058, 0.058)]
        if shorts:
            pts, radii = pts[:3], [(0.095, 0.093), (0.09, 0.088), (0.085, 0.083)]
        m.add(*tube(pts, radii, 10), leg_bones(s))
    return m


def shoes(color, sole="#F4F4F4"):
    upper, bottom = Mesh(color), Mesh(hexcol(sole))
    for s in "LR":
        foot = WORLD["Foot" + s]
        upper.add(*ellipsoid((foot[0], 0.055, 0.04), (0.055, 0.055, 0.115), 4, 10, top=1.0, bottom=-0.3),
                  ["LowerLeg" + s, "Foot" + s, "Toes" + s], 6)
        bottom.add(*ellipsoid((foot[0], 0.016, 0.04), (0.056, 0.016, 0.118), 2, 10), ["Foot" + s, "Toes" + s], 6)
    return [upper, bottom]


def hair(style, color):
    m = Mesh(color)
    hc = (0, WORLD["Head"][1] + 0.12, 0.01)
    # Every style covers the back of the head down to the nape.
    m.add(*ellipsoid((0, hc[1] + 0.01, hc[2] - 0.035), (0.122, 0.138, 0.112), 5, 12, top=0.95, bottom=-0.55), ["Head"])
    if style == 0:  # short, with a fringe
        m.add(*ellipsoid((0, hc[1] + 0.03, hc[2] - 0.01), (0.125, 0.125, 0.13), 4, 12, top=1.0, bottom=0.15), ["Head"])
        m.add(*ellipsoid((0.02, hc[1] + 0.085, hc[2] + 0.085), (0.08, 0.03, 0.04), 2, 8), ["Head"])
    elif style == 1:  # a flat crop
        m.add(*box((0, hc[1] + 0.095, hc[2] - 0.01), (0.24, 0.09, 0.25)), ["Head"])
    else:  # long, with a ponytail
        m.add(*ellipsoid((0, hc[1] + 0.02, hc[2] - 0.015), (0.128, 0.135, 0.134), 5, 12, top=1.0, bottom=0.1),
              ["Head"])
        m.add(*ellipsoid((0, hc[1] - 0.06, hc[2] - 0.15), (0.045, 0.11, 0.045), 3, 8), ["Head", "Neck"], 4)
    return m


def shirt(name):
    if name == "ShirtBlue":  # the school blazer over a white shirt
        collar = Mesh(hexcol("#FFFFFF"))
        collar.add(*tube([(0, WORLD["Neck"][1] - 0.035, 0.02), (0, WORLD["Neck"][1] + 0.02, 0.015)],
                         [(0.07, 0.065), (0.058, 0.055)], 10), TORSO_BONES, 4)
        tie = Mesh(hexcol("#8C1F2B"))
        tie.add(*box((0, WORLD["Chest"][1] + 0.02, 0.105), (0.035, 0.2, 0.012)), ["Torso", "Chest"], 4)
        blazer = hexcol("#2E6FBA")
        return [torso_shell(blazer), sleeves(blazer), collar, tie]
    if name == "ShirtWhite":  # the summer uniform: a short-sleeved white shirt with the school tie
        white = hexcol("#F4F2EC")
        tie = Mesh(hexcol("#2E6FBA"))
        tie.add(*box((0, WORLD["Chest"][1] + 0.02, 0.11), (0.035, 0.2, 0.012)), ["Torso", "Chest"], 4)
        return [torso_shell(white), sleeves(white, short=True), tie]
    if name == "ShirtGreen":  # the sports hoodie, its hood down
        green = hexcol("#3E9A56")
        hood = Mesh(green)
        hood.add(*ellipsoid((0, WORLD["Neck"][1] + 0.005, -0.06), (0.11, 0.05, 0.07), 3, 10), ["Chest", "Neck"], 4)
        return [torso_shell(green), sleeves(green), hood]
    # The graduation gown: long and dark, with a school-blue stole.
    gown = hexcol("#1E2230")
    stole = Mesh(hexcol("#2E6FBA"))
    for sx in (-1, 1):
        stole.add(*box((0.06 * sx, WORLD["Chest"][1] - 0.05, 0.1), (0.05, 0.42, 0.015)), ["Torso", "Chest"], 4)
    return [torso_shell(gown, length=0.45, chest=(0.165, 0.11), waist=(0.16, 0.105)), sleeves(gown), stole]


# ---- the second build ----------------------------------------------------------------------
# Broader people on the same skeleton (so every clip and the rig fit them): each vertex moves away
# from the bone it hangs from most, the trunk by TRUNK and the limbs by LIMBS; the head, hands and
# feet keep their size, so faces and shoes stay as they are. A garment widens as the body under it
# does, so it stays outside it.
TRUNK, LIMBS = 1.22, 1.16
GIRTH = {"Hips": TRUNK, "Torso": TRUNK, "Chest": TRUNK}
for s in "LR":
    GIRTH.update({"UpperArm" + s: LIMBS, "LowerArm" + s: LIMBS, "UpperLeg" + s: LIMBS, "LowerLeg" + s: LIMBS})


def on_bone(p, name):
    a, b = WORLD[name], BONE_END[name]
    ab = [b[i] - a[i] for i in range(3)]
    length2 = sum(v * v for v in ab) or 1.0
    t = max(0.0, min(1.0, sum((p[i] - a[i]) * ab[i] for i in range(3)) / length2))
    return [a[i] + ab[i] * t for i in range(3)]


def broad(meshes):
    out = []
    for m in meshes:
        wide = Mesh(m.color)
        wide.indices, wide.joints, wide.weights = list(m.indices), list(m.joints), list(m.weights)
        for p, joints, weights in zip(m.positions, m.joints, m.weights):
            main = JOINTS[joints[max(range(4), key=lambda k: weights[k])]][0]
            k = GIRTH.get(main, 1.0)
            axis = on_bone(p, main)
            # Outward round the bone, not along it: the body keeps its height and its joints.
            wide.positions.append(tuple(axis[i] + (p[i] - axis[i]) * k for i in range(3)))
        out.append(wide)
    return out


# In the order of the outfit slots: a complete look bought online takes shirt and trousers 1 (the
# graduation gown, product 0), shirt 2 with trousers 0 (the uniform, product 1) or shirt and
# trousers 3 (the sportswear, product 2).
OUTFITS = [
    ("Body", body()),
    ("ShirtBlue", shirt("ShirtBlue")),
    ("ShirtGown", shirt("ShirtGown")),
    ("ShirtWhite", shirt("ShirtWhite")),
    ("ShirtGreen", shirt("ShirtGreen")),
    ("TrousersGrey", [trousers(hexcol("#74767F"))]),
    ("TrousersBlack", [trousers(hexcol("#202127"))]),
    ("TrousersKhaki", [trousers(hexcol("#B79E6B"), shorts=True)]),
    ("TrousersTrack", [trousers(hexcol("#2B3E73"))]),
    ("Hair0", [hair(0, hexcol("#4A3020"))]),
    ("Hair1", [hair(1, hexcol("#151313"))]),
    ("Hair2", [hair(2, hexcol("#9E5B2C"))]),
    ("ShoesBlack", shoes(hexcol("#24242A"), "#3A3A40")),
    ("ShoesWhite", shoes(hexcol("#EDEDED"), "#C9C9C9")),
    ("ShoesRed", shoes(hexcol("#C62F2F"))),
    # Plain light pieces for the campus's other people, tinted by their renderers' colours.
    ("ShirtTee", [torso_shell(hexcol("#F2F2F2")), sleeves(hexcol("#F2F2F2"), short=True)]),
    ("TrousersPlain", [trousers(hexcol("#D8D8DC"))]),
]
# The broader build of the campus's people: its body and its plain pieces.
OUTFITS += [
    ("BodyBroad", broad(dict(OUTFITS)["Body"])),
    ("ShirtTeeBroad", broad(dict(OUTFITS)["ShirtTee"])),
    ("TrousersPlainBroad", broad(dict(OUTFITS)["TrousersPlain"])),
]


# ---- clips ----------------------------------------------------------------------------------
def quat(axis, degrees):
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by + ay * bw + az * bx - ax * bz,
            aw * bz + az * bw + ax * by - ay * bx, aw * bw - ax * bx - ay * by - az * bz)


def euler(x=0.0, y=0.0, z=0.0):
    """Yaw, then pitch, then roll, as the game's Euler angles turn."""
    return qmul(qmul(quat((0, 1, 0), y), quat((1, 0, 0), x)), quat((0, 0, 1), z))


def cycle(length, keys, poses, loop=True):
    """`poses(t)` gives {joint: (x, y, z) degrees} and optionally "Hips@" (the hips' offset from
    bind); sampled at `keys` + 1 points over the clip, so a loop ends exactly where it began and a
    one-shot clip on its own last pose."""
    times = [length * i / keys for i in range(keys + 1)]
    rotations, hips = {}, []
    for i, t in enumerate(times):
        phase = (i % keys) / keys if loop else i / keys  # a loop's last key repeats the first
        pose = poses(phase)
        hips.append(pose.pop("Hips@", (0, 0, 0)))
        for joint, angles in pose.items():
            rotations.setdefault(joint, []).append(euler(*angles))
    return times, rotations, hips


THIGH = -JOINTS[INDEX["LowerLegL"]][2][1]
SHIN = -JOINTS[INDEX["FootL"]][2][1]
HIP_DROP = -JOINTS[INDEX["UpperLegL"]][2][1]  # from the hips joint down to the hip joints
ANKLE = WORLD["FootL"][1]  # the ankle's height with the sole on the ground


def gait(p, length, speed, stance, lift, lean, arm, elbow, reach=0.985):
    """A stride that keeps pace with the ground: each foot, while it stands (`stance` of the cycle),
    moves back under the body at exactly `speed`, so it stays planted while the character moves
    forward at that speed; then it swings forward, lifted by `lift`. The hips ride as high as the
    standing legs reach (`reach` of their length, so the knee never locks); thighs and knees are the
    two-bone solution for each foot, and the foot stays level."""
    travel = speed * length * stance  # how far a standing foot goes back under the body
    feet = {}
    for side, offset in (("L", 0.0), ("R", 0.5)):
        q = (p + offset) % 1.0
        if q < stance:
            z = travel / 2 - travel * q / stance
            y = 0.0
            standing = True
        else:
            s = (q - stance) / (1 - stance)
            ease = 0.5 - 0.5 * math.cos(math.pi * s)
            z = -travel / 2 + travel * ease
            y = lift * math.sin(math.pi * s)
            standing = False
        feet[side] = (z, y, standing)
    legs = (THIGH + SHIN) * reach
    heights = [math.sqrt(max(legs * legs - z * z, 0.0)) for z, _, st in feet.values() if st]
    top = math.sqrt(legs * legs - (travel / 2) ** 2) if not heights else min(heights)
    # With no foot down (a run's flight) the hips carry on at the standing height.
    hip = ANKLE + (top if heights else legs * 0.97)
    pose = {}
    for side, (z, y, _) in feet.items():
        dz, dy = z, (ANKLE + y) - hip
        r = min(math.hypot(dz, dy), (THIGH + SHIN) * 0.999)
        knee = math.pi - math.acos((THIGH ** 2 + SHIN ** 2 - r * r) / (2 * THIGH * SHIN))
        along = math.atan2(dz, -dy)  # forward of straight down
        bend = math.acos(max(-1.0, min(1.0, (THIGH ** 2 + r * r - SHIN ** 2) / (2 * THIGH * r))))
        thigh = along + bend
        pose["UpperLeg" + side] = (-math.degrees(thigh), 0, 0)
        pose["LowerLeg" + side] = (math.degrees(knee), 0, 0)
        pose["Foot" + side] = (math.degrees(thigh - knee), 0, 0)
    swing = math.sin(2 * math.pi * p)  # the left leg leads at p = 0: the right arm swings forward
    pose.update({
        "UpperArmL": (arm * swing, 0, -4), "UpperArmR": (-arm * swing, 0, 4),
        "LowerArmL": (-elbow - 6 * max(0, swing), 0, 0), "LowerArmR": (-elbow - 6 * max(0, -swing), 0, 0),
        # The shoulders counter the legs; the hips do not turn, or they would swing the standing foot.
        "Torso": (lean, -5 * swing, 0), "Chest": (0, -5 * swing, 0), "Head": (-lean, 6 * swing, 0),
        "Hips@": (0, hip + HIP_DROP - WORLD["Hips"][1], 0),
    })
    return pose


# The motor's walking and running speeds (CharacterMotor: walkSpeed, runningSpeed).
WALK_SPEED, RUN_SPEED = 1.5, 4.0


def walk(p):
    return gait(p, 1.0, WALK_SPEED, 0.6, 0.08, 3, 20, 12)


def run(p):
    return gait(p, 0.64, RUN_SPEED, 0.36, 0.16, 12, 40, 75)


def idle(p):
    s = math.sin(2 * math.pi * p)
    return {"Chest": (1.5 * s, 0, 0), "Head": (-1.5 * s, 5 * math.sin(2 * math.pi * p + 1), 0),
            "UpperArmL": (0, 0, -5 - 1.5 * s), "UpperArmR": (0, 0, 5 + 1.5 * s),
            "LowerArmL": (-10, 0, 0), "LowerArmR": (-10, 0, 0), "Hips@": (0, 0.006 * s, 0)}


def cheer(p):
    up = min(1.0, p * 4) if p < 0.75 else (1 - p) * 4
    jump = max(0.0, math.sin(2 * math.pi * p * 2)) * 0.08 * up
    return {"UpperArmL": (0, 0, -165 * up), "UpperArmR": (0, 0, 165 * up),
            "LowerArmL": (0, 0, -15 * up), "LowerArmR": (0, 0, 15 * up),
            "Head": (-10 * up, 0, 0), "LowerLegL": (20 * (1 - up), 0, 0), "LowerLegR": (20 * (1 - up), 0, 0),
            "Hips@": (0, jump, 0)}


def wave(p):
    s = math.sin(2 * math.pi * p * 3)
    return {"UpperArmR": (0, 0, 150), "LowerArmR": (0, 0, 25 + 20 * s), "HandR": (0, 0, 10 * s),
            "Head": (0, -8, 4), "UpperArmL": (0, 0, -6), "Chest": (0, -5, 0)}


def talk(p):
    s = math.sin(2 * math.pi * p)
    s2 = math.sin(4 * math.pi * p)
    return {"Head": (4 * s2, 6 * s, 0), "UpperArmR": (-20 - 10 * s, 0, 10), "LowerArmR": (-60 - 15 * s2, 0, 0),
            "UpperArmL": (-10, 0, -8), "LowerArmL": (-30 + 10 * s, 0, 0), "Chest": (0, 4 * s, 0)}


def ease(p, rise, fall):
    """0 to 1 by `rise` of the clip, held, back to 0 from `fall` on (smoothly both ways)."""
    if p < rise:
        x = p / rise
    elif p > fall:
        x = (1 - p) / (1 - fall)
    else:
        return 1.0
    return x * x * (3 - 2 * x)


def crouch(amount):
    """Knees and hips bent by `amount` (0 standing, 1 a deep squat) with the feet flat where they
    stood: the thighs tilt forward, the shins back, and the hips sink and move back to stay over
    the feet."""
    thigh = 65 * amount
    knee = 110 * amount
    t, k = math.radians(thigh), math.radians(knee)
    height = THIGH * math.cos(t) + SHIN * math.cos(k - t)
    forward = THIGH * math.sin(t) - SHIN * math.sin(k - t)
    pose = {}
    for side, splay in (("L", -3), ("R", 3)):
        pose["UpperLeg" + side] = (-thigh, 0, splay * amount)
        pose["LowerLeg" + side] = (knee, 0, 0)
        pose["Foot" + side] = (thigh - knee, 0, 0)
    pose["Hips@"] = (0, height - (THIGH + SHIN), -forward)
    return pose


def seated(thigh=-90, knee=90, drop=-0.43):
    """On a seat at knee height: thighs level forward, shins down, the hips lowered onto it."""
    pose = {}
    for side, splay in (("L", -4), ("R", 4)):
        pose["UpperLeg" + side] = (thigh, 0, splay)
        pose["LowerLeg" + side] = (knee, 0, 0)
        pose["Foot" + side] = (-(thigh + knee), 0, 0)
    pose["Hips@"] = (0, drop, 0)
    return pose


def sit(p):
    s = math.sin(2 * math.pi * p)
    pose = seated()
    pose.update({"Torso": (-3, 0, 0), "Chest": (1.5 * s, 0, 0), "Head": (4 - 1.5 * s, 4 * s, 0),
                 "UpperArmL": (-32, 0, -8), "UpperArmR": (-32, 0, 8), "LowerArmL": (-45, 0, 0),
                 "LowerArmR": (-45, 0, 0), "HandL": (0, 0, -10), "HandR": (0, 0, 10)})
    return pose


def pick_up(p):
    """Down to the floor in front of the feet, the hands closing on what lies there, and up again."""
    b = ease(p, 0.4, 0.6)
    pose = crouch(0.9 * b)
    # The lean carries the arms back; they swing forward by as much again, so they hang straight down
    # from the shoulders to what lies ahead of the toes.
    pose.update({"Torso": (45 * b, 0, 0), "Chest": (15 * b, 0, 0), "Head": (-30 * b, 0, 0),
                 "UpperArmL": (-55 * b, 0, -6 * b), "UpperArmR": (-55 * b, 0, 6 * b),
                 "LowerArmL": (-10 * b, 0, 0), "LowerArmR": (-10 * b, 0, 0),
                 "HandL": (0, 0, -20 * b), "HandR": (0, 0, 20 * b)})
    return pose


def shoot(p):
    """A set shot: the ball held at the chest, a dip of the knees, then up on the toes with both
    arms stretched to the hoop and the wrists flicking over."""
    dip = ease(p, 0.3, 0.45) if p < 0.45 else 0.0
    up = ease(p, 0.5, 0.8) if p >= 0.3 else 0.0
    pose = crouch(0.25 * dip)
    lift = 0.05 * up
    hips = pose["Hips@"]
    pose["Hips@"] = (hips[0], hips[1] + lift, hips[2])
    held = 1 - up
    pose.update({"UpperArmL": (-70 * held - 160 * up, 0, -10 * held), "UpperArmR": (-70 * held - 160 * up, 0, 10 * held),
                 "LowerArmL": (-95 * held - 10 * up, 0, 0), "LowerArmR": (-95 * held - 10 * up, 0, 0),
                 "HandL": (-30 * up, 0, 0), "HandR": (-30 * up, 0, 0), "Head": (-15 * up, 0, 0)})
    for side in "LR":
        pose["Foot" + side] = (pose.get("Foot" + side, (0, 0, 0))[0] + 25 * up, 0, 0)
    return pose


def spray(p):
    """The water gun held in both hands at the shoulder and aimed, the shots kicking it back a little."""
    kick = 3 * max(0.0, math.sin(2 * math.pi * p * 2))
    return {"UpperArmR": (-82 + kick, 0, -6), "LowerArmR": (-12 - kick, 0, 0),
            "UpperArmL": (-72 + kick, 0, 28), "LowerArmL": (-38, 0, 0), "HandL": (0, 0, -20),
            "Chest": (-2 + kick * 0.3, -12, 0), "Head": (6, 10, 0), "Torso": (4, 0, 0),
            "UpperLegL": (-8, 0, 0), "LowerLegL": (10, 0, 0), "UpperLegR": (6, 0, 0)}


def ride(p):
    """On the saddle, leaning to the handlebar with both hands on it, both feet going round with
    the pedals half a turn apart."""
    pose = {"UpperArmL": (-62, 0, 6), "UpperArmR": (-62, 0, -6), "LowerArmL": (-18, 0, 0), "LowerArmR": (-18, 0, 0),
            "Torso": (14, 0, 0), "Head": (-12, 0, 0)}
    for side, phase in (("L", 0.0), ("R", 0.5)):
        a = 2 * math.pi * (p + phase)
        thigh = -75 - 12 * math.sin(a)
        knee = 88 + 16 * math.sin(a + 0.5)
        pose["UpperLeg" + side] = (thigh, 0, 0)
        pose["LowerLeg" + side] = (knee, 0, 0)
        pose["Foot" + side] = (-(thigh + knee) + 10 * math.cos(a), 0, 0)
    return pose


def drive(p):
    """At the wheel: seated, both hands on it at ten to two, turning it a little to and fro, the
    eyes on the road."""
    turn = 6 * math.sin(2 * math.pi * p)
    pose = seated(-80, 85, -0.42)
    pose.update({"Torso": (-6, 0, 0), "UpperArmL": (-58, 0, -10 - turn), "UpperArmR": (-58, 0, 10 - turn),
                 "LowerArmL": (-38, 0, 0), "LowerArmR": (-38, 0, 0), "HandL": (0, 0, -15), "HandR": (0, 0, 15),
                 "Head": (4, turn * 0.5, 0)})
    return pose


def bow(p):
    b = ease(p, 0.3, 0.7)
    return {"Torso": (42 * b, 0, 0), "Chest": (8 * b, 0, 0), "Head": (12 * b, 0, 0),
            "UpperArmL": (-8 * b, 0, -3), "UpperArmR": (-8 * b, 0, 3), "Hips@": (0, 0, -0.06 * b)}


def push(p):
    """Both palms shoved forward from the chest, the weight thrown onto the front foot."""
    b = ease(p, 0.35, 0.6)
    return {"UpperArmL": (-85 * b, 0, -8 * (1 - b)), "UpperArmR": (-85 * b, 0, 8 * (1 - b)),
            "LowerArmL": (-70 * (1 - b) - 5, 0, 0), "LowerArmR": (-70 * (1 - b) - 5, 0, 0),
            "HandL": (-50 * b, 0, 0), "HandR": (-50 * b, 0, 0), "Torso": (15 * b, 0, 0),
            "UpperLegL": (-25 * b, 0, 0), "LowerLegL": (20 * b, 0, 0), "FootL": (5 * b, 0, 0),
            "UpperLegR": (15 * b, 0, 0), "Hips@": (0, -0.03 * b, 0.08 * b)}


def grab(p):
    """Reaching out with both hands and closing them on the other's collar, pulling in."""
    reach = ease(p, 0.3, 0.55)
    pull = ease(p, 0.55, 0.9) if p > 0.45 else 0.0
    return {"UpperArmL": (-80 * reach + 30 * pull, 0, 10 * reach), "UpperArmR": (-80 * reach + 30 * pull, 0, -10 * reach),
            "LowerArmL": (-20 - 60 * pull, 0, 0), "LowerArmR": (-20 - 60 * pull, 0, 0),
            "HandL": (0, 0, -30 * reach), "HandR": (0, 0, 30 * reach), "Torso": (12 * reach - 6 * pull, 0, 0),
            "UpperLegL": (-15 * reach, 0, 0), "LowerLegL": (15 * reach, 0, 0)}


def knock_out(p):
    """Hit: rocked back, the knees giving way, down onto the back, and lying there."""
    back = ease(min(p / 0.35, 1.0), 1.0, 1.0) if p < 0.35 else 1.0
    fall = 0.0 if p < 0.25 else min(1.0, (p - 0.25) / 0.5)
    fall = fall * fall * (3 - 2 * fall)
    pose = crouch(0.5 * back * (1 - fall))
    hips = pose["Hips@"]
    pose["Hips@"] = (hips[0], hips[1] * (1 - fall) - 0.72 * fall, hips[2] - 0.35 * fall)
    pose.update({"Hips": (-85 * fall, 0, 0), "Torso": (-12 * back * (1 - fall), 0, 0), "Head": (-20 * back + 10 * fall, 0, 0),
                 "UpperArmL": (-40 * back, 0, -60 * fall), "UpperArmR": (-40 * back, 0, 60 * fall),
                 "LowerArmL": (-30 * back, 0, 0), "LowerArmR": (-30 * back, 0, 0)})
    for side in "LR":
        pose["UpperLeg" + side] = (pose["UpperLeg" + side][0] * (1 - fall) - 10 * fall, 0, 0)
        pose["LowerLeg" + side] = (pose["LowerLeg" + side][0] * (1 - fall) + 15 * fall, 0, 0)
    return pose


def get_down(p):
    """Down on one knee, a hand on the floor: giving in."""
    b = ease(p, 0.6, 1.0) if p < 1.0 else 1.0
    return {"UpperLegL": (-90 * b, 0, 0), "LowerLegL": (90 * b, 0, 0), "FootL": (0, 0, 0),
            "UpperLegR": (-5 * b, 0, 0), "LowerLegR": (95 * b, 0, 0), "FootR": (-50 * b, 0, 0),
            "Torso": (25 * b, 0, 0), "Head": (25 * b, 0, 0), "UpperArmR": (-35 * b, 0, 5),
            "LowerArmR": (-10 * b, 0, 0), "UpperArmL": (-60 * b, 0, -5), "LowerArmL": (-70 * b, 0, 0),
            "Hips@": (0, -0.42 * b, -0.12 * b)}


# name, seconds, keys, poses, loops
CLIPS = [("idle", 2.0, 8, idle, True), ("walk", 1.0, 32, walk, True), ("run", 0.64, 32, run, True),
         ("cheer", 2.0, 16, cheer, True), ("wave", 1.5, 12, wave, True), ("talk", 2.0, 12, talk, True),
         ("sit", 3.0, 6, sit, True), ("pickUp", 1.2, 12, pick_up, False), ("shoot", 1.0, 20, shoot, False),
         ("spray", 1.0, 8, spray, True), ("ride", 0.9, 16, ride, True), ("drive", 3.0, 12, drive, True),
         ("bow", 1.6, 12, bow, False), ("push", 0.8, 12, push, False), ("grab", 1.0, 12, grab, False),
         ("knockOut", 1.5, 16, knock_out, False), ("getDown", 1.2, 12, get_down, False)]


# ---- writing the file -----------------------------------------------------------------------
class Writer:
    def __init__(self):
        self.binary = bytearray()
        self.views, self.accessors = [], []

    def add(self, fmt, values, count, kind, component, target=None, minmax=False):
        while len(self.binary) % 4:
            self.binary += b"\0"
        offset = len(self.binary)
        for v in values:
            self.binary += struct.pack("<" + fmt, *v) if isinstance(v, (list, tuple)) else struct.pack("<" + fmt, v)
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(self.binary) - offset}
        if target:
            view["target"] = target
        self.views.append(view)
        acc = {"bufferView": len(self.views) - 1, "componentType": component, "count": count, "type": kind}
        if minmax:
            flat = [v if isinstance(v, (list, tuple)) else (v,) for v in values]
            acc["min"] = [min(f[k] for f in flat) for k in range(len(flat[0]))]
            acc["max"] = [max(f[k] for f in flat) for k in range(len(flat[0]))]
        self.accessors.append(acc)
        return len(self.accessors) - 1


def main():
    w = Writer()
    nodes, meshes, materials = [], [], []
    for name, (_, parent, offset) in zip([j[0] for j in JOINTS], JOINTS):
        nodes.append({"name": name, "translation": list(offset)})
    for i, (name, parent, _) in enumerate(JOINTS):
        if parent:
            nodes[INDEX[parent]].setdefault("children", []).append(i)
    skin_nodes = []
    for name, parts in OUTFITS:
        primitives = []
        for part in parts:
            pos = w.add("3f", part.positions, len(part.positions), "VEC3", 5126, 34962, minmax=True)
            joints = w.add("4H", part.joints, len(part.joints), "VEC4", 5123, 34962)
            weights = w.add("4f", part.weights, len(part.weights), "VEC4", 5126, 34962)
            indices = w.add("H", part.indices, len(part.indices), "SCALAR", 5123, 34963)
            materials.append({"pbrMetallicRoughness": {"baseColorFactor": part.color, "metallicFactor": 0,
                                                       "roughnessFactor": 0.9}})
            primitives.append({"attributes": {"POSITION": pos, "JOINTS_0": joints, "WEIGHTS_0": weights},
                               "indices": indices, "material": len(materials) - 1})
        meshes.append({"name": name, "primitives": primitives})
        nodes.append({"name": name, "mesh": len(meshes) - 1, "skin": 0})
        skin_nodes.append(len(nodes) - 1)
    inverse = []
    for name, _, _ in JOINTS:
        x, y, z = WORLD[name]
        inverse.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1))
    ibm = w.add("16f", inverse, len(inverse), "MAT4", 5126)
    animations = []
    for clip, length, keys, poses, loop in CLIPS:
        times, rotations, hips = cycle(length, keys, poses, loop)
        t = w.add("f", times, len(times), "SCALAR", 5126, minmax=True)
        samplers, channels = [], []
        for joint, values in rotations.items():
            out = w.add("4f", values, len(values), "VEC4", 5126)
            samplers.append({"input": t, "output": out, "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": INDEX[joint], "path": "rotation"}})
        base = WORLD["Hips"]
        out = w.add("3f", [(base[0] + h[0], base[1] + h[1], base[2] + h[2]) for h in hips], len(hips), "VEC3", 5126)
        samplers.append({"input": t, "output": out, "interpolation": "LINEAR"})
        channels.append({"sampler": len(samplers) - 1, "target": {"node": INDEX["Hips"], "path": "translation"}})
        animations.append({"name": clip, "samplers": samplers, "channels": channels})
    document = {
        "asset": {"version": "2.0", "generator": "content/art/make_people.py"},
        "scene": 0,
        "scenes": [{"nodes": [INDEX["Hips"]] + skin_nodes}],
        "nodes": nodes,
        "meshes": meshes,
        "materials": materials,
        "skins": [{"joints": list(range(len(JOINTS))), "inverseBindMatrices": ibm, "skeleton": INDEX["Hips"]}],
        "animations": animations,
        "accessors": w.accessors,
        "bufferViews": w.views,
        "buffers": [{"byteLength": len(w.binary)}],
    }
    text = json.dumps(document, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    binary = bytes(w.binary) + b"\0" * (-len(w.binary) % 4)
    glb = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + 8 + len(binary))
    glb += struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(binary), b"BIN\0") + binary
    OUT.write_bytes(glb)
    print(f"{OUT}: {len(glb)} bytes, {len(JOINTS)} joints, {sum(len(p) for _, p in OUTFITS)} primitives")


def write_person_prefab():
    """content/prefabs/person.json: the model's skeleton as scene objects (the joints the animator
    turns and the skin follows) with the body and one of each outfit category drawn on it."""
    def joint(name):
        kids = [joint(n) for n, parent, _ in JOINTS if parent == name]
        o = {"name": name, "transform": {"position": [round(v, 4) for v in JOINTS[INDEX[name]][2]]}}
        if kids:
            o["children"] = kids
        return o

    def part(name, param, color):
        return {"name": name, "components": [{"type": "ModelRenderer", "model": "models/student.glb", "part": param,
                                              "color": color, "skeleton": "."}]}

    prefab = {
        "params": {"body": "Body", "shirt": "ShirtTee", "shirtColor": [0.85, 0.3, 0.25], "trousers": "TrousersPlain",
                   "trousersColor": [0.25, 0.27, 0.36], "hair": "Hair0", "hairColor": [1, 1, 1], "shoes": "ShoesBlack",
                   "skin": [1, 1, 1]},
        "objects": [{
            "name": "Person",
            "components": [{"type": "ModelRenderer", "model": "models/student.glb", "part": "$body", "color": "$skin"}],
            "children": [joint("Hips"), part("Shirt", "$shirt", "$shirtColor"),
                         part("Trousers", "$trousers", "$trousersColor"), part("Hair", "$hair", "$hairColor"),
                         part("Shoes", "$shoes", [1, 1, 1])],
        }],
    }
    out = OUT.parent.parent / "prefabs" / "person.json"
    header = ("// One of the campus's people, made by content/art/make_people.py with models/student.glb: the\n"
              "// model's skeleton as joints (an animator above finds them by name) and the body with a shirt,\n"
              "// trousers, hair and shoes drawn on it, each a part of the model tinted by its colour.\n"
              "//   body: the build (Body, or BodyBroad with ShirtTeeBroad and TrousersPlainBroad)\n"
              "//   shirt, trousers, hair, shoes: the parts worn; shirtColor, trousersColor, hairColor, skin: tints\n")
    out.write_text(header + json.dumps(prefab, indent=2) + "\n")
    print(f"{out}")


if __name__ == "__main__":
    main()
    write_person_prefab()
