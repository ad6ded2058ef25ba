#!/usr/bin/env python3
"""Writes the Fight Club scene (content/scenes/fightclub.json) and its two animator controllers
(fighter and camera). Run it after changing the layout, then `campus fmt`.

The match is driven by the fighters' clips: the greeting starts the match, the push of the round's
winner slows time and swings the camera, the fall of the loser shakes the camera, raises the dust,
ends the round and, a little later, calls the next round, then gets the fighter back on its feet."""
import json
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parent.parent
PIC = "pictures/fightclub/"
SND = "audio/fightclub/"

WHITE, DARK = [1, 1, 1], [0.122, 0.165, 0.216]
PANEL, DIM = [1, 1, 1, 0.92], [0, 0, 0, 0.6]
BLUE, RED, GOLD = [0.180, 0.435, 0.729, 1], [0.78, 0.16, 0.16, 1], [0.94, 0.72, 0.2, 1]
CENTRE, TOP_LEFT, TOP, TOP_RIGHT = [0.5, 0.5], [0, 0], [0.5, 0], [1, 0]
BOTTOM, BOTTOM_LEFT, BOTTOM_RIGHT = [0.5, 1], [0, 1], [1, 1]


def box(anchor, pivot, position, size):
    return {"type": "UiLayout", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
            "position": position, "size": size}


def text(value, size=28, color=WHITE, align="Center"):
    # A text the game writes while playing leaves "text" out; `campus check` holds a written one to be finished.
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "verticalAlignment": "Middle"}
    if not value: del c["text"]
    return c


def label(value, size=28, color=WHITE):
    return {"name": "Label", "components": [{"type": "UiLayout"}, text(value, size, color)]}


def button(name, layout, colour, caption, target, component, method, arg=None, active=True, size=28):
    binding = {"target": target, "component": component, "method": method}
    if arg is not None:
        binding["arg"] = arg
    o = {"name": name, "components": [layout, {"type": "Image", "color": colour},
                                      {"type": "Button", "onClick": [binding]}],
         "children": [label(caption, size)]}
    if not active:
        o["active"] = False
    return o


def ui_text(name, layout, value, size=28, color=WHITE, align="Center"):
    return {"name": name, "components": [layout, text(value, size, color, align)]}


# ---- fighters ---------------------------------------------------------------------------------
def part(name, shape, size, centre, colour, position=None, children=None):
    o = {"name": name, "components": [{"type": "ShapeRenderer", "shape": shape, "size": size,
                                       "center": centre, "color": colour}]}
    if position:
        o["transform"] = {"position": position}
    if children:
        o["children"] = children
    return o


# The people's model's own colours: a fighter's skin and hair are tints of these.
MODEL_SKIN, MODEL_HAIR = [0.945, 0.784, 0.647], {"Hair0": [0.29, 0.19, 0.125], "Hair1": [0.082, 0.075, 0.075],
                                                 "Hair2": [0.62, 0.357, 0.173]}


def tint(colour, base):
    return [round(min(1.0, c / b), 3) for c, b in zip(colour[:3], base)]


def fighter_model(name, gi, belt, skin, hair, active=True, style="Hair0"):
    """A fighter on the campus's people model: the player's fighter wears the outfit chosen in the
    menu (prefabs/student.json), an opponent a gi of the plain shirt and trousers. The belt's colour
    is kept for the opponents' table but not drawn: the model has no belt part."""
    if name == "Girl":
        body = {"name": "Student", "prefab": "prefabs/student.json"}
    else:
        body = {"name": "Person", "prefab": "prefabs/person.json",
                "params": {"shirt": "ShirtTee", "shirtColor": gi[:3], "trousers": "TrousersPlain",
                           "trousersColor": gi[:3], "hair": style, "hairColor": tint(hair, MODEL_HAIR[style]),
                           "skin": tint(skin, MODEL_SKIN), "shoes": "ShoesWhite"}}
    dust = {"name": "Dust", "active": False, "transform": {"position": [0, 0.05, -0.9]},
            "components": [{"type": "ParticleBurst", "speed": 1.4, "rise": 0.5, "lifetime": 0.9}],
            "children": [part("Speck%d" % i, "Sphere", [0.12, 0.12, 0.12], [0, 0, 0], [0.72, 0.66, 0.55, 1],
                              [0.15 * dx, 0, 0.15 * dz])
                         for i, (dx, dz) in enumerate([(1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7),
                                                       (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)])]}
    o = {"name": name, "components": [
        {"type": "Animator", "controller": "animators/fighter.json"},
        {"type": "AudioSource"},
        {"type": "IKAnimation", "animator": "."},
        {"type": "KarateKidEventCaller", "characterAnimator": ".", "fallenParticles": "./Dust",
         "groundHitSound": "audio/effects/fight_mat.json", "girlHitSound": SND + "hit.json", "_audioSource": "."}],
         "children": [body, dust]}
    if not active:
        o["active"] = False
    return o


