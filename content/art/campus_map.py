#!/usr/bin/env python3
"""Where every level puts its things on the campus map.

Reads the campus prefab and every level file, works out each positioned object's place on the
ground (x, z) and prints, level by level, which place of the map it stands in. Objects inside a
building's walls or off the map are flagged, and so is every straight walk of a walkthrough (the
bot walks straight from place to place) that goes through something solid of the campus; the
exit status is 1 when anything is.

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


def campus_objects():
    """Every positioned object of the campus by its path ("Campus/Paths/Corners/GateInside")."""
    found = {}

    def visit(o, origin, path):
        t = o.get("transform", {})
        p = t.get("position", [0, 0, 0])
        world = (origin[0] + p[0], origin[1] + p[2])
        name = (path + "/" if path else "") + o.get("name", "?")
        found[name] = (world, t.get("rotation", [0, 0, 0])[1], o)
        for child in o.get("children", []):
            visit(child, world, name)

    for o in load(CONTENT / "prefabs" / "campus.json")["objects"]:
        visit(o, (0.0, 0.0), "")
    return found


def campus_obstacles():
    """What a walker cannot pass through: (kind, centre, half size or radius, name)."""
    out = []
    for name, ((x, z), yaw, o) in campus_objects().items():
        comps = o.get("components", [])
        if not any(c.get("type") == "NavigationArea" and c.get("walkable") is False for c in comps):
            continue
        for c in comps:
            if c.get("type") == "BoxCollider" and not c.get("isTrigger"):
                hx, hz = c["size"][0] / 2, c["size"][2] / 2
                if round(abs(yaw)) % 180 == 90:
                    hx, hz = hz, hx
                out.append(("box", (x, z), (hx, hz), name))
            elif c.get("type") == "CapsuleCollider" and not c.get("isTrigger"):
                out.append(("round", (x, z), c["radius"], name))
    return out


def big(obstacle):
    """Whether walking through it shows: walls, the stage, fountains and flower beds do; a bench,
    a tree or a pole the walker brushes does not."""
    kind, _, size, _ = obstacle
    area = 4 * size[0] * size[1] if kind == "box" else math.pi * size * size
    return area >= 3.0


def blocked_by(point, obstacles, walker=0.4):
    for kind, (cx, cz), size, name in filter(big, obstacles):
        if kind == "box":
            if abs(point[0] - cx) < size[0] + walker and abs(point[1] - cz) < size[1] + walker:
                return name
        elif math.hypot(point[0] - cx, point[1] - cz) < size + walker:
            return name
    return None


def walk_targets(steps, sequences):
    for step in steps:
        if "use" in step:
            yield from walk_targets(sequences[step["use"]], sequences)
        elif "walkTo" in step or "driveTo" in step:
            yield step.get("walkTo") or step.get("driveTo"), step.get("radius", 0.75)


def audit_routes():
    """Straight walks of every walkthrough that cross something solid."""
    obstacles = campus_obstacles()
    places = campus_objects()
    flagged = 0
    for level_file in sorted((CONTENT / "levels").glob("*_[0-9].json")):
        walk_file = CONTENT / "walkthroughs" / level_file.name
        if not walk_file.exists():
            continue
        spots = {name: pos for name, pos, _ in positioned(level_file)}
        start = next((pos for name, pos in spots.items() if name.endswith("/PlayerStart")), (0.0, 0.0))
        w = load(walk_file)
        sequences = w.get("sequences", {})
        for path in w.get("paths", []):
            here = start
            for target, radius in walk_targets(path["steps"], sequences):
                parts = target.split("/")
                if parts[0] == "Campus":
                    there = places.get(target, ((None, None),))[0]
                else:
                    key = "/" + "/".join(p for p in parts[2:] if p != "Zone")
                    there = spots.get(key)
                if not there or there[0] is None:
                    continue
                d = math.hypot(there[0] - here[0], there[1] - here[1])
                end = max(d - radius, 0.0)
                steps = max(int(end / 0.1), 1)
                # Walks start and end at doors, on the wall line: only the way between counts.
                for i in range(10, steps - 10):
                    f = i * 0.1 / d
                    point = (here[0] + (there[0] - here[0]) * f, here[1] + (there[1] - here[1]) * f)
                    hit = blocked_by(point, obstacles)
                    if hit:
                        print(f"{walk_file.name} {path['name']}: the walk to {target} goes through {hit}")
                        flagged += 1
                        break
                # The bot stops `radius` short of where it walks to.
                here = (here[0] + (there[0] - here[0]) * end / d, here[1] + (there[1] - here[1]) * end / d) if d else here
    return flagged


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
    r = audit_routes()
    print(f"{r} walk(s) through something solid")
    sys.exit(1 if n or r else 0)
