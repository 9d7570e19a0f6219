#!/usr/bin/env python3
"""Writes assets/scenes/menu.json: the menu's panels, buttons, texts and sound players.

The scene is data; this script is where its layout is kept readable. Run it after a change:
    python3 tools/scenes/menu.py
"""
import json
import pathlib
import re

MIDDLE_CENTER = 4
UPPER_CENTER = 1

NAVY = [0.07, 0.10, 0.18, 1]
PANEL = [0.10, 0.14, 0.25, 0.94]
BUTTON = [0.95, 0.55, 0.10, 1]
BUTTON_BLUE = [0.20, 0.45, 0.85, 1]
GREEN = [0.20, 0.70, 0.30, 1]
GREY = [0.40, 0.40, 0.45, 1]
WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.82, 0.20, 1]
LOCK = [0, 0, 0, 0.6]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"RectTransform": {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
                              "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}}


def stretch():
    return rect(size=(0, 0), anchor=(0, 0), anchor_max=(1, 1))


def node(name, components, children=(), active=True):
    o = {"name": name, "layer": "UI", "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def label(name, text, pos=(0, 0), size=(400, 60), font=28, color=WHITE, anchor=(0.5, 0.5)):
    return node(name, [rect(pos, size, anchor), {"Text": {"text": text, "fontSize": font, "color": color,
                                                          "alignment": MIDDLE_CENTER}}])


def button(name, text, bindings, pos=(0, 0), size=(300, 70), color=BUTTON, anchor=(0.5, 0.5), font=28,
           children=(), active=True):
    caption = node("Text", [stretch(), {"Text": {"text": text, "fontSize": font, "color": WHITE,
                                                 "alignment": MIDDLE_CENTER}}])
    return node(name, [rect(pos, size, anchor), {"Image": {"color": color}},
                       {"Button": {"targetGraphic": ".", "onClick": bindings}}],
                [caption, *children], active)


def click(operation, argument=None):
    return ["Menu", operation] if argument is None else ["Menu", operation, argument]


def close_button(operation="Cross_button"):
    return button("Cross", "X", [click(operation)], pos=(-40, -40), size=(60, 60), color=[0.8, 0.2, 0.2, 1],
                  anchor=(1, 1))


def coins(name):
    return node(name, [rect((-170, -40), (260, 56), (1, 1)), {"Image": {"color": [0, 0, 0, 0.35]}}], [
        node("Icon", [rect((-95, 0), (36, 36)), {"Image": {"color": GOLD}}]),
        node("Amount", [rect((25, 0), (180, 50)), {"Text": {"text": "0", "fontSize": 30, "color": GOLD,
                                                            "alignment": MIDDLE_CENTER}}]),
    ])


def panel(name, title, children, background=PANEL):
    return node(name, [stretch(), {"Image": {"color": background}}],
                [label("Title", title, (0, -60), (900, 80), 44, anchor=(0.5, 1)), *children], active=False)


def toggle_row(prefix, title, on_name, off_name, operation, y):
    """An on/off switch: the shown indicator is the current state; pressing it switches."""
    return node(prefix, [rect((0, y), (700, 80))], [
        label("Label", title, (-200, 0), (300, 60), 32),
        button(on_name, "开 ON", [click(operation, False)], (150, 0), (200, 64), GREEN),
        button(off_name, "关 OFF", [click(operation, True)], (150, 0), (200, 64), GREY),
    ])


def backdrop():
    """The renderer demo's lit track, sky and cameras, shown behind the menu."""
    demo = pathlib.Path(__file__).resolve().parents[2] / "assets" / "scenes" / "demo.json"
    text = re.sub(r"^\s*//.*$", "", demo.read_text(encoding="utf-8"), flags=re.M)
    keep = {"Materials", "Sun", "Main Camera", "UI Camera", "Ground", "Track"}
    return [o for o in json.loads(text)["objects"] if o["name"] in keep]


def main():
    main_menu = panel("MainMenu_Panel", "摩托特技  MOTO STUNT", [
        coins("Coins"),
        button("Play", "开始  PLAY", [click("Play_button")], (0, 120), (360, 84), font=34),
        button("Settings", "设置  SETTINGS", [click("Setting_button")], (0, 20), (360, 70), BUTTON_BLUE),
        button("Sound", "声音  SOUND", [click("SoundControl_button")], (0, -70), (360, 70), BUTTON_BLUE),
        button("Controls", "操控  CONTROLS", [click("Control_button")], (0, -160), (360, 70), BUTTON_BLUE),
        button("Quit", "退出  QUIT", [click("Quit_button")], (0, -250), (360, 70), GREY),
        button("AdcashBtn1", "+500", [click("AddCoins_button")], (140, 60), (180, 64), GREEN, anchor=(0, 0)),
        button("RewardBtn", "奖励  REWARD", [click("Rewarded")], (-160, 60), (240, 64), GREEN, anchor=(1, 0)),
    ], background=[0, 0, 0, 0])
    quit_panel = panel("Quit_Panel", "确定退出吗？  QUIT?", [
        button("Yes", "是  YES", [click("QuitYes_button")], (-170, 0)),
        button("No", "否  NO", [click("QuitNo_button")], (170, 0), color=BUTTON_BLUE),
    ])
    settings = panel("Setting_Panel", "设置  SETTINGS", [
        toggle_row("SoundRow", "音效  Sound", "soundOn2", "soundOff2", "sound", 60),
        toggle_row("MusicRow", "音乐  Music", "musicOn2", "musicOff2", "music", -60),
        close_button("ControlCross_button"),
    ])
    sound_panel = panel("SoundControl_panle", "声音  SOUND", [
        toggle_row("SoundRow", "音效  Sound", "soundOn", "soundOff", "sound", 60),
        toggle_row("MusicRow", "音乐  Music", "musicOn", "musicOff", "music", -60),
        close_button("ControlCross_button"),
    ])
    controls = panel("ControlSelection_Panel", "操控方式  CONTROLS", [
        button("Buttons", "按键  BUTTONS", [click("ButtonControl_button")], (-200, 0), (340, 90)),
        button("Tilt", "重力感应  TILT", [click("TilltControl_button")], (200, 0), (340, 90)),
        close_button("ControlCross_button"),
    ])
    tracks = []
    for i in range(6):
        x = -375 + 150 * i
        tracks.append(button(f"Level{i + 1}", str(i + 1), [], (x, 0), (130, 130), BUTTON_BLUE, font=44,
                             children=[node("Lock", [stretch(), {"Image": {"color": LOCK}}],
                                            [label("Text", "锁", size=(120, 120), font=40)])]))
    levels = panel("LevelSelection_Panel", "选择赛道  TRACKS", [
        coins("Coins"),
        node("Content", [rect((0, 40), (1000, 160))], tracks),
        button("UnlockAll", "解锁全部赛道  UNLOCK ALL", [], (0, -150), (440, 70), GREEN),
        button("Cross", "返回  BACK", [click("LevelSelectionBack_button")], (100, 60), (180, 64), GREY,
               anchor=(0, 0)),
    ])
    bikes = panel("BikeSelection_Panle", "选择摩托  BIKES", [
        coins("Coins"),
        button("Buy", "购买  BUY", [], (0, -180), (300, 76), GREEN),
        button("Start", "出发  START", [], (0, -180), (300, 76)),
        label("Price", "", (0, -100), (300, 50), 30, GOLD),
        button("UnlockAll", "解锁全部摩托  UNLOCK ALL", [], (0, 180), (440, 64), GREEN),
        close_button(),
    ])
    watch = panel("WatchVideo_Panel", "看视频得金币  FREE COINS", [
        label("Info", "观看视频获得 500 金币", (0, 60), (800, 60), 32),
        button("Watch", "观看视频  WATCH", [click("WatchVideo_button")], (0, -60), (360, 80), GREEN),
        close_button()])
    reward = panel("Reward_Panel", "奖励  REWARD", [
        label("Info", "每日奖励即将推出", (0, 0), (800, 60), 32), close_button()])
    privacy = panel("PrivacyPolicy_Panel", "隐私政策  PRIVACY", [close_button()])
    free = panel("FreeCoins_Panel", "免费金币  FREE COINS", [close_button()])
    loading = panel("Loading_Panel", "", [label("Text", "加载中…  LOADING", (0, 0), (600, 80), 40)],
                    background=[0.02, 0.03, 0.06, 1])

    panels = [main_menu, quit_panel, settings, controls, levels, bikes, watch, reward, privacy, free,
              sound_panel, loading]
    names = [p["name"] for p in panels]
    # A light veil over the 3D backdrop keeps the texts readable.
    canvas = {"name": "Canvas", "layer": "UI", "components": [{"Canvas": {}}],
              "children": [node("Background", [stretch(), {"Image": {"color": [0.05, 0.08, 0.15, 0.35]}}]),
                           *panels]}

    def at(*parts):
        return "/".join(("Canvas",) + parts)

    menu = {
        "CurrentStatus": 1,
        "AllPanels": [at(n) for n in names],
        **{n: at(n) for n in names},
        "soundOn": at("SoundControl_panle", "SoundRow", "soundOn"),
        "soundOff": at("SoundControl_panle", "SoundRow", "soundOff"),
        "musicOn": at("SoundControl_panle", "MusicRow", "musicOn"),
        "musicOff": at("SoundControl_panle", "MusicRow", "musicOff"),
        "soundOn2": at("Setting_Panel", "SoundRow", "soundOn2"),
        "soundOff2": at("Setting_Panel", "SoundRow", "soundOff2"),
        "musicOn2": at("Setting_Panel", "MusicRow", "musicOn2"),
        "musicOff2": at("Setting_Panel", "MusicRow", "musicOff2"),
        "Levels": [at("LevelSelection_Panel", "Content", f"Level{i + 1}") for i in range(6)],
        "Level_lock": [at("LevelSelection_Panel", "Content", f"Level{i + 1}", "Lock") for i in range(6)],
        "LevelRect": at("LevelSelection_Panel", "Content"),
        "BikePrice": [0, 1500, 3000, 5000],
        "BuyButton": at("BikeSelection_Panle", "Buy"),
        "StartButton": at("BikeSelection_Panle", "Start"),
        "PriceText": at("BikeSelection_Panle", "Price"),
        "TotalCashMenu": at("MainMenu_Panel", "Coins", "Amount"),
        "TotalCashLevel": at("LevelSelection_Panel", "Coins", "Amount"),
        "TotalCashBike": at("BikeSelection_Panle", "Coins", "Amount"),
        "Click_Sound": "click",
        "Audio_Source": "Menu",
        "AdcashBtn1": at("MainMenu_Panel", "AdcashBtn1"),
        "Adcash_Btn1": at("MainMenu_Panel", "AdcashBtn1"),
        "AdcashBtn2": at("WatchVideo_Panel", "Watch"),
        "Adcash_Btn2": at("WatchVideo_Panel", "Watch"),
        "RewardBtn": at("MainMenu_Panel", "RewardBtn"),
        "videoAvaiable": [0.6, 1.0, 0.6, 1],
        "Btn1": at("BikeSelection_Panle", "UnlockAll"),
        "Btn2": at("LevelSelection_Panel", "UnlockAll"),
        "CrossButtons": [at(p, "Cross") for p in ["Setting_Panel", "SoundControl_panle", "ControlSelection_Panel",
                                                   "LevelSelection_Panel", "BikeSelection_Panle",
                                                   "WatchVideo_Panel", "Reward_Panel", "PrivacyPolicy_Panel",
                                                   "FreeCoins_Panel"]],
    }
    scene = {"objects": [
        # The music player starts before the menu controller, which applies the music setting to it.
        {"name": "Music", "components": [{"AudioSource": {"clip": "music", "loop": True, "playOnAwake": True}},
                                         {"MusicController": {"Audio_Source": "Music"}}]},
        *backdrop(),
        canvas,
        # The AdMob manager starts before the menu shows its banner (it is normally kept from the
        # start-up scenes, where it starts long before).
        {"name": "AdsManager", "components": [{"AdsManager": {
            "adMobUnitId": "ca-app-pub-3940256099942544/6300978111", "isDebugLog": False}}]},
        {"name": "Menu", "components": [{"AudioSource": {"playOnAwake": False}}, {"MenuManager": menu}]},
    ]}
    out = pathlib.Path(__file__).resolve().parents[2] / "assets" / "scenes" / "menu.json"
    out.write_text("// The menu scene. Made by tools/scenes/menu.py: change that, then run it.\n" +
                   json.dumps(scene, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
