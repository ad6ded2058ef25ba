#!/usr/bin/env python3
"""Lays out the splash and menu scenes on the 1280x720 reference canvas: a layout and a look for
every screen, the panels, titles and icons behind their elements. Run it again after adding an
element, then `campus fmt content/scenes`.

The script owns every UiLayout of the two scenes, the Image components of the elements it styles,
the style of their texts, the decoration children named in DECOR and the aerial view's roots
named in AERIAL (removed and made again on every run), so it can be run any number of times. Objects the game finds by path keep their
names; decorations go in front of an element's own children only where no code counts them.
"""
import json
import pathlib
import re

SCENES = pathlib.Path(__file__).resolve().parent.parent / "scenes"

DARK = [0.122, 0.165, 0.216, 1]          # text on light panels
GREY_TEXT = [0.33, 0.37, 0.43, 1]
WHITE = [1, 1, 1, 1]
PANEL = [1, 1, 1, 0.92]
BLUE = [0.180, 0.435, 0.729, 1]          # school blue: secondary buttons, header strips
DIM = [0, 0, 0, 0.6]                     # full-screen screens dim what is behind them
LOCKED = [0.08, 0.10, 0.14, 0.55]        # over a locked card
TRACK = [0.78, 0.80, 0.84, 1]
ROW = [0.93, 0.95, 0.98, 1]
CLEAR = [1, 1, 1, 0]                     # takes the pointer, draws nothing (a text link)

CENTRE = [0.5, 0.5]
TOP_LEFT, TOP, TOP_RIGHT = [0, 0], [0.5, 0], [1, 0]
LEFT, RIGHT = [0, 0.5], [1, 0.5]
BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = [0, 1], [0.5, 1], [1, 1]
MARGIN = 24
HEADER = 72
CORNER = 8

