"""The four bikes as the player sees them: names, paint, shape and the handling file each rides with.

One place for the scene generators: the menu's showroom builds its models from here, and a ride
scene can build the same bikes (and paint) by importing this module.

    import bikes
    bikes.materials()          # material objects for a "BikeMaterials" root
    bikes.model(2, "Bike2")    # the heavy tourer's meshes, wheels on the ground at y = 0
"""

# By bike index, the order of "BikeNumber" and of assets/vehicles/bike<i>.json.
BIKES = [
    {"name": "闪电  SPORT", "handling": "bike0", "shape": "sport",
     "about": "the light starter bike: quick to turn",
     "paint": [0.86, 0.11, 0.09, 1], "trim": [0.95, 0.95, 0.95, 1]},
    {"name": "越野  TRAIL", "handling": "bike1", "shape": "trail",
     "about": "the all-rounder on tall wheels",
     "paint": [0.16, 0.62, 0.22, 1], "trim": [1.0, 0.84, 0.08, 1]},
    {"name": "重骑  HEAVY", "handling": "bike2", "shape": "heavy",
     "about": "the heavy tourer: strong engine, steady",
     "paint": [0.07, 0.11, 0.32, 1], "trim": [0.04, 0.04, 0.05, 1]},
    {"name": "疾风  FAST", "handling": "bike3", "shape": "fast",
     "about": "the stunt racer: fastest, lifts the front easily",
     "paint": [1.0, 0.48, 0.04, 1], "trim": [0.10, 0.10, 0.10, 1]},
]

MATERIAL_ROOT = "BikeMaterials"

SHARED = {
    "Tyre": [0.07, 0.07, 0.07, 1],
    "Chrome": [0.78, 0.80, 0.84, 1],
    "Seat": [0.12, 0.10, 0.09, 1],
    "Glass": [0.25, 0.35, 0.45, 1],
    "Engine": [0.30, 0.30, 0.33, 1],
}


def materials():
    """The material objects: shared ones, then Paint<i> and Trim<i> for each bike."""
    out = [{"name": name, "components": [{"Material": {"color": colour}}]} for name, colour in SHARED.items()]
    for i, bike in enumerate(BIKES):
        out.append({"name": f"Paint{i}", "components": [{"Material": {"color": bike["paint"]}}]})
        out.append({"name": f"Trim{i}", "components": [{"Material": {"color": bike["trim"]}}]})
    return out


def _part(name, mesh, material, position, rotation=None):
    o = {"name": name, "position": list(position),
         "components": [{"MeshRenderer": {"mesh": mesh, "material": f"{MATERIAL_ROOT}/{material}"}}]}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def _wheel(name, z, radius, width):
    # The cylinder's axis turned to the axle (x); the hub shows on both sides.
    return {"name": name, "position": [0, radius, z], "children": [
        _part("Tyre", f"cylinder:radius={radius},height={width}", "Tyre", (0, 0, 0), (0, 0, 90)),
        _part("Hub", f"cylinder:radius={radius * 0.45:.3f},height={width + 0.02:.3f}", "Chrome", (0, 0, 0),
              (0, 0, 90)),
    ]}


def _sport(i):
    p, t = f"Paint{i}", f"Trim{i}"
    return [
        _wheel("FrontWheel", -0.72, 0.30, 0.12), _wheel("RearWheel", 0.70, 0.30, 0.16),
        _part("Frame", "box:x=0.22,y=0.18,z=1.0", "Engine", (0, 0.48, 0.0)),
        _part("Fairing", "ramp:x=0.42,y=0.34,z=0.7", p, (0, 0.42, -0.45), (0, 180, 0)),
        _part("Tank", "box:x=0.38,y=0.2,z=0.45", p, (0, 0.78, -0.12)),
        _part("Stripe", "box:x=0.1,y=0.21,z=0.46", t, (0, 0.79, -0.12)),
        _part("Seat", "box:x=0.3,y=0.08,z=0.42", "Seat", (0, 0.82, 0.3)),
        _part("Tail", "ramp:x=0.3,y=0.16,z=0.35", p, (0, 0.82, 0.6)),
        _part("Screen", "box:x=0.3,y=0.14,z=0.04", "Glass", (0, 0.88, -0.5), (-35, 0, 0)),
        _part("Fork", "box:x=0.05,y=0.5,z=0.05", "Chrome", (0, 0.55, -0.64), (-24, 0, 0)),
        _part("Bars", "box:x=0.6,y=0.04,z=0.04", "Chrome", (0, 0.86, -0.4)),
        _part("Exhaust", "cylinder:radius=0.05,height=0.5", "Chrome", (0.18, 0.36, 0.55), (80, 0, 0)),
    ]


