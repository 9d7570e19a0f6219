#!/usr/bin/env python3
"""The rider: his figure, his ragdoll, his animator graph, and how a bike carries him.

Writes assets/resources/Prefab/Rider/Rider<n>.json (one suit per bike), assets/anim/Rider.json (the
rider's graph) and assets/anim/BikeBody.json (the bike body's stunt). Scene generators import it to
seat a rider on their bikes:

    import rider
    body["children"] += rider.bike_fittings("Bike/Body", "Materials/Chrome")
    body["children"].append(rider.seated(0))            # the rider, on the seat of the bike's body
    bike["components"].append(rider.bike_animation("Bike", "Bike/Body", "Main Camera"))
    bike["children"].append(rider.event_point())

Run it after a change:  python3 tools/scenes/rider.py      (--check only compares)
"""
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]

# ---- the figure, in the rider's own axes: origin on the seat, +Y up, -Z forward, +X right ----

# Where a bike's grips and pegs are, seen from its seat (metres). Every bike puts its targets there,
# so the figure's bind pose sits on any of them; the solver does the rest.
GRIP = (0.28, 0.42, -0.55)
PEG = (0.17, -0.55, -0.05)
# The seat on the bike's main body, from the body's origin.
SEAT = (0.0, 0.175, 0.2)

HIPS = (0.0, 0.09, 0.02)
SPINE = (0.0, 0.22, -0.02)
CHEST = (0.0, 0.38, -0.10)
NECK = (0.0, 0.58, -0.20)
SHOULDER = (0.19, 0.50, -0.15)
HIP_JOINT = (0.10, 0.04, 0.0)
UPPER_ARM, FOREARM = 0.29, 0.27
THIGH, SHIN = 0.43, 0.43
# Elbows out and back, knees forward and a little out: the poles of the bind pose and the solver.
ELBOW_POLE = (0.6, -0.5, 0.6)
KNEE_POLE = (0.2, 0.3, -1.0)

# Leather and cloth on the track: a rider thrown at speed slides to a stop within his rest time.
GRIP_ON_GROUND = 1.0
# Ragdoll masses in kilograms (the hand and foot ride on the forearm and shin).
MASS = {"Hips": 12, "Chest": 22, "Head": 5, "UpperArm": 2.5, "LowerArm": 2, "UpperLeg": 8, "LowerLeg": 5}

