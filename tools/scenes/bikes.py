"""The four bikes as the player sees them: names, paint, decals, shape and the handling file each rides with.

One place for the scene generators: the menu's showroom and the ride build the same models from
here, with the same paint.

    import bikes
    bikes.materials()          # material objects for a "BikeMaterials" root
    bikes.model(2, "Bike2")    # the heavy tourer, wheels on the ground at y = 0, facing -Z
    bikes.fittings(2)          # where its seat, grips, pegs, head and exhaust tip are

Every model has the same moving parts, which the ride's BikeWheels turns:

    Bike<i>
      Steering          at the steering head, leaning back by the rake; turns about its own Y
        Bars, Lamp, ...   and the grips, RightGrip and LeftGrip, where the rider's hands go
        Fork            the sliding legs; move along Steering's Y with the front spring
          FrontWheel    turns about its X axis: Tyre, Rim
      SwingArm          pivots about its X axis at the frame with the rear spring
        RearWheel       Tyre, Rim
      Frame, Engine, Tank, Seat, ... and ExhaustTip, where the nitro flame comes out

Both wheels' axles sit 0.75 m before and behind the middle, over the handling's wheel rays.
"""
import math

# By bike index, the order of "BikeNumber" and of assets/vehicles/bike<i>.json.
BIKES = [
    {"name": "闪电  SPORT", "handling": "bike0", "shape": "sport", "number": 7,
     "about": "the light starter bike: quick to turn",
     "paint": [0.86, 0.11, 0.09, 1], "trim": [0.95, 0.95, 0.95, 1], "rim": [0.80, 0.80, 0.84, 1]},
    {"name": "越野  TRAIL", "handling": "bike1", "shape": "trail", "number": 21,
     "about": "the all-rounder on tall wheels",
     "paint": [0.16, 0.62, 0.22, 1], "trim": [1.0, 0.84, 0.08, 1], "rim": [0.95, 0.72, 0.15, 1]},
    {"name": "重骑  HEAVY", "handling": "bike2", "shape": "heavy", "number": 2,
     "about": "the heavy tourer: strong engine, steady",
     "paint": [0.07, 0.11, 0.32, 1], "trim": [0.85, 0.70, 0.30, 1], "rim": [0.78, 0.80, 0.84, 1]},
    {"name": "疾风  FAST", "handling": "bike3", "shape": "fast", "number": 99,
     "about": "the stunt racer: fastest, lifts the front easily",
     "paint": [1.0, 0.48, 0.04, 1], "trim": [0.10, 0.10, 0.10, 1], "rim": [0.08, 0.08, 0.09, 1]},
]

MATERIAL_ROOT = "BikeMaterials"

SHARED = {
    "Tyre": {"color": [0.07, 0.07, 0.07, 1]},
    "Chrome": {"color": [0.78, 0.80, 0.84, 1]},
    "Seat": {"color": [0.12, 0.10, 0.09, 1]},
    "Glass": {"color": [0.25, 0.35, 0.45, 1]},
    "Engine": {"color": [0.30, 0.30, 0.33, 1]},
    "Black": {"color": [0.05, 0.05, 0.06, 1]},
    # Lamps glow: unlit, so they read bright in shade too.
    "Lamp": {"color": [1.0, 0.96, 0.78, 1], "shader": "Unlit"},
    "TailLight": {"color": [0.9, 0.05, 0.05, 1], "shader": "Unlit"},
}

# Both axles, over the handling's wheel rays (assets/vehicles: frontWheel and rearWheel z).
FRONT_Z, REAR_Z = -0.75, 0.75


def materials():
    """The material objects: shared ones, then Paint<i>, Trim<i> and Rim<i> for each bike."""
    out = [{"name": name, "components": [{"Material": dict(fields)}]} for name, fields in SHARED.items()]
    for i, bike in enumerate(BIKES):
        out.append({"name": f"Paint{i}", "components": [{"Material": {"color": bike["paint"]}}]})
        out.append({"name": f"Trim{i}", "components": [{"Material": {"color": bike["trim"]}}]})
        out.append({"name": f"Rim{i}", "components": [{"Material": {"color": bike["rim"]}}]})
    return out


