#!/usr/bin/env python3
"""Writes content/prefabs/campus.json: the school every level stands in, from the map below.

Each place is a group of flat-shaded shapes in the map's palette. Buildings and the furniture a
walker goes round carry a collider marked as a navigation obstacle, and the grounds walkers cross
are marked walkable, so a level that needs a navigation mesh builds it from the school itself.
Run it after changing the map, then `campus fmt`.
"""
import json
import pathlib

import make_rooms
from scene_json import obj, shape

OUT = pathlib.Path(__file__).resolve().parent.parent / "prefabs" / "campus.json"

WALL = [0.949, 0.929, 0.894]
ROOF = [0.784, 0.333, 0.239]
BLUE = [0.18, 0.435, 0.729]
GRASS = [0.482, 0.714, 0.38]
PATH = [0.812, 0.812, 0.784]
ASPHALT = [0.29, 0.29, 0.31]
WHITE = [1, 1, 1]
LEAVES = [0.243, 0.49, 0.227]
TRUNK = [0.478, 0.322, 0.188]
WATER = [0.353, 0.663, 0.902]
STONE = [0.7, 0.7, 0.72]
TRACK = [0.749, 0.384, 0.31]
COURT = [0.38, 0.58, 0.45]
PAVING = [0.78, 0.74, 0.66]


def group(name, children):
    return {"name": name, "children": children}


def obstacle(size, center):
    return [
        {"type": "BoxCollider", "size": size, "center": center},
        {"type": "NavigationArea", "walkable": False},
    ]


def round_obstacle(radius, height):
    return [
        {"type": "CapsuleCollider", "radius": radius, "height": height, "center": [0, height / 2, 0]},
        {"type": "NavigationArea", "walkable": False},
    ]


def flat(name, x, z, sx, sz, color, y=0.02):
    return obj(name, [x, y, z], shape("Box", [sx, 0.04, sz], color))


def tree(name, x, z, radius=1.2):
    return obj(name, [x, 0, z],
               shape("Cylinder", [0.3, 1, 0.3], TRUNK, [0, 1, 0]),
               *obstacle([0.6, 2, 0.6], [0, 1, 0]),
               # The crown is solid (above any walker's head), so the follow cameras keep out of it.
               children=[obj("Crown", [0, 0, 0], shape("Sphere", [radius * 2] * 3, LEAVES, [0, 2.9, 0]),
                             {"type": "SphereCollider", "radius": radius, "center": [0, 2.9, 0]})])


def bench(name, x, z, turn):
    return obj(name, [x, 0.04, z], {"type": "ModelRenderer", "model": "models/bench.glb"},
               *obstacle([0.8, 1, 2], [0, 0.5, 0]), rotation=[0, turn, 0])


def road(name, x, z, sx, sz, line_along_x):
    line = [sx - 2, 0.02, 0.2] if line_along_x else [0.2, 0.02, sz - 2]
    return obj(name, [x, 0.01, z], shape("Box", [sx, 0.02, sz], ASPHALT),
               children=[obj("Line", [0, 0.02, 0], shape("Box", line, WHITE))])


