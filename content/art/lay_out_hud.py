#!/usr/bin/env python3
"""Lays out the HUD prefab on the 1280x720 reference canvas: a layout, a look and a label for every
element. Run it after adding an element, then `campus fmt content/prefabs/hud.json`."""
import json
import pathlib
import re

HUD = pathlib.Path(__file__).resolve().parent.parent / "prefabs" / "hud.json"

DARK = [0.122, 0.165, 0.216]           # text on light panels
WHITE = [1, 1, 1]
PANEL = [1, 1, 1, 0.92]
BLUE = [0.180, 0.435, 0.729, 1]        # school blue: secondary buttons, header strips
DIM = [0, 0, 0, 0.6]                   # full-screen screens dim what is behind them
GREY_BAR = [0.25, 0.27, 0.30, 0.85]


def box(anchor, pivot, position, size):
    return {"type": "UiLayout", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
            "position": position, "size": size}


def inset(left_right, top_bottom, down=0):
    return {"type": "UiLayout", "size": [-2 * left_right, -2 * top_bottom], "position": [0, down]}


def image(color):
    return {"type": "Image", "color": color}


def sprite(path):
    return {"type": "Image", "color": [1, 1, 1, 1], "sprite": path}


def label(text, size=28, color=WHITE):
    return {"name": "Label", "components": [
        {"type": "UiLayout"},
        {"type": "Text", "text": text, "color": color, "fontSize": size, "alignment": "Center",
         "verticalAlignment": "Middle"}]}


def text_style(size, color, align="Left", valign="Middle"):
    return {"fontSize": size, "color": color, "alignment": align, "verticalAlignment": valign}


CENTRE = [0.5, 0.5]
TOP_LEFT, TOP, TOP_RIGHT = [0, 0], [0.5, 0], [1, 0]
BOTTOM, BOTTOM_RIGHT = [0.5, 1], [1, 1]

