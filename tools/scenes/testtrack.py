#!/usr/bin/env python3
"""Writes assets/scenes/TestTrack.json: the bike's test track, with its rider, a hurdle and a stunt.

Flat ground, a kicker over a gap, a loop and a banked turn; beside the landing, the stunt lane: a
"rotate" trigger with its camera, then a hurdle that throws the rider off. Run it after a change:
    python3 tools/scenes/testtrack.py          (--check only compares)
"""
import json
import pathlib
import sys

import bike_sounds
import rider

ROOT = pathlib.Path(__file__).resolve().parents[2]
PANEL = [0.15, 0.18, 0.25, 0.65]
WHITE = [1, 1, 1, 1]
# The stunt lane runs along -Z at this x, left of the loop, on the landing's ground.
LANE_X = -30
LANE_START_Z = -60


def material(name, **fields):
    return {"name": name, "components": [{"Material": fields}]}


def piece(name, position, mesh, material_path, rotation=None, collide=True, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    o["position"] = position
    o["components"] = [{"MeshRenderer": {"mesh": mesh, "material": material_path}}]
    if collide:
        o["components"].append({"MeshCollider": {"mesh": mesh}})
    if rotation is not None:
        o["rotation"] = rotation
    return o


def rect(anchor, size, position):
    return {"RectTransform": {"anchorMin": anchor, "anchorMax": anchor, "pivot": [0.5, 0.5], "sizeDelta": size,
                              "anchoredPosition": position}}


def stretch():
    return {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [0, 0],
                              "anchoredPosition": [0, 0]}}


def ride_button(name, text, anchor, size, position, negative=False, active=True):
    o = {"name": name, "layer": "UI",
         "components": [rect(anchor, size, position), {"Image": {"color": PANEL}},
                        {"InputEvents": {"Negative": negative, "sensitivity": 3}}],
         "children": [{"name": "Label", "layer": "UI", "components": [
             stretch(), {"Text": {"text": text, "fontSize": 30, "color": WHITE, "alignment": 4,
                                  "raycastTarget": False}}]}]}
    if not active:
        o["active"] = False  # shown instead of the back button in tilt mode
    return o


def stunt_lane():
    """Beside the landing: a "rotate" gate, then a log 60 m further on."""
    return {"name": "StuntLane", "children": [
        piece("Lane", [LANE_X, 0.01, LANE_START_Z - 70], "box:x=4,y=0.02,z=150", "Materials/Road", collide=False),
        rider.stunt_gate("Stunt", (LANE_X, 0, LANE_START_Z - 50), 4, "Materials/Paint"),
        rider.log("Hurdle", (LANE_X, 0, LANE_START_Z - 110), 4, "Materials/Ramp"),
    ]}


def bike():
    body = {"name": "Body", "position": [0, 0.1, 0], "components": [
        {"MeshRenderer": {"mesh": "box:x=0.3,y=0.35,z=1.2", "material": "Materials/Paint"}},
        rider.body_animator()],
        "children": [*rider.bike_fittings("Bike/Body", "Materials/Chrome"), rider.seated(1)]}
    wheel = {"MeshRenderer": {"mesh": "cylinder:radius=0.33,height=0.14", "material": "Materials/Tyre"}}
    return {
        "name": "Bike", "tag": "Player", "position": [0, 0.7, 10],
        "components": [
            {"RigidBody": {"mass": 180, "angularDrag": 0.05}},
            {"BoxCollider": {"size": [0.4, 0.4, 1.5], "center": [0, 0.15, 0]}},
            {"AudioSource": {"clip": "engine", "loop": True, "volume": 0.5}},
            {"MotorbikeController": {"handling": "bike0", "mainBody": "Bike/Body", "engineSound": "Bike",
                                     "cameraViews": ["Bike/HighView", "Bike/NearView"],
                                     **bike_sounds.controller_fields("Bike")}},
            rider.bike_animation("Bike", "Bike/Body", "Main Camera"),
        ],
        "children": [
            body,
            {"name": "FrontWheel", "position": [0, -0.3, -0.75], "rotation": [0, 0, 90], "components": [wheel]},
            {"name": "RearWheel", "position": [0, -0.3, 0.75], "rotation": [0, 0, 90], "components": [wheel]},
            # The further views ride as well as the chase: high and far behind, then low and close behind,
            # both looking down the road ahead (the rig takes them in the bike's heading alone).
            {"name": "HighView", "position": [0, 4.2, 9.0], "rotation": [-17, 0, 0]},
            {"name": "NearView", "position": [0, 2.0, 4.0], "rotation": [-16, 0, 0]},
            rider.event_point(),
            rider.crash_sound(),
            *bike_sounds.children(),
        ],
    }


