"""The world round each track: its sky, its sun, its ground and its far scenery.

    materials()        the scene object holding every world's sky, ground and scenery materials
    skies()            the sky material of each track, in track order, for the ride's set-up
    dress(number, root) lays track `number`'s sun, ground and scenery into its root

Every track gets a sky of its own (time of day, sun, clouds or stars) whose horizon is the haze its
surfaces fade into, a ground far below reaching as far as the camera sees, and rings of scenery drawn
as one merged mesh per kind (the "scenery" meshes: see src/platform/geometry/SceneryMeshes.h).
"""
from .pieces import r3

ROOT = "WorldMaterials"
# The ride's cameras see this far; the ground reaches at least this far past the track's pieces.
FAR = 800.0
# The scenery stands this far out from the pieces, so that no hill rises into a road.
CLEARANCE = 180.0

# Shapes of the scenery meshes.
HILLS, DUNES, PYRAMIDS, BUILDINGS, MESAS, VOLCANO, WINDOWS, LAVA = range(8)


def ring(shape, material, count, out, size, height, depth=0.0, vary=0.3, seed=1, start=0.0, arc=360.0):
    """A ring of scenery `out` metres beyond the track's pieces: see the scenery mesh's fields."""
    return dict(shape=shape, material=material, count=count, out=out, size=size, height=height, depth=depth,
                vary=vary, seed=seed, start=start, arc=arc)