def prefab_paths(obj, root):
    """Turns './X' references inside a fighter model into scene paths."""
    def fix(v):
        if isinstance(v, str) and v.startswith("./"):
            return root + "/" + v[2:]
        if v == ".":
            return root
        return v
    for c in obj.get("components", []):
        for k in ("characterAnimator", "fallenParticles", "_audioSource", "animator"):
            if k in c:
                c[k] = fix(c[k])
    return obj


OPPONENTS = [
    ("Mei", [0.92, 0.92, 0.95, 1], [0.1, 0.1, 0.1, 1], [0.96, 0.82, 0.7, 1], [0.24, 0.16, 0.12, 1], "Hair2"),
    ("Lan", [0.25, 0.35, 0.7, 1], [0.9, 0.9, 0.9, 1], [0.88, 0.7, 0.55, 1], [0.08, 0.08, 0.1, 1], "Hair1"),
    ("Hui", [0.75, 0.2, 0.25, 1], [0.1, 0.1, 0.1, 1], [0.98, 0.86, 0.76, 1], [0.78, 0.58, 0.24, 1], "Hair2"),
    ("Ning", [0.2, 0.2, 0.22, 1], [0.94, 0.72, 0.2, 1], [0.78, 0.58, 0.43, 1], [0.16, 0.1, 0.08, 1], "Hair0"),
]


def fighters():
    player = {"name": "Player", "active": False,
              "transform": {"position": [-0.55, 0, 0], "rotation": [0, 90, 0]},
              "components": [{"type": "KarateKid", "isPlayer": True}],
              "children": [prefab_paths(fighter_model("Girl", [0.97, 0.97, 0.97, 1], [0.12, 0.12, 0.12, 1],
                                                      [0.96, 0.82, 0.69, 1], [0.1, 0.07, 0.05, 1]),
                                        "Fighters/Player/Girl")]}
    models = [prefab_paths(fighter_model(n, gi, belt, skin, hair, i == 0, style), "Fighters/Opponent/" + n)
              for i, (n, gi, belt, skin, hair, style) in enumerate(OPPONENTS)]
    opponent = {"name": "Opponent", "active": False,
                "transform": {"position": [0.55, 0, 0], "rotation": [0, -90, 0]},
                "components": [{"type": "KarateKid", "isPlayer": False}], "children": models}
    return {"name": "Fighters", "children": [player, opponent]}


def dojo():
    floor = part("Mat", "Box", [6, 0.05, 6], [0, -0.025, 0], [0.86, 0.78, 0.58, 1])
    ring = part("Ring", "Box", [3.2, 0.06, 3.2], [0, -0.01, 0], [0.72, 0.2, 0.2, 1])
    inner = part("Inner", "Box", [2.8, 0.07, 2.8], [0, -0.005, 0], [0.9, 0.84, 0.66, 1])
    back = part("Wall", "Box", [9, 4, 0.2], [0, 2, 4], [0.82, 0.76, 0.66, 1])
    left = part("WallL", "Box", [0.2, 4, 9], [-4.5, 2, 0], [0.78, 0.72, 0.62, 1])
    right = part("WallR", "Box", [0.2, 4, 9], [4.5, 2, 0], [0.78, 0.72, 0.62, 1])
    banner = part("Banner", "Box", [1.6, 1.0, 0.05], [0, 2.4, 3.88], [0.72, 0.16, 0.16, 1])
    return {"name": "Dojo", "children": [floor, ring, inner, back, left, right, banner]}


