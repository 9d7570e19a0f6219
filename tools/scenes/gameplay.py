#!/usr/bin/env python3
"""Writes assets/scenes/GamePlay.json: the ride's bikes, tracks, weather, cameras and panels.

The scene holds all four bikes and all six tracks, hidden; the set-up component shows the chosen
ones when the scene is created. Every track starts at the world origin with the bike facing -Z.
Run it after a change (an argument writes elsewhere, for the check that the file is up to date):
    python3 tools/scenes/gameplay.py [OUT.json]
"""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import rider  # noqa: E402
from menu import (BUTTON_BLUE, GOLD, GREEN, GREY, MIDDLE_CENTER, PANEL, WHITE,  # noqa: E402
                  button, label, node, rect, stretch)

RED = [0.80, 0.20, 0.20, 1]
HUD = [0.15, 0.18, 0.25, 0.65]
TICK = [0.30, 0.90, 0.40, 1]
BLUE_TEXT = [0.35, 0.65, 1.0, 1]

ROAD_WIDTH = 7.0
ROAD_THICKNESS = 0.3
# The bike's centre rides this high above the road; save points stand at that height. A track's root
# lies this far below the world origin, so the bike at rest on the start line has the pose (0, 0, 0): the
# saved pose before the first save point.
RIDE_HEIGHT = 0.7


def track_root(name, pieces):
    return {"name": name, "active": False, "position": [0, -RIDE_HEIGHT, 0], "children": pieces}


def r3(v):
    return [round(float(x), 4) for x in v]


def click(operation, argument=None):
    return ["GameManager", operation] if argument is None else ["GameManager", operation, argument]


# ---- the world: materials and pieces ----

def material(name, **fields):
    return {"name": name, "components": [{"Material": fields}]}


def materials():
    sky = {"name": "Sky", "components": [
        {"Material": {"shader": "Sky", "topColor": [0.16, 0.36, 0.76, 1], "horizonColor": [0.84, 0.88, 0.95, 1],
                      "groundColor": [0.33, 0.31, 0.28, 1]}},
        {"Skybox": {}}]}
    return {"name": "Materials", "children": [
        material("Valley", texture="builtin/grid", color=[0.35, 0.55, 0.30, 1], textureScale=[40, 40]),
        material("Road", texture="builtin/checker", color=[0.75, 0.75, 0.80, 1], textureScale=[1, 4]),
        material("RoadRed", texture="builtin/checker", color=[0.85, 0.50, 0.45, 1], textureScale=[1, 4]),
        material("RoadSand", texture="builtin/checker", color=[0.90, 0.80, 0.55, 1], textureScale=[1, 4]),
        material("RoadNight", texture="builtin/checker", color=[0.45, 0.50, 0.70, 1], textureScale=[1, 4]),
        material("RoadIce", texture="builtin/checker", color=[0.80, 0.92, 1.0, 1], textureScale=[1, 4]),
        material("RoadMoss", texture="builtin/checker", color=[0.55, 0.75, 0.45, 1], textureScale=[1, 4]),
        material("Ramp", texture="builtin/stripes"),
        material("Loop", texture="builtin/arrows", textureScale=[1, 0.5]),
        material("Rail", color=[0.90, 0.90, 0.92, 1]),
        material("Gate", texture="builtin/stripes", color=[0.95, 0.30, 0.15, 1]),
        material("Arrow", color=[1.0, 0.80, 0.10, 1]),
        material("SignBoard", color=[0.10, 0.20, 0.45, 1]),
        material("Chequer", texture="builtin/checker", color=[1, 1, 1, 1], textureScale=[8, 1]),
        material("SavePaint", color=[0.20, 0.75, 0.35, 1]),
        material("Post", color=[0.25, 0.25, 0.28, 1]),
        material("Tyre", color=[0.08, 0.08, 0.08, 1]),
        material("Chrome", color=[0.75, 0.76, 0.80, 1]),
        material("Seat", color=[0.12, 0.10, 0.10, 1]),
        material("Trail", color=[1.0, 0.50, 0.05, 1]),
        material("Sport", color=[0.85, 0.12, 0.10, 1]),
        material("Heavy", color=[0.10, 0.10, 0.14, 1]),
        material("Racer", color=[0.25, 0.90, 0.35, 1]),
        sky,
    ]}


def mat(name):
    return "Materials/" + name


def solid(name, mesh, material_name, pos, rot=(0, 0, 0), box=None, collider=True, active=True):
    """A visible piece; with a box size it collides as that box, otherwise as its mesh."""
    comps = [{"MeshRenderer": {"mesh": mesh, "material": mat(material_name)}}]
    if collider:
        comps.append({"BoxCollider": {"size": r3(box)}} if box else {"MeshCollider": {"mesh": mesh}})
    o = {"name": name, "position": r3(pos), "components": comps}
    if any(rot):
        o["rotation"] = r3(rot)
    if not active:
        o["active"] = False
    return o