# Each world: the sky (top, horizon, colours 0..1), clouds (0 none, 1 fair, 2 overcast), cloud shade
# (0 white, 1 a storm's), stars, the haze's metres; the sun's height and heading in degrees (heading 0
# is straight ahead of the start, -Z), its colour, strength and the sky's light in the shadows; the
# ground's texture and tint; the scenery's materials and rings.
WORLDS = {
    1: dict(  # Green hills at noon, fair-weather cloud, blue mountains far off.
        top=(0.16, 0.40, 0.86), horizon=(0.74, 0.86, 0.98), clouds=1.0, shade=0.0, stars=0.0, haze=520,
        sun=(55, 30), sun_color=(1.0, 0.97, 0.90), intensity=1.05, ambient=(0.40, 0.46, 0.56),
        ground=("builtin/grass", (0.78, 1.0, 0.62)),
        materials={"Hills": ("Lit", "builtin/grass", (0.42, 0.72, 0.34)),
                   "Mountains": ("Lit", None, (0.46, 0.54, 0.70))},
        rings=[ring(HILLS, "Hills", 26, 0, 170, 55, depth=80, seed=11),
               ring(HILLS, "Mountains", 18, 300, 380, 210, depth=120, vary=0.35, seed=12)]),
    2: dict(  # The desert at sunset under rain clouds: dunes, and pyramids against the low sun.
        top=(0.20, 0.18, 0.42), horizon=(1.0, 0.60, 0.32), clouds=1.3, shade=0.55, stars=0.0, haze=480,
        sun=(7, 0), sun_color=(1.0, 0.62, 0.34), intensity=0.95, ambient=(0.42, 0.34, 0.40),
        ground=("builtin/concrete", (1.0, 0.78, 0.52)),
        materials={"Dunes": ("Lit", "builtin/concrete", (0.98, 0.74, 0.46)),
                   "Pyramids": ("Lit", "builtin/concrete", (0.92, 0.70, 0.44))},
        rings=[ring(DUNES, "Dunes", 40, 0, 140, 28, depth=160, vary=0.45, seed=21),
               ring(PYRAMIDS, "Pyramids", 3, 60, 150, 100, depth=90, vary=0.3, seed=22, start=-25, arc=50)]),
    3: dict(  # A red canyon country in the afternoon dust: mesas round about, hazy warm air.
        top=(0.36, 0.56, 0.80), horizon=(0.93, 0.77, 0.60), clouds=0.6, shade=0.1, stars=0.0, haze=380,
        sun=(35, -70), sun_color=(1.0, 0.88, 0.70), intensity=1.0, ambient=(0.46, 0.40, 0.38),
        ground=("builtin/concrete", (0.86, 0.52, 0.34)),
        materials={"Mesas": ("Lit", "builtin/concrete", (0.80, 0.42, 0.26)),
                   "Buttes": ("Lit", "builtin/concrete", (0.68, 0.36, 0.24))},
        rings=[ring(MESAS, "Mesas", 20, 0, 130, 95, depth=120, vary=0.4, seed=31),
               ring(MESAS, "Buttes", 14, 280, 260, 150, depth=140, vary=0.35, seed=32)]),
    4: dict(  # The city at night in the fog: stars, the moon, towers with lit windows all round.
        top=(0.02, 0.03, 0.10), horizon=(0.16, 0.18, 0.32), clouds=0.5, shade=0.85, stars=1.0, haze=420,
        sun=(40, 20), sun_color=(0.62, 0.70, 0.95), intensity=0.75, ambient=(0.20, 0.22, 0.34),
        ground=("builtin/asphalt", (0.50, 0.55, 0.75)),
        materials={"Towers": ("Lit", "builtin/concrete", (0.26, 0.28, 0.38)),
                   "Windows": ("Unlit", None, (1.0, 0.84, 0.45)),
                   "FarTowers": ("Lit", "builtin/concrete", (0.20, 0.22, 0.32))},
        rings=[ring(BUILDINGS, "Towers", 56, 0, 42, 80, depth=110, vary=0.6, seed=41),
               ring(WINDOWS, "Windows", 56, 0, 42, 80, depth=110, vary=0.6, seed=41),
               ring(BUILDINGS, "FarTowers", 40, 240, 60, 150, depth=120, vary=0.5, seed=42),
               ring(WINDOWS, "Windows", 40, 240, 60, 150, depth=120, vary=0.5, seed=42)]),
    5: dict(  # A bright cold morning on the ice: a snowfield, drifts and white peaks.
        top=(0.24, 0.50, 0.92), horizon=(0.86, 0.93, 1.0), clouds=0.45, shade=0.0, stars=0.0, haze=600,
        sun=(24, -40), sun_color=(1.0, 0.96, 0.92), intensity=1.1, ambient=(0.52, 0.60, 0.74),
        ground=("builtin/concrete", (1.0, 1.0, 1.05)),
        materials={"Drifts": ("Lit", "builtin/concrete", (0.95, 0.97, 1.0)),
                   "Peaks": ("Lit", "builtin/concrete", (0.88, 0.92, 1.0))},
        rings=[ring(DUNES, "Drifts", 30, 0, 150, 22, depth=120, vary=0.4, seed=51),
               ring(HILLS, "Peaks", 20, 260, 340, 230, depth=140, vary=0.35, seed=52)]),
    6: dict(  # The volcano in the storm: an ash-dark red sky, black rock, the glowing crater.
        top=(0.10, 0.05, 0.06), horizon=(0.62, 0.24, 0.12), clouds=1.8, shade=1.0, stars=0.0, haze=900,
        sun=(20, 60), sun_color=(1.0, 0.56, 0.34), intensity=0.8, ambient=(0.34, 0.22, 0.20),
        ground=("builtin/asphalt", (0.62, 0.50, 0.46)),
        materials={"Rock": ("Lit", "builtin/asphalt", (0.24, 0.19, 0.19)),
                   "Crags": ("Lit", "builtin/asphalt", (0.30, 0.24, 0.24)),
                   "Lava": ("Unlit", None, (1.0, 0.45, 0.08))},
        rings=[ring(VOLCANO, "Rock", 1, 240, 440, 240, seed=61, start=90, arc=1),
               ring(LAVA, "Lava", 1, 240, 440, 240, seed=61, start=90, arc=1),
               ring(HILLS, "Crags", 24, 40, 160, 70, depth=120, vary=0.45, seed=62)]),
}