def effects():
    glow = {"name": "PushingEffect", "active": False, "transform": {"position": [0, 1.35, 0]},
            "components": [{"type": "ShapeRenderer", "shape": "Sphere", "size": [0.22, 0.22, 0.22],
                            "color": [1, 0.85, 0.3, 0.8]}]}
    return glow


def camera():
    return {"name": "CameraRig", "components": [
        {"type": "Animator", "controller": "animators/fight_camera.json"}],
        "children": [{"name": "MainCamera", "transform": {"position": [0, 1.5, -3.6], "rotation": [8, 0, 0]},
                      "components": [{"type": "Camera", "farClipPlane": 60, "fieldOfView": 55},
                                     {"type": "CameraShake"}]}]}


# ---- the screen layer -------------------------------------------------------------------------
def hud():
    ui = "FightClubUI"
    player_panel = {"name": "PlayerPanel", "components": [box(TOP_LEFT, TOP_LEFT, [24, 24], [320, 96]),
                                                        {"type": "Image", "color": PANEL}],
                    "children": [ui_text("Name", box([0, 0], [0, 0], [16, 4], [288, 46]), "你", 28, DARK, "Left"),
                                 ui_text("Wins", box([0, 0], [0, 0], [16, 50], [288, 38]), "回合胜利: 0", 24,
                                         DARK, "Left")]}
    opponent_panel = {"name": "OpponentPanel", "components": [box(TOP_RIGHT, TOP_RIGHT, [-24, 24], [400, 96]),
                                                            {"type": "Image", "color": PANEL}],
                      "children": [{"name": "Portrait", "components": [
                          box([1, 0.5], [1, 0.5], [-12, 0], [76, 76]),
                          {"type": "Image", "color": [1, 1, 1, 1], "sprite": PIC + "opponent_1.png"}]},
                          ui_text("Name", box([0, 0], [0, 0], [16, 4], [280, 46]), "对手", 28, DARK, "Left"),
                          ui_text("Wins", box([0, 0], [0, 0], [16, 50], [280, 38]), "回合胜利: 0", 24, DARK,
                                  "Left")],
                      }
    pause_btn = button("PauseBtn", box(TOP, TOP, [0, 24], [120, 64]), BLUE, "暂停", ui, "FightClubUIManager",
                       "PauseBtnClick")

    def prompt(name, sprite, shown_for=None):
        # Above the fighters, under the pause control, so the prompt never hides the fight.
        o = {"name": name, "active": False, "components": [box(TOP, TOP, [0, 104], [190, 190]),
                                                          {"type": "Image", "color": [1, 1, 1, 1],
                                                           "sprite": sprite}]}
        if shown_for:
            # Each showing hides itself again; restarting the prompt starts the wait over.
            path = ui + "/" + name
            o["components"] += [
                {"type": "ActivationEvent", "onActivated": [
                    {"target": path, "component": "GenericActions", "method": "LaunchEvent", "arg": shown_for}]},
                {"type": "GenericActions", "CustomEvent": [{"target": path, "method": "SetActive", "arg": False}]}]
        return o

    bar = {"name": "ProgressBar", "active": False,
           "components": [box(BOTTOM, BOTTOM, [0, -150], [640, 36]), {"type": "Image", "color": [0.2, 0.2, 0.24, 0.9]},
                          {"type": "Slider", "value": 0.5, "interactable": False,
                           "fillImage": ui + "/ProgressBar/Fill"}],
           "children": [{"name": "Fill", "components": [{"type": "UiLayout", "size": [-8, -8]},
                                                        {"type": "Image", "color": GOLD, "fillAmount": 0.5}]},
                        ui_text("Hint", box(TOP, BOTTOM, [0, -6], [640, 36]), "连续点击发力，把对手推倒！", 24)]}
    power = button("PowerBtn", box(BOTTOM_RIGHT, BOTTOM_RIGHT, [-48, -40], [220, 96]), RED, "发力!",
                   "GameManager", "KarateManager", "AddPower", size=34)
    controls = {"name": "Controls", "children": [
        button("GrabBtn", box(BOTTOM, BOTTOM, [0, -40], [260, 96]), RED, "抓住!", "GameManager", "KarateManager",
               "GrabBtnClicked", active=False, size=34),
        dict(power, active=False),
        button("PowerUpBtn", box(BOTTOM_LEFT, BOTTOM_LEFT, [48, -40], [200, 96]), GOLD, "超级发力",
               "GameManager", "KarateManager", "AddPower", active=False)]}
    # The power control shows with the bar: it is switched with the contest.
    controls["children"][1]["active"] = True
    bar_and_power = bar
    bar_and_power["children"].append(dict(controls["children"].pop(1)))
    blur = {"name": "Blur", "active": False, "components": [{"type": "UiLayout"},
                                                            {"type": "Image", "color": [1, 1, 1, 0.22]}]}

    def screen(name, title, colour, children, extra=()):
        return {"name": name, "active": False,
                "components": [{"type": "UiLayout"}, {"type": "Image", "color": DIM}, *extra],
                "children": [{"name": "Panel", "components": [box(CENTRE, CENTRE, [0, 0], [620, 500]),
                                                              {"type": "Image", "color": PANEL}]},
                             ui_text("Title", box(CENTRE, CENTRE, [0, -190], [560, 64]), title, 40, colour),
                             *children]}

    pause = screen("PauseScreen", "暂停", DARK, [
        button("ResumeBtn", box(CENTRE, CENTRE, [0, -70], [300, 72]), BLUE, "继续", ui, "FightClubUIManager",
               "PauseScreenBtnClicked", 0),
        button("RestartBtn", box(CENTRE, CENTRE, [0, 20], [300, 72]), BLUE, "重新开始", ui, "FightClubUIManager",
               "PauseScreenBtnClicked", 1),
        button("HomeBtn", box(CENTRE, CENTRE, [0, 110], [300, 72]), BLUE, "主菜单", ui, "FightClubUIManager",
               "PauseScreenBtnClicked", 2)])
    complete_path = ui + "/GameCompleteScreen"
    complete = screen("GameCompleteScreen", "比赛结束!", [0.2, 0.55, 0.25], [
        {"name": "CoinsIcon", "components": [box(CENTRE, CENTRE, [-150, -110], [56, 56]),
                                             {"type": "Image", "color": [1, 1, 1, 1], "sprite": "pictures/coin.png"}]},
        ui_text("CoinsReward", box(CENTRE, CENTRE, [-40, -110], [160, 56]), "0", 36, DARK, "Left"),
        {"name": "TrophiesIcon", "components": [box(CENTRE, CENTRE, [80, -110], [56, 56]),
                                                {"type": "Image", "color": [1, 1, 1, 1],
                                                 "sprite": "pictures/trophy.png"}]},
        ui_text("TrophiesReward", box(CENTRE, CENTRE, [190, -110], [140, 56]), "0", 36, DARK, "Left"),
        button("DoubleBtn", box(CENTRE, CENTRE, [0, -20], [360, 72]), GOLD, "看视频奖励翻倍", ui,
               "FightClubUIManager", "ShowRewardedAd", 3),
        button("VsModeBtn", box(CENTRE, CENTRE, [0, 70], [360, 72]), BLUE, "挑战五局三胜", complete_path,
               "KarateMatchCompleteScript", "ChangeMode", 0, active=False),
        button("SurvivalModeBtn", box(CENTRE, CENTRE, [0, 70], [360, 72]), BLUE, "挑战生存模式", complete_path,
               "KarateMatchCompleteScript", "ChangeMode", 1, active=False),
        button("PlayAgainBtn", box(CENTRE, CENTRE, [-100, 170], [180, 64]), BLUE, "再来一局", ui,
               "FightClubUIManager", "GameEndScreenBtnClicked", 0),
        button("HomeBtn", box(CENTRE, CENTRE, [100, 170], [180, 64]), BLUE, "主菜单", ui, "FightClubUIManager",
               "GameEndScreenBtnClicked", 1)],
        [{"type": "KarateMatchCompleteScript", "_CoinsRewardText": complete_path + "/CoinsReward",
          "_TrophiesRewardText": complete_path + "/TrophiesReward", "vsModeBtn": complete_path + "/VsModeBtn",
          "survivalModeBtn": complete_path + "/SurvivalModeBtn"}])
    over = screen("GameOverScreen", "你输了", [0.75, 0.15, 0.15], [
        ui_text("Message", box(CENTRE, CENTRE, [0, -80], [560, 64]), "对手先赢下了三个回合。", 28, DARK),
        button("PlayAgainBtn", box(CENTRE, CENTRE, [0, 40], [300, 72]), BLUE, "再来一局", ui, "FightClubUIManager",
               "GameEndScreenBtnClicked", 0),
        button("HomeBtn", box(CENTRE, CENTRE, [0, 130], [300, 72]), BLUE, "主菜单", ui, "FightClubUIManager",
               "GameEndScreenBtnClicked", 1)])
    loading = {"name": "LoadingScreen", "active": False,
               "components": [{"type": "UiLayout"}, {"type": "Image", "color": BLUE}],
               "children": [ui_text("Text", box(CENTRE, CENTRE, [0, 0], [600, 64]), "加载中……", 40)]}
    return {"name": ui, "components": [{"type": "FightClubUIManager", "pauseScreen": ui + "/PauseScreen",
                                         "gameCompleteScreen": ui + "/GameCompleteScreen",
                                         "gameOverScreen": ui + "/GameOverScreen",
                                         "loadingScreen": ui + "/LoadingScreen"}],
            "children": [player_panel, opponent_panel, pause_btn,
                         prompt("RoundNoText", PIC + "round_1.png", 1.7), prompt("FightText", PIC + "fight.png", 1.5),
                         prompt("KOText", PIC + "knock_out.png", 1.8), prompt("ResultText", PIC + "winner.png"),
                         {"name": "PlayerWinner", "active": False, "components": [
                             box(TOP_LEFT, TOP_LEFT, [350, 30], [84, 84]),
                             {"type": "Image", "color": [1, 1, 1, 1], "sprite": PIC + "winner.png"}]},
                         {"name": "OpponentWinner", "active": False, "components": [
                             box(TOP_RIGHT, TOP_RIGHT, [-430, 30], [84, 84]),
                             {"type": "Image", "color": [1, 1, 1, 1], "sprite": PIC + "winner.png"}]},
                         bar_and_power, controls, blur, pause, complete, over, loading]}


