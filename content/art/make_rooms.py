"""The buildings of the campus with the rooms the levels play in: walls a player walks through by
their doors, a floor, a ceiling with its lamps, windows, and the furniture of each kind of room.

Used by make_campus.py. A building is its outer walls (each piece a navigation obstacle), the
ground storey's rooms side by side behind the south wall's doors, and above them the upper storeys
as one block. Each room carries a `RoomLight` over its inside, so it is lit by its own lamps and not
left in the shadow of its walls and ceiling, and a `Spot` at its middle and one outside its door
for walkers to aim at.
"""

from scene_json import obj, shape

STOREY = 3.5  # the ground storey's ceiling
WALL = 0.3  # thickness of the outer walls
INNER = 0.2  # thickness of a wall between two rooms
DOOR = 2.0  # width of a doorway; doors are 2.2 m high
DOOR_HIGH = 2.2

WALL_COLOR = [0.949, 0.929, 0.894]
INSIDE_COLOR = [0.93, 0.9, 0.84]
ROOF = [0.784, 0.333, 0.239]
BLUE = [0.18, 0.435, 0.729]
GLASS = [0.62, 0.8, 0.92]
FRAME = [0.98, 0.98, 0.97]
CEILING = [0.97, 0.96, 0.94]
LAMP = [2.2, 2.2, 2.05]  # brighter than white: the panel reads as lit under the room's light
WOOD = [0.72, 0.55, 0.36]
DARK_WOOD = [0.5, 0.34, 0.2]
METAL = [0.55, 0.57, 0.6]
BOARD = [0.16, 0.3, 0.24]
CHALK = [0.95, 0.95, 0.9]
SCREEN = [0.1, 0.14, 0.2]
SCREEN_LIT = [0.45, 0.75, 1.3]
BOOK_COLORS = [[0.75, 0.25, 0.22], [0.2, 0.42, 0.7], [0.9, 0.7, 0.25], [0.3, 0.6, 0.35], [0.55, 0.35, 0.6]]

FLOORS = {
    "classroom": [0.76, 0.6, 0.42],
    "computer": [0.7, 0.72, 0.75],
    "canteen": [0.85, 0.83, 0.78],
    "library": [0.62, 0.45, 0.3],
    "bookshop": [0.74, 0.58, 0.4],
    "dormitory": [0.66, 0.7, 0.78],
}


def solid(name, x, y, z, sx, sy, sz, color):
    """A box a walker goes round, standing from y."""
    return obj(name, [x, y, z], shape("Box", [sx, sy, sz], color, [0, sy / 2, 0]),
               {"type": "BoxCollider", "size": [sx, sy, sz], "center": [0, sy / 2, 0]},
               {"type": "NavigationArea", "walkable": False})


def piece(name, x, y, z, sx, sy, sz, color):
    """A box that is only seen (no collider): what stands on a desk, a lamp, a window."""
    return obj(name, [x, y, z], shape("Box", [sx, sy, sz], color, [0, sy / 2, 0]))


def window(name, x, y, z, along_x, width=1.4, height=1.2, depth=WALL):
    """Glass in a white frame, through the wall so both of its faces show."""
    fw, gw = (width + 0.15, width) if along_x else (depth + 0.04, depth + 0.07)
    fd, gd = (depth + 0.04, depth + 0.07) if along_x else (width + 0.15, width)
    # The glass, nearer the eye, before the frame behind it.
    return obj(name, [x, y, z], shape("Box", [gw, height, gd], GLASS),
               children=[obj("Frame", [0, 0, 0], shape("Box", [fw, height + 0.15, fd], FRAME))])


# Furniture, each at a room's floor; (x0, x1, z0, z1) is the room's inside, the door in its south.