def _trail(i):
    p, t = f"Paint{i}", f"Trim{i}"
    return [
        _wheel("FrontWheel", -0.8, 0.37, 0.09), _wheel("RearWheel", 0.72, 0.35, 0.11),
        _part("Frame", "box:x=0.16,y=0.16,z=0.95", "Engine", (0, 0.62, 0.0)),
        _part("Engine", "box:x=0.26,y=0.26,z=0.3", "Engine", (0, 0.5, -0.05)),
        _part("Tank", "box:x=0.3,y=0.2,z=0.4", p, (0, 0.92, -0.15)),
        _part("Seat", "box:x=0.24,y=0.07,z=0.7", "Seat", (0, 0.98, 0.3)),
        _part("FrontFender", "box:x=0.16,y=0.04,z=0.42", t, (0, 0.98, -0.78), (8, 0, 0)),
        _part("RearFender", "box:x=0.18,y=0.04,z=0.5", t, (0, 0.92, 0.75), (-12, 0, 0)),
        _part("NumberPlate", "box:x=0.28,y=0.22,z=0.03", t, (0, 1.05, -0.6), (-20, 0, 0)),
        _part("Fork", "box:x=0.05,y=0.85,z=0.05", "Chrome", (0, 0.72, -0.72), (-22, 0, 0)),
        _part("Bars", "box:x=0.74,y=0.04,z=0.04", "Chrome", (0, 1.12, -0.55)),
        _part("BashPlate", "box:x=0.24,y=0.04,z=0.3", t, (0, 0.36, -0.05)),
        _part("Exhaust", "cylinder:radius=0.04,height=0.6", "Chrome", (0.16, 0.72, 0.5), (70, 0, 0)),
    ]


def _heavy(i):
    p, t = f"Paint{i}", f"Trim{i}"
    return [
        _wheel("FrontWheel", -0.82, 0.33, 0.18), _wheel("RearWheel", 0.8, 0.34, 0.22),
        _part("Frame", "box:x=0.3,y=0.2,z=1.1", t, (0, 0.5, 0.0)),
        _part("Engine", "box:x=0.5,y=0.34,z=0.4", "Chrome", (0, 0.45, -0.1)),
        _part("Tank", "sphere:radius=0.3", p, (0, 0.82, -0.2)),
        _part("Seat", "box:x=0.44,y=0.1,z=0.55", "Seat", (0, 0.78, 0.32)),
        _part("Fairing", "box:x=0.7,y=0.34,z=0.22", p, (0, 0.86, -0.66)),
        _part("Screen", "box:x=0.6,y=0.3,z=0.03", "Glass", (0, 1.14, -0.7), (-15, 0, 0)),
        _part("BagLeft", "box:x=0.2,y=0.3,z=0.45", p, (-0.34, 0.68, 0.62)),
        _part("BagRight", "box:x=0.2,y=0.3,z=0.45", p, (0.34, 0.68, 0.62)),
        _part("FrontFender", "box:x=0.26,y=0.06,z=0.5", p, (0, 0.7, -0.82)),
        _part("Fork", "box:x=0.07,y=0.6,z=0.07", "Chrome", (0, 0.58, -0.74), (-28, 0, 0)),
        _part("Bars", "box:x=0.8,y=0.05,z=0.05", "Chrome", (0, 1.0, -0.5)),
        _part("PipeLeft", "cylinder:radius=0.06,height=1.0", "Chrome", (-0.3, 0.3, 0.45), (88, 0, 0)),
        _part("PipeRight", "cylinder:radius=0.06,height=1.0", "Chrome", (0.3, 0.3, 0.45), (88, 0, 0)),
    ]


def _fast(i):
    p, t = f"Paint{i}", f"Trim{i}"
    return [
        _wheel("FrontWheel", -0.9, 0.31, 0.12), _wheel("RearWheel", 0.82, 0.31, 0.2),
        _part("Frame", "box:x=0.22,y=0.16,z=1.3", "Engine", (0, 0.44, 0.0)),
        _part("Nose", "ramp:x=0.4,y=0.3,z=0.9", p, (0, 0.4, -0.55), (0, 180, 0)),
        _part("Belly", "box:x=0.36,y=0.2,z=0.9", t, (0, 0.38, -0.05)),
        _part("Tank", "box:x=0.38,y=0.16,z=0.5", p, (0, 0.72, -0.1)),
        _part("Seat", "box:x=0.26,y=0.06,z=0.3", "Seat", (0, 0.76, 0.32)),
        _part("Tail", "ramp:x=0.32,y=0.26,z=0.55", p, (0, 0.72, 0.72)),
        _part("Wing", "box:x=0.5,y=0.03,z=0.16", t, (0, 1.0, 0.92)),
        _part("Screen", "box:x=0.28,y=0.12,z=0.04", "Glass", (0, 0.8, -0.62), (-50, 0, 0)),
        _part("Fork", "box:x=0.05,y=0.5,z=0.05", "Chrome", (0, 0.55, -0.82), (-26, 0, 0)),
        _part("Bars", "box:x=0.52,y=0.04,z=0.04", "Chrome", (0, 0.76, -0.48)),
        _part("Exhaust", "cylinder:radius=0.06,height=0.4", "Chrome", (0, 0.86, 0.98), (70, 0, 0)),
    ]


_SHAPES = {"sport": _sport, "trail": _trail, "heavy": _heavy, "fast": _fast}


def model(index, name=None, active=True):
    """The bike's object tree, facing -Z with its wheels on y = 0."""
    bike = BIKES[index]
    o = {"name": name or f"Bike{index}", "children": _SHAPES[bike["shape"]](index)}
    if not active:
        o["active"] = False
    return o
