"""The six tracks of the ride scene, each in its own module as a table of pieces with its route.

    tracks()        the scene objects: the track pieces' materials, then Track1 .. Track6
    routes_text()   the route of every track as the rider bot reads it (tools/scenes/routes.py)
    listing()       every track as a table of its pieces: where each starts and what it is
"""
import functools

from . import track1, track2, track3, track4, track5, track6
from .pieces import ROAD_WIDTH, arch, catch_volume, checkpoint, finish_line, fireworks, rails, ramp, road, \
    run_off, slab, solid, track_materials, track_root, valley, RIDE_HEIGHT

from .layout import TrackDataError  # noqa: F401  (raised for a bad number in a table)

LAID_OUT = {2: track2, 3: track3, 4: track4, 5: track5, 6: track6}


# ---- tracks 2 to 6: a start, a save point, a feature and the finish, until their pieces arrive ----

def simple_track(number, material_name, climb_z, height, decoration):
    """A start, a save point, a long climb to a raised stretch, the finish line on it and the run-off."""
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


@functools.lru_cache(maxsize=None)
def layout(number):
    return LAID_OUT[number].layout()


def tracks():
    return [
        track_materials(),
        track1.track(),
        layout(2).root(),
        layout(3).root(),
        layout(4).root(),
        layout(5).root(),
        layout(6).root(),
    ]


def route(number):
    """The way points of a track: dicts with "at" (x, z), "speed" and the optional flags."""
    if number == 1:
        return track1.route()
    return layout(number).route if number in LAID_OUT else []


def limit(number):
    module = track1 if number == 1 else LAID_OUT.get(number)
    return module.LIMIT if module else 60.0


def routes_text():
    lines = ["# The routes the rider bot follows, one way point a line, made by tools/scenes/routes.py.",
             "# point X Z SPEED [nitro] [air] [keep] [blind METRES] [wait OBJECT LOCAL_Y]"]
    for number in range(1, 7):
        lines.append(f"track {number} limit {limit(number):g}")
        for p in route(number):
            x, z = p["at"]
            words = [f"point {x:.3f} {z:.3f} {p['speed']:g}"]
            if p.get("nitro"):
                words.append("nitro")
            if p.get("air"):
                words.append("air")
            if p.get("keep"):
                words.append("keep")
            if p.get("blind"):
                words.append(f"blind {p['blind']:g}")
            if p.get("wait"):
                words.append(f"wait {p['wait'][0]} {p['wait'][1]:g}")
            lines.append(" ".join(words))
    return "\n".join(lines) + "\n"


def listing():
    out = []
    for number, module in sorted(LAID_OUT.items()):
        t = layout(number)
        out.append(f"Track {number} ({t.source})")
        out.append(f"  {'metres':>7} {'x':>8} {'y':>6} {'z':>8}  {'piece':<14} {'name':<18} what the rider meets")
        for start, x, y, z, name, piece, note, _ in t.listing:
            out.append(f"  {start:7.1f} {x:8.1f} {y:6.1f} {z:8.1f}  {piece:<14} {name:<18} {note}")
    return "\n".join(out)


def shot_scenario(number):
    """A scenario for a window: a picture of the track's start and one of its show piece, taken from
    the bike standing a little before it."""
    module = track1 if number == 1 else LAID_OUT[number]
    if number == 1:
        (x, y, z), yaw = module.SHOT
    else:
        (x, y, z), yaw = layout(number).before(*module.SHOT)
    bike = (number - 1) % 4
    return "\n".join([
        f"# Track {number} in a window on bike {bike}: its start, then {module.SHOT_NOTE}.",
        "# Made by tools/scenes/routes.py from the track's table.",
        f"set-pref int levelNumber {number}",
        f"set-pref int BikeNumber {bike}",
        "call @ChangePlayerInGamePlayTest restart",
        "wait 1",
        "expect scene GamePlay",
        f"expect active Track{number} true",
        f"screenshot track{number}-start.png",
        # The bike stands just above the road and settles; the chase camera catches up with it.
        f"set Bike{bike} position [{x:.2f}, {y + 0.3:.2f}, {z:.2f}]",
        f"set Bike{bike} rotation [0, {yaw:.2f}, 0]",
        "wait 2",
        f"screenshot track{number}-stunt.png",
    ]) + "\n"