def classroom(x0, x1, z0, z1, door_x):
    parts = []
    cx = (x0 + x1) / 2
    # The blackboard on the north wall with today's lesson on it, the teacher's desk before it.
    parts.append(piece("Blackboard", cx, 1.0, z1 - 0.05, min(3.6, x1 - x0 - 0.6), 1.2, 0.06, BOARD))
    for i, (dx, w) in enumerate([(-0.9, 1.1), (-0.6, 0.9), (0.4, 1.3), (0.2, 0.7)]):
        parts.append(piece(f"Writing{i + 1}", cx + dx * 0.9, 1.85 - i * 0.24, z1 - 0.09, w, 0.06, 0.01, CHALK))
    parts.append(solid("TeacherDesk", cx, 0, z1 - 1.6, 1.4, 0.78, 0.7, DARK_WOOD))
    # Desks and chairs in rows facing the board, either side of the aisle the door opens onto.
    columns, x = [], x0 + 0.8
    while x <= x1 - 0.8 + 1e-6:
        if abs(x - cx) > 0.5:
            columns.append(x)
        x += 1.05
    rows = [z for z in (z1 - 3.4, z1 - 4.8, z1 - 6.2, z1 - 7.6, z1 - 9.0) if z > z0 + 4.8]
    for r, z in enumerate(rows, 1):
        for c, x in enumerate(columns, 1):
            parts.append(solid(f"Desk{r}{c}", x, 0, z, 0.9, 0.74, 0.55, WOOD))
            parts.append(piece(f"Chair{r}{c}", x, 0, z - 0.55, 0.42, 0.45, 0.42, METAL))
            parts.append(piece(f"ChairBack{r}{c}", x, 0.45, z - 0.76, 0.42, 0.45, 0.04, METAL))
    return parts


def computer_room(x0, x1, z0, z1, door_x):
    parts = classroom(x0, x1, z0, z1, door_x)
    # Every desk has a screen facing its chair, lit.
    for p in list(parts):
        if p["name"].startswith("Desk"):
            x, _, z = p["transform"]["position"]
            parts.append(piece("Screen" + p["name"][4:], x, 0.74, z + 0.12, 0.55, 0.38, 0.04, SCREEN,))
            parts.append(piece("Picture" + p["name"][4:], x, 0.77, z + 0.095, 0.49, 0.32, 0.01, SCREEN_LIT))
            parts.append(piece("Keys" + p["name"][4:], x, 0.74, z - 0.12, 0.4, 0.02, 0.14, [0.85, 0.85, 0.85]))
    return parts


def canteen(x0, x1, z0, z1, door_x):
    parts = []
    # The serving counter along the north wall, its trays of food and a rail of trays.
    parts.append(solid("Counter", (x0 + x1) / 2, 0, z1 - 0.8, x1 - x0 - 2.0, 1.0, 0.8, [0.75, 0.78, 0.8]))
    for i in range(6):
        x = x0 + 1.6 + i * (x1 - x0 - 3.2) / 5
        parts.append(piece(f"Food{i + 1}", x, 1.0, z1 - 0.8, 0.8, 0.08, 0.45,
                           [[0.85, 0.4, 0.2], [0.35, 0.65, 0.3], [0.95, 0.9, 0.75]][i % 3]))
    parts.append(piece("Trays", x0 + 1.0, 0.0, z1 - 2.2, 0.5, 1.0, 0.4, [0.3, 0.55, 0.75]))
    # Tables with their benches, off the way from the door to the counter.
    spots = [(x, z) for x in (x0 + 2.2, x1 - 5.2, x1 - 2.2) for z in (z0 + 2.5, z0 + 5.2) if abs(x - door_x) > 2.0]
    for i, (x, z) in enumerate(spots, 1):
        parts.append(solid(f"Table{i}", x, 0, z, 1.8, 0.75, 0.9, WOOD))
        parts.append(piece(f"BenchS{i}", x, 0, z - 0.8, 1.8, 0.45, 0.35, DARK_WOOD))
        parts.append(piece(f"BenchN{i}", x, 0, z + 0.8, 1.8, 0.45, 0.35, DARK_WOOD))
        parts.append(piece(f"Tray{i}", x - 0.4, 0.75, z - 0.15, 0.45, 0.03, 0.32, [0.3, 0.55, 0.75]))
    return parts


def shelf(name, x, z, length, along_x, height=2.2):
    """A bookcase with its rows of books standing a little proud of it, each row one box drawn with
    the books' picture."""
    sx, sz = (length, 0.3) if along_x else (0.3, length)
    case = solid(name, x, 0, z, sx, height, sz, DARK_WOOD)
    size = [length - 0.1, 0.38, 0.36] if along_x else [0.36, 0.38, length - 0.1]
    case["children"] = [obj(f"Books{row + 1}", [0, 0.12 + row * 0.52, 0],
                            dict(shape("Box", size, [1, 1, 1], [0, 0.19, 0]), texture=BOOKS_PICTURE))
                        for row in range(4)]
    return case


