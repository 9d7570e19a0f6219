#!/usr/bin/env python3
"""Writes assets/scenes/menu.json: the menu's panels, buttons, texts, profile, showroom and scenery.

The scene is data; this script is where its layout is kept readable. Run it after a change:
    python3 tools/scenes/menu.py
The pictures it names are drawn by tools/textures/pictures.py (flags, the lock) and photographed
from the tracks by tools/textures/track_cards.py (the track cards).
"""
import json
import math
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import bikes  # noqa: E402
import looks  # noqa: E402

MIDDLE_CENTER = 4
MIDDLE_LEFT = 3
UPPER_CENTER = 1

NAVY = [0.07, 0.10, 0.18, 1]
PANEL = [0.10, 0.14, 0.25, 0.94]
BOX = [0.12, 0.17, 0.30, 0.98]
# Dark enough under white text for a contrast of 4.5 : 1 or more.
BUTTON = [0.74, 0.32, 0.0, 1]
BUTTON_BLUE = [0.20, 0.45, 0.85, 1]
GREEN = [0.10, 0.50, 0.20, 1]
GREY = [0.40, 0.40, 0.45, 1]
WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.82, 0.20, 1]
VEIL = [0, 0, 0, 0.62]
CLEAR = [0, 0, 0, 0]

# The thirteen countries of the profile, by the stored index; 12 is the default.
COUNTRIES = [("Australia", "australia"), ("Brazil", "brazil"), ("China", "china"), ("England", "england"),
             ("France", "france"), ("Germany", "germany"), ("India", "india"), ("Italy", "italy"),
             ("Japan", "japan"), ("Pakistan", "pakistan"), ("Russia", "russia"), ("Spain", "spain"),
             ("USA", "usa")]
FLAGS = [f"textures/flags/{file}.png" for _, file in COUNTRIES]

BIKE_PRICES = [0, 1500, 3000, 5000]
GALLERY_SLOTS = 6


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


def text(value, font=28, color=WHITE, alignment=MIDDLE_CENTER, touchable=False):
    t = {"text": value, "fontSize": font, "color": color, "alignment": alignment}
    if not touchable:
        t["raycastTarget"] = False
    return {"Text": t}


def label(name, value, pos=(0, 0), size=(400, 60), font=28, color=WHITE, anchor=(0.5, 0.5),
          alignment=MIDDLE_CENTER):
    return node(name, [rect(pos, size, anchor), text(value, font, color, alignment)])


def picture(name, sprite, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), color=WHITE, active=True):
    return node(name, [rect(pos, size, anchor), {"Image": {"sprite": sprite, "color": color,
                                                           "raycastTarget": False}}], active=active)


def button(name, caption, bindings, pos=(0, 0), size=(300, 70), color=BUTTON, anchor=(0.5, 0.5), font=28,
           children=(), active=True):
    face = node("Text", [stretch(), text(caption, font)]) if caption is not None else None
    return node(name, [rect(pos, size, anchor), looks.frame(color),
                       {"Button": {"targetGraphic": ".", "onClick": bindings}}],
                ([face] if face else []) + list(children), active)


def click(operation, argument=None, target="Menu"):
    return [target, operation] if argument is None else [target, operation, argument]


def close_button(operation="Cross_button", target="Menu"):
    return button("Cross", "X", [click(operation, target=target)], pos=(-40, -40), size=(60, 60),
                  color=[0.8, 0.2, 0.2, 1], anchor=(1, 1))


def back_button(operation):
    return button("Cross", "返回  BACK", [click(operation)], (110, 60), (200, 64), GREY, anchor=(0, 0))


def coins(name, display, extra=()):
    """A coin counter; `display` is the object the controller writes the balance into."""
    return node(name, [rect((-170, -40), (260, 56), (1, 1)), {"Image": {"color": [0, 0, 0, 0.35]}}], [
        picture("Icon", "textures/coin.png", (-95, 0), (40, 40)),
        node(display, [rect((25, 0), (180, 50)), text("0", 30, GOLD)]),
        *extra,
    ])


def panel(name, title, children, background=PANEL):
    return node(name, [stretch(), {"Image": {"color": background}}],
                [label("Title", title, (0, -60), (900, 80), 44, anchor=(0.5, 1)), *children], active=False)


def quality_row(y):
    """The drawing quality: three buttons, a bar under the one in use (QualitySetting shows it)."""
    def choice(name, caption, level, x):
        bar = node(f"{level}On", [rect((0, -36), (170, 8)), {"Image": {"color": GOLD, "raycastTarget": False}}],
                   active=False)
        return button(name, caption, [click("SetQuality", level, target="Quality")], (x, 0), (180, 64),
                      BUTTON_BLUE, children=[bar])
    return node("QualityRow", [rect((0, y), (900, 80))], [
        label("Label", "画质  Quality", (-300, 0), (260, 60), 32),
        choice("Low", "低  LOW", "low", -70),
        choice("Medium", "中  MEDIUM", "medium", 125),
        choice("High", "高  HIGH", "high", 320),
    ])


def toggle_row(prefix, title, on_name, off_name, operation, y):
    """An on/off switch: the shown indicator is the current state; pressing it switches."""
    return node(prefix, [rect((0, y), (700, 80))], [
        label("Label", title, (-200, 0), (300, 60), 32),
        button(on_name, "开 ON", [click(operation, False)], (150, 0), (200, 64), GREEN),
        button(off_name, "关 OFF", [click(operation, True)], (150, 0), (200, 64), GREY),
    ])


# ---- the control settings: tilt calibration and the touch layout editor ----

CURVES = [("Linear", "线性  LINEAR", "CurveLinear"), ("Soft", "柔和  SOFT", "CurveSoft"),
          ("Sharp", "灵敏  SHARP", "CurveSharp")]