# ---- small geometry ----

def rd(v, digits=3):
    return [round(float(x), digits) + 0.0 for x in v]


def num(x):
    return f"{round(float(x), 3) + 0.0:g}"


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def rake_in(v, rake):
    """A model-space offset seen in the axes of a part leaning back by `rake` degrees about X."""
    c, s = math.cos(math.radians(rake)), math.sin(math.radians(rake))
    x, y, z = v
    return (x, c * y + s * z, -s * y + c * z)


# ---- parts ----

def part(name, mesh, material, position, rotation=None, scale=None, children=()):
    o = {"name": name, "position": rd(position),
         "components": [{"MeshRenderer": {"mesh": mesh, "material": f"{MATERIAL_ROOT}/{material}"}}]}
    if rotation:
        o["rotation"] = rd(rotation)
    if scale:
        o["scale"] = rd(scale)
    if children:
        o["children"] = list(children)
    return o


def empty(name, position, rotation=None, children=()):
    o = {"name": name, "position": rd(position)}
    if rotation:
        o["rotation"] = rd(rotation)
    if children:
        o["children"] = list(children)
    return o


def pipe_mesh(points, radius, mirror=False, sides=10, bend=None, steps=3):
    """One tube along the points, its corners bent round arcs `bend` across (three of its radii
    unless told), never a ball at a joint."""
    keys = [f"points={len(points)}", f"radius={num(radius)}", f"sides={sides}"]
    if mirror:
        keys.append("mirror=1")
    if len(points) > 2:
        keys += [f"bend={num(bend if bend is not None else max(0.04, radius * 3))}", f"steps={steps}"]
    for i, p in enumerate(points):
        keys += [f"x{i}={num(p[0])}", f"y{i}={num(p[1])}", f"z{i}={num(p[2])}"]
    return "pipe:" + ",".join(keys)


def tube(name, points, radius, material, mirror=False, sides=10, bend=None):
    """A round tube through the points (in the parent's axes), smoothly bent at each; mirror repeats
    it at -x."""
    return part(name, pipe_mesh(points, radius, mirror, sides, bend), material, (0, 0, 0))


def cowl(name, size, material, position, rotation=None, tip=0.35, end=0.25, back=0.0, power=2.5):
    """A rounded fairing nose or tail cowl: full section near its local -Z end, tapering to a round
    tip at +Z that sits `tip` of its height up; `end` is how blunt the tip stays (lamps sit on it),
    `back` the share of the length its other end takes to round off (0: cut flat, for an end that
    tucks under a tank)."""
    mesh = (f"fairing:x={num(size[0])},y={num(size[1])},z={num(size[2])},tip={num(tip)},end={num(end)},"
            f"back={num(back)},power={num(power)},segments=14,rings=6")
    return part(name, mesh, material, position, rotation)


def box(name, size, material, position, rotation=None, round_by=0.3):
    """A block with its edges rounded by `round_by` of its thinnest side: tanks, seats and panels read
    as moulded, not cut. Only the roundest (tank, belly, seat) get two steps; one bevel step keeps
    the rest cheap to draw."""
    r = min(size) * round_by
    steps = 2 if round_by >= 0.45 and min(size) >= 0.05 else 1
    mesh = (f"roundbox:x={num(size[0])},y={num(size[1])},z={num(size[2])},radius={num(r)},segments={steps}"
            if r > 0 else f"box:x={num(size[0])},y={num(size[1])},z={num(size[2])}")
    return part(name, mesh, material, position, rotation)