SUITS = [
    # suit, trim, helmet, visor: one rider per bike, told apart at a glance
    ([0.85, 0.12, 0.10, 1], [0.95, 0.95, 0.95, 1], [0.95, 0.95, 0.95, 1], [0.10, 0.10, 0.12, 1]),
    ([0.10, 0.35, 0.90, 1], [1.00, 0.85, 0.10, 1], [1.00, 0.85, 0.10, 1], [0.10, 0.10, 0.12, 1]),
    ([0.10, 0.65, 0.25, 1], [0.10, 0.10, 0.10, 1], [0.15, 0.15, 0.15, 1], [0.55, 0.75, 0.95, 1]),
    ([1.00, 0.55, 0.05, 1], [0.20, 0.20, 0.25, 1], [0.30, 0.10, 0.55, 1], [0.10, 0.10, 0.12, 1]),
]
SKIN = [0.90, 0.70, 0.55, 1]
BOOT = [0.12, 0.10, 0.10, 1]


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def scale(a, s):
    return tuple(x * s for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def unit(a):
    return scale(a, 1.0 / length(a))


def mirror(p):
    return (-p[0], p[1], p[2])


def r(v, digits=4):
    return [round(x, digits) + 0.0 for x in v]


def bend(root, end, upper, lower, pole):
    """The middle joint of a two-bone limb from root to end, bent towards the pole."""
    d = length(sub(end, root))
    direction = unit(sub(end, root))
    cos_root = (upper * upper + d * d - lower * lower) / (2 * upper * d)
    side = unit(sub(pole, scale(direction, dot(pole, direction))))
    return add(root, add(scale(direction, upper * cos_root), scale(side, upper * math.sqrt(1 - cos_root ** 2))))


def quat_from_to(a, b):
    """The shortest turn taking direction a to direction b, as [x, y, z, w]."""
    a, b = unit(a), unit(b)
    c = cross(a, b)
    w = 1 + dot(a, b)
    n = math.sqrt(dot(c, c) + w * w)
    return [round(c[0] / n, 5) + 0.0, round(c[1] / n, 5) + 0.0, round(c[2] / n, 5) + 0.0, round(w / n, 5) + 0.0]


def across(axis):
    """A direction square to the axis: forward where it can be, else up."""
    a = unit(axis)
    for want in ((0, 0, -1), (0, 1, 0)):
        p = sub(want, scale(a, dot(want, a)))
        if length(p) > 0.3:
            return unit(p)
    return unit(cross(a, (1, 0, 0)))


def angle(a, b):
    return math.degrees(math.acos(max(-1.0, min(1.0, dot(unit(a), unit(b))))))


def limb(side):
    """The joints of one side, in the rider's axes: shoulder, elbow, wrist, hip, knee, ankle."""
    flip = (lambda p: p) if side == "Right" else mirror
    shoulder, grip = flip(SHOULDER), flip(GRIP)
    hip, peg = flip(HIP_JOINT), flip(PEG)
    elbow = bend(shoulder, grip, UPPER_ARM, FOREARM, flip(ELBOW_POLE))
    knee = bend(hip, peg, THIGH, SHIN, flip(KNEE_POLE))
    return shoulder, elbow, grip, hip, knee, peg


# ---- objects ----

def obj(name, position=None, components=(), children=(), rotation=None):
    o = {"name": name}
    if position is not None:
        o["position"] = r(position)
    if rotation is not None:
        o["rotation"] = rotation
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def segment(name, start, end, radius, material, collide=True, draw=None):
    """A capsule colliding (for the ragdoll) from start to end, in its bone's axes; `draw`, the
    radii at start and end, tapers what is drawn (a limb thicker at the root), the collider staying
    the capsule."""
    span = sub(end, start)
    if draw:
        mesh = f"taper:radius={draw[0]},top={draw[1]},length={round(length(span), 4)},segments=12,rings=8"
    else:
        mesh = f"capsule:radius={radius},height={round(length(span) + 2 * radius, 3)},segments=12,rings=8"
    comps = [{"MeshRenderer": {"mesh": mesh, "material": material}}]
    if collide:
        comps.append({"CapsuleCollider": {"radius": radius, "height": round(length(span) + radius, 3),
                                          "friction": GRIP_ON_GROUND}})
    return obj(name, scale(add(start, end), 0.5), comps, rotation=quat_from_to((0, 1, 0), span))


def box(name, at, size, material, collide=True, rotation=None):
    # Bevelled edges: boots, jacket and visor read as cloth and moulding rather than cut blocks; one
    # step keeps them cheap to draw.
    r = round(min(size) * 0.3, 4)
    comps = [{"MeshRenderer": {"mesh": f"roundbox:x={size[0]},y={size[1]},z={size[2]},radius={r},segments=1",
                               "material": material}}]
    if collide:
        comps.append({"BoxCollider": {"size": list(size), "friction": GRIP_ON_GROUND}})
    return obj(name, at, comps, rotation=rotation)


def body(mass):
    return {"RigidBody": {"mass": mass, "isKinematic": True, "angularDrag": 0.4, "drag": 0.05}}


def cone(connected, anchor, axis, secondary, swing1, swing2, twist):
    return {"ConeTwistJoint": {"connectedBody": connected, "anchor": r(anchor), "axis": r(axis),
                               "secondaryAxis": r(secondary), "swing1": swing1, "swing2": swing2, "twist": twist}}


def hinge(connected, upper, lower, most):
    """An elbow or knee: the lower bone turns in the plane of the limb, from straight to `most` degrees."""
    axis = unit(cross(upper, lower))
    bent = angle(upper, lower)
    return {"HingeJoint": {"connectedBody": connected, "axis": r(axis), "secondaryAxis": r(unit(lower)),
                           "useLimits": True, "minAngle": round(-bent, 1), "maxAngle": round(most - bent, 1)}}


def figure(name, suit):
    """The rider template: sixteen bones under the root, each drawn by its own meshes."""
    suit_colour, trim, helmet, visor = suit
    look = f"{name}/Look"
    m = {k: f"{look}/{k}" for k in ("Suit", "Trim", "Skin", "Helmet", "Visor", "Boot")}
    materials = obj("Look", children=[
        obj("Suit", components=[{"Material": {"color": suit_colour}}]),
        obj("Trim", components=[{"Material": {"color": trim}}]),
        obj("Skin", components=[{"Material": {"color": SKIN}}]),
        obj("Helmet", components=[{"Material": {"color": helmet}}]),
        obj("Visor", components=[{"Material": {"color": visor}}]),
        obj("Boot", components=[{"Material": {"color": BOOT}}]),
    ])

    def arm(side):
        shoulder, elbow, wrist = limb(side)[:3]
        upper, lower = sub(elbow, shoulder), sub(wrist, elbow)
        # A ball to collide with: a flat box this small slips through the ground under a body's weight.
        hand = obj(f"{side}Hand", sub(wrist, elbow), children=[
            obj("Glove", scale(unit(lower), 0.05), [
                {"MeshRenderer": {"mesh": "roundbox:x=0.08,y=0.05,z=0.1,radius=0.02,segments=1",
                                  "material": m["Trim"]}},
                {"SphereCollider": {"radius": 0.05, "friction": GRIP_ON_GROUND}}])])
        fore = obj(f"{side}LowerArm", upper, [body(MASS["LowerArm"]), hinge("..", upper, lower, 145)],
                   [segment("Forearm", (0, 0, 0), lower, 0.045, m["Suit"], draw=(0.048, 0.034)), hand])
        return obj(f"{side}UpperArm", sub(shoulder, CHEST),
                   [body(MASS["UpperArm"]),
                    cone("..", (0, 0, 0), unit(upper), across(upper), 70, 70, 40)],
                   [segment("Arm", (0, 0, 0), upper, 0.055, m["Suit"], draw=(0.06, 0.045)), fore])

    def leg(side):
        hip, knee, ankle = limb(side)[3:]
        thigh, shin = sub(knee, hip), sub(ankle, knee)
        foot = obj(f"{side}Foot", shin, children=[box("Boot", (0, -0.03, -0.07), (0.09, 0.08, 0.24), m["Boot"])])
        lower = obj(f"{side}LowerLeg", thigh, [body(MASS["LowerLeg"]), hinge("..", thigh, shin, 150)],
                    [segment("Shin", (0, 0, 0), shin, 0.055, m["Suit"], draw=(0.058, 0.04)), foot])
        return obj(f"{side}UpperLeg", sub(hip, HIPS),
                   [body(MASS["UpperLeg"]), cone("..", (0, 0, 0), unit(thigh), across(thigh), 60, 40, 25)],
                   [segment("Thigh", (0, 0, 0), thigh, 0.07, m["Suit"], draw=(0.08, 0.056)), lower])

    head = obj("Head", sub(NECK, CHEST), [body(MASS["Head"]), cone("..", (0, 0, 0), (0, 1, 0), (0, 0, -1), 40, 30, 50),
                                          {"SphereCollider": {"radius": 0.14, "center": [0, 0.12, -0.03],
                                                                              "friction": GRIP_ON_GROUND}}],
               [obj("Neck", (0, 0.02, 0), [{"MeshRenderer": {"mesh": "capsule:radius=0.05,height=0.16,segments=10,rings=6",
                                                            "material": m["Skin"]}}]),
                # A round full-face helmet; the visor is a shell lying on its front, the eyes' band.
                obj("Helmet", (0, 0.12, -0.03), [{"MeshRenderer": {"mesh": "helmet:radius=0.14,segments=20,rings=12",
                                                                   "material": m["Helmet"]}}],
                    [obj("Visor", (0, 0, 0), [{"MeshRenderer": {
                        "mesh": "visor:radius=0.14,across=124,low=-24,high=14,thickness=0.008,segments=10,rings=3",
                        "material": m["Visor"]}}])])])
    chest = obj("Chest", sub(CHEST, SPINE),
                [body(MASS["Chest"]), cone("../..", sub(SPINE, CHEST), (0, 1, 0), (0, 0, -1), 35, 25, 30),
                 {"BoxCollider": {"size": [0.34, 0.3, 0.22], "center": r(scale(sub(NECK, CHEST), 0.45)),
                                  "friction": GRIP_ON_GROUND}}],
                [box("Jacket", scale(sub(NECK, CHEST), 0.45), (0.36, 0.32, 0.24), m["Suit"], collide=False),
                 box("Stripe", add(scale(sub(NECK, CHEST), 0.45), (0, 0, -0.125)), (0.08, 0.3, 0.01), m["Trim"],
                     collide=False),
                 head, arm("Right"), arm("Left")])
    spine = obj("Spine", sub(SPINE, HIPS), children=[
        segment("Belly", (0, 0, 0), sub(CHEST, SPINE), 0.12, m["Suit"], collide=False), chest])
    hips = obj("Hips", HIPS, [body(MASS["Hips"]), {"CapsuleCollider": {"radius": 0.11, "height": 0.34, "direction": 0,
                                                                     "friction": GRIP_ON_GROUND}}],
               [obj("Pelvis", (0, 0, 0), [{"MeshRenderer": {"mesh": "capsule:radius=0.11,height=0.34,segments=12,rings=8",
                                                           "material": m["Suit"]}}], rotation=[0, 0, 90]),
                spine, leg("Right"), leg("Left")])

    def bone(*parts):
        return "./" + "/".join(parts)

    arm_path = {s: ("Hips", "Spine", "Chest", f"{s}UpperArm") for s in ("Left", "Right")}
    leg_path = {s: ("Hips", f"{s}UpperLeg") for s in ("Left", "Right")}
    skeleton = {"hips": bone("Hips"), "spine": bone("Hips", "Spine"), "chest": bone("Hips", "Spine", "Chest"),
                "head": bone("Hips", "Spine", "Chest", "Head"),
                "elbowPole": list(ELBOW_POLE), "kneePole": list(KNEE_POLE), "bodyReach": True}
    for s in ("Left", "Right"):
        k = s.lower()
        skeleton[f"{k}UpperArm"] = bone(*arm_path[s])
        skeleton[f"{k}LowerArm"] = bone(*arm_path[s], f"{s}LowerArm")
        skeleton[f"{k}Hand"] = bone(*arm_path[s], f"{s}LowerArm", f"{s}Hand")
        skeleton[f"{k}UpperLeg"] = bone(*leg_path[s])
        skeleton[f"{k}LowerLeg"] = bone(*leg_path[s], f"{s}LowerLeg")
        skeleton[f"{k}Foot"] = bone(*leg_path[s], f"{s}LowerLeg", f"{s}Foot")
    return {"objects": [obj(name, components=[
        {"Animator": {"controller": "anim/Rider", "ikPass": True}},
        {"Skeleton": skeleton},
        {"Ragdoll": {}},
    ], children=[materials, hips])]}


# ---- the rider's graph ----

def pose(rotations, positions=None):
    """A clip of one key: bone rotations (Euler degrees) and positions, by path from the rider."""
    paths = {"Hips": "Hips", "Spine": "Hips/Spine", "Chest": "Hips/Spine/Chest", "Head": "Hips/Spine/Chest/Head",
             "LeftUpperLeg": "Hips/LeftUpperLeg", "LeftLowerLeg": "Hips/LeftUpperLeg/LeftLowerLeg"}
    tracks = [{"path": paths[b], "property": "rotation", "keys": [[0, list(v)]]} for b, v in rotations.items()]
    for b, v in (positions or {}).items():
        tracks.append({"path": paths[b], "property": "position", "keys": v})
    return {"tracks": tracks}


def controller():
    hips = list(r(HIPS))
    up = [hips[0], hips[1] + 0.12, hips[2] + 0.02]
    dip = [hips[0], hips[1] - 0.03, hips[2]]
    # Slow, the left leg reaches down to the ground; fast, the solver has it on its peg.
    foot_down = {"LeftUpperLeg": (-25, 0, -15), "LeftLowerLeg": (45, 0, 0)}
    lean = 14
    clips = {
        "Sit": pose({"Spine": (0, 0, 0), "Chest": (0, 0, 0), "Head": (0, 0, 0), **foot_down}),
        "LeanLeft": pose({"Hips": (0, 0, lean), "Spine": (0, 0, 6), "Head": (0, 0, -lean), **foot_down}),
        "LeanRight": pose({"Hips": (0, 0, -lean), "Spine": (0, 0, -6), "Head": (0, 0, lean), **foot_down}),
        "Tuck": pose({"Spine": (-22, 0, 0), "Chest": (-14, 0, 0), "Head": (30, 0, 0)}),
        "TuckLeft": pose({"Hips": (0, 0, lean), "Spine": (-22, 0, 6), "Chest": (-14, 0, 0), "Head": (30, 0, -lean)}),
        "TuckRight": pose({"Hips": (0, 0, -lean), "Spine": (-22, 0, -6), "Chest": (-14, 0, 0),
                           "Head": (30, 0, lean)}),
        "Stand": pose({"Spine": (-10, 0, 0), "Head": (10, 0, 0)}, {"Hips": [[0, up]]}),
        "Land": pose({"Spine": (-18, 0, 0), "Head": (14, 0, 0)}, {"Hips": [[0, up], [0.15, dip], [0.4, hips]]}),
        "LookBack": pose({"Chest": (0, 25, 0), "Head": (-5, 70, 0), **foot_down}),
    }
    seated = {"by": "right", "points": [[-2, "LeanLeft"], [0, "Sit"], [2, "LeanRight"]]}
    tucked = {"by": "right", "points": [[-2, "TuckLeft"], [0, "Tuck"], [2, "TuckRight"]]}
    return {
        "parameters": {"speed": 0, "right": 0, "grounded": True, "IsStunt": False},
        "clips": clips,
        "states": {
            "Ride": {"blend": {"by": "speed", "points": [[10, seated], [80, tucked]]}},
            "Air": {"clip": "Stand"},
            "Land": {"clip": "Land"},
            "Reverse": {"clip": "LookBack"},
        },
        "entry": "Ride",
        "transitions": [
            {"from": "Ride", "to": "Air", "when": [{"bool": "grounded", "is": False}], "duration": 0.25},
            {"from": "Reverse", "to": "Air", "when": [{"bool": "grounded", "is": False}], "duration": 0.25},
            {"from": "Land", "to": "Air", "when": [{"bool": "grounded", "is": False}], "duration": 0.2},
            {"from": "Air", "to": "Land", "when": [{"bool": "grounded", "is": True}], "duration": 0.08},
            {"from": "Land", "to": "Ride", "exitTime": 1, "duration": 0.2},
            {"from": "Ride", "to": "Reverse", "when": [{"float": "speed", "below": -1}], "duration": 0.3},
            {"from": "Reverse", "to": "Ride", "when": [{"float": "speed", "above": -0.5}], "duration": 0.3},
        ],
    }


def body_controller():
    """The bike body's stunt while "IsStunt" is set, kept under a second of game time: the front lifts
    a little and the bike sways left and right under the rider, never past 15 degrees, so it stays on its
    wheels in the picture and reads as a trick, not a fall."""
    keys = [[0.0, [0, 0, 0]], [0.2, [8, 0, -14]], [0.45, [10, 0, 14]], [0.7, [5, 0, -7]], [0.9, [0, 0, 0]]]
    return {
        "parameters": {"IsStunt": False},
        "clips": {"Roll": {"tracks": [{"path": ".", "property": "rotation", "keys": keys}]}},
        "states": {"Ride": {}, "Stunt": {"clip": "Roll"}},
        "entry": "Ride",
        "transitions": [
            {"from": "Ride", "to": "Stunt", "when": [{"bool": "IsStunt", "is": True}]},
            {"from": "Stunt", "to": "Ride", "when": [{"bool": "IsStunt", "is": False}]},
        ],
    }


# ---- what a bike needs to carry him ----

def seated(suit, name="Rider", seat=SEAT):
    """The rider on the seat of the bike's main body (an entry among the main body's children);
    `seat` is where the seat's top is, from the body's origin."""
    return {"template": f"Prefab/Rider/Rider{suit}", "name": name, "position": r(seat)}


def bike_fittings(body_path, material, seat=SEAT):
    """The handlebar, footpegs and the four IK targets on them, as children of the main body, placed
    from the same seat as `seated`."""
    def on_seat(p):
        return add(seat, p)

    grip_r, grip_l = on_seat(GRIP), on_seat(mirror(GRIP))
    peg_r, peg_l = on_seat(PEG), on_seat(mirror(PEG))
    bar_mid = scale(add(grip_r, grip_l), 0.5)
    stem_foot = (0.0, seat[1] - 0.05, bar_mid[2] - 0.05)
    return [
        segment("Handlebar", add(grip_l, (-0.04, 0, 0)), add(grip_r, (0.04, 0, 0)), 0.018, material, collide=False),
        segment("Stem", stem_foot, bar_mid, 0.03, material, collide=False),
        segment("Pegs", add(peg_l, (-0.05, 0, 0)), add(peg_r, (0.05, 0, 0)), 0.015, material, collide=False),
        obj("RightGrip", grip_r), obj("LeftGrip", grip_l), obj("RightPeg", peg_r), obj("LeftPeg", peg_l),
    ]


def ik_points(body_path):
    return [f"{body_path}/{n}" for n in ("RightGrip", "LeftGrip", "RightPeg", "LeftPeg")]


def event_point(front=-0.95, height=-0.45):
    """The probe's origin at the front of the bike, low, a child of the bike's object (not its body):
    it sees a log lower than the rider's boots, which the rider then flies over."""
    return obj("EventPoint", (0, height, front))


def bike_animation(bike_path, body_path, camera_path, rider="Rider", stunt=True):
    """BikeAnimation for a MotorbikeController bike (on the bike's object); the second controller's
    rider (stunt=False) takes MotorcycleRiderAnimation with the same fields but the camera ones."""
    fields = {
        "ikActive": True,
        "RestTime": 5,
        "IKPoints": ik_points(body_path),
        "myBike": bike_path,
        "player": f"{body_path}/{rider}",
        "eventPoint": f"{bike_path}/EventPoint",
        "crashSound": f"{bike_path}/CrashSound",
    }
    if not stunt:
        # The second controller carries its rider on its own object.
        fields["player"] = f"{bike_path}/{rider}"
        return {"MotorcycleRiderAnimation": fields}
    return {"BikeAnimation": {"mainBodyAnimator": body_path, "bikeCam": camera_path, "StuntCam": None, **fields}}


def stunt_gate(name, position, width, material, look_from=(1, 1)):
    """A "rotate" trigger across the road at `position` (on the road's surface), a gate over it to
    show it, and the stunt camera beside it, 9 m on, looking back at the bikes that come through;
    `look_from` (1 or -1, for x and z) puts the camera on the other side or behind."""
    side, ahead = look_from
    half = width / 2
    posts = [{"name": f"Post{i}", "position": [x, 1.35, 0], "components": [
        {"MeshRenderer": {"mesh": "cylinder:radius=0.08,height=2.7", "material": material}}]}
        for i, x in enumerate((-half - 0.2, half + 0.2))]
    return {"name": name, "position": r(position), "children": [
        # The probe meets it a metre ahead of the bike and starts the slowed roll.
        {"name": "Trigger", "tag": "rotate", "position": [0, 1, 0],
         "components": [{"BoxCollider": {"size": [width, 2, 1], "isTrigger": True}}]},
        {"name": "Bar", "position": [0, 2.6, 0], "components": [
            {"MeshRenderer": {"mesh": f"box:x={round(width + 0.6, 3)},y=0.2,z=0.3", "material": material}}]},
        *posts,
        {"name": "StuntCam", "position": [side * (half + 2), 1.2, -9 * ahead],
         "rotation": [0, 180 - side * 32 if ahead > 0 else side * 32, 0], "components": [
            {"Camera": {"enabled": False, "fieldOfView": 50, "nearClipPlane": 0.2, "farClipPlane": 800,
                        "clearFlags": "Skybox", "cullingMask": -33}},
            # Set down beside the bike's path when the stunt starts (on this side), then follows it.
            {"StuntCamera": {}}]},
    ]}


def log(name, position, width, material):
    """A hurdle: a log across `width` of the road at `position` (on the road's surface), above the
    probe and below the rider's boots, so the bike stops on it at speed and the rider flies on."""
    x, y, z = position
    return {"name": name, "tag": "Hurdle", "position": r((x, y + 0.15, z)), "components": [
        {"MeshRenderer": {"mesh": f"box:x={width},y=0.3,z=0.4", "material": material}},
        {"BoxCollider": {"size": [width, 0.3, 0.4]}}]}


def crash_sound():
    return obj("CrashSound", components=[{"AudioSource": {"clip": "crash", "playOnAwake": False}}])


def body_animator():
    """The main body's stunt animator, off until a stunt."""
    return {"Animator": {"controller": "anim/BikeBody", "enabled": False}}


def stunt_bike(name="StuntBike", suit=3):
    """A bike of the second controller with its rider: the template a ride scene can drop in for a
    track that runs it (the gameplay controller binds it when no bike of the first controller is
    active). Its rider sits on the bike's own object, where the second controller puts him back."""
    body_path = f"{name}/Body"
    look = f"{name}/Look"
    body_offset = (0.0, 0.1, 0.0)
    seat = seated(suit)
    seat["position"] = r(add(SEAT, body_offset))
    wheel = {"MeshRenderer": {"mesh": "cylinder:radius=0.33,height=0.14", "material": f"{look}/Tyre"}}
    return {"name": name, "tag": "Player", "components": [
        {"RigidBody": {"mass": 180, "angularDrag": 0.05}},
        {"BoxCollider": {"size": [0.4, 0.4, 1.5], "center": [0, 0.15, 0]}},
        {"StuntMotorcycleController": {"handling": "bike3"}},
        bike_animation(name, body_path, None, stunt=False),
    ], "children": [
        obj("Look", children=[
            obj("Paint", components=[{"Material": {"color": [0.95, 0.85, 0.1, 1]}}]),
            obj("Chrome", components=[{"Material": {"color": [0.75, 0.76, 0.8, 1]}}]),
            obj("Tyre", components=[{"Material": {"color": [0.08, 0.08, 0.08, 1]}}])]),
        obj("Body", body_offset, [{"MeshRenderer": {"mesh": "box:x=0.3,y=0.35,z=1.2", "material": f"{look}/Paint"}}],
            bike_fittings(body_path, f"{look}/Chrome")),
        obj("FrontWheel", (0, -0.3, -0.75), [wheel], rotation=[0, 0, 90]),
        obj("RearWheel", (0, -0.3, 0.75), [wheel], rotation=[0, 0, 90]),
        seat,
        event_point(),
        crash_sound(),
    ]}


# ---- files ----

def outputs():
    out = {}
    for i, suit in enumerate(SUITS):
        out[f"assets/resources/Prefab/Rider/Rider{i}.json"] = (
            f"// The rider in suit {i}: a humanoid of sixteen bones, his ragdoll and his animator. Made by "
            "tools/scenes/rider.py: change that, then run it.", figure("Rider", suit))
    out["assets/resources/Prefab/Bikes/StuntBike.json"] = (
        "// A bike of the second controller with its rider, for a track that runs it. Made by "
        "tools/scenes/rider.py.", {"objects": [stunt_bike()]})
    out["assets/anim/Rider.json"] = (
        "// The rider's graph: seated, leaning by \"right\" and tucking by \"speed\"; standing while off the "
        "ground and\n// settling on landing; looking back when reversing. Made by tools/scenes/rider.py.", controller())
    out["assets/anim/BikeBody.json"] = (
        "// The bike body's stunt roll while \"IsStunt\" is set. Made by tools/scenes/rider.py.", body_controller())
    return out


def write(outs, check):
    stale = []
    for rel, (comment, doc) in outs.items():
        path = ROOT / rel
        text = comment + "\n" + json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(rel)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    for rel in stale:
        print(f"{rel} is stale: run {sys.argv[0]}")
    return 1 if stale else 0


def main():
    return write(outputs(), "--check" in sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