TICK_GREEN = [0.30, 0.90, 0.40, 1]


def tilt_calibration(parent, pos=(0, 0)):
    """The tilt calibration under the object at path `parent`: the neutral angle (hold the phone as
    you ride, then press), the dead zone, the sensitivity, the curve and a bar that shows what the
    tilt steers now."""
    here = f"{parent}/TiltCalibration"

    def row_label(name, caption, y):
        return label(name, caption, (-360, y), (260, 50), 26, alignment=MIDDLE_LEFT)

    def slider(name, low, high, operation, y):
        return node(name, [rect((20, y), (380, 28)), {"Image": {"color": [0, 0, 0, 0.45]}},
                           {"Slider": {"minValue": low, "maxValue": high, "fillRect": f"{here}/{name}/Fill",
                                       "onValueChanged": [[here, operation]]}}],
                    [node("Fill", [stretch(), {"Image": {"color": BUTTON_BLUE, "raycastTarget": False}}])])

    def value(name, y):
        return node(name, [rect((300, y), (160, 50)), text("", 26, GOLD)])

    def curve(i, name, caption, operation):
        tick = node(f"{name}Mark", [rect((0, -30), (150, 6)), {"Image": {"color": TICK_GREEN,
                                                                          "raycastTarget": False}}],
                    active=(name == "Linear"))
        return button(name, caption, [click(operation, target=here)], (-100 + 180 * i, -65), (170, 52),
                      BUTTON_BLUE, font=22, children=[tick])

    # Full left at the bar's left end, straight in the middle, full right at its right end.
    preview = node("Preview", [rect((20, -130), (380, 30)), {"Image": {"color": [0, 0, 0, 0.45],
                                                                       "raycastTarget": False}}], [
        node("Centre", [rect((0, 0), (2, 30)), {"Image": {"color": WHITE, "raycastTarget": False}}]),
        node("Marker", [rect((0, 0), (14, 40)), {"Image": {"color": GOLD, "raycastTarget": False}}]),
    ])
    panel_fields = {"neutralText": f"{here}/NeutralText", "deadZoneSlider": f"{here}/DeadZone",
                    "deadZoneText": f"{here}/DeadZoneText", "sensitivitySlider": f"{here}/Sensitivity",
                    "sensitivityText": f"{here}/SensitivityText", "linearMark": f"{here}/Linear/LinearMark",
                    "softMark": f"{here}/Soft/SoftMark", "sharpMark": f"{here}/Sharp/SharpMark",
                    "previewMarker": f"{here}/Preview/Marker"}
    return node("TiltCalibration", [rect(pos, (900, 330)), {"TiltCalibrationPanel": panel_fields}], [
        row_label("NeutralLabel", "回正  Neutral", 130),
        button("SetNeutral", "照骑行姿势拿好，按下  HOLD AS YOU RIDE, PRESS", [click("SetNeutral", target=here)],
               (20, 130), (380, 52), GREEN, font=20),
        value("NeutralText", 130),
        row_label("DeadZoneLabel", "死区  Dead zone", 65),
        slider("DeadZone", 0, 20, "SetDeadZone", 65),
        value("DeadZoneText", 65),
        row_label("SensitivityLabel", "灵敏度  Sensitivity", 0),
        slider("Sensitivity", 0, 3, "SetSensitivity", 0),
        value("SensitivityText", 0),
        row_label("CurveLabel", "曲线  Curve", -65),
        *[curve(i, *c) for i, c in enumerate(CURVES)],
        row_label("PreviewLabel", "预览  Preview", -130),
        preview,
        button("ResetTilt", "重置  RESET", [click("ResetTilt", target=here)], (320, -130), (160, 50), GREY,
               font=22),
    ])


# The riding buttons as the gameplay screen names them, in the layout's order.
LAYOUT_BUTTONS = ["GasInput", "BackInput", "LeftSteerInput", "RightSteerInput", "HandBrake", "Shift"]


def touch_layout_panel():
    """The touch layout editor over the whole screen: drag a button with a finger or the mouse,
    pinch it with a second finger or use bigger and smaller; presets and a reset at the top."""
    here = "Canvas/TouchLayout_Panel"
    # Each looks as it does on the riding screen.
    stand_ins = [node(name, [rect((0, 0), (150, 150), (0, 0)), looks.frame([0.15, 0.18, 0.25, 0.85])],
                      [looks.icon(name)])
                 for name in LAYOUT_BUTTONS]

    # Right of the menu's banner, which stays in the top left corner.
    def tool(name, caption, operation, x, y, color=BUTTON_BLUE):
        return button(name, caption, [click(operation, target=here)], (x, y), (190, 56), color,
                      anchor=(0.5, 1), font=22)

    editor = {"buttons": [f"{here}/{name}" for name in LAYOUT_BUTTONS]}
    return node("TouchLayout_Panel", [stretch(), {"Image": {"color": [0.05, 0.08, 0.14, 0.97]}},
                                      {"TouchLayoutEditor": editor}], [
        label("Title", "按键布局  TOUCH LAYOUT", (0, -50), (900, 70), 40, anchor=(0.5, 1)),
        label("Hint", "拖动按键，双指缩放  Drag a button; pinch with two fingers", (0, -95), (900, 40), 22,
              [0.75, 0.8, 0.9, 1], anchor=(0.5, 1)),
        tool("Default", "默认  DEFAULT", "PresetDefault", -60, -150),
        tool("LeftHanded", "左手  LEFT-HANDED", "PresetLeftHanded", 140, -150),
        tool("OneThumb", "单手  ONE THUMB", "PresetOneThumb", 340, -150),
        # Two rows, so that they fit a 4:3 screen too.
        tool("Reset", "还原  RESET", "ResetLayout", -60, -215, GREY),
        tool("Smaller", "缩小  SMALLER", "Smaller", 140, -215),
        tool("Bigger", "放大  BIGGER", "Bigger", 340, -215),
        *stand_ins,
        button("Cross", "X", [[here, "SetActive", False]], pos=(-40, -40), size=(60, 60),
               color=[0.8, 0.2, 0.2, 1], anchor=(1, 1)),
    ], active=False)