def cyl_z(name, radius, length, material, position, pitch=0, segments=20):
    """A cylinder lying along the bike, tipped up at the back by `pitch` degrees."""
    return part(name, f"cylinder:radius={num(radius)},height={num(length)},segments={segments}", material, position,
                (90 - pitch, 0, 0))


def wheel(name, position, radius, width, rim, rim_material, tread=0.008, blocks=28, section=None):
    """A wheel turning about its x axis: a treaded tyre round a rim (`rim` holds the rim's own keys)."""
    section = section or round(radius * 0.27, 3)
    rim_radius = radius - tread - section * 0.85
    rim_keys = ",".join(f"{k}={num(v)}" for k, v in rim.items())
    return empty(name, position, children=[
        # Forty pieces round and ten across keep the carcass round at a phone's size for half the triangles.
        part("Tyre", f"treadtyre:radius={num(radius)},width={num(width)},section={num(section)},tread={num(tread)},"
                     f"blocks={blocks},segments=40,sides=10", "Tyre", (0, 0, 0)),
        part("Rim", f"rim:radius={num(rim_radius)},width={num(width * 0.6)},{rim_keys}", rim_material, (0, 0, 0)),
    ])


def steering_head(d):
    """Where the steering head is in model space: on the line from the front axle up the rake, a
    little behind it (the fork's offset)."""
    rake, fork, r = d["rake"], d["fork"], d["front"]["radius"]
    c, s = math.cos(math.radians(rake)), math.sin(math.radians(rake))
    return add((0.0, r, FRONT_Z), (0.0, fork * c, fork * s + 0.05))


def on_steering(d, point):
    """A model-space point in the steering's axes, for a part that turns with the bars."""
    return rake_in(sub(point, steering_head(d)), d["rake"])


def cowl_at(position, size, along, tip=0.35, end=0.25, facing_forward=True):
    """A point on the top of a flat-backed cowl `along` its length (0 at its full end, 1 at its tip)
    in the model, and the middle of its section there: what sits on it (a screen) or in its tip
    (lamps)."""
    w, h, l = size[0] / 2, size[1], size[2] / 2
    f = end + (1 - end) * math.sqrt(max(0.0, 1 - along))
    tip_y = tip * h
    local_z = -l + 2 * l * along
    z = position[2] + (-local_z if facing_forward else local_z)
    middle = tip_y + (h / 2 - tip_y) * f
    return (0.0, position[1] + middle + h / 2 * f, z), (0.0, position[1] + middle, z)


def front_end(i, d, extras_steering=(), extras_fork=()):
    """Steering, fork and front wheel from a design: the head leans back by `rake` above the front axle
    (`fork` long to the top clamp), the bars `grip` in model space."""
    rake, r = d["rake"], d["front"]["radius"]
    axle = (0.0, r, FRONT_Z)
    head = steering_head(d)
    axle_local = rake_in(sub(axle, head), rake)
    legs = d.get("legs", 0.09)
    grip = d["grip"]
    grip_r, grip_l = rake_in(sub(grip, head), rake), rake_in(sub((-grip[0], grip[1], grip[2]), head), rake)
    bar_mid = rake_in(sub((0.0, grip[1] - 0.03, grip[2] + 0.04), head), rake)
    bars = [(grip_l[0] - 0.04, grip_l[1], grip_l[2]), (-0.12, bar_mid[1], bar_mid[2]),
            (0.12, bar_mid[1], bar_mid[2]), (grip_r[0] + 0.04, grip_r[1], grip_r[2])]
    fork_top = (legs, 0.06, 0.0)
    fork_bottom = (legs, axle_local[1], axle_local[2])
    w = d["front"]
    return empty("Steering", head, (rake, 0, 0), children=[
        box("Clamp", (legs * 2 + 0.08, 0.05, 0.09), "Black", (0, 0.03, 0)),
        tube("Bars", bars, d.get("bar_radius", 0.014), "Chrome" if i != 3 else "Black"),
        tube("Grips", [(grip_r[0] - 0.03, grip_r[1], grip_r[2]), (grip_r[0] + 0.07, grip_r[1], grip_r[2])], 0.02,
             "Black", mirror=True),
        # The rider's hands: turned back upright against the rake, so a straight bar holds them level.
        empty("RightGrip", grip_r, (-rake, 0, 0)),
        empty("LeftGrip", grip_l, (-rake, 0, 0)),
        *extras_steering,
        empty("Fork", (0, 0, 0), children=[
            tube("Legs", [fork_top, (legs, axle_local[1] + 0.22, axle_local[2])], d.get("leg_radius", 0.022),
                 "Chrome", mirror=True),
            tube("Sliders", [(legs, axle_local[1] + 0.26, axle_local[2]), fork_bottom],
                 d.get("leg_radius", 0.022) * 1.35, "Black", mirror=True),
            *extras_fork,
            wheel("FrontWheel", axle_local, w["radius"], w["width"], w["rim"], f"Rim{i}", w.get("tread", 0.008),
                  w.get("blocks", 28)),
        ]),
    ]), head


