#!/usr/bin/env python3
"""Writes assets/scenes/GamePlay.json: the ride's bikes, tracks, weather, cameras and panels.

The scene holds all four bikes and all six tracks, hidden; the set-up component shows the chosen
ones when the scene is created. Every track starts at the world origin with the bike facing -Z.
Run it after a change (an argument writes elsewhere, for the check that the file is up to date):
    python3 tools/scenes/gameplay.py [OUT.json]
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import bike_sounds  # noqa: E402
import bikes  # noqa: E402
import looks  # noqa: E402
import rider  # noqa: E402
from menu import (BUTTON_BLUE, GOLD, GREEN, GREY, MIDDLE_CENTER, PANEL, WHITE,  # noqa: E402
                  button, label, node, rect, stretch, tilt_calibration)
from tracks import route as track_route  # noqa: E402
from tracks import skies, tracks  # noqa: E402

RED = [0.80, 0.20, 0.20, 1]
HUD = [0.15, 0.18, 0.25, 0.65]
TICK = [0.30, 0.90, 0.40, 1]
BLUE_TEXT = [0.35, 0.65, 1.0, 1]
# The end panels' frames show it until the player's own picture comes.
PROFILE_DEFAULT = "textures/profile_default.png"


def click(operation, argument=None):
    return ["GameManager", operation] if argument is None else ["GameManager", operation, argument]


def replay(operation):
    return ["RideRecorder", operation]


def replay_button(pos, anchor=(0.5, 0.5), active=True, size=(240, 64)):
    """Shows the last seconds again."""
    return button("ReplayButton", "回放  REPLAY", [replay("OnButtonReplay")], pos, size, BUTTON_BLUE,
                  anchor=anchor, active=active)


def replay_panel():
    """The replay's controls along the bottom; the ride stands still behind them."""
    return node("ReplayPanel", [stretch()], [
        label("Title", "回放  REPLAY", (0, -60), (600, 70), 40, GOLD, anchor=(0.5, 1)),
        button("CameraButton", None, [replay("NextCamera")], (-390, 70), (300, 70), BUTTON_BLUE, anchor=(0.5, 0),
               children=[label("cameraText", "追拍  CHASE", (0, 0), (290, 60), 28)]),
        button("PauseButton", "暂停  PAUSE", [replay("PauseReplay")], (-90, 70), (260, 70), BUTTON_BLUE,
               anchor=(0.5, 0)),
        button("SlowButton", "慢放  SLOW", [replay("SlowMotion")], (190, 70), (260, 70), BUTTON_BLUE, anchor=(0.5, 0)),
        button("CloseButton", "返回  BACK", [replay("CloseReplay")], (440, 70), (200, 70), GREY, anchor=(0.5, 0)),
    ], active=False)


# ---- the world: materials and pieces ----

def material(name, **fields):
    return {"name": name, "components": [{"Material": fields}]}


def materials():
    sky = {"name": "Sky", "components": [
        {"Material": {"shader": "Sky", "topColor": [0.16, 0.36, 0.76, 1], "horizonColor": [0.84, 0.88, 0.95, 1],
                      "groundColor": [0.33, 0.31, 0.28, 1]}},
        {"Skybox": {}}]}
    return {"name": "Materials", "children": [
        # The ground and the track's surfaces are laid from the world: the same grain on every size of piece.
        material("Valley", texture="builtin/grass", worldUv=7),
        material("Road", texture="builtin/asphalt", worldUv=9),
        material("RoadRed", texture="builtin/asphalt", color=[1.0, 0.72, 0.64, 1], worldUv=9),
        material("RoadSand", texture="builtin/concrete", color=[0.95, 0.84, 0.62, 1], worldUv=6),
        material("RoadNight", texture="builtin/asphalt", color=[0.78, 0.82, 1.0, 1], worldUv=9, glossiness=0.25),
        material("RoadIce", texture="builtin/concrete", color=[0.84, 0.93, 1.0, 1], worldUv=6, glossiness=0.7),
        material("RoadMoss", texture="builtin/asphalt", color=[0.80, 0.95, 0.72, 1], worldUv=9),
        # Kickers and ramps: painted steel with hazard stripes.
        material("Ramp", texture="builtin/hazard", worldUv=3, glossiness=0.4),
        material("Loop", texture="builtin/metal", color=[0.45, 0.62, 0.85, 1], worldUv=4, glossiness=0.6),
        material("Rail", texture="builtin/concrete", worldUv=2),
        material("Gate", texture="builtin/hazard", color=[1.0, 0.55, 0.45, 1], worldUv=2, glossiness=0.4),
        material("Arrow", color=[1.0, 0.80, 0.10, 1]),
        material("SignBoard", color=[0.10, 0.20, 0.45, 1]),
        material("Chequer", texture="builtin/checker", color=[1, 1, 1, 1], textureScale=[8, 1]),
        material("SavePaint", color=[0.20, 0.75, 0.35, 1], glossiness=0.3),
        material("Post", texture="builtin/metal", color=[0.40, 0.40, 0.44, 1], worldUv=2, glossiness=0.5),
        material("Tyre", texture="builtin/rubber", color=[1, 1, 1, 1]),
        material("Chrome", texture="builtin/metal", color=[0.95, 0.96, 1.0, 1], glossiness=0.9),
        material("Seat", color=[0.12, 0.10, 0.10, 1], glossiness=0.2),
        sky,
    ]}