def ghost_row(y):
    """The ghost switch: the bar under the stored choice shows."""
    row = "Canvas/Setting_Panel/GhostRow"

    def choice(name, caption, operation, bar, x):
        tick = node(bar, [rect((0, -36), (180, 8)), {"Image": {"color": GREEN, "raycastTarget": False}}])
        return button(name, caption, [click(operation, target=row)], (x, 0), (200, 64), BUTTON_BLUE, children=[tick])

    return node("GhostRow", [rect((0, y), (700, 80)),
                             {"GhostSetting": {"ghostOn": f"{row}/GhostOnButton/ghostOn",
                                               "ghostOff": f"{row}/GhostOffButton/ghostOff"}}], [
        label("Label", "幽灵  Ghost", (-200, 0), (300, 60), 32),
        choice("GhostOnButton", "开 ON", "GhostOn", "ghostOn", 40),
        choice("GhostOffButton", "关 OFF", "GhostOff", "ghostOff", 260),
    ])


# ---- the 3D stage ----

def look_rotation(eye, target):
    """Euler degrees [pitch, yaw, 0] that point an object's forward (-Z) from eye at target."""
    d = [target[i] - eye[i] for i in range(3)]
    n = math.sqrt(sum(c * c for c in d))
    d = [c / n for c in d]
    yaw = math.degrees(math.atan2(-d[0], -d[2]))
    pitch = math.degrees(math.asin(d[1]))
    return [round(pitch, 3), round(yaw, 3), 0]


def screen_point(eye, target, sx, sy, distance, fov=55.0, aspect=16 / 9):
    """The world point `distance` in front of the camera that shows at (sx, sy), -1..1 across the
    picture, for a camera at eye looking at target."""
    f = [target[i] - eye[i] for i in range(3)]
    n = math.sqrt(sum(c * c for c in f))
    f = [c / n for c in f]
    r = [-f[2], 0.0, f[0]]
    n = math.sqrt(sum(c * c for c in r))
    r = [c / n for c in r]
    u = [r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]]
    hh = math.tan(math.radians(fov / 2)) * distance
    return [round(eye[i] + f[i] * distance + r[i] * sx * hh * aspect + u[i] * sy * hh, 3) for i in range(3)]


CAMERA = [11.0, 2.1, 21.0]
LOOK_AT = [2.0, 0.6, 6.0]
# The bike shows right of the picture's middle and a little low, where the main menu's buttons and
# the showroom's controls leave room; the turntable stands on a plinth to be there.
BIKE_ON_SCREEN = screen_point(CAMERA, LOOK_AT, 0.27, -0.24, 4.4)
TURNTABLE = [BIKE_ON_SCREEN[0], round(BIKE_ON_SCREEN[1] - 0.55, 3), BIKE_ON_SCREEN[2]]


def backdrop():
    """The renderer demo's lit track, sky and UI camera, shown behind the menu, with the menu's own
    camera looking over the showroom's turntable at the track."""
    demo = pathlib.Path(__file__).resolve().parents[2] / "assets" / "scenes" / "demo.json"
    source = re.sub(r"^\s*//.*$", "", demo.read_text(encoding="utf-8"), flags=re.M)
    keep = {"Materials", "Sun", "Main Camera", "UI Camera", "Ground", "Track"}
    objects = [o for o in json.loads(source)["objects"] if o["name"] in keep]
    for o in objects:
        if o["name"] == "Main Camera":
            o["position"] = CAMERA
            o["rotation"] = look_rotation(CAMERA, LOOK_AT)
    return objects


def mesh(name, shape, material, position, rotation=None, scale=None, components=(), children=(), active=True):
    o = {"name": name, "position": list(position),
         "components": [{"MeshRenderer": {"mesh": shape, "material": material}}, *components]}
    if rotation:
        o["rotation"] = list(rotation)
    if scale:
        o["scale"] = list(scale)
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def showroom():
    """The turntable with the four bikes on it; the menu shows one of them at a time."""
    bike_models = [bikes.model(i, f"Bike{i}", active=(i == 0)) for i in range(len(bikes.BIKES))]
    for m in bike_models:
        # Its parts draw as one mesh per material, baked again each frame as the wheels turn.
        m["components"] = [{"MeshBatcher": {"everyFrame": True}}]
    return [
        {"name": bikes.MATERIAL_ROOT, "children": bikes.materials() + [
            {"name": "Turntable", "components": [{"Material": {"color": [0.55, 0.58, 0.64, 1],
                                                               "texture": "builtin/checker",
                                                               "textureScale": [4, 4]}}]},
            {"name": "Rim", "components": [{"Material": {"color": [1.0, 0.72, 0.15, 1]}}]},
        ]},
        {"name": "Showroom", "position": TURNTABLE, "children": [
            mesh("Plinth", f"cylinder:radius=1.2,height={TURNTABLE[1]:.3f},segments=32",
                 f"{bikes.MATERIAL_ROOT}/Engine", (0, -TURNTABLE[1] / 2, 0)),
            mesh("Base", "cylinder:radius=1.75,height=0.1,segments=48", f"{bikes.MATERIAL_ROOT}/Rim", (0, 0.05, 0)),
            # The bikes ride on the turning disc, so they turn with it.
            mesh("Turntable", "cylinder:radius=1.6,height=0.08,segments=48", f"{bikes.MATERIAL_ROOT}/Turntable",
                 (0, 0.12, 0), rotation=(0, 35, 0), components=[{"rotateBike": {"y": 0.5}}],
                 children=[dict(b, position=[0, 0.04, 0]) for b in bike_models]),
        ]},
    ]


