#!/usr/bin/env python3
"""Where every level puts its things on the campus map.

Reads the campus prefab and every level file, works out each positioned object's place on the
ground (x, z) and prints, level by level, which place of the map it stands in. Objects inside a
building's walls or off the map are flagged; the exit status is 1 when any are.

    python3 content/art/campus_map.py            # flagged objects only
    python3 content/art/campus_map.py --all      # every positioned object
"""
import json
import math
import pathlib
import sys

CONTENT = pathlib.Path(__file__).resolve().parent.parent

# A point this far inside a building's walls is inside; doors stand on the wall line, so a step at
# a door is not. The buildings are read from the campus (its solid obstacles a storey high or more).
WALL_MARGIN = 0.6

# Open places, for the report only.
PLACES = {
    "street": ((0, 2), (80, 8)),
    "gate": ((0, 12), (10, 4)),
    "front square": ((0, 20), (20, 10)),
    "sports ground": ((20, 58), (30, 20)),
    "car park": ((-36, 13), (16, 14)),
    "pavement": ((0, -3.5), (80, 3)),
    "garden": ((-1, 53), (11, 28)),
    "lawn": ((8, 44), (5, 5)),
}

# The ground inside the ring road, plus the street and the road itself.
MAP = ((-4, 43), (104, 102))


def strip_comments(text):
    """Drops // comments outside strings (content files are JSON with comments)."""
    out, i, in_str = [], 0, False
    while i < len(text):
        c = text[i]
        if in_str:
            out.append(c)
            if c == "\\":
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
            out.append(c)
        elif text.startswith("//", i):
            while i < len(text) and text[i] != "\n":
                i += 1
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def load(path):
    return json.loads(strip_comments(path.read_text(encoding="utf-8")))


def campus_buildings():
    found = {}

    def visit(o, origin, path):
        p = o.get("transform", {}).get("position", [0, 0, 0])
        world = (origin[0] + p[0], origin[1] + p[2])
        name = path + "/" + o.get("name", "?")
        comps = o.get("components", [])
        box = next((c for c in comps if c.get("type") == "BoxCollider" and not c.get("isTrigger")), None)
        solid = any(c.get("type") == "NavigationArea" and c.get("walkable") is False for c in comps)
        if box and solid and box["size"][1] >= 3.5:
            found[path.rsplit("/", 1)[-1]] = (world, (box["size"][0], box["size"][2]))
        for child in o.get("children", []):
            visit(child, world, name)

    for o in load(CONTENT / "prefabs" / "campus.json")["objects"]:
        visit(o, (0.0, 0.0), "")
    return found


BUILDINGS = {}


def inside(point, rect, margin=0.0):
    (cx, cz), (sx, sz) = rect
    return abs(point[0] - cx) < sx / 2 - margin and abs(point[1] - cz) < sz / 2 - margin


def place_of(point):
    for name, rect in BUILDINGS.items():
        if inside(point, rect):
            return name
    for name, rect in PLACES.items():
        if inside(point, rect):
            return name
    return "open ground"


def prefab_offset(obj):
    """Where a prefab's params put its root (step zones and figures stand at `at`)."""
    at = obj.get("params", {}).get("at")
    return at if isinstance(at, list) else None


def walk(obj, origin, yaw, path, out):
    t = obj.get("transform", {})
    p = t.get("position", [0, 0, 0])
    if not isinstance(p, list):
        p = [0, 0, 0]
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    world = (origin[0] + c * p[0] + s * p[2], origin[1] - s * p[0] + c * p[2])
    rot = t.get("rotation", [0, 0, 0])
    own_yaw = yaw + (rot[1] if isinstance(rot, list) else 0)
    name = path + "/" + obj.get("name", "?")
    at = prefab_offset(obj)
    if at is not None:
        out.append((name, (world[0] + at[0], world[1] + at[2]), obj))
    elif "position" in t:
        out.append((name, world, obj))
    for child in obj.get("children", []):
        walk(child, world, own_yaw, name, out)


def positioned(level_file):
    out = []
    for obj in load(level_file).get("objects", []):
        walk(obj, (0.0, 0.0), 0.0, "", out)
    return out


def audit(show_all):
    flagged = 0
    for level_file in sorted((CONTENT / "levels").glob("*_[0-9].json")):
        rows = []
        for name, (x, z), obj in positioned(level_file):
            problem = ""
            if not inside((x, z), MAP):
                problem = "off the map"
            else:
                for building, rect in BUILDINGS.items():
                    if inside((x, z), rect, WALL_MARGIN):
                        problem = "inside the " + building
            if problem or show_all:
                rows.append(f"  {name:60s} ({x:7.1f}, {z:7.1f})  {problem or place_of((x, z))}")
            flagged += bool(problem)
        if rows:
            print(level_file.name)
            print("\n".join(rows))
    return flagged


if __name__ == "__main__":
    BUILDINGS.update(campus_buildings())
    n = audit("--all" in sys.argv)
    print(f"{n} object(s) off the map or inside a building")
    sys.exit(1 if n else 0)