def scene():
    materials = {"name": "Materials", "children": [
        material("Grass", texture="builtin/grass", worldUv=7),
        material("Road", texture="builtin/asphalt", worldUv=9),
        material("Ramp", texture="builtin/hazard", worldUv=3, glossiness=0.4),
        material("Loop", texture="builtin/metal", color=[0.45, 0.62, 0.85, 1], worldUv=4, glossiness=0.6),
        material("Paint", color=[0.85, 0.15, 0.1, 1], glossiness=0.6),
        material("Tyre", texture="builtin/rubber", color=[1, 1, 1, 1]),
        material("Chrome", texture="builtin/metal", color=[0.95, 0.96, 1.0, 1], glossiness=0.9),
        {"name": "Sky", "components": [
            {"Material": {"shader": "Sky", "topColor": [0.18, 0.38, 0.78, 1], "horizonColor": [0.82, 0.88, 0.96, 1],
                          "groundColor": [0.35, 0.33, 0.3, 1]}},
            {"Skybox": {}}]},
    ]}
    sun = {"name": "Sun", "rotation": [-0.436, 0.258, 0.132, 0.852], "components": [
        {"Light": {"color": [1, 0.96, 0.88, 1], "intensity": 1.0, "ambientColor": [0.38, 0.42, 0.5, 1]}}]}
    track = {"name": "Track", "children": [
        piece("RunUp", [0, 0, 10], "plane:x=240,z=100", "Materials/Grass"),
        piece("Kicker", [0, 0, -35], "ramp:x=4,y=1.2,z=5", "Materials/Ramp"),
        piece("Pit", [0, -4, -50], "plane:x=240,z=400", "Materials/Grass"),
        # In squares of 10 m: a figure sliding on two huge triangles sinks into them.
        {"name": "Landing", "position": [0, 0, -150], "components": [
            {"MeshRenderer": {"mesh": "plane:x=240,z=200,segments=20", "material": "Materials/Grass"}},
            {"BoxCollider": {"size": [240, 2, 200], "center": [0, -1, 0]}}]},
        piece("Loop", [0, 0, -90], "loop:radius=6,width=4,segments=64,shift=5", "Materials/Loop", [0, 7.6, 0]),
        piece("Bank", [5, 0.02, -125], "curve:radius=14,angle=90,width=5,segments=24", "Materials/Road",
              [0, 0, -12]),
        stunt_lane(),
    ]}
    main_camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.7, 15.5], "components": [
        {"Camera": {"fieldOfView": 60, "nearClipPlane": 0.2, "farClipPlane": 600, "clearFlags": "Skybox",
                    "cullingMask": -33}},
        {"BikeCameraRig": {"target": "Bike", "nitroOverlay": "Canvas/NitroOverlay"}}]}
    ui_camera = {"name": "UI Camera", "layer": "UI", "components": [
        {"Camera": {"depth": 1, "clearFlags": "Depth", "cullingMask": 32, "orthographic": True}}]}
    buttons = [
        ride_button("LeftSteerInput", "\u25c0", [0, 0], [150, 150], [110, 110], negative=True),
        ride_button("RightSteerInput", "\u25b6", [0, 0], [150, 150], [290, 110]),
        ride_button("GasInput", "GAS", [1, 0], [150, 150], [-110, 110]),
        ride_button("BackInput", "BRAKE", [1, 0], [150, 150], [-290, 110], negative=True),
        ride_button("TiltBack", "BRAKE", [1, 0], [150, 150], [-290, 110], negative=True, active=False),
        ride_button("HandBrake", "HAND", [1, 0], [130, 110], [-110, 290]),
        ride_button("Shift", "NITRO", [1, 0], [130, 110], [-290, 290]),
        ride_button("CamerSwitch", "CAM", [1, 1], [110, 80], [-70, -60]),
        ride_button("ControlSwitch", "CTRL", [1, 1], [110, 80], [-190, -60]),
        ride_button("BikeReset", "RESET", [1, 1], [110, 80], [-310, -60]),
    ]
    panel = {"name": "GamePlayPanel", "layer": "UI", "components": [
        stretch(), {"ButtonUI": {b["name"]: f"Canvas/GamePlayPanel/{b['name']}" for b in
                                 [buttons[i] for i in (2, 3, 4, 0, 1, 5, 6, 7, 8, 9)]}}],
        "children": buttons}
    canvas = {"name": "Canvas", "layer": "UI", "components": [{"Canvas": {}}], "children": [
        {"name": "NitroOverlay", "layer": "UI", "components": [
            stretch(), {"CanvasGroup": {"alpha": 0, "interactable": False, "blocksRaycasts": False}},
            {"Image": {"color": [1, 0.55, 0.1, 0.35], "raycastTarget": False}}]},
        panel]}
    # Draws at the quality chosen in the menu's settings.
    quality = {"name": "Quality", "components": [{"QualitySetting": {}}]}
    return {"objects": [materials, sun, quality, track, bike(), main_camera, ui_camera, canvas]}


def main():
    path = ROOT / "assets" / "scenes" / "TestTrack.json"
    text = ("// The test track: flat ground, a kicker over a gap, a loop and a banked turn, a stunt lane with a "
            "hurdle, ridden with the ten riding buttons. Made by tools/scenes/testtrack.py.\n" +
            json.dumps(scene(), ensure_ascii=False, indent=1) + "\n")
    if "--check" in sys.argv[1:]:
        if path.read_text(encoding="utf-8") != text:
            print(f"{path.relative_to(ROOT)} is stale: run {sys.argv[0]}")
            return 1
        return 0
    path.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