def manager():
    ui = "FightClubUI"
    rounds = [{"roundNoSprite": PIC + "round_%d.png" % (i + 1), "difficultyValue": -0.0004 - 0.0001 * i,
               "roundNoSound": SND + "round_%d.json" % (i + 1)} for i in range(5)]
    return {"name": "GameManager", "components": [
        {"type": "AudioSource"},
        {"type": "KarateManager", "uiManager": ui,
         "player": {"playerParent": "Fighters/Player", "playerAnimator": "Fighters/Player/Girl",
                    "playerName": "你", "winsCounter": ui + "/PlayerPanel/Wins",
                    "winnerImage": ui + "/PlayerWinner"},
         "opponent": {"playerParent": "Fighters/Opponent", "playerAnimator": "Fighters/Opponent/" + OPPONENTS[0][0],
                      "playerName": "对手", "winsCounter": ui + "/OpponentPanel/Wins",
                      "winnerImage": ui + "/OpponentWinner"},
         "opponentRenders": [PIC + "opponent_%d.png" % (i + 1) for i in range(len(OPPONENTS))],
         "opponentImage": ui + "/OpponentPanel/Portrait",
         "cameraAnimator": "CameraRig",
         "grabBtn": ui + "/Controls/GrabBtn", "powerUpBtn": ui + "/Controls/PowerUpBtn",
         "pushingEffect": "PushingEffect", "blurEffect": ui + "/Blur",
         "roundNoTextImage": ui + "/RoundNoText", "fightTextImage": ui + "/FightText",
         "koTextImage": ui + "/KOText", "resultTextImage": ui + "/ResultText",
         "loserTextSprite": PIC + "loser.png", "winnerTextSprite": PIC + "winner.png",
         "fightingRounds": rounds, "audioSource": "GameManager", "crowd": "Crowd",
         "fightSound": SND + "fight.json", "koSound": SND + "knock_out.json",
         "progressBar": ui + "/ProgressBar",
         # One press moves the bar a point; the survival run starts level and pushes harder each round.
         "defaultIncValue": 0.01, "defaultDecValue": 0}]}