def scenery():
    """What moves around the menu: balloons over the track, scrolling arrows, a bobbing coin, a
    spinning tyre and a burst of fireworks that removes itself."""
    balloon_colours = [[0.95, 0.25, 0.3, 1], [0.3, 0.6, 1.0, 1], [1.0, 0.85, 0.2, 1]]
    materials = [{"name": f"Balloon{i}", "components": [{"Material": {"color": c}}]}
                 for i, c in enumerate(balloon_colours)]
    materials += [
        {"name": "String", "components": [{"Material": {"color": [0.9, 0.9, 0.9, 1]}}]},
        {"name": "Arrows", "components": [{"Material": {"texture": "builtin/arrows", "shader": "Unlit"}}]},
        {"name": "Coin", "components": [{"Material": {"color": [1.0, 0.8, 0.15, 1]}}]},
        {"name": "Post", "components": [{"Material": {"color": [0.3, 0.3, 0.34, 1]}}]},
    ]

    def balloon(name, index, position, sweep):
        return mesh(name, "sphere:radius=0.9", f"Scenery/Materials/Balloon{index}", position,
                    components=[{"MoveBalloons": sweep}],
                    children=[mesh("String", "cylinder:radius=0.02,height=2.4", "Scenery/Materials/String",
                                   (0, -2.0, 0))])

    return {"name": "Scenery", "children": [
        {"name": "Materials", "children": materials},
        # Drifting over the track: along x, along z, and one along both that turns on each end.
        balloon("BalloonRed", 0, (-6, 9, 4), {"MoveOnX": True, "Min": -10, "Max": 8, "Speed": 1.5,
                                              "isforward": True}),
        balloon("BalloonBlue", 1, (6, 11, -10), {"MoveOnZ": True, "Min": -20, "Max": 6, "Speed": 2.0}),
        balloon("BalloonYellow", 2, (-2, 7, -4), {"MoveOnX": True, "MoveOnZ": True, "Min": -8, "Max": 4,
                                                  "Speed": 1.0, "isforward": True}),
        # A sign beside the road whose arrows run along it, and a post whose arrows climb.
        mesh("ArrowSign", "box:x=4,y=1,z=0.1", "Scenery/Materials/Arrows", (-5, 1.2, 4), rotation=(0, 90, 0),
             components=[{"MoveArrow": {"speed": 0.5}}],
             children=[mesh("Leg", "box:x=0.15,y=0.15,z=0.15", "Scenery/Materials/Post", (0, 0, 0.1))]),
        mesh("ArrowPost", "box:x=0.6,y=3,z=0.6", "Scenery/Materials/Arrows", (-4.5, 1.5, 10),
             components=[{"MoveBoxArrow": {"speed": 0.4}}]),
        # A coin bobbing above the start and a tyre spinning on its post.
        mesh("Coin", "cylinder:radius=0.6,height=0.12", "Scenery/Materials/Coin", (3.5, 2.2, 4), rotation=(90, 0, 0),
             components=[{"rotate_": {"obj_status": 1, "ping_pong_val": 0.6, "center_val": 2.2, "speed": 1.2}}]),
        mesh("Tyre", "cylinder:radius=0.7,height=0.3", f"{bikes.MATERIAL_ROOT}/Tyre", (7, 1.0, 5),
             rotation=(0, 0, 90), components=[{"rotate_": {"obj_status": 0, "x": 0, "y": 90, "z": 0}}]),
        {"name": "Fireworks", "position": [0, 12, -10],
         "components": [{"ParticleEffect": {"preset": "fireworks"}}, {"ParticlesLife": {}}]},
    ]}


# ---- the profile dialog and the message panel ----

def profile_card():
    """The main menu's corner: the player's picture and name; pressing it opens the profile."""
    return button("ProfileCard", None, [click("showLOginDlgBtn", target="Profile")], (160, 70), (280, 100),
                  [0, 0, 0, 0.35], anchor=(0, 0), children=[
                      node("menuImg", [rect((-90, 0), (84, 84)),
                                       {"RawImage": {"texture": "textures/profile_default.png",
                                                     "raycastTarget": False}}]),
                      label("Name", "Guest", (40, 14), (170, 40), 26, alignment=MIDDLE_LEFT),
                      label("Hint", "个人资料 PROFILE", (40, -22), (170, 30), 18, [0.8, 0.85, 1, 1],
                            alignment=MIDDLE_LEFT),
                  ])


def gallery_list():
    slots = [button(f"Slot{i}", "", [click("PickSlot", i, target="Profile")], (0, 150 - 56 * i), (520, 48),
                    BUTTON_BLUE, font=22) for i in range(GALLERY_SLOTS)]
    return node("galleryList", [rect((0, 0), (600, 520)), {"Image": {"color": [0.06, 0.09, 0.17, 1]}}], [
        label("Title", "选择图片  CHOOSE A PICTURE", (0, 232), (560, 44), 28),
        label("galleryFolder", "", (0, 196), (560, 30), 18, [0.75, 0.8, 0.9, 1]),
        *slots,
        button("Previous", "◀", [click("PreviousPicturePage", target="Profile")], (-200, -218), (90, 48), GREY),
        button("Next", "▶", [click("NextPicturePage", target="Profile")], (200, -218), (90, 48), GREY),
        button("Close", "X", [click("HidePicker", target="Profile")], (-30, -30), (50, 50), [0.8, 0.2, 0.2, 1],
               anchor=(1, 1)),
    ], active=False)