def rear_end(i, d, extras=()):
    """The swing arm from its pivot on the frame back to the rear axle, carrying the rear wheel."""
    w = d["rear"]
    axle = (0.0, w["radius"], REAR_Z)
    pivot = d["pivot"]
    reach = sub(axle, pivot)
    arm_x = w["width"] * 0.5 + 0.04
    return empty("SwingArm", pivot, children=[
        tube("Arms", [(arm_x, 0, 0), (arm_x, reach[1], reach[2] + 0.02)], d.get("arm_radius", 0.03),
             d.get("arm_material", "Black"), mirror=True),
        *extras,
        wheel("RearWheel", reach, w["radius"], w["width"], w["rim"], f"Rim{i}", w.get("tread", 0.008),
              w.get("blocks", 28)),
    ])


def decal_stripes(i, length, at, width=0.05, gap=0.09):
    """Two trim stripes along a part's top, the bike's livery: one mesh, mirrored."""
    x, y, z = at
    return [tube("Stripes", [(gap / 2, y, z - length / 2), (gap / 2, y, z + length / 2)], width / 2, f"Trim{i}",
                 mirror=True, sides=8)]


def number_board(i, name, position, facing, size=(0.26, 0.2), tilt=0):
    """A race number board facing `facing` ("front", "right" or "left"): a trim plate with the bike's
    number in paint strokes on its face (its -Z side)."""
    yaw = {"front": 0, "right": -90, "left": 90}[facing]
    number = f"digits:value={BIKES[i]['number']},width={num(size[0] * 0.8)},height={num(size[1] * 0.7)}"
    return empty(name, position, (tilt, yaw, 0), children=[
        box("Plate", (size[0], size[1], 0.012), f"Trim{i}", (0, 0, 0)),
        part("Number", number, f"Paint{i}" if i != 3 else "Black", (0, 0, -0.008)),
    ])


# ---- the four designs (model space: ground at y = 0, facing -Z, right is +X) ----

