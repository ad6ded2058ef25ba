#!/usr/bin/env python3
"""Writes content/models/bench.glb: a park bench of boxes (a wooden seat and back on dark metal
legs), one glTF 2.0 binary file with a mesh of two primitives, one per material. 1 unit = 1 metre,
the bench faces +z, its feet on y = 0."""
import json
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent.parent / "models" / "bench.glb"

WOOD = [0.62, 0.40, 0.22, 1.0]
METAL = [0.22, 0.23, 0.26, 1.0]


def box(cx, cy, cz, sx, sy, sz):
    """Six faces, each its own four corners (flat shading), as positions and triangle indices."""
    positions, indices = [], []
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    faces = [
        ((1, 0, 0), [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)]),
        ((-1, 0, 0), [(-1, -1, 1), (-1, 1, 1), (-1, 1, -1), (-1, -1, -1)]),
        ((0, 1, 0), [(-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)]),
        ((0, -1, 0), [(-1, -1, 1), (-1, -1, -1), (1, -1, -1), (1, -1, 1)]),
        ((0, 0, 1), [(-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)]),
        ((0, 0, -1), [(1, -1, -1), (-1, -1, -1), (-1, 1, -1), (1, 1, -1)]),
    ]
    for _, corners in faces:
        base = len(positions)
        positions += [(cx + x * hx, cy + y * hy, cz + z * hz) for x, y, z in corners]
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return positions, indices


def merge(boxes):
    positions, indices = [], []
    for p, i in boxes:
        base = len(positions)
        positions += p
        indices += [base + k for k in i]
    return positions, indices


wood = merge([box(0, 0.45, 0, 1.6, 0.06, 0.45),              # seat
              box(0, 0.80, -0.22, 1.6, 0.28, 0.05)])         # back rest
metal = merge([box(x, 0.21, z, 0.06, 0.42, 0.06) for x in (-0.7, 0.7) for z in (-0.18, 0.18)] +
              [box(x, 0.62, -0.22, 0.06, 0.34, 0.05) for x in (-0.7, 0.7)])

binary = bytearray()
buffer_views, accessors, primitives = [], [], []
for material, (positions, indices) in enumerate([wood, metal]):
    offset = len(binary)
    for p in positions:
        binary += struct.pack("<3f", *p)
    buffer_views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(binary) - offset, "target": 34962})
    lo = [min(p[k] for p in positions) for k in range(3)]
    hi = [max(p[k] for p in positions) for k in range(3)]
    accessors.append({"bufferView": len(buffer_views) - 1, "componentType": 5126, "count": len(positions),
                      "type": "VEC3", "min": lo, "max": hi})
    offset = len(binary)
    for i in indices:
        binary += struct.pack("<H", i)
    while len(binary) % 4:
        binary += b"\0"
    buffer_views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(indices) * 2, "target": 34963})
    accessors.append({"bufferView": len(buffer_views) - 1, "componentType": 5123, "count": len(indices),
                      "type": "SCALAR"})
    primitives.append({"attributes": {"POSITION": len(accessors) - 2}, "indices": len(accessors) - 1,
                       "material": material})

document = {
    "asset": {"version": "2.0", "generator": "content/art/make_models.py"},
    "scene": 0,
    "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Bench", "mesh": 0}],
    "meshes": [{"name": "Bench", "primitives": primitives}],
    "materials": [{"name": "Wood", "pbrMetallicRoughness": {"baseColorFactor": WOOD, "metallicFactor": 0}},
                  {"name": "Metal", "pbrMetallicRoughness": {"baseColorFactor": METAL, "metallicFactor": 1}}],
    "accessors": accessors,
    "bufferViews": buffer_views,
    "buffers": [{"byteLength": len(binary)}],
}
text = json.dumps(document, separators=(",", ":")).encode()
text += b" " * (-len(text) % 4)
glb = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + 8 + len(binary))
glb += struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(binary), b"BIN\0") + bytes(binary)
OUT.write_bytes(glb)
print(f"{OUT}: {len(glb)} bytes")