# path -> (components to add in front, text style, button label, secondary button)
LOOK = {
    "TopBar": ([box(TOP_RIGHT, TOP_RIGHT, [-100, 24], [300, 64]), image(PANEL)], None),
    "TopBar/CoinIcon": ([box([0, 0.5], [0, 0.5], [12, 0], [40, 40]), sprite("pictures/coin.png")], None),
    "TopBar/Coins": ([box([0, 0.5], [0, 0.5], [60, 0], [96, 48])], text_style(26, DARK)),
    "TopBar/TrophyIcon": ([box([1, 0.5], [1, 0.5], [-12, 0], [40, 40]), sprite("pictures/trophy.png")], None),
    "TopBar/Trophies": ([box([1, 0.5], [1, 0.5], [-60, 0], [96, 48])], text_style(26, DARK, "Right")),
    # Stands at the screen's edge where the game puts it; laid out at the centre it is measured from.
    "GoalArrow/Arrow": ([box(CENTRE, CENTRE, [0, 0], [64, 64])], None),
    "CurrentTask": ([box(TOP_LEFT, TOP_LEFT, [24, 24], [440, 88]), image(PANEL)], None),
    "CurrentTask/Text": ([inset(16, 8)], text_style(26, DARK)),
    "ObjectiveScreen": ([box(CENTRE, CENTRE, [0, 0], [720, 360]), image(PANEL)], None),
    "ObjectiveScreen/Text": ([inset(48, 72, 24)], text_style(30, DARK, "Center")),
    "HintsScreen": ([image(DIM)], None),
    "HintsScreen/Text": ([box(CENTRE, CENTRE, [0, -60], [640, 200]), image(PANEL)], text_style(26, DARK, "Center")),
    "HintsScreen/OkBtn": ([box(CENTRE, CENTRE, [0, 110], [200, 72])], None),
    "Notification": ([box(TOP, TOP, [0, 132], [600, 64]), image([0.122, 0.165, 0.216, 0.85])], None),
    "Notification/Text": ([inset(16, 4)], text_style(26, WHITE, "Center")),
    "ActionBtn": ([box(BOTTOM_RIGHT, BOTTOM_RIGHT, [-24, -24], [200, 88])], None),
    # Above the dialogue box, so a conversation never covers it.
    "SkipBtn": ([box(BOTTOM_RIGHT, BOTTOM_RIGHT, [-24, -244], [160, 64])], None),
    "ShootBtn": ([box(BOTTOM_RIGHT, BOTTOM_RIGHT, [-248, -24], [160, 88])], None),
    "ParkingBar": ([box(TOP, TOP, [0, 124], [420, 64])], None),
    "TestProgress": ([box(TOP, TOP, [0, 212], [400, 24]), image(GREY_BAR)], None),
    "TestProgress/Fill": ([inset(3, 3)], None),
    "HumanControls/PauseBtn": ([box(TOP_RIGHT, TOP_RIGHT, [-24, 24], [64, 64])], None),
    "HumanControls/HintBtn": ([box(TOP_RIGHT, TOP_RIGHT, [-24, 100], [160, 64])], None),
    "VehicleControls/PauseBtn": ([box(TOP_RIGHT, TOP_RIGHT, [-24, 24], [64, 64])], None),
    "Dialogues": ([{"type": "UiLayout", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                    "position": [0, -24], "size": [-48, 200]}, image(PANEL)], None),
    "PauseScreen": ([image(DIM)], None),
    "PauseScreen/Panel": ([box(CENTRE, CENTRE, [0, 0], [560, 460]), image(PANEL)], None),
    "PauseScreen/Title": ([box(CENTRE, CENTRE, [0, -170], [480, 64])], text_style(40, DARK, "Center")),
    "PauseScreen/ResumeBtn": ([box(CENTRE, CENTRE, [0, -70], [300, 72])], None),
    "PauseScreen/RestartBtn": ([box(CENTRE, CENTRE, [0, 24], [300, 72])], None),
    "PauseScreen/MenuBtn": ([box(CENTRE, CENTRE, [0, 118], [300, 72])], None),
    "GameOverScreen": ([image(DIM)], None),
    "GameOverScreen/Panel": ([box(CENTRE, CENTRE, [0, 0], [560, 460]), image(PANEL)], None),
    "GameOverScreen/Title": ([box(CENTRE, CENTRE, [0, -180], [480, 64])], text_style(40, DARK, "Center")),
    "GameOverScreen/Reason": ([box(CENTRE, CENTRE, [0, -106], [480, 38])],
                              text_style(24, [0.706, 0.176, 0.157], "Center")),
    "GameOverScreen/RetryBtn": ([box(CENTRE, CENTRE, [0, -46], [300, 72])], None),
    "GameOverScreen/MenuBtn": ([box(CENTRE, CENTRE, [0, 48], [300, 72])], None),
    "GameOverScreen/SkipLevelBtn": ([box(CENTRE, CENTRE, [0, 142], [300, 72])], None),
    "GameCompleteScreen": ([image(DIM)], None),
    "GameCompleteScreen/Panel": ([box(CENTRE, CENTRE, [0, 0], [640, 520]), image(PANEL)], None),
    "GameCompleteScreen/Title": ([box(CENTRE, CENTRE, [0, -200], [560, 64])], text_style(40, DARK, "Center")),
    "GameCompleteScreen/CoinIcon": ([box(CENTRE, CENTRE, [-210, -120], [48, 48]), sprite("pictures/coin.png")], None),
    "GameCompleteScreen/CoinsReward": ([box(CENTRE, CENTRE, [-110, -120], [140, 56])],
                                       text_style(30, DARK, "Left")),
    "GameCompleteScreen/TrophyIcon": ([box(CENTRE, CENTRE, [50, -120], [48, 48]), sprite("pictures/trophy.png")], None),
    "GameCompleteScreen/TrophiesReward": ([box(CENTRE, CENTRE, [150, -120], [140, 56])],
                                          text_style(30, DARK, "Left")),
    "GameCompleteScreen/NextBtn": ([box(CENTRE, CENTRE, [0, -30], [300, 72])], None),
    "GameCompleteScreen/ReplayBtn": ([box(CENTRE, CENTRE, [-150, 64], [260, 72])], None),
    "GameCompleteScreen/MenuBtn": ([box(CENTRE, CENTRE, [150, 64], [260, 72])], None),
    "GameCompleteScreen/DoubleBtn": ([box(CENTRE, CENTRE, [0, 170], [300, 72])], None),
    "LoadingScreen": ([], None),
    "LoadingScreen/Text": ([box(CENTRE, CENTRE, [0, 0], [600, 64])], text_style(40, WHITE, "Center")),
    "LoadingScreen/Tip": ([box(BOTTOM, BOTTOM, [0, -48], [900, 64])], text_style(26, WHITE, "Center")),
    "FadePanel": ([], None),
    "Timer/Clock": ([box(TOP, TOP, [0, 24], [160, 56]), image([0.122, 0.165, 0.216, 0.85])], None),
    "Timer/Clock/Text": ([{"type": "UiLayout"}], text_style(30, WHITE, "Center")),
    "Timer/HungerBar": ([box(TOP, TOP, [0, 88], [240, 24]), image(GREY_BAR)], None),
    "Timer/HungerBar/Fill": ([inset(3, 3)], None),
    "Timer/HungerVideoBtn": ([box(TOP, TOP, [220, 68], [160, 64])], None),
}