def slab(name, size, material_name, pos, rot=(0, 0, 0), collider=True, active=True):
    x, y, z = size
    return solid(name, f"box:x={x:g},y={y:g},z={z:g}", material_name, pos, rot, size if collider else None,
                 collider, active)


def road(name, z_from, z_to, x=0.0, top=0.0, width=ROAD_WIDTH, material_name="Road", active=True):
    """A straight along -Z from z_from to z_to, its surface at `top`."""
    length = z_from - z_to
    return slab(name, (width, ROAD_THICKNESS, length), material_name,
                (x, top - ROAD_THICKNESS / 2, (z_from + z_to) / 2), active=active)


def road_x(name, x_from, x_to, z, top=0.0, width=ROAD_WIDTH, material_name="Road"):
    """A straight along +X (after a right turn) from x_from to x_to."""
    length = x_to - x_from
    return slab(name, (length, ROAD_THICKNESS, width), material_name,
                ((x_from + x_to) / 2, top - ROAD_THICKNESS / 2, z))


def ramp(name, z_start, length, height, x=0.0, base=0.0, width=ROAD_WIDTH, down=False, material_name="Ramp"):
    """A wedge beginning at z_start: rising towards -Z, or (down) falling from `height` to the base."""
    mesh = f"ramp:x={width:g},y={height:g},z={length:g}"
    return solid(name, mesh, material_name, (x, base, z_start - length / 2), (0, 180 if down else 0, 0))


def rails(name, z_from, z_to, x=0.0, width=ROAD_WIDTH, top=0.0):
    """Low kerbs along both edges of a straight."""
    length = z_from - z_to
    side = width / 2 + 0.15
    return {"name": name, "children": [
        slab("Left", (0.3, 0.5, length), "Rail", (x - side, top + 0.1, (z_from + z_to) / 2)),
        slab("Right", (0.3, 0.5, length), "Rail", (x + side, top + 0.1, (z_from + z_to) / 2)),
    ]}


def arch(name, pos, yaw, banner_material, width=ROAD_WIDTH):
    """Two posts and a banner over the road, for the eye only."""
    half = width / 2 + 0.6
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

    def at(dx, dy):
        return (pos[0] + dx * c, pos[1] + dy, pos[2] - dx * s)

    return {"name": name, "children": [
        slab("LeftPost", (0.3, 4.5, 0.3), "Post", at(-half, 2.25), (0, yaw, 0), collider=False),
        slab("RightPost", (0.3, 4.5, 0.3), "Post", at(half, 2.25), (0, yaw, 0), collider=False),
        slab("Banner", (2 * half, 0.8, 0.1), banner_material, at(0, 4.2), (0, yaw, 0), collider=False),
    ]}


def trigger(size, center=(0, 0, 0)):
    return {"BoxCollider": {"isTrigger": True, "size": r3(size), "center": r3(center)}}


def checkpoint(name, pos, save=False, block=None, way=None, arrow=None, width=ROAD_WIDTH):
    """A trigger across a road along -Z; a save point restarts the bike here, facing along the road."""
    fields = {"IsSavePostion": save, "IsShowSavePostionPopUp": save}
    if block:
        fields["BlockObject"] = block
    if way:
        fields["WayObject"] = way
    if arrow:
        fields["ArrowPathOject"] = arrow
    # Tall enough to count a bike that flies through it.
    return {"name": name, "position": r3(pos), "components": [trigger((width + 2, 10, 1.5), (0, 4, 0)),
                                                              {"CheckPoint": fields}]}