# ---- weather: one object per track, carried by the main camera so it falls around the rider ----

def weather():
    rain = {"ParticleEffect": {"preset": "rain"}}
    storm = {"ParticleEffect": {"preset": "rain", "emissionRate": 900, "speed": -20}}
    smoke = {"ParticleEffect": {"preset": "smoke", "emitterSize": [30, 0, 30], "emissionRate": 30, "startSize": 2,
                                "endSize": 6, "lifetime": 6}}
    fog = {"ParticleEffect": {"preset": "smoke", "emitterSize": [40, 4, 40], "emissionRate": 40, "startSize": 4,
                              "endSize": 9, "lifetime": 8, "speed": 0.2,
                              "startColor": [0.85, 0.88, 0.92, 0.35], "endColor": [0.9, 0.9, 0.95, 0]}}
    return [
        {"name": "Track1Clear", "active": False},
        {"name": "Track2Rain", "active": False, "position": [0, 10, -12], "components": [rain]},
        {"name": "Track3Smoke", "active": False, "position": [0, -4, -20], "components": [smoke]},
        {"name": "Track4Fog", "active": False, "position": [0, -2, -20], "components": [fog]},
        {"name": "Track5Clear", "active": False},
        {"name": "Track6Storm", "active": False, "position": [0, 10, -12], "components": [storm]},
    ]


# ---- the four bikes ----

# Each bike's rider wears a suit that stands out from its paint (tools/scenes/rider.py's suits).
RIDER_SUITS = [2, 0, 3, 1]
# The model's ground (its wheels' contact at rest) under the main body: the chassis holds the body's
# centre 0.63 m over the road, and the main body sits 0.1 m above the bike's centre.
MODEL_DROP = -0.73


def effect(name, fields, position=(0, 0, 0), rotation=None):
    """A particle effect with every field written out (a preset would overwrite those sorted before it)."""
    base = {"playOnAwake": True, "looping": True, "emissionRate": 0, "burstCount": 0, "lifetime": 1,
            "speed": 1, "spreadAngle": 20, "emitterSize": [0, 0, 0], "gravity": 0, "drag": 0, "startSize": 0.1,
            "endSize": 0.1, "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0], "additive": False,
            "stretch": False, "maxParticles": 100}
    o = {"name": name, "position": list(position), "components": [{"ParticleEffect": {**base, **fields}}]}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def bike_effects():
    """Dust thrown up and back from the rear tyre, sparks where the frame scrapes: both fed by BikeEffects."""
    return [
        effect("Dust", {"lifetime": 1.0, "speed": 2.5, "spreadAngle": 40, "emitterSize": [0.3, 0, 0.1],
                        "gravity": -0.03, "drag": 1.5, "startSize": 0.4, "endSize": 1.8,
                        "startColor": [0.52, 0.45, 0.36, 0.6], "endColor": [0.66, 0.6, 0.52, 0],
                        "maxParticles": 150}, (0, -0.63, 0.75), (55, 0, 0)),
        effect("Sparks", {"lifetime": 0.45, "speed": 5, "spreadAngle": 55, "gravity": 1, "drag": 0.6,
                          "startSize": 0.06, "endSize": 0.02, "startColor": [1, 0.9, 0.5, 1],
                          "endColor": [1, 0.35, 0.05, 0], "additive": True, "stretch": True, "maxParticles": 200},
               (0, -0.5, 0), (35, 0, 0)),
    ]


def nitro_flame():
    """Blue at the pipe, orange at its tip: out of the exhaust, backwards, while the nitro burns."""
    return effect("NitroFlame", {"playOnAwake": False, "emissionRate": 120, "lifetime": 0.22, "speed": 6,
                                 "spreadAngle": 8, "startSize": 0.32, "endSize": 0.08,
                                 "startColor": [0.45, 0.65, 1, 1], "endColor": [1, 0.45, 0.1, 0],
                                 "additive": True, "maxParticles": 60}, rotation=(90, 0, 0))


