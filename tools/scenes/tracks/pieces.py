"""The track pieces: roads, ramps, curves, checkpoints, the finish and the catch volume under a track.

Every function returns scene objects (dicts) in a track root's own space, where the start line's
road surface is at y = 0 and the road runs along -Z.
"""
import math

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


# Materials of the track pieces that the ride scene's own material list does not hold.
TRACK_MATERIALS = {
    "Plank": dict(texture="builtin/planks", worldUv=3),
    "Halfpipe": dict(texture="builtin/concrete", worldUv=4),
    "Lift": dict(texture="builtin/hazard", worldUv=2, glossiness=0.4),
    "Turntable": dict(texture="builtin/arrows", color=[0.25, 0.25, 0.28, 1], textureScale=[3, 3], glossiness=0.4),
    "Barrel": dict(texture="builtin/hazard", color=[1.0, 0.35, 0.25, 1], textureScale=[1, 1], glossiness=0.5),
    "Football": dict(texture="builtin/checker", color=[1, 1, 1, 1], textureScale=[4, 2], glossiness=0.3),
    "Pendulum": dict(texture="builtin/metal", color=[0.50, 0.52, 0.58, 1], worldUv=2, glossiness=0.6),
    "Hurdle": dict(texture="builtin/hazard", color=[1.0, 0.45, 0.40, 1], worldUv=1, glossiness=0.3),
    "Boost": dict(texture="builtin/arrows", color=[0.20, 0.85, 1.0, 1], textureScale=[2, 6]),
    # Warning boards before a curve or a crest: bright chevrons pointing the way the road goes, three
    # along a curve board's length (it stands turned on its side), across a crest board's width.
    "Chevrons": dict(texture="builtin/arrows", color=[1.0, 1.0, 1.0, 1], textureScale=[1, 3], glossiness=0.2),
    "ChevronsUp": dict(texture="builtin/arrows", color=[1.0, 1.0, 1.0, 1], textureScale=[3, 1], glossiness=0.2),
}


def track_materials():
    """The root of the track pieces' own materials, "TrackMaterials/<name>"."""
    return {"name": "TrackMaterials", "children": [
        {"name": name, "components": [{"Material": fields}]} for name, fields in TRACK_MATERIALS.items()]}


def mat(name):
    return ("TrackMaterials/" if name in TRACK_MATERIALS else "Materials/") + name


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


def shells(interval, count, radius):
    """Fireworks shells bursting at random points within radius of the object: big, streaking stars of
    a random bright hue that fall and fade. Every field is written (the preset would set some)."""
    return {"ParticleEffect": {
        "preset": "custom", "playOnAwake": True, "looping": True, "emissionRate": 0, "burstCount": count,
        "burstInterval": interval, "burstRadius": radius, "lifetime": 2.2, "speed": 20, "spreadAngle": 180,
        "emitterSize": [0, 0, 0], "gravity": 0.3, "drag": 1.0, "startSize": 1.6, "endSize": 0.4,
        "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0], "randomHue": True, "additive": False,
        "stretch": True, "maxParticles": 1100}}


def fireworks(burst_at, camera_at, camera_rot):
    """The finish fireworks and the camera that films them; shown by the finish line. Shells burst
    across the whole sky the camera sees: left, middle and right, low and high, a few at a time."""
    # Rockets climb from the ground below the bursts, each trailing a bright streak.
    rockets = {"name": "Rockets", "position": [0, -10, 0], "components": [{"ParticleEffect": {
        "looping": True, "emissionRate": 9, "burstCount": 0, "lifetime": 1.3, "speed": 16, "spreadAngle": 14,
        "emitterSize": [12, 0, 70], "gravity": 0.4, "drag": 0.2, "startSize": 0.16, "endSize": 0.06,
        "startColor": [1, 0.9, 0.6, 1], "endColor": [1, 0.5, 0.2, 0], "additive": True, "stretch": True,
        "maxParticles": 60}}]}
    # Seen from the camera 45 m away the sky is about 90 m wide and 35 m high: four groups of shells,
    # each bursting 20 m wide, cover it. Their own intervals and sizes keep them out of step.
    sky = [{"name": name, "position": r3(at), "components": [shells(interval, count, 9)]}
           for name, at, interval, count in (("ShellsLeft", (0, 4, -28), 0.55, 200),
                                             ("ShellsRight", (0, 2, 28), 0.6, 190),
                                             ("ShellsHigh", (0, 17, 0), 0.65, 210))]
    return {"name": "FireWorksAndCamere", "active": False, "position": r3(burst_at),
            "components": [shells(0.45, 220, 9)],
            "children": [rockets, *sky,
                         {"name": "FireworksCamera", "position": r3(camera_at), "rotation": r3(camera_rot),
                          "components": [{"Camera": {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 600,
                                                     "clearFlags": "Skybox", "cullingMask": -33}}]}]}


def stunt_trigger(name, pos, size, yaw=0.0):
    """A stunt zone where the rider may do tricks (the air over a jump, the top of a loop): a trigger
    tagged "rotate" and, beside it in the same group, the stunt camera (disabled) that films them,
    standing off to the right of the zone and looking back across it."""
    width, height, length = size
    camera = {"name": "StuntCam", "position": r3((width / 2 + 6.0, 1.0 - height / 2 + 2.0, length / 2 + 4.0)),
              "rotation": [5, 55, 0], "components": [
                  {"Camera": {"enabled": False, "fieldOfView": 50, "nearClipPlane": 0.2, "farClipPlane": 800,
                              "clearFlags": "Skybox", "cullingMask": -33}},
                  # Set down beside the bike's path when the stunt starts (on this side), then follows it.
                  {"StuntCamera": {}}]}
    o = {"name": name, "position": r3(pos), "children": [
        {"name": "Trigger", "tag": "rotate", "components": [trigger(size)]}, camera]}
    if yaw:
        o["rotation"] = [0, round(yaw, 4), 0]
    return o


