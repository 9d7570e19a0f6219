"""The six tracks of the ride scene, each in its own module as a table of pieces with its route.

    tracks()        the scene objects: the track pieces' and the worlds' materials, then Track1 .. Track6,
                    each in its own world (worlds.py)
    routes_text()   the route of every track as the rider bot reads it (tools/scenes/routes.py)
    listing()       every track as a table of its pieces: where each starts and what it is
    shot_scenario() the scenario that photographs a track in a window (tools/scenes/routes.py)
"""
import functools

from . import track1, track2, track3, track4, track5, track6, worlds
from .layout import TrackDataError  # noqa: F401  (raised for a bad number in a table)
from .pieces import track_materials

# The tracks laid from tables; track 1 is laid by hand.
LAID_OUT = {2: track2, 3: track3, 4: track4, 5: track5, 6: track6}


@functools.lru_cache(maxsize=None)
def layout(number):
    return LAID_OUT[number].layout()


def tracks():
    roots = [track1.track(), *(layout(n).root() for n in range(2, 7))]
    for r in roots:
        # The still pieces draw as one mesh per material in each stretch of the track.
        r.setdefault("components", []).append({"MeshBatcher": {}})
    return [track_materials(), worlds.materials(), *(worlds.dress(n, r) for n, r in enumerate(roots, 1))]


def skies():
    """Each track's sky material, in track order."""
    return worlds.skies()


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
        # Pictures of the looks the game has at its best, whatever this GL would be given.
        "set-pref string quality high",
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