def campus():
    places = []
    places.append(obj("Ground", [0, 0, 40], shape("Plane", [220, 1, 220], GRASS),
                      # What wheels and balls land on.
                      {"type": "BoxCollider", "size": [220, 1, 220], "center": [0, -0.5, 0]},
                      {"type": "GroundSurface", "surface": "Grass"}))

    # The street in the south, where the first day starts at the bus stop.
    places.append(group("Street", [
        road("Road", 0, 2, 80, 8, True),
        flat("Pavement", 0, -3.5, 80, 3, PATH),
        # The shelter stands on the pavement; buses stop beside it at (-6, 2).
        obj("BusStop", [-6, 0, -4.6], shape("Box", [3, 2.4, 0.2], BLUE, [0, 1.2, 0]),
            {"type": "BoxCollider", "size": [3, 2.4, 0.2], "center": [0, 1.2, 0]},
            children=[obj("Roof", [0, 2.4, 0.6], shape("Box", [3.4, 0.12, 1.6], WHITE),
                          {"type": "BoxCollider", "size": [3.4, 0.12, 1.6]}),
                      obj("Sign", [1.9, 0, 0.6], shape("Cylinder", [0.1, 1.3, 0.1], STONE, [0, 1.3, 0]),
                          children=[obj("Plate", [0, 2.5, 0], shape("Box", [0.6, 0.6, 0.05], BLUE))])]),
    ]))

    # A lane each way round the campus, joined to the street at both ends.
    places.append(group("RingRoad", [
        road("West", -49, 45, 6, 92, False),
        road("East", 41, 45, 6, 92, False),
        road("North", -4, 88, 96, 6, True),
        road("SouthWest", -44.5, 2, 9, 6, True),
    ]))

    places.append(group("Gate", [
        obj("PillarWest", [-5, 0, 12], shape("Box", [1, 3.2, 1], WALL, [0, 1.6, 0]), *obstacle([1, 3.2, 1], [0, 1.6, 0])),
        obj("PillarEast", [5, 0, 12], shape("Box", [1, 3.2, 1], WALL, [0, 1.6, 0]), *obstacle([1, 3.2, 1], [0, 1.6, 0])),
        obj("Beam", [0, 3.2, 12], shape("Box", [11, 0.7, 1], BLUE, [0, 0.35, 0])),
        flat("Path", 0, 9.5, 6, 7, PATH),
    ]))

    places.append(group("FrontSquare", [
        flat("Paving", 0, 20, 20, 10, PATH),
        obj("Flagpole", [0, 0, 21], shape("Cylinder", [0.15, 4, 0.15], WALL, [0, 4, 0]),
            *obstacle([0.4, 3, 0.4], [0, 1.5, 0]),
            children=[obj("Flag", [0.8, 0, 0], shape("Box", [1.4, 0.9, 0.05], [0.85, 0.2, 0.2], [0, 7.4, 0]))]),
        # The stage for ceremonies.
        obj("Stage", [0, 0, 24.5], shape("Box", [5, 0.5, 2], BLUE, [0, 0.25, 0]), *obstacle([5, 0.5, 2], [0, 0.25, 0])),
        bench("Bench1", -7, 17, 90),
        bench("Bench2", -7, 21, 90),
        bench("Bench3", 7, 21, -90),
        # The small fountain selfies are taken by.
        obj("Fountain", [-4.3, 0, 20.5], shape("Cylinder", [2, 0.25, 2], STONE, [0, 0.25, 0]),
            *round_obstacle(1.0, 0.5),
            children=[obj("Water", [0, 0, 0], shape("Cylinder", [1.75, 0.02, 1.75], WATER, [0, 0.48, 0])),
                      obj("Spout", [0, 0, 0], shape("Cylinder", [0.2, 0.6, 0.2], STONE, [0, 0.9, 0]))]),
    ]))

    # Paved ways between the places; CentralWalk is the ground walkers cross from the gate to the
    # library door (it lies under the square and the paths).
    places.append(group("Paths", [
        obj("CentralWalk", [-3, -0.06, 30], {"type": "BoxCollider", "size": [24, 0.12, 33]},
            {"type": "NavigationArea"}, {"type": "GroundSurface", "surface": "Paving"}),
        flat("ToTeaching", -6, 23, 22, 2.5, PATH),
        flat("ToCanteen", 9, 25, 8, 2.5, PATH),
        flat("ToCanteenDoor", 12, 26, 2.5, 2.5, PATH),
        flat("North", 0, 32.25, 2.5, 14.5, PATH),
        flat("ToLibrary", -10.5, 42.5, 11, 2.5, PATH),
        flat("ToLibraryDoor", -16, 44.75, 2.5, 4.5, PATH),
        flat("ToSports", 7, 49, 5, 2.5, PATH),
        flat("ToDormitory", 0, 68, 2.5, 2, PATH),
        flat("ToCarPark", -15.5, 7, 25, 2.5, PATH),
        # Where the ways turn round the buildings: a walker between two places goes by these
        # instead of through the walls.
        group("Corners", [
            obj("GateOutside", [-2, 0, 8]),
            obj("GateInside", [3, 0, 14]),
            obj("BookshopWest", [7, 0, 15]),
            obj("BookshopSide", [7.1, 0, 16.7]),
            obj("SquareEast", [6, 0, 22.8]),
            obj("SquareNorthEast", [3.8, 0, 26.5]),
            obj("SquareNorth", [-2, 0, 22.6]),
            obj("TeachingCorner", [-3.25, 0, 23.2]),
            obj("SquareNorthWest", [-3.25, 0, 26.5]),
            obj("GardenGate", [-2, 0, 40.5]),
        ]),
    ]))

    # The buildings with the rooms the levels play in, behind their doors.
    rooms = make_rooms.building_with_rooms
    places.append(rooms("Bookshop", 12, 19, 8, 6, 4, [("Shop", "bookshop", 8, 10)]))
    places.append(rooms("TeachingBuilding", -16, 31, 24, 14, 10.5, [
        ("ComputerRoom", "computer", -28, -22), ("MathsRoom", "classroom", -17, -10),
        ("Classroom", "classroom", -8.6, -6)]))
    places.append(rooms("Canteen", 16, 32, 14, 10, 5, [("Hall", "canteen", 9, 12)]))
    places.append(rooms("Library", -16, 52, 16, 10, 7, [("ReadingRoom", "library", -24, -16)]))
    places.append(rooms("Dormitory", 0, 74, 22, 10, 10.5, [("Bedroom", "dormitory", -11, 0)]))

    # The garden between the teaching building and the dormitory: a paved walk down the middle to
    # the dormitory door, flower beds, a fountain and a pillar to go round.
    places.append(group("Garden", [
        obj("Paving", [-1, -0.05, 53], {"type": "BoxCollider", "size": [11, 0.12, 28]}, {"type": "NavigationArea"},
            {"type": "GroundSurface", "surface": "Paving"}, shape("Box", [11, 0.12, 28], PAVING)),
        obj("Fountain", [3, 0, 57], shape("Cylinder", [3.0, 0.8, 3.0], [0.55, 0.6, 0.68], [0, 0.4, 0]),
            *round_obstacle(1.5, 0.8),
            children=[obj("Water", [0, 0, 0], shape("Cylinder", [2.4, 0.85, 2.4], WATER, [0, 0.425, 0]))]),
        obj("FlowerBedEast", [2.5, 0, 49.5], shape("Cylinder", [2.2, 0.5, 2.2], [0.85, 0.35, 0.45], [0, 0.25, 0]),
            *round_obstacle(1.1, 0.5)),
        obj("FlowerBedWest", [-4.5, 0, 47], shape("Cylinder", [2.2, 0.5, 2.2], [0.95, 0.75, 0.3], [0, 0.25, 0]),
            *round_obstacle(1.1, 0.5)),
        obj("FlowerBedNorth", [3, 0, 63], shape("Cylinder", [2.2, 0.5, 2.2], [0.7, 0.4, 0.85], [0, 0.25, 0]),
            *round_obstacle(1.1, 0.5)),
        obj("Pillar", [-5.2, 0, 51], shape("Cylinder", [1.0, 2.4, 1.0], [0.9, 0.9, 0.88], [0, 1.2, 0]),
            *round_obstacle(0.5, 2.4)),
        tree("Tree", 4, 45),
    ]))

    # The lawn in front of the principal's office that nobody may walk on.
    places.append(group("Lawn", [
        obj("Grass", [8, 0, 44], shape("Box", [5, 0.02, 5], [0.549, 0.851, 0.4], [0, 0.04, 0])),
        obj("Hedge", [8, 0, 46.7], shape("Box", [5.4, 0.5, 0.3], LEAVES, [0, 0.25, 0])),
        obj("Sign", [5.2, 0, 41.6], shape("Cylinder", [0.08, 0.9, 0.08], STONE, [0, 0.45, 0]),
            children=[obj("Plate", [0, 0.95, 0], shape("Box", [0.5, 0.3, 0.04], WHITE))]),
    ]))

    # The sports ground: a half court with its hoop at the north end (the shooter's spot is at
    # (14, 52)), and the track round the field the water fights are held on.
    hoop = obj("Hoop", [14, 3.05, 58], shape("Cylinder", [0.46, 0.02, 0.46], [0.867, 0.2, 0.12]),
               children=[obj("Board", [0, 0, 0], shape("Box", [1.8, 1.05, 0.05], [0.97, 0.97, 0.97], [0, 0.45, 0.35])),
                         obj("Post", [0, 0, 0], shape("Box", [0.12, 3.6, 0.12], [0.35, 0.36, 0.4], [0, -1.25, 0.5]))])
    places.append(group("SportsGround", [
        flat("Surround", 20, 58, 30, 20, PATH, 0.015),
        flat("Court", 14, 54, 12, 12, COURT),
        flat("CourtLineNorth", 14, 59.9, 12, 0.2, WHITE, 0.03),
        flat("CourtLineSouth", 14, 48.1, 12, 0.2, WHITE, 0.03),
        flat("CourtLineWest", 8.1, 54, 0.2, 12, WHITE, 0.03),
        flat("CourtLineEast", 19.9, 54, 0.2, 12, WHITE, 0.03),
        flat("FreeThrowLine", 14, 53.5, 3.6, 0.15, WHITE, 0.03),
        hoop,
        flat("TrackSouth", 27.5, 49.75, 13, 1.5, TRACK),
        flat("TrackNorth", 27.5, 66.25, 13, 1.5, TRACK),
        flat("TrackWest", 21.75, 58, 1.5, 18, TRACK),
        flat("TrackEast", 33.25, 58, 1.5, 18, TRACK),
        flat("Field", 27.5, 58, 10, 15, GRASS),
    ]))

    # The car park west of the gate, its bays along x = -40.
    bays = [flat("Surface", -36, 13, 16, 14, ASPHALT, 0.01)]
    for i, z in enumerate([8, 10.5, 13, 15.5, 18]):
        bays.append(flat(f"BayLine{i + 1}", -41, z, 6, 0.15, WHITE, 0.03))
    places.append(group("CarPark", bays))

    trees = [(-9, 15), (-12, 17), (7, 10), (-7, 9), (22, 22), (-30, 22), (5.5, 31), (26, 42), (-32, 45),
             (-30, 58), (30, 76), (-20, 70), (16, 74)]
    places.append(group("Trees", [tree(f"Tree{i + 1}", x, z) for i, (x, z) in enumerate(trees)]))
    return {"objects": [{"name": "Campus", "children": places}]}


if __name__ == "__main__":
    make_rooms.write_books_picture()
    text = json.dumps(campus(), ensure_ascii=False, indent=2)
    OUT.write_text("// The campus every level shares: made by content/art/make_campus.py from its map.\n" + text + "\n",
                   encoding="utf-8")