# The light, agile bike runs the second controller and its rider, who is thrown off at hurdles.
STUNT_BIKE = 3
# The main body sits this far above the bike's object.
BODY_LIFT = 0.1


def bike(number):
    """A bike root at the start line with its frame collider, engine sound, controller, views, rider,
    moving parts and effects; its model is the showroom's (tools/scenes/bikes.py)."""
    name = f"Bike{number}"
    body = f"{name}/Body"
    model = f"{body}/Model"
    fit = bikes.fittings(number)
    # The rider sits on the model's seat, seen from the main body.
    seat = (fit["seat"][0], round(fit["seat"][1] + MODEL_DROP, 3), fit["seat"][2])
    front_radius, rear_radius = bikes.wheel_radii(number)
    shape = bikes.model(number, "Model", extra=[])
    for child in shape["children"]:
        if child["name"] == "ExhaustTip":
            child["children"] = [nitro_flame()]
    shape["position"] = [0, MODEL_DROP, 0]
    stunt = number == STUNT_BIKE
    animation = rider.bike_animation(name, body, "MainCam", stunt=not stunt)
    next(iter(animation.values()))["IKPoints"] = [f"{model}/Steering/RightGrip", f"{model}/Steering/LeftGrip",
                                                  f"{model}/RightPeg", f"{model}/LeftPeg"]
    seated = rider.seated(RIDER_SUITS[number], seat=seat)
    views = [f"{name}/HighView", f"{name}/NearView"]
    if stunt:
        # The second controller's rider sits on the bike's own object, where it is put back after
        # a fall, so the body's lift is added to the seat.
        seated["position"] = [seated["position"][0], round(seated["position"][1] + BODY_LIFT, 3),
                              seated["position"][2]]
        controller = {"StuntMotorcycleController": {"handling": f"bike{number}", "engineSound": name,
                                                    "cameraViews": views}}
    else:
        controller = {"MotorbikeController": {"handling": f"bike{number}", "mainBody": body, "engineSound": name,
                                              "cameraViews": views, **bike_sounds.controller_fields(name)}}
    return {"name": name, "tag": "Player", "active": False, "components": [
        {"RigidBody": {"mass": 180, "angularDrag": 0.05}},
        # The frame reaches below the wheel mounts: a hard landing then rests the bike on its suspension,
        # never with the wheels' rays starting under the road.
        {"BoxCollider": {"size": [0.4, 0.5, 1.5], "center": [0, 0.05, 0]}},
        {"AudioSource": {"clip": "engine", "loop": True, "volume": 0.5}},
        controller,
        # The wheels roll with the road, the bars turn and both springs work.
        {"BikeWheels": {"frontWheel": f"{model}/Steering/Fork/FrontWheel", "rearWheel": f"{model}/SwingArm/RearWheel",
                        "steering": f"{model}/Steering", "frontFork": f"{model}/Steering/Fork",
                        "swingArm": f"{model}/SwingArm", "frontRadius": front_radius, "rearRadius": rear_radius}},
        {"BikeEffects": {"dustRate": 70, "dust": f"{name}/Dust", "sparks": f"{name}/Sparks",
                         "nitroFlame": f"{model}/ExhaustTip/NitroFlame"}},
        # Blinks the bike and its rider for whoever asks.
        {"HideShowPlayer": {}},
        # The rider: fed the bike's speed, steering and ground, pinned to it, thrown off at a hurdle.
        animation,
    ], "children": [
        # The bike's parts (and the first controller's rider) draw as one mesh per material, baked
        # again each frame.
        {"name": "Body", "position": [0, BODY_LIFT, 0],
         "components": ([] if stunt else [rider.body_animator()]) + [{"MeshBatcher": {"everyFrame": True}}],
         "children": [shape] if stunt else [shape, seated]},
        *([seated] if stunt else []),
        # The further views ride as well as the chase: high and far behind, then low and close behind,
        # both looking down the road ahead (the rig takes them in the bike's heading alone).
        {"name": "HighView", "position": [0, 4.2, 9.0], "rotation": [-17, 0, 0]},
        {"name": "NearView", "position": [0, 2.0, 4.0], "rotation": [-16, 0, 0]},
        *bike_effects(),
        rider.event_point(),
        rider.crash_sound(),
        *bike_sounds.children(),
    ]}