LABELS = {
    "HintsScreen/OkBtn": ("好的", False), "ActionBtn": ("行动", False), "SkipBtn": ("跳过", True),
    "ShootBtn": ("射击", False), "HumanControls/PauseBtn": ("暂停", True),
    "HumanControls/HintBtn": ("提示", True), "VehicleControls/PauseBtn": ("暂停", True),
    "PauseScreen/ResumeBtn": ("继续", False),
    "PauseScreen/RestartBtn": ("重新开始", True), "PauseScreen/MenuBtn": ("主菜单", True),
    "GameOverScreen/RetryBtn": ("重试", False), "GameOverScreen/MenuBtn": ("主菜单", True),
    "GameOverScreen/SkipLevelBtn": ("看视频跳过", True), "GameCompleteScreen/NextBtn": ("下一关", False),
    "GameCompleteScreen/ReplayBtn": ("重玩", True), "GameCompleteScreen/MenuBtn": ("主菜单", True),
    "GameCompleteScreen/DoubleBtn": ("看视频双倍奖励", True), "Timer/HungerVideoBtn": ("看视频吃饭", True),
}

COMMENTS = {
    "ParkingBar": "The parking bar: levels that park show it; it fills while the car stands in a parking zone.",
    "DriveHint": "How to drive or ride, at the bottom left where the thumb rests.",
    "GoalArrow": "The way to the current step's goal while it is off screen, at the screen's edge.",
    "Dialogues": "The dialogue box: a speaker slot at each end, its portrait with its own text box beside it.",
}

PANELS_FIRST = ["PauseScreen", "GameOverScreen", "GameCompleteScreen"]
# Coin and trophy pictures in front of the numbers they stand for (parent, icon, the number's object).
ICONS = [("TopBar", "CoinIcon", "Coins"), ("TopBar", "TrophyIcon", "Trophies"),
         ("GameCompleteScreen", "CoinIcon", "CoinsReward"), ("GameCompleteScreen", "TrophyIcon", "TrophiesReward")]


def strip_comments(text):
    return re.sub(r"^\s*//.*$", "", text, flags=re.M)


def main():
    doc = json.loads(strip_comments(HUD.read_text(encoding="utf-8")))
    hud = doc["objects"][0]
    children = hud["children"]
    # The fade covers everything: it is drawn last.
    fade = [c for c in children if c["name"] == "FadePanel"]
    hud["children"] = [c for c in children if c["name"] != "FadePanel"] + fade
    for name in PANELS_FIRST:
        screen = next(c for c in hud["children"] if c["name"] == name)
        if not any(c["name"] == "Panel" for c in screen.get("children", [])):
            screen["children"].insert(0, {"name": "Panel"})

    for parent, icon, number in ICONS:
        kids = next(c for c in hud["children"] if c["name"] == parent)["children"]
        if not any(c["name"] == icon for c in kids):
            kids.insert(next(i for i, c in enumerate(kids) if c["name"] == number), {"name": icon})

    def visit(obj, path):
        if "prefab" in obj:
            return  # laid out by its own script (the online shop: lay_out_shop.py)
        comps = obj.setdefault("components", [])
        if path in LOOK:
            # Elements this table does not list keep the layout they were given by hand.
            comps[:] = [c for c in comps if c["type"] != "UiLayout"]
            front, style = LOOK[path]
            # A picture already there keeps its own colour.
            has_image = any(c["type"] == "Image" for c in comps)
            front = [c for c in front if not (c["type"] == "Image" and has_image)]
            comps[:0] = json.loads(json.dumps(front))
            if style:
                for c in comps:
                    if c["type"] == "Text":
                        c.update(style)
        if path in LABELS:
            text, secondary = LABELS[path]
            kids = [k for k in obj.get("children", []) if k.get("name") != "Label"]
            obj["children"] = kids + [label(text, 20 if path.endswith("PauseBtn") else 28)]
            comps[:] = [c for c in comps if c["type"] != "Image"]
            if secondary:
                comps.insert(1, image(BLUE))
        for kid in obj.get("children", []):
            visit(kid, f"{path}/{kid['name']}" if path else kid["name"])
        if not obj["components"]:
            del obj["components"]

    for kid in hud["children"]:
        visit(kid, kid["name"])
    # Fills and the hunger bar's colours.
    for kid in hud["children"]:
        if kid["name"] == "LoadingScreen":
            for c in kid["components"]:
                if c["type"] == "Image":
                    c["color"] = BLUE
    out = json.dumps(doc, ensure_ascii=False, indent=1)
    for name, comment in COMMENTS.items():
        out = re.sub(r'^(\s*)\{\n\s*"name": "%s",' % name, lambda m: f"{m.group(1)}// {comment}\n{m.group(0)}",
                     out, count=1, flags=re.M)
    HUD.write_text(out + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