def profile_dialog():
    left, right = -250, 130
    countries = node("myDropDown", [rect((right + 90, -40), (300, 56)), {"Image": {"color": WHITE}},
                                 {"Dropdown": {"options": [name for name, _ in COUNTRIES], "optionSprites": FLAGS,
                                               "captionText": "./Caption", "captionImage": "./Flag",
                                               "itemHeight": 32, "itemFontSize": 20,
                                               "onValueChanged": [click("onCountryValueChange",
                                                                        target="Profile")]}}], [
        picture("Flag", FLAGS[-1], (-115, 0), (54, 36)),
        label("Caption", "USA", (30, 0), (200, 50), 24, [0.15, 0.15, 0.2, 1], alignment=MIDDLE_LEFT),
        label("Arrow", "▼", (125, 0), (40, 50), 22, [0.15, 0.15, 0.2, 1]),
    ])
    age = node("AgeField", [rect((right - 20, 40), (120, 56)), {"Image": {"color": WHITE}},
                            {"InputField": {"contentType": 2, "characterLimit": 3,
                                            "textComponent": "./Typed", "placeholder": "./Placeholder",
                                            "onEndEdit": [click("riderAge", target="Profile")]}}], [
        label("Typed", "", (0, 0), (110, 50), 26, [0.15, 0.15, 0.2, 1]),
        label("Placeholder", "年龄", (0, 0), (110, 50), 22, [0.40, 0.40, 0.45, 1]),
    ])
    box = node("Box", [rect((0, 0), (980, 580)), looks.frame(BOX)], [
        label("Title", "个人资料  PROFILE", (0, 245), (800, 60), 40),
        node("imageRenderer", [rect((left, 70), (220, 220)),
                         {"RawImage": {"texture": "textures/profile_default.png", "raycastTarget": False}}]),
        button("Choose", "选择图片  PICTURE", [click("OnPressShowPicker", target="Profile")], (left, -90),
               (300, 64), BUTTON_BLUE, font=26),
        label("DropHint", "或把图片拖到窗口上\nor drop a PNG or JPEG on the window", (left, -160), (360, 60), 18,
              [0.75, 0.8, 0.9, 1]),
        label("NameLabel", "名字 Name", (right - 150, 120), (200, 50), 26, alignment=MIDDLE_LEFT),
        label("playerName", "Guest", (right + 110, 120), (300, 50), 28, GOLD, alignment=MIDDLE_LEFT),
        label("AgeLabel", "年龄 Age", (right - 150, 40), (200, 50), 26, alignment=MIDDLE_LEFT),
        age,
        label("Age", "N/A", (right + 140, 40), (160, 50), 28, GOLD, alignment=MIDDLE_LEFT),
        label("CountryLabel", "国家 Country", (right - 150, -40), (200, 50), 26, alignment=MIDDLE_LEFT),
        countries,
        picture("profileFlag", FLAGS[-1], (right - 110, -120), (72, 48)),
        label("countryName", "USA", (right + 80, -120), (300, 50), 28, GOLD, alignment=MIDDLE_LEFT),
        label("TimeLabel", "游戏时间 Played", (right - 110, -200), (280, 50), 26, alignment=MIDDLE_LEFT),
        label("totalTimePlayed", "00h:00m:00s", (right + 150, -200), (260, 50), 30, GOLD, alignment=MIDDLE_LEFT),
        button("Close", "X", [click("crossBtn", target="Profile"), click("settingHere", target="Profile")],
               (-40, -40), (60, 60), [0.8, 0.2, 0.2, 1], anchor=(1, 1)),
        gallery_list(),
    ])
    return node("loginDlg", [stretch(), {"Image": {"color": VEIL}}], [box], active=False)


def info_panel():
    """The message panel; it hides itself when the scene starts."""
    return node("InfoPanel", [stretch(), {"Image": {"color": [0, 0, 0, 0.5]}},
                              {"Info": {"infoText": "./Box/infoText"}}], [
        node("Box", [rect((0, 0), (560, 260)), looks.frame(BOX)], [
            label("infoText", "", (0, 40), (500, 100), 40, GOLD),
            button("Ok", "好的  OK", [["InfoPanel", "HideInfo"]], (0, -70), (220, 64)),
        ]),
    ])


# ---- the panels ----

def track_card(i):
    """Track i + 1: its picture, its number on a strip below it, and the lock over the picture only."""
    return button(f"Level{i + 1}", None, [click("SelectLevel", i + 1)], (TRACK_PAD + 115 + 250 * i, 15), (230, 220),
                  [0.16, 0.24, 0.42, 1], anchor=(0, 0.5), children=[
                      picture("Picture", f"textures/tracks/track{i + 1}.png", (0, 27), (214, 150)),
                      node("Number", [rect((0, -78), (214, 44)), {"Image": {"color": [0, 0, 0, 0.45],
                                                                            "raycastTarget": False}}], [
                          label("Text", f"赛道 {i + 1}  TRACK", (0, 0), (210, 42), 26, WHITE),
                      ]),
                      node("Lock", [rect((0, 27), (214, 150)), {"Image": {"color": VEIL, "raycastTarget": False}}], [
                          picture("Icon", "textures/lock.png", (0, 0), (72, 72)),
                      ]),
                      # The fastest finish of the track on any bike; empty until it is finished.
                      label("BestTime", "", (0, -128), (230, 30), 22, GOLD),
                  ])


# The daily reward's ladder: coins for the first to the seventh day claimed in a row.
DAILY_GIFTS = [100, 150, 200, 300, 400, 500, 1000]
CLAIM_GREEN = [0.10, 0.45, 0.18, 1]