def bikes_in_scene():
    return [bike(n) for n in range(len(bikes.BIKES))]


# ---- the interface ----

# Seconds a held riding button takes to reach full: the gas opens almost at once, so the bike is away
# from the line when the thumb goes down; the others keep the gentle ramp that steers and brakes finely.
GAS_RAMP = 0.3
RAMP = 3


def hud_button(name, pos, size, anchor, negative=False, active=True, ramp=RAMP):
    """A riding button, its icon on a rounded frame: held, its input ramps up over `ramp` seconds."""
    return node(name, [rect(pos, size, anchor), looks.frame(HUD),
                       {"InputEvents": {"Negative": negative, "sensitivity": ramp}}], [looks.icon(name)], active)


def panel(name, title, children, background=PANEL, active=False):
    return node(name, [stretch(), {"Image": {"color": background}}],
                [label("Title", title, (0, -70), (900, 80), 44, anchor=(0.5, 1)), *children], active=active)


def choice(name, text, binding, indicator, pos, shown):
    """A button with a bar under it; the controller shows the bar of the chosen setting."""
    tick = node(indicator, [rect((0, -38), (240, 8)), {"Image": {"color": TICK, "raycastTarget": False}}],
                active=shown)
    return button(name, text, [binding], pos, (260, 64), BUTTON_BLUE, children=[tick])


def pad_shortcut(ui_button, pad_button):
    """The button also answers a gamepad's button, as if tapped."""
    ui_button["components"].append({"PadShortcut": {"button": pad_button}})
    return ui_button


GHOST_TINT = [0.35, 0.85, 1.0, 0.8]


def ride_hud():
    """What the rider reads while riding, none of it taking a touch: the timer and the coins beside the
    pause button, the track line at the top centre (the finish at its right end; its checkpoints, the
    ghost and the bike on it) clear of the utility buttons on a 4:3 screen, the speed at the bottom
    between the steering and the throttle buttons, and the ghost's "BEST" tag that follows it on the
    screen. It lies under the riding buttons: one the player drags over it stays in sight and pressable."""
    here = "Canvas/GamePlayPanel/RideHud/"
    shade = [0, 0, 0, 0.35]

    def readout(name, pos, size, font, color, anchor, icon=None):
        # Beside an icon the figures move over to its right.
        inset = [rect((18, 0), (-36, 0), (0, 0), (1, 1))] if icon else [stretch()]
        children = [node("Text", [*inset, {"Text": {"text": "", "fontSize": font, "color": color,
                                                    "alignment": MIDDLE_CENTER, "raycastTarget": False}}])]
        # Every character the readout will show, drawn all but invisibly from the first frame: the glyphs
        # are made then, not in the middle of the ride when a digit first comes up.
        children.append(node("Glyphs", [stretch(), {"Text": {"text": "0123456789:km/h", "fontSize": font,
                                                             "color": [1, 1, 1, 0.004], "raycastTarget": False}}]))
        if icon:
            children.append(node("Icon", [rect((22, 0), (28, 28), (0, 0.5)),
                                          {"Image": {"sprite": icon, "color": WHITE, "raycastTarget": False}}]))
        return node(name, [rect(pos, size, anchor), {"Image": {"color": shade, "raycastTarget": False}}], children)

    def mark(name, size, color, active=True):
        return node(name, [rect((0, 0), size, (0, 0.5)), {"Image": {"color": color, "raycastTarget": False}}],
                    active=active)

    # Clear of the crash's replay button above it and the save point's notice below it.
    line = node("ProgressLine", [rect((0, -104), (360, 6), (0.5, 1)),
                                 {"Image": {"color": [1, 1, 1, 0.45], "raycastTarget": False}}], [
        node("Checkpoints", [stretch()]),
        node("Finish", [rect((0, 0), (4, 22), (1, 0.5)), {"Image": {"color": WHITE, "raycastTarget": False}}]),
        mark("GhostMark", (10, 16), GHOST_TINT[:3] + [1], active=False),
        mark("PlayerMark", (14, 22), [1, 0.35, 0.2, 1]),
    ])
    tag = node("GhostLabel", [rect((0, 0), (90, 30), (0, 0)), {"Image": {"color": shade, "raycastTarget": False}}], [
        node("Text", [stretch(), {"Text": {"text": "BEST", "fontSize": 20, "color": GHOST_TINT[:3] + [1],
                                           "alignment": MIDDLE_CENTER, "raycastTarget": False}}])], active=False)
    points = [[x, n, z] for n in range(1, 7) for (x, z) in (p["at"] for p in track_route(n))]
    return node("RideHud", [stretch(), {"RideHud": {
        "timerText": here + "Timer/Text", "speedText": here + "Speed/Text", "coinsText": here + "Coins/Text",
        "progressLine": here + "ProgressLine", "playerMark": here + "ProgressLine/PlayerMark",
        "ghostMark": here + "ProgressLine/GhostMark", "ghostLabel": here + "GhostLabel", "camera": "MainCam",
        "routePoints": [[round(v, 2) for v in p] for p in points]}}], [
        tag,
        readout("Timer", (210, -34), (140, 44), 28, WHITE, (0, 1)),
        readout("Coins", (355, -34), (130, 44), 26, GOLD, (0, 1), icon="textures/coin.png"),
        line,
        readout("Speed", (0, 60), (200, 64), 36, WHITE, (0.5, 0)),
    ])