DESIGNS = {
    # A sport bike: full fairing, clip-on bars, cast five-spoke wheels with a front disc.
    "sport": {
        "rake": 24, "fork": 0.6, "pivot": (0.0, 0.42, 0.18),
        "front": {"radius": 0.30, "width": 0.12, "rim": {"spokes": 5, "cast": 1, "disc": 0.14}},
        "rear": {"radius": 0.31, "width": 0.17, "rim": {"spokes": 5, "cast": 1}},
        "seat": (0.0, 0.80, 0.22), "grip": (0.27, 0.92, -0.34), "peg": (0.17, 0.33, 0.2),
        "exhaust_tip": (0.16, 0.5, 0.78),
    },
    # A trail bike: tall knobbly wheels on wire spokes, long travel, wide bars, a number board.
    "trail": {
        "rake": 27, "fork": 0.78, "pivot": (0.0, 0.5, 0.12), "legs": 0.085, "leg_radius": 0.024,
        "front": {"radius": 0.37, "width": 0.09, "tread": 0.024, "blocks": 18,
                  "rim": {"spokes": 32, "cast": 0, "disc": 0.12}},
        "rear": {"radius": 0.35, "width": 0.12, "tread": 0.026, "blocks": 18, "rim": {"spokes": 32, "cast": 0}},
        "seat": (0.0, 0.98, 0.25), "grip": (0.36, 1.2, -0.36), "peg": (0.17, 0.42, 0.1),
        "exhaust_tip": (0.15, 0.82, 0.72),
    },
    # A heavy tourer: a chrome V-twin, big round lamp, screen, bags, twin low pipes, wire wheels.
    "heavy": {
        "rake": 30, "fork": 0.68, "pivot": (0.0, 0.42, 0.22), "legs": 0.1, "leg_radius": 0.028,
        "bar_radius": 0.016, "arm_material": "Chrome", "arm_radius": 0.032,
        "front": {"radius": 0.33, "width": 0.15, "section": 0.1,
                  "rim": {"spokes": 40, "cast": 0, "disc": 0.15, "hub": 0.06}},
        "rear": {"radius": 0.34, "width": 0.2, "section": 0.1, "rim": {"spokes": 40, "cast": 0, "hub": 0.065}},
        "seat": (0.0, 0.74, 0.26), "grip": (0.36, 1.0, -0.33), "peg": (0.22, 0.3, -0.12),
        "exhaust_tip": (0.3, 0.3, 0.98),
    },
    # A stunt racer: long and low, sharp nose, belly pan, a high tail with a wing, black three-spokes.
    "fast": {
        "rake": 23, "fork": 0.58, "pivot": (0.0, 0.4, 0.2), "leg_radius": 0.024,
        "front": {"radius": 0.31, "width": 0.12, "rim": {"spokes": 3, "cast": 1, "disc": 0.15}},
        "rear": {"radius": 0.31, "width": 0.19, "rim": {"spokes": 3, "cast": 1}},
        "seat": (0.0, 0.78, 0.3), "grip": (0.26, 0.92, -0.28), "peg": (0.17, 0.36, 0.24),
        "exhaust_tip": (0.0, 0.84, 0.98),
    },
}


def frame_rails(d, head, material, radius=0.024):
    """Twin rails from the steering head back over the engine to the swing arm's pivot, and down tubes."""
    pivot = d["pivot"]
    top_back = (0.1, d["seat"][1] - 0.14, pivot[2] - 0.02)
    return tube("Frame", [(0.05, head[1] - 0.02, head[2] + 0.02), (0.11, head[1] - 0.12, head[2] + 0.3), top_back,
                          (0.1, pivot[1], pivot[2])], radius, material, mirror=True)