def daily_reward_panel():
    """Seven days of gifts in a row (claimed, today's, coming), the claim button and the balance;
    DailyRewardPanel colours the days and pays."""
    here = "Canvas/Reward_Panel"

    def day(i):
        return node(f"Day{i + 1}", [rect((-438 + 146 * i, -10), (130, 170)), looks.frame(BOX, touchable=False)], [
            label("Name", f"第 {i + 1} 天", (0, 58), (126, 36), 24),
            label("Label", f"DAY {i + 1}", (0, 30), (126, 26), 18),
            picture("Icon", "textures/coin.png", (0, -12), (38, 38)),
            label("Gift", f"+{DAILY_GIFTS[i]}", (0, -55), (126, 40), 28),
            label("State", "", (0, -108), (146, 30), 16),
        ])

    days = [day(i) for i in range(len(DAILY_GIFTS))]
    fields = {"gifts": DAILY_GIFTS,
              "dayBoxes": [f"{here}/Days/Day{i + 1}" for i in range(len(days))],
              "dayGifts": [f"{here}/Days/Day{i + 1}/Gift" for i in range(len(days))],
              "dayStates": [f"{here}/Days/Day{i + 1}/State" for i in range(len(days))],
              "claimedColor": [0.10, 0.35, 0.15, 1], "todayColor": BUTTON_BLUE, "comingColor": BOX,
              "claimButton": f"{here}/Claim", "claimText": f"{here}/Claim/Text",
              "statusText": f"{here}/Status", "coinsText": f"{here}/Coins/RewardCash"}
    reward = panel("Reward_Panel", "每日奖励  DAILY REWARD", [
        node("Coins", [rect((0, 160), (260, 56)), {"Image": {"color": [0, 0, 0, 0.35]}}], [
            picture("Icon", "textures/coin.png", (-95, 0), (40, 40)),
            node("RewardCash", [rect((25, 0), (180, 50)), text("0", 30, GOLD)]),
        ]),
        node("Days", [rect((0, 0), (1040, 260))], days),
        label("Status", "", (0, -168), (900, 40), 26, GOLD),
        button("Claim", "领取  CLAIM", [click("Claim", target=here)], (0, -240), (340, 84), CLAIM_GREEN, font=32),
        close_button()])
    reward["components"].append({"DailyRewardPanel": fields})
    return reward


# The list's room left and right of the cards. The list is wider than the widest screen shape's
# window by more than the 137 reference pixels the unlock scrolls it by, so that position is always
# within reach, and a drag or the wheel brings every card into view.
TRACK_PAD = 30
TRACK_LIST_WIDTH = 2 * TRACK_PAD + 6 * 230 + 5 * 20
# Reference pixels kept free above the list (the title and the banner in the top left corner) and
# below it (the unlock-all and back buttons).
TRACK_LIST_TOP, TRACK_LIST_BOTTOM = 256, 96


def track_list():
    """The track cards in a window that scrolls sideways, under the banner and above the buttons. The
    window's left edge is where LevelRect's local position 0 puts the first card."""
    here = "Canvas/LevelSelection_Panel/LevelList"
    cards = node("LevelRect", [rect((0, 0), (TRACK_LIST_WIDTH, 260), (0, 0.5), pivot=(0, 0.5)),
                               {"TrackBestTimes": {"labels": [f"{here}/LevelRect/Level{i + 1}/BestTime"
                                                              for i in range(6)]}}],
                 [track_card(i) for i in range(6)])
    return node("LevelList", [rect((20, (TRACK_LIST_BOTTOM - TRACK_LIST_TOP) / 2),
                                   (-40, -(TRACK_LIST_TOP + TRACK_LIST_BOTTOM)), (0, 0), (1, 1), pivot=(0, 0.5)),
                              {"Image": {"color": CLEAR}}, {"RectMask": {}},
                              {"ScrollRect": {"content": f"{here}/LevelRect"}}], [cards])


# Right of the banner in the top left corner on a 4:3 screen and of the profile card in the bottom
# left corner on a 16:9 one.
MENU_COLUMN_X = -140