def gameplay_panel():
    b = "Canvas/GamePlayPanel/"
    buttons = [
        hud_button("LeftSteerInput", (110, 110), (150, 150), (0, 0), negative=True),
        hud_button("RightSteerInput", (290, 110), (150, 150), (0, 0)),
        hud_button("GasInput", (-110, 110), (150, 150), (1, 0), ramp=GAS_RAMP),
        hud_button("BackInput", (-290, 110), (150, 150), (1, 0), negative=True),
        hud_button("TiltBack", (-290, 110), (150, 150), (1, 0), negative=True, active=False),
        hud_button("HandBrake", (-110, 290), (130, 110), (1, 0)),
        hud_button("Shift", (-290, 290), (130, 110), (1, 0)),
        hud_button("CamerSwitch", (-70, -60), (110, 80), (1, 1)),
        hud_button("ControlSwitch", (-190, -60), (110, 80), (1, 1)),
        hud_button("BikeReset", (-310, -60), (110, 80), (1, 1)),
    ]
    names = ["GasInput", "BackInput", "TiltBack", "LeftSteerInput", "RightSteerInput", "HandBrake", "Shift",
             "CamerSwitch", "ControlSwitch", "BikeReset"]
    # The nitro overlay lies under the buttons; the camera rig fades it in while nitro is used fast.
    blur = node("BlurImage", [stretch(), {"CanvasGroup": {"alpha": 0, "interactable": False, "blocksRaycasts": False}},
                              {"Image": {"color": [1, 0.55, 0.1, 0.35], "raycastTarget": False}}])
    pause = pad_shortcut(button("PauseButton", None, [click("OnButtonPause")], (70, -60), (90, 80), GREY,
                                anchor=(0, 1), children=[looks.icon("PauseButton")]), "Start")
    # The riding buttons go where the player's touch layout for this screen shape has them.
    # The replay button is offered once the rider has been thrown off.
    crash_replay = replay_button((0, -60), anchor=(0.5, 1), active=False)
    return node("GamePlayPanel", [stretch(), {"ButtonUI": {n: b + n for n in names}}, {"ButtonLayout": {}}],
                [blur, ride_hud(), *buttons, pause, crash_replay])