# Behind the panels of both scenes: the campus itself, seen from the air by a camera that sways
# slowly (animators/aerial_drift.json). Made again on every run, so both scenes keep one view.
AERIAL = [
    {"name": "Campus", "prefab": "prefabs/campus.json"},
    {"name": "AerialView",
     "components": [{"type": "Animator", "controller": "animators/aerial_drift.json"}],
     "children": [{"name": "Camera", "transform": {"position": [0, 46, -18], "rotation": [44, 0, 0]},
                   "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 400}]}]},
]

# Names of the children this script adds; none of the scenes' own objects is called so.
DECOR = {"Frame", "FrameLeft", "FrameRight", "Header", "HeaderLeft", "HeaderRight", "Title", "Balances",
         "CoinIcon", "TrophyIcon", "Picture", "LockIcon", "Film", "RewardIcon", "Band", "Caption",
         "VolumeCaption", "QualityCaption", "SoundCaption", "Hint",
         "MusicVolumeCaption", "EffectsVolumeCaption", "VoicesVolumeCaption",
         "GameName"}


def strip_comments(text):
    return re.sub(r"^\s*//.*$", "", text, flags=re.M)


# ---- components -------------------------------------------------------------------------------

def box(anchor, pivot, position, size):
    return {"type": "UiLayout", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
            "position": position, "size": size}


def centred(x, y, w, h):
    """A box of w x h whose centre is (x, y) from the parent's centre."""
    return box(CENTRE, CENTRE, [x, y], [w, h])


def inset(left_right, top_bottom, down=0):
    return {"type": "UiLayout", "size": [-2 * left_right, -2 * top_bottom], "position": [0, down]}


def strip(anchor_min, anchor_max, pivot, position, size):
    return {"type": "UiLayout", "anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
            "position": position, "size": size}


def image(color=None, sprite=None):
    c = {"type": "Image"}
    if color is not None:
        c["color"] = color
    if sprite:
        c["sprite"] = sprite
    return c


def text(value, size, color, align="Center", valign="Middle"):
    # A text the game writes while playing leaves "text" out; `campus check` holds a written one to be finished.
    c = {"type": "Text", "text": value, "color": color, "fontSize": size, "alignment": align,
         "verticalAlignment": valign}
    if not value: del c["text"]
    return c


def node(name, components, children=None):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    return o


# ---- decorations ------------------------------------------------------------------------------

def panel(x, y, w, h, title=None):
    """A white panel with an 8 px corner look (three strips) and a school-blue header strip."""
    side = h - 2 * CORNER
    kids = [
        node("FrameLeft", [strip(LEFT, LEFT, RIGHT, [0, 0], [CORNER, side]), image(PANEL)]),
        node("FrameRight", [strip(RIGHT, RIGHT, LEFT, [0, 0], [CORNER, side]), image(PANEL)]),
    ]
    if title:
        kids.append(node("Header", [strip(TOP_LEFT, TOP_RIGHT, TOP, [0, 0], [0, HEADER]), image(BLUE)], [
            node("HeaderLeft", [strip(TOP_LEFT, TOP_LEFT, TOP_RIGHT, [0, CORNER], [CORNER, HEADER - CORNER]),
                                image(BLUE)]),
            node("HeaderRight", [strip(TOP_RIGHT, TOP_RIGHT, TOP_LEFT, [0, CORNER], [CORNER, HEADER - CORNER]),
                                 image(BLUE)]),
            node("Title", [{"type": "UiLayout"}, text(title, 40, WHITE)]),
        ]))
    return node("Frame", [centred(x, y, w - 2 * CORNER, h), image(PANEL)], kids)


def screen_title(value):
    return node("Title", [box(TOP, TOP, [0, MARGIN], [640, 64]), text(value, 40, WHITE)])


def balances():
    """The coin and trophy balances' panel, top right; the numbers are the screen's own texts."""
    return node("Balances", [box(TOP_RIGHT, TOP_RIGHT, [-MARGIN, MARGIN], [320, 64]), image(PANEL)], [
        node("CoinIcon", [box(LEFT, LEFT, [16, 0], [40, 40]), image(sprite="pictures/coin.png")]),
        node("TrophyIcon", [box(LEFT, LEFT, [176, 0], [40, 40]), image(sprite="pictures/trophy.png")]),
    ])


def balance_texts(doc, screen):
    """Places `screen`/Coins and `screen`/Trophies beside their icons in the balances' panel."""
    right = -MARGIN
    style(doc, f"{screen}/Coins", box(TOP_RIGHT, TOP_LEFT, [right - 320 + 64, MARGIN], [96, 64]),
          text_style=(26, DARK, "Left"))
    style(doc, f"{screen}/Trophies", box(TOP_RIGHT, TOP_LEFT, [right - 320 + 224, MARGIN], [88, 64]),
          text_style=(26, DARK, "Left"))


def film_icon(anchor=LEFT, x=16, size=32):
    return node("Film", [box(anchor, LEFT, [x, 0], [size, size]), image(sprite="pictures/film.png")])


# ---- applying ---------------------------------------------------------------------------------

def find(doc, path):
    objects = doc["objects"]
    obj = None
    for part in path.split("/"):
        obj = next((o for o in objects if o.get("name") == part), None)
        if obj is None:
            raise SystemExit(f"no object {path}")
        objects = obj.get("children", [])
    return obj


def style(doc, path, layout, images=None, text_style=None, label=None):
    """Gives the object at `path` its layout, its pictures (in front of its other components) and
    the style of its text; `label` styles its Label child as (size, colour)."""
    obj = find(doc, path)
    comps = obj.setdefault("components", [])
    comps[:] = [c for c in comps if c["type"] != "UiLayout" and not (images is not None and c["type"] == "Image")]
    front = [layout] + (images or [])
    comps[:0] = json.loads(json.dumps(front))
    if text_style:
        size, color, *align = text_style
        for c in comps:
            if c["type"] == "Text":
                c.update({"fontSize": size, "color": color, "alignment": align[0] if align else "Center",
                          "verticalAlignment": align[1] if len(align) > 1 else "Middle"})
    if label:
        size, color = label
        style(doc, path + "/Label", {"type": "UiLayout"}, text_style=(size, color, "Center"))
    return obj


def decorate(doc, path, children, front=True):
    obj = find(doc, path)
    kids = obj.setdefault("children", [])
    if front:
        kids[:0] = children
    else:
        kids.extend(children)


def strip_decor(obj):
    if "children" in obj:
        obj["children"] = [k for k in obj["children"] if k.get("name") not in DECOR]
        for k in obj["children"]:
            strip_decor(k)


def button(doc, path, layout, secondary=False, size=28, film=False):
    """A button: primary (the renderer's orange) or secondary (school blue), its label centred."""
    style(doc, path, layout, images=[image(BLUE)] if secondary else [], label=(size, WHITE))
    if film:
        decorate(doc, path, [film_icon()], front=False)


def back_button(doc, path):
    button(doc, path, box(BOTTOM_LEFT, BOTTOM_LEFT, [MARGIN, -MARGIN], [200, 64]), secondary=True)


def full_screen(doc, path):
    """A screen over the whole window: what is behind it (the campus from the air) dimmed."""
    style(doc, path, {"type": "UiLayout"}, images=[image(DIM)])


def aerial_view(doc):
    """Puts the campus and its aerial camera at the end of the scene, so the places of the scene's
    own objects in the file stay where they were; the world is drawn under all UI either way."""
    names = {o["name"] for o in AERIAL}
    doc["objects"] = [o for o in doc["objects"] if o.get("name") not in names]
    doc["objects"].extend(json.loads(json.dumps(AERIAL)))


def mode_card(doc, path, x, y, w, h, picture, title_size):
    """A school year's card: its picture, its name under it, and the lock over all when locked."""
    button(doc, path, centred(x, y, w, h), secondary=True, size=title_size)
    pic_h = round(h * 0.58)
    decorate(doc, path, [node("Picture", [strip(TOP_LEFT, TOP_RIGHT, TOP, [0, CORNER], [-2 * CORNER, pic_h]),
                                          image(sprite=picture)])])
    style(doc, path + "/Label",
          strip(BOTTOM_LEFT, BOTTOM_RIGHT, BOTTOM, [0, 0], [0, h - pic_h - CORNER]),
          text_style=(title_size, WHITE, "Center"))
    style(doc, path + "/Lock", {"type": "UiLayout"}, images=[image(LOCKED)])
    decorate(doc, path + "/Lock", [
        node("LockIcon", [box(TOP, TOP, [0, CORNER + pic_h * 0.12], [48, 48]), image(sprite="pictures/lock.png")])])
    # The lock's own label: what the video gives, under the lock icon, with the film mark before it.
    label_y = round(CORNER + pic_h * 0.12 + 60)
    style(doc, path + "/Lock/Label", box(TOP, TOP, [18, label_y], [w - 56, 44]), text_style=(26, WHITE, "Center"))
    decorate(doc, path + "/Lock", [node("Film", [box(TOP, TOP, [-69, label_y + 8], [28, 28]),
                                                 image(sprite="pictures/film.png")])], front=False)


def lay_out_splash(doc):
    aerial_view(doc)
    style(doc, "Splash", {"type": "UiLayout"}, images=[])
    style(doc, "Splash/Logo", centred(0, -40, 240, 240), images=[image(sprite="pictures/splash_logo.png")])
    p = "Splash/PrivacyPolicyPanel"
    style(doc, p, {"type": "UiLayout"}, images=[image(DIM)])
    w, h = 800, 460
    decorate(doc, p, [panel(0, 0, w, h, "隐私政策")])
    top = -h / 2
    style(doc, p + "/Message", centred(0, top + HEADER + 90, w - 96, 130), text_style=(26, DARK, "Center"))
    style(doc, p + "/ReadPolicyBtn", centred(0, top + HEADER + 192, 320, 64), images=[image(CLEAR)],
          label=(26, BLUE))
    button(doc, p + "/DeclineBtn", centred(-150, h / 2 - 40 - 32, 240, 72), secondary=True)
    button(doc, p + "/AcceptBtn", centred(150, h / 2 - 40 - 32, 240, 72))


def lay_out_main_menu(doc):
    aerial_view(doc)
    # The main menu's buttons stand on the live campus itself, undimmed.
    style(doc, "MainMenuLiveScene", {"type": "UiLayout"}, images=[])
    m = "MainMenu"
    decorate(doc, m, [
        node("GameName", [box(TOP_LEFT, TOP_LEFT, [MARGIN, MARGIN], [400, 96]), image(PANEL)], [
            node("Picture", [box(LEFT, LEFT, [12, 0], [72, 72]), image(sprite="pictures/splash_logo.png")]),
            node("Title", [strip(TOP_LEFT, BOTTOM_RIGHT, LEFT, [96, 0], [-108, 0]), text("校园时光", 40, DARK, "Left")]),
        ]),
        balances()])
    balance_texts(doc, m)
    # Settings and exit beside the balances.
    button(doc, m + "/SettingsBtn", box(TOP_RIGHT, TOP_RIGHT, [-MARGIN - 320 - 16 - 160 - 16, MARGIN], [160, 64]),
           secondary=True)
    button(doc, m + "/ExitBtn", box(TOP_RIGHT, TOP_RIGHT, [-MARGIN - 320 - 16, MARGIN], [160, 64]), secondary=True)
    # The school years as cards across the middle, the play button under them.
    style(doc, m + "/Modes", centred(0, -16, 1040, 232))
    w, h, gap = 236, 232, 32
    for i in range(4):
        x = (i - 1.5) * (w + gap)
        mode_card(doc, f"{m}/Modes/Mode{i}", x, 0, w, h, f"pictures/loading_{[1, 2, 3, 1][i]}.png", 36)
    button(doc, m + "/PlayBtn", centred(0, 176, 320, 88), size=40)
    # The small links bottom left, the other screens bottom right.
    for i, name in enumerate(["MoreGamesBtn", "RateBtn", "PrivacyBtn"]):
        button(doc, f"{m}/{name}", box(BOTTOM_LEFT, BOTTOM_LEFT, [MARGIN + i * 176, -MARGIN], [160, 64]),
               secondary=True)
    for i, name in enumerate(["AchievementsBtn", "StoreBtn", "CharacterBtn"]):
        button(doc, f"{m}/{name}", box(BOTTOM_RIGHT, BOTTOM_RIGHT, [-MARGIN - i * 176, -MARGIN], [160, 64]),
               secondary=True)


def lay_out_mode_selection(doc):
    s = "ModeSelection"
    full_screen(doc, s)
    decorate(doc, s, [screen_title("选择学年")])
    w, h, gap = 260, 320, 32
    for i in range(4):
        x = (i - 1.5) * (w + gap)
        mode_card(doc, f"{s}/Mode{i}", x, 0, w, h, f"pictures/loading_{[1, 2, 3, 1][i]}.png", 40)
    back_button(doc, s + "/BackBtn")


def lay_out_level_selection(doc):
    s = "LevelSelection"
    # Its dim is its first Image, which the menu switches off while the level loads.
    full_screen(doc, s)
    decorate(doc, s, [balances(), screen_title("选择关卡")])
    balance_texts(doc, s)
    names = {"Freshman": "高一", "Sophomore": "高二", "JuniorYear": "高三", "SeniorYear": "高四"}
    w, h = 1040, 280
    for mode, title in names.items():
        style(doc, f"{s}/{mode}", centred(0, -64, w, h))
        decorate(doc, f"{s}/{mode}", [panel(0, 0, w, h, title)])
        size, gap = 168, 32
        for i in range(5):
            x = (i - 2) * (size + gap)
            # A level button is an instance of prefabs/level_button.json, which holds its look:
            # only its place is this script's.
            find(doc, f"{s}/{mode}/Level{i + 1}").setdefault("params", {})["at"] = [x, HEADER / 2]
    f = f"{s}/FightClub"
    style(doc, f, centred(0, 190, w, 136))
    decorate(doc, f, [panel(0, 0, w, 136)])
    style(doc, f + "/Label", box(LEFT, LEFT, [40, 0], [360, 64]), text_style=(40, DARK, "Left"))
    button(doc, f + "/RoundsBtn", box(RIGHT, RIGHT, [-40 - 240 - 24, 0], [240, 72]))
    button(doc, f + "/SurvivalBtn", box(RIGHT, RIGHT, [-40, 0], [240, 72]))
    style(doc, f + "/Lock", box(LEFT, LEFT, [300, 0], [56, 56]), images=[image(sprite="pictures/lock.png")])
    back_button(doc, s + "/BackBtn")


def lay_out_character_selection(doc):
    s = "CharacterSelection"
    full_screen(doc, s)
    decorate(doc, s, [screen_title("换装"), panel(0, 20, 420, 520, "我的角色")])
    # The figure's parts hold the outfit pieces the customisation switches on and off, so the
    # figure is kept (made only when missing) and its parts restyled.
    kids = find(doc, s)["children"]
    if not any(k.get("name") == "Figure" for k in kids):
        at = next(i for i, k in enumerate(kids) if k.get("name") == "Frame") + 1
        kids.insert(at, node("Figure", [], [node(part, []) for part in ("Head", "Body", "Legs")]))
    style(doc, s + "/Figure", centred(0, 56, 200, 400))
    style(doc, s + "/Figure/Head", box(TOP, TOP, [0, 0], [84, 84]), images=[image([0.96, 0.80, 0.66, 1])])
    style(doc, s + "/Figure/Body", box(TOP, TOP, [0, 92], [150, 170]), images=[image(BLUE)])
    style(doc, s + "/Figure/Legs", box(TOP, TOP, [0, 262], [120, 130]), images=[image([0.45, 0.47, 0.50, 1])])
    back_button(doc, s + "/BackBtn")


def lay_out_store(doc):
    s = "Store"
    full_screen(doc, s)
    decorate(doc, s, [balances(), screen_title("商店"), panel(0, 0, 720, 360, "免费金币"),
                      node("Hint", [centred(0, -40, 600, 80), text("看一段视频，就能免费领取 1000 金币。", 26, DARK)])])
    balance_texts(doc, s)
    button(doc, s + "/FreeCoinsBtn", centred(0, 80, 440, 80), film=True)
    style(doc, s + "/FreeCoinsBtn/Label", strip(TOP_LEFT, BOTTOM_RIGHT, CENTRE, [20, 0], [-56, 0]),
          text_style=(28, WHITE, "Center"))
    back_button(doc, s + "/BackBtn")


def lay_out_achievements(doc):
    s = "Achievements"
    full_screen(doc, s)
    w, row_h, gap = 800, 64, 6
    rows = 7
    h = HEADER + 16 + rows * row_h + (rows - 1) * gap + 16
    top = -h / 2
    decorate(doc, s, [panel(0, 0, w, h, "成就")])
    for i in range(rows):
        y = top + HEADER + 16 + i * (row_h + gap) + row_h / 2
        a = f"{s}/Achievement{i}"
        style(doc, a, centred(0, y, w - 48, row_h), images=[image(ROW)])
        style(doc, a + "/Label", box(LEFT, LEFT, [20, 0], [400, row_h]), text_style=(26, DARK, "Left"))
        decorate(doc, a, [node("RewardIcon", [box(RIGHT, RIGHT, [-184 - 96 - 8, 0], [36, 36]),
                                               image(sprite="pictures/coin.png")])], front=False)
        style(doc, a + "/Reward", box(RIGHT, RIGHT, [-184, 0], [96, row_h]), text_style=(26, DARK, "Left"))
        button(doc, a + "/ClaimBtn", box(RIGHT, RIGHT, [-8, 0], [160, 64]))
    back_button(doc, s + "/BackBtn")


def lay_out_settings(doc):
    s = "Settings"
    full_screen(doc, s)
    w, h = 720, 640
    top = -h / 2
    decorate(doc, s, [panel(0, 0, w, h, "设置")])
    left = -w / 2 + 40
    # The master volume, then the three it stands over, closer together; the switches and the
    # graphics buttons below.
    y_volume = top + HEADER + 48
    y_buses = [y_volume + 60 * (i + 1) for i in range(3)]
    y_sound, y_quality = y_buses[-1] + 88, y_buses[-1] + 184
    decorate(doc, s, [
        node("VolumeCaption", [centred(left + 50, y_volume, 100, 64), text("音量", 26, DARK, "Left")]),
        node("MusicVolumeCaption", [centred(left + 50, y_buses[0], 100, 56), text("音乐", 24, GREY_TEXT, "Left")]),
        node("EffectsVolumeCaption", [centred(left + 50, y_buses[1], 100, 56), text("音效", 24, GREY_TEXT, "Left")]),
        node("VoicesVolumeCaption", [centred(left + 50, y_buses[2], 100, 56), text("语音", 24, GREY_TEXT, "Left")]),
        node("SoundCaption", [centred(left + 50, y_sound, 100, 64), text("声音", 26, DARK, "Left")]),
        node("QualityCaption", [centred(left + 50, y_quality, 100, 64), text("画质", 26, DARK, "Left")]),
    ], front=False)
    track_x = left + 120
    style(doc, s + "/VolumeSlider", box(CENTRE, LEFT, [track_x, y_volume], [w / 2 - 40 - track_x, 24]),
          images=[image(TRACK)])
    for name, y in zip(["MusicVolumeSlider", "EffectsVolumeSlider", "VoicesVolumeSlider"], y_buses):
        style(doc, f"{s}/{name}", box(CENTRE, LEFT, [track_x, y], [w / 2 - 40 - track_x, 20]), images=[image(TRACK)])
    button(doc, s + "/MusicBtn", box(CENTRE, LEFT, [track_x, y_sound], [200, 64]), secondary=True)
    button(doc, s + "/SoundBtn", box(CENTRE, LEFT, [track_x + 216, y_sound], [200, 64]), secondary=True)
    for i, name in enumerate(["LowBtn", "MediumBtn", "HighBtn"]):
        b = f"{s}/{name}"
        button(doc, b, box(CENTRE, LEFT, [track_x + i * 176, y_quality], [160, 64]), secondary=True)
        # The chosen quality: an orange bar along the button's foot.
        style(doc, b + "/Mark", strip(BOTTOM_LEFT, BOTTOM_RIGHT, BOTTOM, [0, 0], [0, 8]),
              images=[image([0.949, 0.647, 0.255, 1])])
    button(doc, s + "/BackBtn", centred(0, h / 2 - 32 - 32, 240, 64))


def lay_out_exit(doc):
    s = "Exit"
    full_screen(doc, s)
    w, h = 640, 340
    decorate(doc, s, [panel(0, 0, w, h, "退出游戏")])
    style(doc, s + "/Message", centred(0, -h / 2 + HEADER + 64, w - 96, 80), text_style=(26, DARK, "Center"))
    button(doc, s + "/NoBtn", centred(-140, h / 2 - 40 - 36, 240, 72), secondary=True)
    button(doc, s + "/YesBtn", centred(140, h / 2 - 40 - 36, 240, 72))


def lay_out_daily_rewards(doc):
    p = "DailyRewards/Panel"
    style(doc, p, {"type": "UiLayout"}, images=[image(DIM)])
    tile_w, tile_h, gap = 232, 96, 16
    w = 4 * tile_w + 3 * gap + 64
    h = HEADER + 24 + 2 * tile_h + gap + 24 + 72 + 24
    top = -h / 2
    decorate(doc, p, [panel(0, 0, w, h, "每日奖励")])
    for d in range(7):
        row, col = divmod(d, 4)
        count = 4 if row == 0 else 3
        x = (col - (count - 1) / 2) * (tile_w + gap)
        y = top + HEADER + 24 + row * (tile_h + gap) + tile_h / 2
        style(doc, f"{p}/Day{d + 1}", centred(x, y, tile_w, tile_h), images=[image(ROW)],
              text_style=(24, DARK, "Center"))
    y_buttons = h / 2 - 24 - 36
    button(doc, p + "/CloseBtn", centred(-140, y_buttons, 240, 72), secondary=True)
    button(doc, p + "/ClaimBtn", centred(140, y_buttons, 240, 72))


def lay_out_loading(doc):
    s = "Loading"
    # The picture is the loading script's to choose; the first Image is the one it sets.
    style(doc, s, {"type": "UiLayout"}, images=[image(sprite="pictures/loading_default.png")])
    decorate(doc, s, [
        node("Band", [strip(BOTTOM_LEFT, BOTTOM_RIGHT, BOTTOM, [0, 0], [0, 160]), image(DIM)]),
        node("Caption", [box(BOTTOM, BOTTOM, [0, -84], [600, 64]), text("加载中……", 40, WHITE)]),
    ])
    style(doc, s + "/Tip", box(BOTTOM, BOTTOM, [0, -24], [1000, 48]), text_style=(26, WHITE, "Center"))


def main():
    for name, steps in (("splash.json", [lay_out_splash]),
                        ("menu.json", [lay_out_main_menu, lay_out_mode_selection, lay_out_level_selection,
                                       lay_out_character_selection, lay_out_store, lay_out_achievements,
                                       lay_out_settings, lay_out_exit, lay_out_daily_rewards, lay_out_loading])):
        path = SCENES / name
        doc = json.loads(strip_comments(path.read_text(encoding="utf-8")))
        for obj in doc["objects"]:
            strip_decor(obj)
        for step in steps:
            step(doc)
        path.write_text(json.dumps(doc, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