def crowd():
    # The hall's crowd: a murmur all through the match, and a cheer for each round the player wins.
    return {"name": "Crowd", "components": [
        {"type": "AudioSource", "clip": "audio/effects/fight_crowd_murmur.json", "loop": True, "playOnAwake": True,
         "volume": 0.35},
        {"type": "SoundCues", "cues": [{"name": "cheer", "clip": "audio/effects/fight_crowd_cheer.json"}]}]}


def survivors():
    # The same survivors as the gameplay scene's, so the scene also plays when started directly.
    return [
        {"name": "Services", "prefab": "prefabs/ad_services.json"},
        {"name": "SoundController", "components": [{
            "type": "SoundController", "btnClickSound": "audio/button_click.json",
            "mainMenuBackgroundMusic": "audio/music/menu.json", "gamePlayBackgroundMusic": "audio/music/campus_day.json",
            "fightClubBackgroundMusic": "audio/music/fight_club.json", "miniGameBackgroundMusic": "audio/music/mini_games.json",
            "tensionMusic": "audio/music/tension.json", "graduationMusic": "audio/music/graduation.json",
            "gameCompleteSound": "audio/level_complete.json", "gameOverSound": "audio/level_fail.json",
            "pickUpSound": "audio/pick_up.json", "buySound": "audio/effects/till.json",
            "_soundAudioSource": "SoundController/Effects", "_extraSoundAudioSource": "SoundController/ExtraEffects",
            "_bgAudioSource": "SoundController/MenuMusic", "_gamePlayBgAudioSource": "SoundController/GameplayMusic"}],
         "children": [{"name": n, "components": [{"type": "AudioSource", "loop": loop, **({"bus": "Music"} if loop else {})}]}
                      for n, loop in [("Effects", False), ("ExtraEffects", False), ("MenuMusic", True),
                                      ("GameplayMusic", True)]]}]