def _sport(i, d):
    p, t = f"Paint{i}", f"Trim{i}"
    nose = ((0, 0.62, -0.56), (0.42, 0.3, 0.55), 0.4, 0.3)
    _, tip = cowl_at(nose[0], nose[1], 1.0, nose[2], nose[3])
    screen_foot, _ = cowl_at(nose[0], nose[1], 0.57, nose[2], nose[3])
    steering, head = front_end(i, d, [
        # Twin lamps in the nose's blunt tip: one mesh, mirrored.
        tube("Lamp", [on_steering(d, add(tip, (0.032, 0, 0.012))), on_steering(d, add(tip, (0.032, 0, -0.012)))],
             0.028, "Lamp", mirror=True, sides=12),
    ], [box("FrontFender", (0.13, 0.03, 0.36), p, (0, -0.36, -0.08), (-8, 0, 0))])
    return [
        steering,
        rear_end(i, d),
        frame_rails(d, head, "Chrome", 0.026),
        box("Engine", (0.3, 0.26, 0.34), "Engine", (0, 0.36, -0.12)),
        box("Cylinders", (0.34, 0.18, 0.16), "Black", (0, 0.52, -0.26), (-25, 0, 0)),
        # The fairing: a nose sloping down to the front, side panels with the number, a screen.
        cowl("Nose", nose[1], p, nose[0], (0, 180, 0), tip=nose[2], end=nose[3]),
        box("Belly", (0.38, 0.22, 0.6), p, (0, 0.32, -0.15), round_by=0.48),
        box("Screen", (0.3, 0.16, 0.02), "Glass", add(screen_foot, (0, 0.05, 0)), (-38, 0, 0)),
        number_board(i, "SideNumberR", (0.2, 0.5, -0.2), "right", (0.24, 0.16)),
        number_board(i, "SideNumberL", (-0.2, 0.5, -0.2), "left", (0.24, 0.16)),
        box("Tank", (0.36, 0.2, 0.42), p, (0, 0.84, -0.1), round_by=0.48),
        *decal_stripes(i, 0.43, (0, 0.945, -0.1)),
        box("Seat", (0.28, 0.07, 0.36), "Seat", (0, 0.78, 0.24), round_by=0.45),
        cowl("Tail", (0.3, 0.16, 0.4), p, (0, 0.76, 0.6), tip=0.55, end=0.35, back=0.25),
        box("TailLight", (0.14, 0.04, 0.02), "TailLight", (0, 0.84, 0.81)),
        tube("Exhaust", [(0.12, 0.32, -0.3), (0.16, 0.22, 0.0), (0.16, 0.34, 0.45)], 0.028, "Chrome"),
        cyl_z("Muffler", 0.06, 0.38, "Chrome", (0.16, 0.42, 0.6), 20),
    ]


def _trail(i, d):
    p, t = f"Paint{i}", f"Trim{i}"
    steering, head = front_end(i, d, [
        # The mudguard rides high on the clamp, clear of the mud; the number board carries the lamp.
        box("FrontFender", (0.15, 0.025, 0.52), t, (0, -0.06, -0.12), (-12, 0, 0)),
        number_board(i, "NumberBoard", (0, 0.14, -0.12), "front", (0.26, 0.22), tilt=-10),
        part("Lamp", "cylinder:radius=0.04,height=0.03,segments=16", "Lamp", (0, 0.1, -0.14), (90, 0, 0)),
    ])
    return [
        steering,
        rear_end(i, d),
        frame_rails(d, head, "Chrome", 0.022),
        tube("Cradle", [(0.06, head[1] - 0.1, head[2] + 0.06), (0.07, 0.3, -0.3), (0.08, 0.26, 0.02),
                        (0.09, d["pivot"][1], d["pivot"][2])], 0.02, "Chrome", mirror=True),
        box("Engine", (0.22, 0.26, 0.3), "Engine", (0, 0.42, -0.12)),
        part("Cylinder", "cylinder:radius=0.08,height=0.2,segments=16", "Black", (0, 0.6, -0.22), (-20, 0, 0)),
        box("BashPlate", (0.22, 0.03, 0.34), t, (0, 0.25, -0.1)),
        box("Tank", (0.3, 0.2, 0.38), p, (0, 0.98, -0.18), (8, 0, 0), round_by=0.48),
        *decal_stripes(i, 0.39, (0, 1.082, -0.18), 0.04, 0.08),
        box("Scoop", (0.34, 0.16, 0.2), p, (0, 0.86, -0.36), (20, 0, 0)),
        box("Seat", (0.24, 0.08, 0.72), "Seat", (0, 0.96, 0.26), round_by=0.45),
        box("SidePanel", (0.3, 0.2, 0.3), t, (0, 0.82, 0.35)),
        box("RearFender", (0.18, 0.03, 0.52), p, (0, 0.92, 0.78), (-10, 0, 0)),
        box("TailLight", (0.08, 0.04, 0.02), "TailLight", (0, 0.94, 1.02)),
        tube("Exhaust", [(0.06, 0.56, -0.3), (0.14, 0.5, -0.18), (0.15, 0.6, 0.2), (0.15, 0.74, 0.45)], 0.024,
             "Chrome"),
        cyl_z("Muffler", 0.05, 0.34, "Black", (0.15, 0.78, 0.58), 18),
    ]