def path(number, name):
    return f"{ROOT}/Track{number}{name}"


def material(name, shader, texture, color, **fields):
    m = {"shader": shader, "color": [*color, 1]} if shader != "Lit" else {"color": [*color, 1]}
    if texture:
        m.update(texture=texture, worldUv=8)
    m.update(fields)
    return {"name": name, "components": [{"Material": m}]}


def sky_material(number, w):
    top, horizon, ground = w["top"], w["horizon"], w["ground"][1]
    # Under the horizon the sky is the ground seen through the haze: no seam where the ground ends.
    below = [h * 0.82 + min(g, 1.0) * 0.5 * 0.18 for h, g in zip(horizon, ground)]
    return {"name": f"Track{number}Sky", "components": [{"Material": {
        "shader": "Sky", "topColor": [*top, 1], "horizonColor": [*horizon, 1], "groundColor": [*below, 1],
        "hazeDistance": w["haze"], "clouds": w["clouds"], "cloudShade": w["shade"], "stars": w["stars"]}}]}


def materials():
    children = []
    for number, w in WORLDS.items():
        children.append(sky_material(number, w))
        texture, tint = w["ground"]
        children.append(material(f"Track{number}Ground", "Lit", texture, tint))
        for name, (shader, texture, color) in w["materials"].items():
            children.append(material(f"Track{number}{name}", shader, texture, color))
    return {"name": ROOT, "children": children}


def skies():
    return [path(number, "Sky") for number in WORLDS]


def sun(w):
    """The world's light: pitched down by the sun's height, turned to come from its heading."""
    height, heading = w["sun"]
    # The light shines along its forward (-Z); it comes from the sun, so it faces away from it.
    return {"name": "Sun", "rotation": [-height, 180.0 - heading, 0], "components": [
        {"Light": {"color": [*w["sun_color"], 1], "intensity": w["intensity"], "ambientColor": [*w["ambient"], 1]}}]}


def scenery(number, index, r, centre, half, floor):
    """One merged mesh: a ring of pieces round the track's middle, standing on the ground."""
    fields = (f"shape={r['shape']},count={r['count']},rx={half[0] + CLEARANCE + r['out']:.0f},"
              f"rz={half[1] + CLEARANCE + r['out']:.0f},depth={r['depth']:g},from={r['start']:g},arc={r['arc']:g},"
              f"size={r['size']:g},height={r['height']:g},vary={r['vary']:g},seed={r['seed']}")
    return {"name": f"Scenery{index + 1}", "position": r3((centre[0], floor, centre[1])), "components": [
        {"MeshRenderer": {"mesh": f"scenery:{fields}", "material": path(number, r["material"]),
                          "castShadows": False}}]}


def dress(number, root):
    """Lays the world of track `number` into its root: the sun, the valley floor widened to the ground
    the camera sees with the world's own ground on it, and the scenery round about."""
    w = WORLDS[number]
    valley = next(c for c in root["children"] if c["name"] == "Valley")
    x, floor, z = valley["position"]
    renderer = valley["components"][0]["MeshRenderer"]
    width, depth = (float(v.split("=")[1]) for v in renderer["mesh"].split(":")[1].split(",")[:2])
    # The valley reaches 350 m past the pieces on each side (the catch volume's reach and 100 m more).
    half = (width / 2 - 350.0, depth / 2 - 350.0)
    ground = (2 * (half[0] + FAR), 2 * (half[1] + FAR))
    renderer["mesh"] = f"plane:x={ground[0]:g},z={ground[1]:g},segments=4"
    renderer["material"] = path(number, "Ground")
    collider = valley["components"][1]["BoxCollider"]
    collider["size"] = r3((ground[0], collider["size"][1], ground[1]))
    world = {"name": "World", "children": [
        sun(w), *[scenery(number, i, r, (x, z), half, floor) for i, r in enumerate(w["rings"])]]}
    root["children"].append(world)
    return root

