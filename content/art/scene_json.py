"""The scene file's objects and shapes as the campus and room scripts write them."""


def shape(kind, size, color, center=None):
    c = {"type": "ShapeRenderer", "shape": kind, "size": size, "color": color}
    if center:
        c["center"] = center
    return c


def obj(name, at, *components, rotation=None, children=None):
    o = {"name": name, "transform": {"position": at}}
    if rotation:
        o["transform"]["rotation"] = rotation
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = children
    return o