def _heavy(i, d):
    p, t = f"Paint{i}", f"Trim{i}"
    steering, head = front_end(i, d, [
        part("LampShell", "sphere:radius=0.11,segments=16,rings=10", "Chrome", (0, -0.04, -0.12)),
        part("Lamp", "cylinder:radius=0.095,height=0.02,segments=20", "Lamp", (0, -0.04, -0.215), (90, 0, 0)),
        # The screen in its fairing, on the bars so it turns with them.
        box("Fairing", (0.62, 0.3, 0.2), p, (0, 0.14, -0.2), (-10, 0, 0)),
        box("Screen", (0.56, 0.34, 0.02), "Glass", (0, 0.42, -0.22), (-22, 0, 0)),
    ], [box("FrontFender", (0.2, 0.05, 0.56), p, (0, -0.27, -0.06), (-14, 0, 0))])
    return [
        steering,
        rear_end(i, d),
        frame_rails(d, head, "Black", 0.03),
        # The V-twin: two finned cylinders in a vee over the crankcase.
        box("Crankcase", (0.34, 0.24, 0.42), "Chrome", (0, 0.34, -0.1)),
        part("FrontCylinder", "cylinder:radius=0.1,height=0.28,segments=18", "Chrome", (0, 0.56, -0.24), (-30, 0, 0)),
        part("RearCylinder", "cylinder:radius=0.1,height=0.28,segments=18", "Chrome", (0, 0.56, 0.04), (30, 0, 0)),
        part("Tank", "sphere:radius=0.3,segments=20,rings=12", p, (0, 0.82, -0.16), scale=(0.72, 0.52, 1.0)),
        *decal_stripes(i, 0.5, (0, 0.975, -0.16), 0.035, 0.1),
        box("Seat", (0.42, 0.1, 0.52), "Seat", (0, 0.7, 0.28), round_by=0.45),
        box("Backrest", (0.3, 0.22, 0.08), "Seat", (0, 0.84, 0.6), (-12, 0, 0)),
        box("BagLeft", (0.18, 0.3, 0.46), p, (-0.3, 0.62, 0.62)),
        box("BagRight", (0.18, 0.3, 0.46), p, (0.3, 0.62, 0.62)),
        number_board(i, "BagBadgeR", (0.392, 0.66, 0.62), "right", (0.2, 0.14)),
        number_board(i, "BagBadgeL", (-0.392, 0.66, 0.62), "left", (0.2, 0.14)),
        box("RearFender", (0.26, 0.05, 0.5), p, (0, 0.66, 0.85), (-16, 0, 0)),
        box("TailLight", (0.16, 0.05, 0.02), "TailLight", (0, 0.66, 1.1)),
        tube("Exhaust", [(0.08, 0.48, -0.32), (0.22, 0.24, -0.1), (0.26, 0.22, 0.3)], 0.032, "Chrome", mirror=True),
        tube("Mufflers", [(0.28, 0.25, 0.47), (0.28, 0.27, 0.97)], 0.06, "Chrome", mirror=True, sides=16),
    ]