def main_scene():
    c = "Canvas/"
    pause = panel("PausePanel", "暂停  PAUSED", [
        pad_shortcut(button("Resume", "继续  RESUME", [click("OnButtonResume")], (0, 150), (360, 76)), "Start"),
        button("Restart", "重来  RESTART", [click("OnButtonRestart")], (0, 70), (360, 70), BUTTON_BLUE),
        button("Home", "主页  HOME", [click("OnButtonHome")], (0, -5), (360, 70), GREY),
        # The rows end above the buttons along the bottom edge on a wide screen's short height.
        node("SoundRow", [rect((0, -90), (700, 80))], [
            label("Label", "音效  Sound", (-250, 0), (200, 60), 30),
            choice("SoundOnButton", "开  ON", click("ChangeSound", True), "soundOn", (-10, 0), True),
            choice("SoundOffButton", "关  OFF", click("ChangeSound", False), "soundOff", (270, 0), False),
        ]),
        node("ControlRow", [rect((0, -170), (700, 80))], [
            label("Label", "操控  Control", (-250, 0), (200, 60), 30),
            choice("TiltButton", "重力  TILT", click("TilltControl_button"), "tiltControl", (-10, 0), False),
            choice("ButtonsButton", "按键  BUTTONS", click("ButtonControl_button"), "ButtonControl", (270, 0), True),
        ]),
        button("TiltSetup", "重力校准  TILT SETUP", [[c + "PausePanel/TiltPanel", "SetActive", True]], (170, 60),
               (280, 60), BUTTON_BLUE, anchor=(0, 0), font=24),
        button("RateUs", "评分  RATE", [click("RateUs_button")], (-120, 60), (200, 60), GREEN, anchor=(1, 0)),
        button("Grade", "画质  LOOK", [click("TestOnButtonPostProcessing")], (-340, 60), (200, 60), BUTTON_BLUE,
               anchor=(1, 0)),
        # The tilt calibration over the pause menu; the ride steers by it from the next frame.
        panel("TiltPanel", "重力校准  TILT SETUP", [
            tilt_calibration(c + "PausePanel/TiltPanel", (0, -30)),
            button("Cross", "X", [[c + "PausePanel/TiltPanel", "SetActive", False]], (-40, -40), (60, 60), RED,
                   anchor=(1, 1)),
        ], background=[0.05, 0.07, 0.12, 0.97]),
    ], background=[0.05, 0.07, 0.12, 0.9])

    # The dialog of the completion panel: its animation (when it comes) drives the count-up.
    dialog_path = c + "CompletePanel/Dialog/"
    complete_anim = {"BlueTextObj": dialog_path + "BlueTextObj", "WhiteTextObj": dialog_path + "WhiteTextObj",
                     "CounterText": dialog_path + "CounterText", "CounterTick": "tick", "startSound": "chime",
                     "AdSource": "."}
    # Short enough to leave the title clear on a 20:9 screen, where the canvas is shallower.
    dialog_components = [rect((0, -30), (940, 520)), looks.frame([0.12, 0.18, 0.32, 0.96]),
                         {"AudioSource": {"playOnAwake": False}}]
    # HandleCompleteAnim holds an Animator, so it joins the scene together with the animator.
    animator = complete_panel_animator()
    if animator is not None:
        dialog_components += [animator, {"HandleCompleteAnim": {**complete_anim, "animtr": "."}}]
    complete = panel("CompletePanel", "完成！  COMPLETE", [
        node("Dialog", dialog_components, [
            label("BlueTextObj", "太棒了  GREAT RIDE", (0, 210), (700, 60), 40, BLUE_TEXT),
            label("WhiteTextObj", "赛道完成  TRACK COMPLETE", (0, 150), (700, 50), 30),
            node("compDlgPic", [rect((-300, 20), (150, 150)), {"RawImage": {"texture": PROFILE_DEFAULT}}]),
            label("playerNameCd", "", (-300, -80), (260, 50), 28, GOLD),
            label("TimeLabel", "时间  TIME", (40, 60), (300, 50), 28),
            label("CounterText", "00:00", (40, -10), (300, 80), 56, GOLD),
            # Three stars that the panel's animation lands one by one.
            *[node(f"Star{i}", [rect((-10 + 70 * (i - 1), -135), (56, 56)),
                                {"Image": {"sprite": "textures/star.png", "color": GOLD, "raycastTarget": False}}],
                   active=False)
              for i in (1, 2, 3)],
            label("Reward", "+500 金币  COINS", (60, -80), (400, 50), 30, GOLD),
            node("CoinIcon", [rect((-100, -80), (40, 40)), {"Image": {"sprite": "textures/coin.png",
                                                                      "raycastTarget": False}}]),
            # The best time of the track on this bike, or the record this ride set.
            label("BestTimeText", "", (270, 10), (330, 44), 24, WHITE),
            label("NewRecord", "新纪录！  NEW RECORD", (270, 60), (330, 44), 26, GOLD),
            button("Next", "下一关  NEXT", [click("OnButtonNext")], (113, -200), (216, 70), GREEN),
            button("Restart", "重来  RESTART", [click("OnButtonRestart")], (-113, -200), (216, 70), BUTTON_BLUE),
            button("Home", "主页  HOME", [click("OnButtonHome")], (-339, -200), (216, 70), GREY),
        ]),
        # The close buttons appear a few seconds after the panel.
        # Right of the banner, which the end panels show in the top left corner.
        button("CrossLeft", "X", [click("OnButtonHome")], (280, -40), (60, 60), RED, anchor=(0, 1)),
        button("CrossRight", "X", [click("OnButtonHome")], (-40, -40), (60, 60), RED, anchor=(1, 1)),
        # In the dialog's row of buttons, where it covers nothing on any screen shape.
        replay_button((339, -230), size=(216, 70)),
    ])
    fail = panel("FailPanel", "失败  FAILED", [
        node("failDlgPic", [rect((0, 120), (150, 150)), {"RawImage": {"texture": PROFILE_DEFAULT}}]),
        label("playerNameFd", "", (0, 10), (400, 50), 30, GOLD),
        button("Restart", "重来  RESTART", [click("OnButtonRestart")], (-170, -120), (300, 76)),
        button("Home", "主页  HOME", [click("OnButtonHome")], (170, -120), (300, 76), GREY),
        replay_button((0, -230)),
    ])
    # "hidden" is shown at the first fall and stays.
    hidden = label("hidden", "最后一次机会  LAST CHANCE", (0, 120), (700, 60), 34, GOLD)
    hidden["active"] = False
    revival = panel("RevivalPanel", "复活？  REVIVE?", [
        hidden,
        button("onchanceReviveBtn", "免费复活  REVIVE", [click("AfterVideoComplete")], (0, 0), (400, 84), GREEN),
        button("watchvideoToReviveBtn", "看视频复活  WATCH VIDEO", [click("OnButtonWatchVideo")], (0, -100), (440, 76),
               BUTTON_BLUE),
        # The close control: shown five seconds into the offer.
        button("RevivalCrossBtn", "X", [click("LevelFail")], (-40, -40), (60, 60), RED, anchor=(1, 1),
               active=False),
        replay_button((0, -200)),
    ], background=[0.02, 0.02, 0.05, 0.8])
    reward = panel("RewardPanel", "奖励  REWARD", [
        label("Info", "奖励即将推出", (0, 0), (800, 60), 32),
        button("Close", "X", [click("CloseReward")], (-40, -40), (60, 60), RED, anchor=(1, 1)),
    ])
    fireworks_panel = node("FireworksPanel", [stretch()], [
        label("Title", "恭喜！  WELL DONE!", (0, -90), (900, 90), 56, GOLD, anchor=(0.5, 1)),
        button("Skip", "跳过  SKIP", [click("OnButtonSkipFireWorks")], (-160, 70), (240, 70), anchor=(1, 0)),
    ], active=False)
    fade = node("FadePanel", [stretch(), {"Image": {"color": [0, 0, 0, 0]}}], active=False)
    popup = node("SavePositionPopUp", [rect((0, -150), (520, 70), (0.5, 1)), {"Image": {"color": [0, 0, 0, 0.6]}}],
                 [label("Text", "位置已保存  POSITION SAVED", size=(500, 60), font=30, color=TICK)], active=False)
    # Drawn in this order: the fade covers the ride and the HUD, the panels lie over the fade.
    canvas = {"name": "Canvas", "layer": "UI", "components": [{"Canvas": {}}],
              "children": [gameplay_panel(), fireworks_panel, popup, fade, pause, complete, fail, revival, reward,
                           replay_panel()]}

    manager = {
        "GamePlayPanel": c + "GamePlayPanel", "PausePanel": c + "PausePanel", "FadePanel": c + "FadePanel",
        "CompletePanel": c + "CompletePanel", "RevivalPanel": c + "RevivalPanel", "FailPanel": c + "FailPanel",
        "FireworksPanel": c + "FireworksPanel", "RewardPanel": c + "RewardPanel",
        "SavePositionPopUp": c + "SavePositionPopUp", "BlurImage": c + "GamePlayPanel/BlurImage",
        "soundOn": c + "PausePanel/SoundRow/SoundOnButton/soundOn",
        "soundOff": c + "PausePanel/SoundRow/SoundOffButton/soundOff",
        "tiltControl": c + "PausePanel/ControlRow/TiltButton/tiltControl",
        "ButtonControl": c + "PausePanel/ControlRow/ButtonsButton/ButtonControl",
        "UIcam": "UIcam", "Blankcamera": "Blankcamera", "MainCam": "MainCam",
        "Click_Sound": "click", "Audio_Source": "GameManager",
        "watchvideoToReviveBtn": c + "RevivalPanel/watchvideoToReviveBtn",
        "onchanceReviveBtn": c + "RevivalPanel/onchanceReviveBtn",
        "hidden": c + "RevivalPanel/hidden",
        "CrossButtons": [c + "CompletePanel/CrossLeft", c + "CompletePanel/CrossRight"],
        "RevivalCrossBtn": c + "RevivalPanel/RevivalCrossBtn",
    }
    setup = {
        "Players": [f"Bike{i}" for i in range(4)],
        "Levels": [f"Track{i}" for i in range(1, 7)],
        "SkyBoxe": "Materials/Sky",
        "SkyBoxes": skies(),
        "RainSmoke": [f"MainCam/Weather/{w['name']}" for w in weather()],
    }
    return {"objects": [
        materials(),
        # Each track's sun is in its world (tools/scenes/tracks/worlds.py).
        # The set-up comes first: its created hook shows the chosen bike and track before anything starts.
        {"name": "ChangePlayer", "components": [{"ChangePlayerInGamePlayTest": setup}]},
        {"name": bikes.MATERIAL_ROOT, "children": bikes.materials()},
        # Draws at the quality chosen in the menu's settings.
        {"name": "Quality", "components": [{"QualitySetting": {}}]},
        *bikes_in_scene(),
        *tracks(),
        # The AdMob manager is normally kept from the start-up scenes; one here serves a ride started directly.
        {"name": "AdsManager", "components": [{"AdsManager": {
            "adMobUnitId": "ca-app-pub-3940256099942544/6300978111", "isDebugLog": False}}]},
        {"name": "GameManager", "components": [{"AudioSource": {"playOnAwake": False}}, {"GameManager": manager},
                                               {"CompFailSet": {
                                                   "playerNameFd": c + "FailPanel/playerNameFd",
                                                   "playerNameCd": c + "CompletePanel/Dialog/playerNameCd",
                                                   "compDlgPic": c + "CompletePanel/Dialog/compDlgPic",
                                                   "failDlgPic": c + "FailPanel/failDlgPic"}}]},
        {"name": "MainCam", "tag": "MainCamera", "position": [0, 2.7, 5.5], "components": [
            {"Camera": {"fieldOfView": 60, "nearClipPlane": 0.2, "farClipPlane": 800, "clearFlags": "Skybox",
                        "cullingMask": -33}},
            {"BikeCameraRig": {"nitroOverlay": c + "GamePlayPanel/BlurImage"}},
            # The ride's colour grade; the pause menu's grade button switches it.
            {"PostProcessing": {"saturation": 1.12, "contrast": 1.06, "vignette": 0.22}}],
         "children": [{"name": "Weather", "children": weather()}]},
        # Hands the stored tilt calibration to the bike every frame.
        {"name": "TiltSteering", "components": [{"TiltSteering": {}}]},
        {"name": "UIcam", "layer": "UI", "components": [
            {"Camera": {"depth": 1, "clearFlags": "Depth", "cullingMask": 32, "orthographic": True}}]},
        # Kept disabled by the controller; it only ever paints black.
        {"name": "Blankcamera", "components": [
            {"Camera": {"enabled": False, "depth": -1, "clearFlags": "SolidColor", "cullingMask": 0,
                        "backgroundColor": [0, 0, 0, 1]}}]},
        canvas,
        # The picture holder is kept from the menu; this one serves a ride started directly and
        # removes itself when the menu's is there. The end panels' frames get the picture at start.
        {"name": "carryPic", "components": [{"carryPic": {}}]},
        {"name": "ProfilePicture", "components": [{"StartBindings": {"onStart": [["carryPic", "setProfPic"]]}}]},
        # Off until a replay: it films the replay's copy of the bike.
        {"name": "ReplayCam", "components": [
            {"Camera": {"enabled": False, "depth": 0.5, "fieldOfView": 55, "nearClipPlane": 0.2,
                        "farClipPlane": 800, "clearFlags": "Skybox", "cullingMask": -33}}]},
        # After the controller, so that it starts after it: the recorder, the best ride's ghost, the replay.
        {"name": "RideRecorder", "components": [
            {"RideRecorder": {"bestTimeText": c + "CompletePanel/Dialog/BestTimeText",
                              "newRecord": c + "CompletePanel/Dialog/NewRecord"}},
            {"GhostRider": {"alpha": 0.35, "tint": GHOST_TINT}},
            {"InstantReplay": {
                "ReplayPanel": c + "ReplayPanel", "replayCamera": "ReplayCam",
                "cameraText": c + "ReplayPanel/CameraButton/cameraText",
                "crashReplayButton": c + "GamePlayPanel/ReplayButton",
                "panels": [c + n for n in ("GamePlayPanel", "FireworksPanel", "FadePanel", "CompletePanel",
                                           "FailPanel", "RevivalPanel", "SavePositionPopUp")]}}]},
    ]}


def complete_panel_animator():
    """The completion panel's Animator: assets/anim/CompletePanel.json pops the dialog in, lands the
    stars (ActiveObj, __PlayStarSound), starts the count-up (___IsCounterValue) and settles the time."""
    # Kept while the replay hides the panel, so that it comes back as it was.
    return {"Animator": {"controller": "anim/CompletePanel", "keepStateOnDisable": True}}


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "assets" / "scenes" / "GamePlay.json"
    out.write_text("// The ride. Made by tools/scenes/gameplay.py: change that, then run it.\n" +
                   json.dumps(main_scene(), ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
