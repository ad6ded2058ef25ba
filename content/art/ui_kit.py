import json
DARK = [0.122, 0.165, 0.216]
WHITE = [1, 1, 1]
PANEL = [1, 1, 1, 0.92]
BLUE = [0.18, 0.435, 0.729, 1]
ORANGE = [0.949, 0.647, 0.255, 1]
DIM = [0, 0, 0, 0.6]
GREY = [0.85, 0.87, 0.9, 1]
C = [0.5, 0.5]

def box(pos, size, anchor=C, pivot=C):
    return {"type": "UiLayout", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot, "position": pos, "size": size}

def text(t, size=26, color=DARK, align="Center", valign="Middle"):
    # A text the game writes while playing leaves "text" out; `campus check` holds a written one to be finished.
    c = {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "verticalAlignment": valign}
    if not t: del c["text"]
    return c

def obj(name, comps=None, children=None, active=None):
    o = {"name": name}
    if active is not None: o["active"] = active
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

def label(t, size=28, color=WHITE):
    return obj("Label", [{"type": "UiLayout"}, text(t, size, color)])

def button(name, pos, size, caption, onclick, color=BLUE, size_text=28):
    return obj(name, [box(pos, size), {"type": "Image", "color": color}, {"type": "Button", "onClick": onclick}], [label(caption, size_text)])

def screen(name, panel_size, children, comps_extra=None):
    # A level's screen: a centred panel over the campus, the HUD's pause button still in reach beside
    # it; starts switched off.
    return obj(name, [{"type": "UiLayout"}] + (comps_extra or []),
               [obj("Panel", [box([0, 0], panel_size), {"type": "Image", "color": PANEL}])] + children, active=False)

def notice(name="Notification", pos=[0, 0], size=[560, 120]):
    return obj(name, [box(pos, size), {"type": "Image", "color": [0.122, 0.165, 0.216, 0.92]}],
               [obj("Text", [{"type": "UiLayout", "size": [-32, -16]}, text("", 26, WHITE)])], active=False)

def call(target, method, arg=None, component=None):
    b = {"target": target}
    if component: b["component"] = component
    b["method"] = method
    if arg is not None: b["arg"] = arg
    return b

GM = lambda method, arg=None: call("GameManager", method, arg, "GamePlayManager")

def step(name, at, actions):
    return {"name": name, "prefab": "prefabs/step_zone.json", "params": {"at": at, "actions": actions}}

def level(name, comment, tasks, components, children, extra_params=None):
    params = {"type": "LevelBasedParams", "tasks": tasks, "_Player": "Player", "playerPos": "./PlayerStart",
              "vehiclePos": "./PlayerStart", "playArea": "./PlayArea", "endingCameraStateName": "FrontView",
              "OnLevelStart": [call("./Step1", "SetActive", True)]}
    if extra_params: params.update(extra_params)
    return {"objects": [obj(name, [params] + components, [obj("PlayerStart"), obj("PlayArea", active=False)] + children, active=False)]}

def write(path, comment, doc):
    with open(path, "w", encoding="utf-8") as f:
        f.write("// " + comment + "\n" + json.dumps(doc, ensure_ascii=False, indent=2) + "\n")