def main():
    main_menu = panel("MainMenu_Panel", "摩托特技  MOTO STUNT", [
        coins("Coins", "TotalCashMenu"),
        profile_card(),
        button("Play", "开始  PLAY", [click("Play_button"), click("settingHere", target="Profile")], (MENU_COLUMN_X, 140),
               (320, 80), font=34),
        button("Bikes", "摩托  BIKES", [click("bikestore_button")], (MENU_COLUMN_X, 55), (320, 64), BUTTON_BLUE),
        button("Settings", "设置  SETTINGS", [click("Setting_button")], (MENU_COLUMN_X, -17), (320, 64), BUTTON_BLUE),
        button("Sound", "声音  SOUND", [click("SoundControl_button")], (MENU_COLUMN_X, -89), (320, 64), BUTTON_BLUE),
        button("Controls", "操控  CONTROLS", [click("Control_button")], (MENU_COLUMN_X, -161), (320, 64), BUTTON_BLUE),
        button("Quit", "退出  QUIT", [click("Quit_button")], (MENU_COLUMN_X, -233), (320, 64), GREY),
        button("AdcashBtn1", "看视频 +500", [click("AddCoins_button")], (-170, -110), (260, 56), GREEN,
               anchor=(1, 1)),
        button("RewardBtn", "奖励  REWARD", [click("Rewarded")], (-160, 60), (240, 64), GREEN, anchor=(1, 0)),
    ], background=CLEAR)
    quit_panel = panel("Quit_Panel", "确定退出吗？  QUIT?", [
        button("Yes", "是  YES", [click("QuitYes_button")], (-170, 0)),
        button("No", "否  NO", [click("QuitNo_button")], (170, 0), color=BUTTON_BLUE),
    ])
    settings = panel("Setting_Panel", "设置  SETTINGS", [
        toggle_row("SoundRow", "音效  Sound", "soundOn2", "soundOff2", "sound", 80),
        toggle_row("MusicRow", "音乐  Music", "musicOn2", "musicOff2", "music", -30),
        ghost_row(-140),
        quality_row(-250),
        close_button("ControlCross_button"),
    ])
    sound_panel = panel("SoundControl_panle", "声音  SOUND", [
        toggle_row("SoundRow", "音效  Sound", "soundOn", "soundOff", "sound", 60),
        toggle_row("MusicRow", "音乐  Music", "musicOn", "musicOff", "music", -60),
        close_button("ControlCross_button"),
    ])
    controls = panel("ControlSelection_Panel", "操控方式  CONTROLS", [
        # Right of the banner, which reaches below their top on a 4:3 screen.
        button("Buttons", "按键  BUTTONS", [click("ButtonControl_button")], (-90, 210), (320, 76)),
        button("Tilt", "重力感应  TILT", [click("TilltControl_button")], (250, 210), (320, 76)),
        label("TiltNote", "重力感应只在手机上可用，电脑上用方向键  Tilt needs a phone; arrow keys here", (250, 152),
              (700, 34), 18, [0.75, 0.8, 0.9, 1]),
        tilt_calibration("Canvas/ControlSelection_Panel", (0, -40)),
        button("Layout", "按键布局  TOUCH LAYOUT", [["Canvas/TouchLayout_Panel", "SetActive", True]], (200, 55),
               (360, 64), anchor=(0, 0), font=24),
        close_button("ControlCross_button"),
    ])
    # Only the control-choice panel's tilt button is greyed on hosts without a tilt sensor.
    controls["components"].append({"Controls": {"tilt": "Canvas/ControlSelection_Panel/Tilt"}})
    levels = panel("LevelSelection_Panel", "选择赛道  TRACKS", [
        coins("Coins", "TotalCashLevel"),
        track_list(),
        button("Btn2", "解锁全部赛道  UNLOCK ALL", [click("UnloclAllLevels")], (0, 50), (440, 70), GREEN,
               anchor=(0.5, 0)),
        back_button("LevelSelectionBack_button"),
    ])
    bike_names = [b["name"] for b in bikes.BIKES]
    showroom_panel = panel("BikeSelection_Panle", "选择摩托  BIKES", [
        coins("Coins", "TotalCashBike", [
            button("AdcashBtn3", "+", [click("AddCoins_button")], (-160, 0), (48, 48), GREEN, font=34)]),
        node("showProfImg", [rect((70, -300), (84, 84), (0, 1)),
                             {"RawImage": {"texture": "textures/profile_default.png", "raycastTarget": False}}]),
        node("BikeNameBox", [rect((172, 190), (420, 64)), {"Image": {"color": [0, 0, 0, 0.45],
                                                                     "raycastTarget": False}}],
             [label("bikeNameText", bike_names[0], (0, 0), (420, 60), 38, GOLD)]),
        button("Previous", "◀", [click("NewPrevious")], (-130, 0), (90, 110), [0, 0, 0, 0.4], font=44),
        button("Next", "▶", [click("NewNext")], (475, 0), (90, 110), [0, 0, 0, 0.4], font=44),
        # From the bottom edge, so that they stay on a wide screen's short height.
        button("BuyButton", None, [click("BuyBike")], (172, 90), (320, 96), GREEN, anchor=(0.5, 0), children=[
            picture("Lock", "textures/lock.png", (-125, 0), (56, 56)),
            label("Text", "购买  BUY", (20, 18), (240, 44), 30),
            node("PriceText", [rect((20, -22), (240, 40)), text("", 30, WHITE)]),
        ]),
        button("StartButton", "出发  START", [click("StartGame"), click("settingHere", target="Profile")], (172, 90),
               (320, 96), anchor=(0.5, 0), font=34),
        # From the left edge, below the previous-bike arrow, so that a 4:3 screen has it whole.
        button("Btn1", "解锁全部摩托  UNLOCK ALL", [click("UnloclAllBikes_Btn")], (215, -100), (370, 64), GREEN,
               anchor=(0, 0.5)),
        back_button("BikeSelectionBack_button"),
    ], background=CLEAR)
    watch = panel("WatchVideo_Panel", "看视频得金币  FREE COINS", [
        label("Info", "观看视频获得 500 金币", (0, 60), (800, 60), 32),
        button("AdcashBtn2", "观看视频  WATCH", [click("WatchVideo_button")], (0, -60), (360, 80), GREEN),
        close_button()])
    reward = daily_reward_panel()
    privacy = panel("PrivacyPolicy_Panel", "隐私政策  PRIVACY", [close_button()])
    free = panel("FreeCoins_Panel", "免费金币  FREE COINS", [close_button()])
    loading = panel("Loading_Panel", "", [label("Text", "加载中…  LOADING", (0, 0), (600, 80), 40)],
                    background=[0.02, 0.03, 0.06, 1])

    # Over everything, at the start after the game was stopped in the middle of a ride.
    continue_ride = panel("ContinueRide_Panel", "继续比赛？  CONTINUE YOUR RIDE?", [
        label("rideText", "", (0, 60), (800, 60), 34, GOLD),
        button("Continue", "继续  CONTINUE", [click("Continue", target="ContinueRide")], (-200, -80), (340, 84),
               GREEN, font=32),
        button("Discard", "放弃  NEW RIDE", [click("Discard", target="ContinueRide")], (200, -80), (340, 84), GREY,
               font=32),
    ], background=[0.02, 0.03, 0.06, 0.92])

    panels = [main_menu, quit_panel, settings, controls, levels, showroom_panel, watch, reward, privacy, free,
              sound_panel, loading]
    names = [p["name"] for p in panels]
    # The profile dialog and the message panel are not menu states: they open over whatever is shown.
    canvas = {"name": "Canvas", "layer": "UI", "components": [{"Canvas": {}}],
              "children": [*panels, touch_layout_panel(), profile_dialog(), info_panel(), continue_ride]}

    def at(*parts):
        return "/".join(("Canvas",) + parts)

    showroom_path = "Showroom/Turntable"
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
        "Levels": [at("LevelSelection_Panel", "LevelList", "LevelRect", f"Level{i + 1}") for i in range(6)],
        "Level_lock": [at("LevelSelection_Panel", "LevelList", "LevelRect", f"Level{i + 1}", "Lock")
                       for i in range(6)],
        "LevelRect": at("LevelSelection_Panel", "LevelList", "LevelRect"),
        "all_vehicles": [f"{showroom_path}/Bike{i}" for i in range(len(bikes.BIKES))],
        "BikePrice": BIKE_PRICES,
        "BuyButton": at("BikeSelection_Panle", "BuyButton"),
        "StartButton": at("BikeSelection_Panle", "StartButton"),
        "PriceText": at("BikeSelection_Panle", "BuyButton", "PriceText"),
        "bikeNameText": at("BikeSelection_Panle", "BikeNameBox", "bikeNameText"),
        "bikeNames": bike_names,
        "TotalCashMenu": at("MainMenu_Panel", "Coins", "TotalCashMenu"),
        "TotalCashLevel": at("LevelSelection_Panel", "Coins", "TotalCashLevel"),
        "TotalCashBike": at("BikeSelection_Panle", "Coins", "TotalCashBike"),
        "Click_Sound": "click",
        "Audio_Source": "Menu",
        "AdcashBtn1": at("MainMenu_Panel", "AdcashBtn1"),
        "Adcash_Btn1": at("MainMenu_Panel", "AdcashBtn1"),
        "AdcashBtn2": at("WatchVideo_Panel", "AdcashBtn2"),
        "Adcash_Btn2": at("WatchVideo_Panel", "AdcashBtn2"),
        "AdcashBtn3": at("BikeSelection_Panle", "Coins", "AdcashBtn3"),
        "Adcash_Btn3": at("BikeSelection_Panle", "Coins", "AdcashBtn3"),
        "RewardBtn": at("MainMenu_Panel", "RewardBtn"),
        # A green of its own under white text, readable as every button's (4.5 : 1 or more).
        "videoAvaiable": [0.05, 0.52, 0.22, 1],
        "Btn1": at("BikeSelection_Panle", "Btn1"),
        "Btn2": at("LevelSelection_Panel", "Btn2"),
        "CrossButtons": [at(p, "Cross") for p in ["Setting_Panel", "SoundControl_panle", "ControlSelection_Panel",
                                                   "LevelSelection_Panel", "BikeSelection_Panle",
                                                   "WatchVideo_Panel", "Reward_Panel", "PrivacyPolicy_Panel",
                                                   "FreeCoins_Panel"]],
    }
    dialog = at("loginDlg", "Box")
    profile = [
        {"LoginInfo": {"loginDlg": at("loginDlg"), "totalTimePlayed": f"{dialog}/totalTimePlayed",
                       "Age": f"{dialog}/Age", "countryName": f"{dialog}/countryName",
                       "myDropDown": f"{dialog}/myDropDown", "profileFlag": f"{dialog}/profileFlag",
                       "flags": FLAGS, "playerName": f"{dialog}/playerName"}},
        {"PickerController": {"imageRenderer": f"{dialog}/imageRenderer",
                              "menuImg": at("MainMenu_Panel", "ProfileCard", "menuImg"),
                              "showProfImg": at("BikeSelection_Panle", "showProfImg"),
                              "galleryList": f"{dialog}/galleryList",
                              "gallerySlots": [f"{dialog}/galleryList/Slot{i}" for i in range(GALLERY_SLOTS)],
                              "galleryFolder": f"{dialog}/galleryList/galleryFolder"}},
    ]
    scene = {"objects": [
        # The music player starts before the menu controller, which applies the music setting to it.
        {"name": "Music", "components": [{"AudioSource": {"clip": "music", "loop": True, "playOnAwake": True}},
                                         {"MusicController": {"Audio_Source": "Music"}}]},
        # The picture holder comes before the profile, which hands it the stored picture.
        {"name": "carryPic", "components": [{"carryPic": {}}]},
        *backdrop(),
        *showroom(),
        scenery(),
        canvas,
        # The AdMob manager starts before the menu shows its banner (it is normally kept from the
        # start-up scenes, where it starts long before).
        {"name": "AdsManager", "components": [{"AdsManager": {
            "adMobUnitId": "ca-app-pub-3940256099942544/6300978111", "isDebugLog": False}}]},
        {"name": "Menu", "components": [{"AudioSource": {"playOnAwake": False}}, {"MenuManager": menu}]},
        {"name": "Profile", "components": profile},
        # Draws at the stored quality (the one found for this GL at the first start) and switches it.
        {"name": "Quality", "components": [{"QualitySetting": {
            level + "On": at("Setting_Panel", "QualityRow", level.capitalize(), level + "On")
            for level in ("low", "medium", "high")}}]},
        # Last, once the menu has chosen its screen: the profile dialog opens by itself on a first run.
        {"name": "StartUp", "components": [{"StartBindings": {"onStart": [["Profile", "ShowLoginDlg"]]}}]},
        {"name": "ContinueRide", "components": [{"ContinueRide": {
            "ContinueRide_Panel": at("ContinueRide_Panel"), "rideText": at("ContinueRide_Panel", "rideText")}}]},
    ]}
    out = pathlib.Path(__file__).resolve().parents[2] / "assets" / "scenes" / "menu.json"
    out.write_text("// The menu scene. Made by tools/scenes/menu.py: change that, then run it.\n" +
                   json.dumps(scene, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