BOOKS_PICTURE = "pictures/books.png"


def write_books_picture():
    """A row of sixteen spines in the books' colours, each with a label band."""
    import make_pictures

    palette = [tuple(int(c * 255) for c in b) for b in BOOK_COLORS] + [(230, 225, 210), (60, 60, 70)]
    back = (70, 45, 28)

    def pixel(x, y):
        book, inside = divmod(x, 8)
        color = palette[(book * 5 + book // 3) % len(palette)]
        top = 4 + (book * 7) % 9
        if inside == 7 or y < top:
            return (*back, 255)
        if 40 <= y <= 46:
            return (*tuple(min(255, c + 70) for c in color), 255)
        return (*color, 255)

    make_pictures.write_png("books.png", 128, 64, pixel)


def library(x0, x1, z0, z1, door_x):
    parts = []
    # Bookcases along the walls and in rows at the back, reading tables by the door.
    parts.append(shelf("ShelfWest", x0 + 0.3, (z0 + z1) / 2 + 1, z1 - z0 - 3, False))
    parts.append(shelf("ShelfEast", x1 - 0.3, (z0 + z1) / 2 + 1, z1 - z0 - 3, False))
    for i, x in enumerate((x0 + 3.5, x1 - 3.5)):
        parts.append(shelf(f"ShelfRow{i + 1}", x, z1 - 2.4, 4.0, True))
        parts.append(shelf(f"ShelfBack{i + 1}", x, z1 - 0.3, 4.0, True))
    for i, x in enumerate((x0 + 3.0, x1 - 3.0)):
        z = z0 + 3.2
        parts.append(solid(f"ReadingTable{i + 1}", x, 0, z, 2.4, 0.75, 1.1, WOOD))
        for k, dx in enumerate((-0.7, 0.7)):
            parts.append(piece(f"Chair{i + 1}{k + 1}", x + dx, 0, z - 0.8, 0.42, 0.45, 0.42, METAL))
        parts.append(piece(f"OpenBook{i + 1}", x - 0.5, 0.75, z, 0.4, 0.03, 0.3, CHALK))
        parts.append(piece(f"Lamp{i + 1}", x + 0.6, 0.75, z + 0.2, 0.12, 0.4, 0.12, [0.3, 0.5, 0.35]))
    return parts


def bookshop(x0, x1, z0, z1, door_x):
    parts = [shelf("ShelfBack", (x0 + x1) / 2, z1 - 0.3, x1 - x0 - 1.0, True),
             shelf("ShelfEast", x1 - 0.3, (z0 + z1) / 2 - 0.3, z1 - z0 - 2.0, False, 1.8)]
    # The till on its counter across from the door.
    parts.append(solid("Counter", x0 + 0.6, 0, (z0 + z1) / 2, 0.8, 1.0, 2.2, WOOD))
    parts.append(piece("Till", x0 + 0.6, 1.0, (z0 + z1) / 2 + 0.4, 0.45, 0.25, 0.4, [0.25, 0.25, 0.3]))
    parts.append(piece("TillScreen", x0 + 0.85, 1.25, (z0 + z1) / 2 + 0.4, 0.05, 0.2, 0.3, SCREEN_LIT))
    parts.append(solid("Table", (x0 + x1) / 2 + 1.2, 0, z0 + 2.0, 1.2, 0.8, 0.8, DARK_WOOD))
    for i in range(3):
        parts.append(piece(f"Pile{i + 1}", (x0 + x1) / 2 + 0.8 + i * 0.4, 0.8, z0 + 2.0, 0.3, 0.12 + 0.06 * i, 0.4,
                           BOOK_COLORS[i]))
    return parts


def dormitory(x0, x1, z0, z1, door_x):
    parts = []
    # Beds along the north wall with a desk between each two, the middle left free.
    beds = [x for x in (x0 + 1.5, x0 + 4.5, x0 + 7.5, x1 - 7.5, x1 - 4.5, x1 - 1.5)]
    for i, x in enumerate(beds, 1):
        parts.append(solid(f"Bed{i}", x, 0, z1 - 1.2, 1.0, 0.5, 2.0, DARK_WOOD))
        parts.append(piece(f"Mattress{i}", x, 0.5, z1 - 1.2, 0.95, 0.15, 1.95, [0.92, 0.92, 0.95]))
        parts.append(piece(f"Pillow{i}", x, 0.65, z1 - 0.45, 0.7, 0.12, 0.35, CHALK))
        parts.append(piece(f"Blanket{i}", x, 0.66, z1 - 1.5, 0.97, 0.06, 1.2, [BLUE, [0.85, 0.5, 0.3], [0.4, 0.65, 0.4]][i % 3]))
    for i, x in enumerate((x0 + 3.0, x1 - 3.0), 1):
        parts.append(solid(f"Desk{i}", x, 0, z0 + 1.5, 1.4, 0.75, 0.7, WOOD))
        parts.append(piece(f"Chair{i}", x, 0, z0 + 2.2, 0.42, 0.45, 0.42, METAL))
        parts.append(piece(f"DeskLamp{i}", x + 0.45, 0.75, z0 + 1.5, 0.12, 0.4, 0.12, [0.9, 0.75, 0.3]))
    parts.append(solid("Wardrobe", x0 + 0.4, 0, z0 + 4.5, 0.6, 2.0, 1.6, [0.8, 0.7, 0.55]))
    return parts


FURNISH = {"classroom": classroom, "computer": computer_room, "canteen": canteen, "library": library,
           "bookshop": bookshop, "dormitory": dormitory}


def room(name, kind, x0, x1, z0, z1, door_x):
    """The inside of one room: floor, ceiling and lamps, the light, furniture, and its spots."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0, z1 - z0
    parts = [
        # Floor and ceiling reach into the walls: part of the building, drawn from any distance.
        piece("Floor", cx, 0.0, cz, w + 0.3, 0.05, d + 0.3, FLOORS[kind]),
        # The ground underfoot, a centimetre over the campus's so a step inside finds it first:
        # footsteps inside sound of the floor.
        obj("Underfoot", [cx, -0.05, cz], {"type": "BoxCollider", "size": [w, 0.12, d]},
            {"type": "GroundSurface", "surface": "Indoor"}),
        piece("Ceiling", cx, STOREY - 0.1, cz, w + 0.3, 0.1, d + 0.3, CEILING),
        # A margin of wall round the box, thinner than half a wall, so the walls' outer faces
        # stay in the sun.
        obj("Light", [cx, 0, cz], {"type": "RoomLight", "size": [w + 0.08, STOREY + 0.2, d + 0.08],
                                    "center": [0, STOREY / 2 - 0.1, 0], "brightness": 0.95}),
        obj("Spot", [door_x, 0, z0 + min(3.5, d / 2)]),
        obj("Outside", [door_x, 0, z0 - WALL - 0.9]),
    ]
    lamps_x = [x0 + w * (i + 0.5) / max(1, round(w / 4)) for i in range(max(1, round(w / 4)))]
    lamps_z = [z0 + d * (i + 0.5) / max(1, round(d / 4)) for i in range(max(1, round(d / 4)))]
    for i, x in enumerate(lamps_x):
        for k, z in enumerate(lamps_z):
            parts.append(piece(f"Lamp{i + 1}{k + 1}", x, STOREY - 0.16, z, 1.2, 0.06, 0.3, LAMP))
    parts.extend(FURNISH[kind](x0, x1, z0, z1, door_x))
    return {"name": name, "children": parts}


def building_with_rooms(name, x, z, sx, sz, height, rooms):
    """rooms: (name, kind, west x, door x) side by side from west to east, each the
    building's depth; the doors stand in the south wall."""
    west, east, south, north = x - sx / 2, x + sx / 2, z - sz / 2, z + sz / 2
    storey = min(STOREY, height)
    parts = []
    # The outer walls of the ground storey, the south one in pieces between the doorways, and above
    # them the upper floors as one block.
    if height > storey:
        parts.append(obj("Upper", [x, storey, z], shape("Box", [sx, height - storey, sz], WALL_COLOR,
                                                         [0, (height - storey) / 2, 0])))
    # The roof is solid too, for the follow cameras' arms: they never look through it.
    parts.append(obj("Roof", [x, height, z], shape("Box", [sx + 0.6, 0.5, sz + 0.6], ROOF, [0, 0.25, 0]),
                     {"type": "BoxCollider", "size": [sx + 0.6, 0.5, sz + 0.6], "center": [0, 0.25, 0]}))
    parts.append(obj("Band", [x, 0, south - 0.02], shape("Box", [sx, 0.4, 0.05], BLUE, [0, min(height, storey + 0.3), 0])))
    gaps = sorted(r[3] for r in rooms)
    edge = west
    for i, door in enumerate(gaps + [None], 1):
        stop = east if door is None else door - DOOR / 2
        if stop - edge > 0.01:
            parts.append(solid(f"WallSouth{i}", (edge + stop) / 2, 0, south + WALL / 2, stop - edge, storey, WALL,
                               WALL_COLOR))
        if door is not None:
            parts.append(piece(f"Lintel{i}", door, DOOR_HIGH, south + WALL / 2, DOOR, storey - DOOR_HIGH, WALL,
                               WALL_COLOR))
            # The frame round the doorway and the door swung open into the room.
            parts.append(piece(f"DoorFrame{i}", door, DOOR_HIGH, south - 0.01, DOOR + 0.3, 0.15, 0.04, BLUE))
            parts.append(piece(f"DoorPostW{i}", door - DOOR / 2 - 0.07, 0, south - 0.01, 0.15, DOOR_HIGH, 0.04, BLUE))
            parts.append(piece(f"DoorPostE{i}", door + DOOR / 2 + 0.07, 0, south - 0.01, 0.15, DOOR_HIGH, 0.04, BLUE))
            # Solid, so the cameras' arms do not pass through it either.
            parts.append(solid(f"Door{i}", door + DOOR / 2 - 0.04, 0, south + WALL + 0.5, 0.06, DOOR_HIGH - 0.05,
                               0.9, BLUE))
            # Walking up to the doorway opens the door: a trigger before it plays the door's sound.
            parts.append(obj(f"Doorway{i}", [door, 0, south - 0.03],
                             {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 2.2, 1.6], "center": [0, 1.1, -0.6]},
                             {"type": "AudioSource", "placed": True},
                             {"type": "SoundCues", "cues": [{"name": "open", "clip": "audio/effects/door_open.json"}],
                              "onTrigger": "open"}))
            edge = door + DOOR / 2
    # The other walls after the south one, drawn in the order a player on the campus mostly sees
    # them, front first, so what lies behind is hidden before it costs anything.
    parts.append(solid("WallNorth", x, 0, north - WALL / 2, sx, storey, WALL, WALL_COLOR))
    parts.append(solid("WallWest", west + WALL / 2, 0, z, WALL, storey, sz - 2 * WALL, WALL_COLOR))
    parts.append(solid("WallEast", east - WALL / 2, 0, z, WALL, storey, sz - 2 * WALL, WALL_COLOR))
    # Walls between the rooms.
    for i, r in enumerate(rooms[1:], 1):
        parts.append(solid(f"WallBetween{i}", r[2], 0, z, INNER, storey, sz - 2 * WALL, INSIDE_COLOR))
    windows = []
    floors = int(round(height / STOREY)) if height > storey else 1
    count = max(1, int(sx / 4))
    for f in range(floors):
        y = f * STOREY + 1.0
        for k in range(count):
            wx = west + sx * (k + 0.5) / count
            # Not over a doorway, nor where a wall between two rooms meets the outer wall.
            if f == 0 and (any(abs(wx - g) < DOOR / 2 + 1.0 for g in gaps) or
                           any(abs(wx - r[2]) < 1.0 for r in rooms[1:])):
                continue
            windows.append(window(f"South{f}{k}", wx, y, south + WALL / 2, True))
            # The ground storey's north walls hold the boards, beds and shelves.
            if f > 0:
                windows.append(window(f"North{f}{k}", wx, y, north - WALL / 2, True))
    # Windows first of all: they stand proud of the walls, in front of them.
    parts.insert(0, {"name": "Windows", "children": windows})
    rooms_out = []
    for i, (rname, kind, _, door) in enumerate(rooms):
        x0 = (west + WALL) if i == 0 else rooms[i][2] + INNER / 2
        x1 = (east - WALL) if i == len(rooms) - 1 else rooms[i + 1][2] - INNER / 2
        rooms_out.append(room(rname, kind, x0, x1, south + WALL, north - WALL, door))
    parts.extend(rooms_out)
    return {"name": name, "children": parts}