def hurdle(name, pos, size=(2.4, 0.7, 0.4), yaw=0):
    """A low solid hurdle tagged "Hurdle": a rider who hits it fast goes over the bars."""
    o = slab(name, size, "Hurdle", pos, (0, yaw, 0))
    o["tag"] = "Hurdle"
    return o


def football(name, pos):
    """A loose football ("football"): it bounces away from the bike and is gone a second after it falls
    into the catch volume."""
    return {"name": name, "tag": "football", "position": r3(pos), "components": [
        {"MeshRenderer": {"mesh": "sphere:radius=0.45,segments=12,rings=8", "material": mat("Football")}},
        {"SphereCollider": {"radius": 0.45, "bounciness": 0.6}},
        {"RigidBody": {"mass": 2, "drag": 0.2, "angularDrag": 0.4}}]}


def catch_volume(center, size):
    """The invisible catch volume under the whole track: a fall into it starts the fall handling."""
    return {"name": "InVisibleGround", "position": r3(center),
            "components": [trigger(size), {"InVisibleGround": {}}]}


# A bike thrown off at full speed from the highest road comes down well inside this reach around the
# track's outermost pieces; the catch volume's top lies CATCH_DEPTH under its lowest road.
CATCH_REACH = 250.0
CATCH_DEPTH = 4.0


def catch_under(low, high):
    """The catch volume and the valley under a track whose pieces lie between the corners `low` and
    `high` (x, y, z): the volume reaches CATCH_REACH beyond them on every side, so a fall anywhere off
    the track ends in it a moment after the bike drops under the lowest road."""
    west, east = low[0] - CATCH_REACH, high[0] + CATCH_REACH
    north, south = high[2] + CATCH_REACH, low[2] - CATCH_REACH
    top = low[1] - CATCH_DEPTH
    middle = ((west + east) / 2, (north + south) / 2)
    size = (east - west, north - south)
    # The valley lies deep enough that the screen is black before a falling bike lands on it.
    return [catch_volume((middle[0], top - 6, middle[1]), (size[0], 12, size[1])),
            valley((middle[0], top - 60, middle[1]), (size[0] + 200, size[1] + 200))]


def bounds_of(objects):
    """The corners (low, high) of the positions of `objects`, the origin among them."""
    low, high = [0.0, 0.0, 0.0], [0.0, 0.0, 0.0]
    for o in objects:
        p = o.get("position", [0, 0, 0])
        for k in range(3):
            low[k], high[k] = min(low[k], p[k]), max(high[k], p[k])
    return low, high


def valley(center, size):
    """The valley floor far below, under the catch volume."""
    x, z = size
    floor = solid("Valley", f"plane:x={x:g},z={z:g},segments=4", "Valley", center)
    # Far below the track: its shadow maps would only spend texels on it.
    floor["components"][0]["MeshRenderer"]["castShadows"] = False
    # Solid ten metres down, not a sheet: a bike falling fast from the highest road lands on it
    # instead of passing through between two physics steps.
    floor["components"][1] = {"BoxCollider": {"size": r3((x, 10.0, z)), "center": [0.0, -5.0, 0.0]}}
    return floor


# ---- track 1 ----
def banked_curve(name, start, spiral, angle, bank, ease_in, ease_out, width=ROAD_WIDTH, material_name="Road",
                 kerb=0.0):
    """A right-hand curve from `start` (heading -Z) that tightens as it goes, one mesh leaning into it.

    Its heading grows with the square of the distance (s^2 / 2 spiral): a rider who keeps the steering
    button down follows it, since the button's input ramps up while held. The lean eases in over the
    first `ease_in` metres and out over the last `ease_out`; kerbs `kerb` high stand along both edges.
    Returns the piece, where its centre line ends and points along that line, one every metre or so."""
    length = math.sqrt(2 * spiral * math.radians(angle))
    mesh = (f"curve:spiral={spiral:g},angle={angle:g},width={width:g},segments=64,bank={bank:g},"
            f"ease={ease_in:g},easeout={ease_out:g}" + (f",kerb={kerb:g}" if kerb else ""))
    piece = solid(name, mesh, material_name, (start[0], start[1] - ROAD_THICKNESS, start[2]))
    # The centre line as the mesh lays it: midpoint steps, many to the metre.
    steps = 64 * 16
    ds = length / steps
    x, z = start[0], start[2]
    line = []
    for i in range(steps):
        mid = (i + 0.5) * ds
        heading = mid * mid / (2 * spiral)
        x, z = x + math.sin(heading) * ds, z - math.cos(heading) * ds
        if i % 16 == 15:
            line.append((x, z))
    return piece, (x, start[1], z), line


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


def chevron_sign(name, foot, yaw, point="right", height=1.6):
    """A warning board on a post standing at `foot` beside the road, facing a rider who comes along
    `yaw` (the scene's rotation about Y): chevrons pointing `point` ("right", "left" for a curve, "up"
    for a crest), `height` above the foot. For the eye only: nothing to hit."""
    spin = {"right": -90, "left": 90, "up": 180}[point]
    size = (2.2, 0.9, 0.08) if point == "up" else (0.9, 2.2, 0.08)
    board = slab("Board", size, "ChevronsUp" if point == "up" else "Chevrons", (0, height, 0), (0, 0, spin),
                 collider=False)
    post = slab("Post", (0.15, height - 0.4, 0.15), "Post", (0, (height - 0.4) / 2, 0.1), collider=False)
    return {"name": name, "position": r3(foot), "rotation": [0, round(yaw, 4), 0], "children": [post, board]}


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