# ---- animators --------------------------------------------------------------------------------
def key(t, v):
    return {"time": t, "value": v}


def curve(target, prop, keys):
    return {"target": target, "property": prop, "keys": [key(t, v) for t, v in keys]}


def event(t, function, arg=None, text_arg=None):
    e = {"time": t, "function": function}
    if arg is not None:
        e["arg"] = arg
    if text_arg is not None:
        e["text"] = text_arg
    return e


GUARD = [-70, 0, 0]


def fighter_controller():
    """The moves on the people model's joints: the hips carry the fighter (and the whole body in a
    fall), the torso leans and bows over planted legs, the upper arms raise the guard."""
    # Every clip keys the hips' and the torso's turn, so none keeps a turn the clip before left.
    triggers = ["Idle", "Grab", "PushDown", "GetDown", "KarateGreet"]
    clips = [
        {"name": "Greet", "length": 2.0, "curves": [
            curve("Hips", "Rotation", [(0, [0, 0, 0]), (2.0, [0, 0, 0])]),
            curve("Torso", "Rotation", [(0, [0, 0, 0]), (0.7, [35, 0, 0]), (1.3, [35, 0, 0]), (1.9, [0, 0, 0])]),
            curve("UpperArmL", "Rotation", [(0, [0, 0, 0]), (1.9, [0, 0, 0])]),
            curve("UpperArmR", "Rotation", [(0, [0, 0, 0]), (1.9, [0, 0, 0])])],
         "events": [event(1.95, "StartMatch")]},
        {"name": "Idle", "length": 1.6, "loop": True, "curves": [
            curve("Hips", "Rotation", [(0, [0, 0, 0]), (1.6, [0, 0, 0])]),
            curve("Hips", "Position", [(0, [0, 0.9, 0]), (0.8, [0, 0.87, 0]), (1.6, [0, 0.9, 0])]),
            curve("Torso", "Rotation", [(0, [0, 0, 0]), (1.6, [0, 0, 0])]),
            curve("UpperArmL", "Rotation", [(0, GUARD), (0.8, [-75, 0, 0]), (1.6, GUARD)]),
            curve("UpperArmR", "Rotation", [(0, GUARD), (0.8, [-65, 0, 0]), (1.6, GUARD)])]},
        {"name": "Grab", "length": 0.8, "loop": True, "curves": [
            curve("Hips", "Rotation", [(0, [0, 0, 0]), (0.8, [0, 0, 0])]),
            curve("Hips", "Position", [(0, [0, 0.88, 0.12]), (0.4, [0, 0.88, 0.16]), (0.8, [0, 0.88, 0.12])]),
            curve("Torso", "Rotation", [(0, [22, 0, 0]), (0.4, [26, 0, 0]), (0.8, [22, 0, 0])]),
            curve("UpperArmL", "Rotation", [(0, [-95, 0, 0]), (0.8, [-95, 0, 0])]),
            curve("UpperArmR", "Rotation", [(0, [-95, 0, 0]), (0.8, [-95, 0, 0])])]},
        {"name": "PushDown", "length": 1.6, "curves": [
            curve("Hips", "Rotation", [(0, [0, 0, 0]), (1.6, [0, 0, 0])]),
            curve("Hips", "Position", [(0, [0, 0.88, 0.14]), (0.35, [0, 0.86, 0.4]), (1.6, [0, 0.9, 0])]),
            curve("Torso", "Rotation", [(0, [24, 0, 0]), (0.35, [38, 0, 0]), (1.6, [0, 0, 0])]),
            curve("UpperArmL", "Rotation", [(0, [-95, 0, 0]), (0.35, [-100, 0, 0]), (1.6, GUARD)]),
            curve("UpperArmR", "Rotation", [(0, [-95, 0, 0]), (0.35, [-100, 0, 0]), (1.6, GUARD)])],
         "events": [event(0.05, "PlayCameraAnimation"), event(0.25, "ShowBlurEffect", 1),
                    event(0.35, "PlayGirlHitSound"), event(1.1, "ShowBlurEffect", 0)]},
        {"name": "GetDown", "length": 5.0, "curves": [
            curve("Torso", "Rotation", [(0, [0, 0, 0]), (5.0, [0, 0, 0])]),
            curve("Hips", "Position", [(0, [0, 0.9, 0]), (0.4, [0, 0.8, -0.3]), (0.8, [0, 0.25, -0.7]),
                                       (5.0, [0, 0.25, -0.7])]),
            curve("Hips", "Rotation", [(0, [0, 0, 0]), (0.4, [-30, 0, 0]), (0.8, [-85, 0, 0]), (5.0, [-85, 0, 0])]),
            curve("UpperArmL", "Rotation", [(0, [-95, 0, 0]), (0.8, [-160, 0, 0]), (5.0, [-160, 0, 0])]),
            curve("UpperArmR", "Rotation", [(0, [-95, 0, 0]), (0.8, [-160, 0, 0]), (5.0, [-160, 0, 0])])],
         "events": [event(0.8, "PlayGroundHitSound"), event(0.8, "ShakeCamera"), event(0.8, "ShowFallenParticles"),
                    event(2.0, "RoundEnded"), event(4.5, "StartNextRound"),
                    event(4.6, "PlayGirlAnimation", text_arg="Idle")]},
        {"name": "Happy", "length": 0.8, "loop": True, "curves": [
            curve("Hips", "Rotation", [(0, [0, 0, 0]), (0.8, [0, 0, 0])]),
            curve("Hips", "Position", [(0, [0, 0.9, 0]), (0.4, [0, 1.1, 0]), (0.8, [0, 0.9, 0])]),
            curve("Torso", "Rotation", [(0, [0, 0, 0]), (0.8, [0, 0, 0])]),
            curve("UpperArmL", "Rotation", [(0, [-170, 0, 0]), (0.4, [-150, 0, 0]), (0.8, [-170, 0, 0])]),
            curve("UpperArmR", "Rotation", [(0, [-170, 0, 0]), (0.4, [-150, 0, 0]), (0.8, [-170, 0, 0])])]},
    ]
    to = lambda state, trig: {"to": state, "conditions": [{"parameter": trig, "mode": "If"}], "duration": 0.15}
    states = [
        {"name": "Greet", "clip": "Greet", "transitions": [{"to": "Idle", "hasExitTime": True, "exitTime": 1}]},
        {"name": "Idle", "clip": "Idle"},
        {"name": "Grab", "clip": "Grab"},
        {"name": "PushDown", "clip": "PushDown", "transitions": [{"to": "Idle", "hasExitTime": True, "exitTime": 1}]},
        {"name": "GetDown", "clip": "GetDown"},
        {"name": "Happy", "clip": "Happy"},
    ]
    return {"model": "models/student.glb",
            "parameters": [{"name": t, "type": "Trigger"} for t in triggers],
            "clips": clips,
            "layers": [{"name": "Base", "defaultState": "Greet", "states": states,
                        "anyState": [to("Idle", "Idle"), to("Grab", "Grab"), to("PushDown", "PushDown"),
                                     to("GetDown", "GetDown"), to("Greet", "KarateGreet")]}]}