def finish_line(name, pos, yaw, fireworks, width=ROAD_WIDTH):
    o = {"name": name, "position": r3(pos),
         "components": [trigger((width, 5, 2), (0, 1.5, 0)), {"LevelComplete": {"FireWorksAndCamere": fireworks}}]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def fireworks(burst_at, camera_at, camera_rot):
    """The finish fireworks and the camera that films them; shown by the finish line."""
    return {"name": "FireWorksAndCamere", "active": False, "position": r3(burst_at),
            "components": [{"ParticleEffect": {"preset": "fireworks"}}],
            "children": [{"name": "FireworksCamera", "position": r3(camera_at), "rotation": r3(camera_rot),
                          "components": [{"Camera": {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 600,
                                                     "clearFlags": "Skybox", "cullingMask": -33}}]}]}


def catch_volume(center, size):
    """The invisible catch volume under the whole track: a fall into it starts the fall handling."""
    return {"name": "InVisibleGround", "position": r3(center),
            "components": [trigger(size), {"InVisibleGround": {}}]}


def valley(center, size):
    """The valley floor far below, under the catch volume."""
    x, z = size
    return solid("Valley", f"plane:x={x:g},z={z:g},segments=4", "Valley", center)


# ---- track 1 ----

# The loop takes a bike arriving at a speed reading from about 60 up to full gas down the plaza (108).
LOOP_RADIUS = 10.0
LOOP_WIDTH = 5.0
LOOP_SHIFT = 5.0
# The loop's helix starts at its origin; turned by this much its entry leans a little to the left of -Z,
# which the bike rides through best.
LOOP_YAW = 1.75 * math.degrees(math.atan2(LOOP_SHIFT, 2 * math.pi * LOOP_RADIUS))


def banked_curve(name, start, spiral, angle, banks, width=ROAD_WIDTH, material_name="Road"):
    """A right-hand curve from `start` (heading -Z) that tightens as it goes, made of slabs leaning into it.

    Its heading grows with the square of the distance (s^2 / 2 spiral): a rider who keeps the steering
    button down follows it, since the button's input ramps up while held. Each slab leans about the centre
    line; many small slabs keep the steps between them small. Each slab is a little longer than its share
    of the centre line so the outer edge stays closed."""
    n = len(banks)
    length = math.sqrt(2 * spiral * math.radians(angle))
    ds = length / n
    half = width / 2
    x, z = start[0], start[2]
    children = []
    for i, bank in enumerate(banks):
        mid = (i + 0.5) * ds
        heading = mid * mid / (2 * spiral)
        right = (math.cos(heading), math.sin(heading))
        cx, cz = x + math.sin(heading) * ds / 2, z - math.cos(heading) * ds / 2
        # The slab's top centre sits on the centre line; its centre is half a thickness below, across the lean.
        b = math.radians(bank)
        across = -math.sin(b) * ROAD_THICKNESS / 2
        centre = (cx + right[0] * across, start[1] - math.cos(b) * ROAD_THICKNESS / 2, cz + right[1] * across)
        outer = ds * (1 + (mid / spiral) * half)
        children.append(slab(f"Slab{i + 1}", (width, ROAD_THICKNESS, outer + 0.3), material_name, centre,
                             (0, -math.degrees(heading), -bank)))
        x, z = x + math.sin(heading) * ds, z - math.cos(heading) * ds
    return {"name": name, "children": children}, (x, start[1], z)


def run_off(name, pos, yaw, length, width, height=1.6):
    """Walls on both sides of the road past the finish and a tyre wall across its end: the bike rolls on
    after the line and must not fall while the fireworks play."""
    side = width / 2 + 0.25
    walls = {"name": name, "position": r3(pos), "children": [
        slab("Left", (0.5, height, length), "Rail", (-side, height / 2, -length / 2)),
        slab("Right", (0.5, height, length), "Rail", (side, height / 2, -length / 2)),
        slab("TyreWall", (width + 1.0, height * 2, 1.0), "Tyre", (0, height, -length - 0.5)),
    ]}
    if yaw:
        walls["rotation"] = [0, yaw, 0]
    return walls


def arrow_sign(name, pos):
    """A direction sign whose arrow a checkpoint turns: it points down (closed) until then, up after."""
    height = pos[1] - 1.2
    post = slab("Post", (0.2, height, 0.2), "Post", (pos[0], height / 2, pos[2] - 0.2), collider=False)
    arrow = {"name": "ArrowPathOject", "position": r3(pos), "rotation": [0, 0, 180], "children": [
        slab("Board", (2.4, 2.4, 0.1), "SignBoard", (0, 0, -0.06), collider=False),
        slab("Shaft", (0.35, 1.3, 0.06), "Arrow", (0, -0.3, 0.02), collider=False),
        slab("HeadLeft", (0.3, 0.9, 0.06), "Arrow", (-0.28, 0.45, 0.02), (0, 0, -45), collider=False),
        slab("HeadRight", (0.3, 0.9, 0.06), "Arrow", (0.28, 0.45, 0.02), (0, 0, 45), collider=False),
    ]}
    return {"name": name, "children": [post, arrow]}


# Where track 1's pieces stand, metres along -Z from the start line; the ride scenario's timings follow them.
KICKER_Z = -85.0
GAP_END_Z = -106.0
# The landing slope is long and shallow: every bike comes down on it at full gas, wherever it lands.
LANDING = (30.0, 2.2)
FIRST_SAVE_Z = -150.0
BRIDGE_Z = (-160.0, -166.0)
GATE_CHECK_Z = -173.0
GATE_Z = -183.0
# The stunt plaza: a wide slab beside the main line with the loop on its right-hand lane.
PLAZA_Z = (-190.0, -270.0)
PLAZA_X = (-6.0, 22.0)
LOOP_X = 10.0
LOOP_Z = -215.0
SECOND_SAVE_Z = -275.0
CURVE_Z = -310.0
# The banked curve tightens like the path of a bike at about 45 km/h whose rider holds the button down.
CURVE_SPIRAL = 230.0
CURVE_BANK = 12.0
WIDE = 14.0


def track1():
    """The first stunt track: rollers, a jump over a gap, a bridge that appears, a gate, the stunt plaza with
    the loop, a banked curve and the finish. The main line runs straight along x = 0 up to the curve."""
    t = "Track1"
    loop_entry = (LOOP_X, 0.0, LOOP_Z)
    slabs = 48
    banks = [round(CURVE_BANK * min(1.0, i / 16, (slabs - 1 - i) / 10), 2) for i in range(slabs)]
    curve, curve_end = banked_curve("BankedCurve", (0.0, 0.0, CURVE_Z), CURVE_SPIRAL, 90.0, banks, width=WIDE)
    cx, fz = curve_end[0], curve_end[2]
    plaza_x = (PLAZA_X[0] + PLAZA_X[1]) / 2
    pieces = [
        # The start: a straight run-up from behind the line, with the start arch over z = 0.
        road("StartStraight", 12.0, -30.0),
        slab("StartLine", (ROAD_WIDTH, 0.02, 0.6), "Chequer", (0, 0.01, 0), collider=False),
        arch("StartArch", (0, 0, 0), 0, "Chequer"),
        rails("StartRails", 12.0, -30.0),
        # Rollers: a table-top to get a feel for the bike while it is still slow.
        ramp("RollerUp", -30.0, 5.0, 0.8),
        slab("RollerTop", (ROAD_WIDTH, 0.8, 8.0), "Road", (0, 0.4, -39.0)),
        ramp("RollerDown", -43.0, 5.0, 0.8, down=True),
        road("RollerRunOut", -30.0, KICKER_Z - 6.0),
        # A kicker before the gap: full gas from the start clears the gap.
        ramp("KickerBeforeGap", KICKER_Z, 6.0, 1.5),
        # The gap itself is empty air; the landing ramp catches the bike on its way down.
        ramp("LandingRamp", GAP_END_Z, LANDING[0], LANDING[1], down=True),
        road("LandingStraight", GAP_END_Z, BRIDGE_Z[0]),
        # The first save point, after the landing: a fall further on restarts here.
        checkpoint("FirstSavePoint", (0, RIDE_HEIGHT, FIRST_SAVE_Z), save=True, way=f"{t}/HiddenBridge"),
        arch("FirstSavePointArch", (0, 0, FIRST_SAVE_Z), 0, "SavePaint"),
        # A bridge over the second gap, hidden until the first save point is passed.
        road("HiddenBridge", BRIDGE_Z[0], BRIDGE_Z[1], material_name="SavePaint", active=False),
        road("GateStraight", BRIDGE_Z[1], PLAZA_Z[0]),
        rails("GateRails", BRIDGE_Z[1], PLAZA_Z[0]),
        # The gate checkpoint opens the barrier a little further on and turns the arrow sign to point ahead.
        checkpoint("GateCheckPoint", (0, RIDE_HEIGHT, GATE_CHECK_Z), block=f"{t}/Gate",
                   arrow=f"{t}/GateArrowSign/ArrowPathOject"),
        slab("Gate", (ROAD_WIDTH + 1, 2.5, 0.5), "Gate", (0, 1.25, GATE_Z)),
        arrow_sign("GateArrowSign", (-ROAD_WIDTH / 2 - 1.6, 2.8, GATE_Z + 3.0)),
        # The stunt plaza: the main line goes straight on; steer right onto the painted lane for the loop.
        slab("StuntPlaza", (PLAZA_X[1] - PLAZA_X[0], ROAD_THICKNESS, PLAZA_Z[0] - PLAZA_Z[1]), "Road",
             (plaza_x, -ROAD_THICKNESS / 2, (PLAZA_Z[0] + PLAZA_Z[1]) / 2)),
        slab("LoopLane", (3.0, 0.02, PLAZA_Z[0] - 5.0 - LOOP_Z), "Loop",
             (LOOP_X, 0.01, (PLAZA_Z[0] - 5.0 + LOOP_Z) / 2), collider=False),
        # The loop sets the bike down a few metres to its right, heading on along the plaza.
        solid("Loop", f"loop:radius={LOOP_RADIUS:g},width={LOOP_WIDTH:g},segments=96,shift={LOOP_SHIFT:g}", "Loop",
              (loop_entry[0], loop_entry[1] - ROAD_THICKNESS, loop_entry[2]), (0, LOOP_YAW, 0)),
        # A stunt gate as the main line enters the plaza: a slowed roll seen from beside it.
        rider.stunt_gate("StuntGate", (0.0, 0.0, PLAZA_Z[0] - 10.0), ROAD_WIDTH, mat("Gate")),
        # Far right on the plaza, past the loop lane: a log for whoever rides there at speed.
        rider.log("Log", (PLAZA_X[1] - 4.0, 0.0, PLAZA_Z[1] + 20.0), 6.0, mat("Ramp")),
        road("CurveApproach", PLAZA_Z[1], CURVE_Z, width=WIDE),
        # The second save point, where the plaza narrows to the curve approach.
        checkpoint("SecondSavePoint", (0, RIDE_HEIGHT, SECOND_SAVE_Z), save=True, width=WIDE),
        arch("SecondSavePointArch", (0, 0, SECOND_SAVE_Z), 0, "SavePaint", width=WIDE),
        # The banked curve to the right: brake before it, steer through it.
        curve,
        # The finish straight along +X; walls and a tyre wall hold the bike that rolls on past the line.
        road_x("FinishStraight", cx - 0.5, cx + 100.0, fz, width=WIDE),
        finish_line("FinishLine", (cx + 10.0, RIDE_HEIGHT, fz), -90, f"{t}/FireWorksAndCamere", width=WIDE),
        arch("FinishArch", (cx + 10.0, 0, fz), -90, "Chequer", width=WIDE),
        run_off("RunOff", (cx, 0, fz), -90, 100.0, WIDE),
        fireworks((cx + 60.0, 12.0, fz), (-45.0, -9.0, 0.0), (10, -90, 0)),
    ]
    # Under everything from behind the start to the tyre wall, with a margin for a bike flying off sideways.
    west, east, north, south = -60.0, cx + 160.0, 40.0, fz - 60.0
    middle, size = ((west + east) / 2, (north + south) / 2), (east - west, north - south)
    pieces += [catch_volume((middle[0], -16, middle[1]), (size[0], 12, size[1])),
               valley((middle[0], -30, middle[1]), (size[0] + 200, size[1] + 200))]
    return track_root(t, pieces)


# ---- tracks 2 to 6: a start, a save point, a feature and the finish, until their pieces arrive ----

def simple_track(number, material_name, climb_z, height, decoration, stunts=False):
    """A start, a save point, a long climb to a raised stretch, the finish line on it and the run-off;
    with `stunts`, a stunt gate over the raised stretch and a log across its right half before it."""
    t = f"Track{number}"
    climb = 20.0 * height
    top_z = climb_z - climb
    finish_z = -190.0
    pieces = [
        road("StartStraight", 12.0, climb_z, material_name=material_name),
        slab("StartLine", (ROAD_WIDTH, 0.02, 0.6), "Chequer", (0, 0.01, 0), collider=False),
        arch("StartArch", (0, 0, 0), 0, "Chequer"),
        checkpoint("SavePoint", (0, RIDE_HEIGHT, -30.0), save=True),
        arch("SavePointArch", (0, 0, -30.0), 0, "SavePaint"),
        # A long climb: the bike stays on its wheels at full gas.
        ramp("Climb", climb_z, climb, height, material_name=material_name),
        road("RaisedStraight", top_z, finish_z - 100.0, top=height, material_name=material_name),
        *decoration,
        *([rider.log("Log", (ROAD_WIDTH / 4, height, finish_z + 70.0), ROAD_WIDTH / 2 - 0.5, mat("Ramp")),
           rider.stunt_gate("StuntGate", (0.0, height, finish_z + 40.0), ROAD_WIDTH, mat("Gate"))] if stunts else []),
        finish_line("FinishLine", (0, height + RIDE_HEIGHT, finish_z), 0, f"{t}/FireWorksAndCamere"),
        arch("FinishArch", (0, height, finish_z), 0, "Chequer"),
        run_off("RunOff", (0, height, finish_z), 0, 100.0, ROAD_WIDTH),
        fireworks((0, height + 12, finish_z - 45), (0, -9, 45), (10, 0, 0)),
        catch_volume((0, -16, -130), (160, 12, 400)),
        valley((0, -30, -130), (360, 600)),
    ]
    return track_root(t, pieces)


def pillars(name, material_name, z_from, z_to, step, x, height):
    """Columns on both sides of the road, rising from the valley, for the eye only."""
    columns = []
    for k in range(int((z_from - z_to) / step) + 1):
        for side in (-1, 1):
            h = height + 30.0
            columns.append(solid(f"Pillar{len(columns) + 1}", f"cylinder:radius=0.5,height={h:g}", material_name,
                                 (side * x, height - h / 2, z_from - k * step), collider=False))
    return {"name": name, "children": columns}


def tracks():
    return [
        track1(),
        simple_track(2, "RoadRed", -60.0, 2.0, [pillars("Pillars", "Sport", -10.0, -180.0, 20.0, 5.0, 3.0)],
                     stunts=True),
        simple_track(3, "RoadSand", -40.0, 1.5, [pillars("Posts", "Trail", -20.0, -180.0, 40.0, 6.0, 1.5)],
                     stunts=True),
        simple_track(4, "RoadNight", -80.0, 2.5, [rails("Kerbs", 12.0, -80.0)]),
        simple_track(5, "RoadIce", -50.0, 1.0, [pillars("IceColumns", "RoadIce", -20.0, -180.0, 16.0, 5.0, 5.0)]),
        simple_track(6, "RoadMoss", -70.0, 3.0, [pillars("Trunks", "Racer", -10.0, -180.0, 12.0, 6.0, 4.0)]),
    ]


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
RIDER_SUITS = [1, 2, 0, 3]


def bike(number, paint, body, wheel_radius, fork_rake, extra=()):
    """A bike root at the start line with its frame collider, engine sound, controller, views and rider."""
    name = f"Bike{number}"
    bx, by, bz = body
    wheel = f"cylinder:radius={wheel_radius:g},height=0.16"
    # The seat's top on the body: the rider sits there, and his grips and pegs are placed from it.
    seat = (0.0, by / 2 + 0.08, 0.2)
    parts = [
        slab("Tank", (bx * 0.9, 0.2, bz * 0.35), paint, (0, by / 2 + 0.08, -0.2), collider=False),
        slab("Seat", (bx * 0.8, 0.08, bz * 0.35), "Seat", (0, by / 2 + 0.04, 0.3), collider=False),
        slab("Fork", (0.08, 0.7, 0.08), "Chrome", (0, -0.05, -0.62), (fork_rake, 0, 0), collider=False),
        *extra,
        *rider.bike_fittings(f"{name}/Body", mat("Chrome"), seat),
        rider.seated(RIDER_SUITS[number], seat=seat),
    ]
    return {"name": name, "tag": "Player", "active": False, "components": [
        {"RigidBody": {"mass": 180, "angularDrag": 0.05}},
        # The frame reaches below the wheel mounts: a hard landing then rests the bike on its suspension,
        # never with the wheels' rays starting under the road.
        {"BoxCollider": {"size": [0.4, 0.5, 1.5], "center": [0, 0.05, 0]}},
        {"AudioSource": {"clip": "engine", "loop": True, "volume": 0.5}},
        {"MotorbikeController": {"handling": f"bike{number}", "mainBody": f"{name}/Body", "engineSound": name,
                                 "cameraViews": [f"{name}/SideView", f"{name}/FrontView"]}},
        # Blinks the bike and its rider for whoever asks.
        {"HideShowPlayer": {}},
        # The rider: fed the bike's speed, steering and ground, pinned to it, thrown off at a hurdle.
        rider.bike_animation(name, f"{name}/Body", "MainCam"),
    ], "children": [
        {"name": "Body", "position": [0, 0.1, 0], "components": [
            {"MeshRenderer": {"mesh": f"box:x={bx:g},y={by:g},z={bz:g}", "material": mat(paint)}},
            rider.body_animator()],
         "children": parts},
        {"name": "FrontWheel", "position": [0, -0.3, -0.75], "rotation": [0, 0, 90],
         "components": [{"MeshRenderer": {"mesh": wheel, "material": mat("Tyre")}}]},
        {"name": "RearWheel", "position": [0, -0.3, 0.75], "rotation": [0, 0, 90],
         "components": [{"MeshRenderer": {"mesh": wheel, "material": mat("Tyre")}}]},
        {"name": "SideView", "position": [4, 1.2, 0], "rotation": [0, 90, 0]},
        {"name": "FrontView", "position": [0, 1.6, -6], "rotation": [0, 180, 0]},
        rider.event_point(),
        rider.crash_sound(),
    ]}


def bikes():
    return [
        # The trail bike: slim and tall, long fork, a high front mudguard.
        bike(0, "Trail", (0.24, 0.3, 1.1), 0.35, -22,
             [slab("Mudguard", (0.2, 0.05, 0.4), "Trail", (0, 0.25, -0.75), collider=False)]),
        # The sport bike: a full fairing with a screen.
        bike(1, "Sport", (0.34, 0.38, 1.25), 0.33, -25,
             [slab("Fairing", (0.42, 0.4, 0.45), "Sport", (0, 0.1, -0.55), (-20, 0, 0), collider=False),
              slab("Screen", (0.3, 0.2, 0.04), "Chrome", (0, 0.38, -0.7), (-40, 0, 0), collider=False)]),
        # The heavy bike: wide, low, chrome engine and bags.
        bike(2, "Heavy", (0.48, 0.4, 1.4), 0.34, -30,
             [solid("Engine", "cylinder:radius=0.18,height=0.5", "Chrome", (0, -0.1, -0.1), (0, 0, 90),
                    collider=False),
              slab("LeftBag", (0.16, 0.3, 0.45), "Heavy", (-0.34, 0.0, 0.45), collider=False),
              slab("RightBag", (0.16, 0.3, 0.45), "Heavy", (0.34, 0.0, 0.45), collider=False)]),
        # The racer: long and low with a tail fin.
        bike(3, "Racer", (0.3, 0.3, 1.45), 0.32, -24,
             [slab("Nose", (0.34, 0.3, 0.4), "Racer", (0, 0.05, -0.7), (-30, 0, 0), collider=False),
              slab("TailFin", (0.05, 0.3, 0.35), "Racer", (0, 0.3, 0.65), collider=False)]),
    ]


# ---- the interface ----

def hud_button(name, text, pos, size, anchor, negative=False, active=True):
    """A riding button: held, its input ramps up over three seconds."""
    caption = node("Label", [stretch(), {"Text": {"text": text, "fontSize": 30, "color": WHITE,
                                                  "alignment": MIDDLE_CENTER, "raycastTarget": False}}])
    return node(name, [rect(pos, size, anchor), {"Image": {"color": HUD}},
                       {"InputEvents": {"Negative": negative, "sensitivity": 3}}], [caption], active)


def panel(name, title, children, background=PANEL, active=False):
    return node(name, [stretch(), {"Image": {"color": background}}],
                [label("Title", title, (0, -70), (900, 80), 44, anchor=(0.5, 1)), *children], active=active)


def choice(name, text, binding, indicator, pos, shown):
    """A button with a bar under it; the controller shows the bar of the chosen setting."""
    tick = node(indicator, [rect((0, -38), (240, 8)), {"Image": {"color": TICK, "raycastTarget": False}}],
                active=shown)
    return button(name, text, [binding], pos, (260, 64), BUTTON_BLUE, children=[tick])


def gameplay_panel():
    b = "Canvas/GamePlayPanel/"
    buttons = [
        hud_button("LeftSteerInput", "◀", (110, 110), (150, 150), (0, 0), negative=True),
        hud_button("RightSteerInput", "▶", (290, 110), (150, 150), (0, 0)),
        hud_button("GasInput", "GAS", (-110, 110), (150, 150), (1, 0)),
        hud_button("BackInput", "BRAKE", (-290, 110), (150, 150), (1, 0), negative=True),
        hud_button("TiltBack", "BRAKE", (-290, 110), (150, 150), (1, 0), negative=True, active=False),
        hud_button("HandBrake", "HAND", (-110, 290), (130, 110), (1, 0)),
        hud_button("Shift", "NITRO", (-290, 290), (130, 110), (1, 0)),
        hud_button("CamerSwitch", "CAM", (-70, -60), (110, 80), (1, 1)),
        hud_button("ControlSwitch", "CTRL", (-190, -60), (110, 80), (1, 1)),
        hud_button("BikeReset", "RESET", (-310, -60), (110, 80), (1, 1)),
    ]
    names = ["GasInput", "BackInput", "TiltBack", "LeftSteerInput", "RightSteerInput", "HandBrake", "Shift",
             "CamerSwitch", "ControlSwitch", "BikeReset"]
    # The nitro overlay lies under the buttons; the camera rig fades it in while nitro is used fast.
    blur = node("BlurImage", [stretch(), {"CanvasGroup": {"alpha": 0, "interactable": False, "blocksRaycasts": False}},
                              {"Image": {"color": [1, 0.55, 0.1, 0.35], "raycastTarget": False}}])
    pause = button("PauseButton", "II", [click("OnButtonPause")], (70, -60), (90, 80), GREY, anchor=(0, 1), font=34)
    return node("GamePlayPanel", [stretch(), {"ButtonUI": {n: b + n for n in names}}], [blur, *buttons, pause])


def main_scene():
    c = "Canvas/"
    pause = panel("PausePanel", "暂停  PAUSED", [
        button("Resume", "继续  RESUME", [click("OnButtonResume")], (0, 150), (360, 76)),
        button("Restart", "重来  RESTART", [click("OnButtonRestart")], (0, 60), (360, 70), BUTTON_BLUE),
        button("Home", "主页  HOME", [click("OnButtonHome")], (0, -30), (360, 70), GREY),
        node("SoundRow", [rect((0, -130), (700, 80))], [
            label("Label", "音效  Sound", (-250, 0), (200, 60), 30),
            choice("SoundOnButton", "开  ON", click("ChangeSound", True), "soundOn", (-10, 0), True),
            choice("SoundOffButton", "关  OFF", click("ChangeSound", False), "soundOff", (270, 0), False),
        ]),
        node("ControlRow", [rect((0, -220), (700, 80))], [
            label("Label", "操控  Control", (-250, 0), (200, 60), 30),
            choice("TiltButton", "重力  TILT", click("TilltControl_button"), "tiltControl", (-10, 0), False),
            choice("ButtonsButton", "按键  BUTTONS", click("ButtonControl_button"), "ButtonControl", (270, 0), True),
        ]),
        button("RateUs", "评分  RATE", [click("RateUs_button")], (-120, 60), (200, 60), GREEN, anchor=(1, 0)),
        button("Grade", "画质  LOOK", [click("TestOnButtonPostProcessing")], (-340, 60), (200, 60), BUTTON_BLUE,
               anchor=(1, 0)),
    ], background=[0.05, 0.07, 0.12, 0.9])

    # The dialog of the completion panel: its animation (when it comes) drives the count-up.
    dialog_path = c + "CompletePanel/Dialog/"
    complete_anim = {"BlueTextObj": dialog_path + "BlueTextObj", "WhiteTextObj": dialog_path + "WhiteTextObj",
                     "CounterText": dialog_path + "CounterText", "CounterTick": "tick", "startSound": "chime",
                     "AdSource": "."}
    dialog_components = [rect((0, -20), (900, 560)), {"Image": {"color": [0.12, 0.18, 0.32, 0.96]}},
                         {"AudioSource": {"playOnAwake": False}}]
    # HandleCompleteAnim holds an Animator, so it joins the scene together with the animator.
    animator = complete_panel_animator()
    if animator is not None:
        dialog_components += [animator, {"HandleCompleteAnim": {**complete_anim, "animtr": "."}}]
    complete = panel("CompletePanel", "完成！  COMPLETE", [
        node("Dialog", dialog_components, [
            label("BlueTextObj", "太棒了  GREAT RIDE", (0, 210), (700, 60), 40, BLUE_TEXT),
            label("WhiteTextObj", "赛道完成  TRACK COMPLETE", (0, 150), (700, 50), 30),
            node("compDlgPic", [rect((-300, 20), (150, 150)), {"RawImage": {"color": WHITE}}]),
            label("playerNameCd", "", (-300, -80), (260, 50), 28, GOLD),
            label("TimeLabel", "时间  TIME", (60, 60), (300, 50), 28),
            label("CounterText", "00:00", (60, -10), (300, 80), 56, GOLD),
            # Three stars that the panel's animation lands one by one.
            *[node(f"Star{i}", [rect((-10 + 70 * (i - 1), -135), (50, 50)), {"Image": {"color": GOLD}}], active=False)
              for i in (1, 2, 3)],
            label("Reward", "+500 金币  COINS", (60, -80), (400, 50), 30, GOLD),
            button("Next", "下一关  NEXT", [click("OnButtonNext")], (260, -200), (250, 70), GREEN),
            button("Restart", "重来  RESTART", [click("OnButtonRestart")], (0, -200), (250, 70), BUTTON_BLUE),
            button("Home", "主页  HOME", [click("OnButtonHome")], (-260, -200), (250, 70), GREY),
        ]),
        # The close buttons appear a few seconds after the panel.
        button("CrossLeft", "X", [click("OnButtonHome")], (40, -40), (60, 60), RED, anchor=(0, 1)),
        button("CrossRight", "X", [click("OnButtonHome")], (-40, -40), (60, 60), RED, anchor=(1, 1)),
    ])
    fail = panel("FailPanel", "失败  FAILED", [
        node("failDlgPic", [rect((0, 120), (150, 150)), {"RawImage": {"color": WHITE}}]),
        label("playerNameFd", "", (0, 10), (400, 50), 30, GOLD),
        button("Restart", "重来  RESTART", [click("OnButtonRestart")], (-170, -120), (300, 76)),
        button("Home", "主页  HOME", [click("OnButtonHome")], (170, -120), (300, 76), GREY),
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
              "children": [gameplay_panel(), fireworks_panel, popup, fade, pause, complete, fail, revival, reward]}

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
        "RainSmoke": [f"MainCam/Weather/{w['name']}" for w in weather()],
    }
    return {"objects": [
        materials(),
        {"name": "Sun", "rotation": [-0.436, 0.258, 0.132, 0.852], "components": [
            {"Light": {"color": [1, 0.96, 0.88, 1], "intensity": 1.0, "ambientColor": [0.38, 0.42, 0.5, 1]}}]},
        # The set-up comes first: its created hook shows the chosen bike and track before anything starts.
        {"name": "ChangePlayer", "components": [{"ChangePlayerInGamePlayTest": setup}]},
        *bikes(),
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
    ]}


def complete_panel_animator():
    """The completion panel's Animator: assets/anim/CompletePanel.json pops the dialog in, lands the
    stars (ActiveObj, __PlayStarSound), starts the count-up (___IsCounterValue) and settles the time."""
    return {"Animator": {"controller": "anim/CompletePanel"}}


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "assets" / "scenes" / "GamePlay.json"
    out.write_text("// The ride. Made by tools/scenes/gameplay.py: change that, then run it.\n" +
                   json.dumps(main_scene(), ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