def _fast(i, d):
    p, t = f"Paint{i}", f"Trim{i}"
    nose = ((0, 0.56, -0.5), (0.42, 0.34, 0.8), 0.35, 0.2)
    _, tip = cowl_at(nose[0], nose[1], 1.0, nose[2], nose[3])
    screen_foot, _ = cowl_at(nose[0], nose[1], 0.55, nose[2], nose[3])
    steering, head = front_end(i, d, [
        # A slim lamp across the nose's tip.
        tube("Lamp", [on_steering(d, add(tip, (0.03, 0, -0.006))), on_steering(d, add(tip, (-0.03, 0, -0.006)))],
             0.02, "Lamp", sides=10),
    ], [box("FrontFender", (0.13, 0.03, 0.34), "Black", (0, -0.36, -0.06), (-6, 0, 0))])
    return [
        steering,
        rear_end(i, d),
        frame_rails(d, head, "Black", 0.03),
        box("Engine", (0.3, 0.24, 0.34), "Engine", (0, 0.34, -0.1)),
        cowl("Nose", nose[1], p, nose[0], (0, 180, 0), tip=nose[2], end=nose[3]),
        box("Belly", (0.36, 0.18, 0.8), t, (0, 0.3, -0.1), round_by=0.48),
        number_board(i, "SideNumberR", (0.215, 0.62, -0.36), "right", (0.26, 0.16)),
        number_board(i, "SideNumberL", (-0.215, 0.62, -0.36), "left", (0.26, 0.16)),
        box("Tank", (0.36, 0.16, 0.46), p, (0, 0.8, -0.08), round_by=0.48),
        *decal_stripes(i, 0.47, (0, 0.885, -0.08)),
        box("Screen", (0.28, 0.12, 0.02), "Glass", add(screen_foot, (0, 0.035, 0)), (-50, 0, 0)),
        box("Seat", (0.26, 0.06, 0.3), "Seat", (0, 0.77, 0.3), round_by=0.45),
        cowl("Tail", (0.32, 0.26, 0.55), p, (0, 0.72, 0.72), tip=0.6, end=0.3, back=0.25),
        box("Wing", (0.52, 0.025, 0.16), t, (0, 1.02, 0.92), (8, 0, 0)),
        tube("WingPosts", [(0.12, 0.9, 0.9), (0.12, 1.01, 0.92)], 0.015, t, mirror=True, sides=8),
        box("TailLight", (0.14, 0.04, 0.02), "TailLight", (0, 0.86, 1.0)),
        tube("Exhaust", [(0.06, 0.3, -0.28), (0.1, 0.22, 0.05), (0.04, 0.5, 0.55)], 0.028, "Chrome"),
        cyl_z("Muffler", 0.055, 0.32, "Chrome", (0.0, 0.8, 0.86), 50),
    ]


_SHAPES = {"sport": _sport, "trail": _trail, "heavy": _heavy, "fast": _fast}


def design(index):
    return DESIGNS[BIKES[index]["shape"]]


def wheel_radii(index):
    d = design(index)
    return d["front"]["radius"], d["rear"]["radius"]


def fittings(index):
    """Where the rider and the effects go on the model: seat top, right grip, right peg, exhaust tip."""
    d = design(index)
    return {"seat": d["seat"], "grip": d["grip"], "peg": d["peg"], "exhaust_tip": d["exhaust_tip"]}


def pegs(index):
    """The footpegs and the two IK targets on them, in model space."""
    peg = design(index)["peg"]
    return [
        tube("Pegs", [(peg[0] - 0.02, peg[1], peg[2]), (peg[0] + 0.06, peg[1], peg[2])], 0.016, "Black", mirror=True,
             sides=8),
        empty("RightPeg", peg), empty("LeftPeg", (-peg[0], peg[1], peg[2])),
    ]


def model(index, name=None, active=True, extra=()):
    """The bike's object tree, facing -Z with its wheels on y = 0; `extra` joins its children."""
    bike = BIKES[index]
    o = {"name": name or f"Bike{index}",
         "children": _SHAPES[bike["shape"]](index, design(index)) + pegs(index) + [
             empty("ExhaustTip", design(index)["exhaust_tip"]), *extra]}
    if not active:
        o["active"] = False
    return o