DEFAULT_POS, DEFAULT_ROT = [0, 1.5, -3.6], [8, 0, 0]
SIDE1_POS, SIDE1_ROT = [-2.4, 1.1, -1.6], [6, 48, 0]
SIDE2_POS, SIDE2_ROT = [2.4, 1.1, -1.6], [6, -48, 0]


def camera_controller():
    def hold(name, pos, rot, length=1.0, loop=True):
        return {"name": name, "length": length, "loop": loop, "curves": [
            curve("MainCamera", "Position", [(0, pos), (length, pos)]),
            curve("MainCamera", "Rotation", [(0, rot), (length, rot)])]}

    def move(name, p0, r0, p1, r1, length):
        return {"name": name, "length": length, "curves": [
            curve("MainCamera", "Position", [(0, p0), (length, p1)]),
            curve("MainCamera", "Rotation", [(0, r0), (length, r1)])]}

    clips = [hold("Default", DEFAULT_POS, DEFAULT_ROT),
             {"name": "CameraShakeLoop", "length": 0.5, "loop": True, "curves": [
                 curve("MainCamera", "Position", [(0, [0, 1.4, -2.9]), (0.12, [0.02, 1.41, -2.88]),
                                                  (0.25, [-0.02, 1.39, -2.9]), (0.37, [0.01, 1.4, -2.92]),
                                                  (0.5, [0, 1.4, -2.9])]),
                 curve("MainCamera", "Rotation", [(0, [10, 0, 0]), (0.5, [10, 0, 0])])]},
             move("karateCamAnim1", DEFAULT_POS, DEFAULT_ROT, SIDE1_POS, SIDE1_ROT, 1.2),
             move("KarateCamAnim2", DEFAULT_POS, DEFAULT_ROT, SIDE2_POS, SIDE2_ROT, 1.2),
             move("BackToDefault1", SIDE1_POS, SIDE1_ROT, DEFAULT_POS, DEFAULT_ROT, 1.0),
             move("BackToDefault2", SIDE2_POS, SIDE2_ROT, DEFAULT_POS, DEFAULT_ROT, 1.0)]
    back = [{"to": "Default", "hasExitTime": True, "exitTime": 1, "duration": 0}]
    states = [{"name": "Default", "clip": "Default"}, {"name": "CameraShakeLoop", "clip": "CameraShakeLoop"},
              {"name": "karateCamAnim1", "clip": "karateCamAnim1"}, {"name": "KarateCamAnim2", "clip": "KarateCamAnim2"},
              {"name": "BackToDefault1", "clip": "BackToDefault1", "transitions": back},
              {"name": "BackToDefault2", "clip": "BackToDefault2", "transitions": back}]
    return {"clips": clips, "layers": [{"name": "Base", "defaultState": "Default", "states": states}]}


def main():
    scene = {"objects": [*survivors(), crowd(), manager(), dojo(), fighters(), effects(), camera(), hud()]}
    header = ("// The Fight Club: a karate match in rounds or a survival run (scene 3). Written by\n"
              "// content/art/lay_out_fight_club.py.\n")
    (CONTENT / "scenes" / "fightclub.json").write_text(header + json.dumps(scene, ensure_ascii=False, indent=2) + "\n")
    (CONTENT / "animators" / "fighter.json").write_text(
        "// A fighter's moves; the clips' events drive the match (see content/art/lay_out_fight_club.py).\n" +
        json.dumps(fighter_controller(), ensure_ascii=False, indent=2) + "\n")
    (CONTENT / "animators" / "fight_camera.json").write_text(
        "// The Fight Club camera's moves: the contest close-up and the swings to the fallen fighter.\n" +
        json.dumps(camera_controller(), ensure_ascii=False, indent=2) + "\n")


if __name__ == "__main__":
    main()
