"""The six tracks of the ride scene, each in its own module as a table of pieces with its route."""
from . import track1
from .pieces import ROAD_WIDTH, arch, catch_volume, checkpoint, finish_line, fireworks, rails, ramp, road, \
    run_off, slab, solid, track_root, valley, RIDE_HEIGHT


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


def tracks():
    return [
        track1.track(),
        simple_track(2, "RoadRed", -60.0, 2.0, [pillars("Pillars", "Sport", -10.0, -180.0, 20.0, 5.0, 3.0)]),
        simple_track(3, "RoadSand", -40.0, 1.5, [pillars("Posts", "Trail", -20.0, -180.0, 40.0, 6.0, 1.5)]),
        simple_track(4, "RoadNight", -80.0, 2.5, [rails("Kerbs", 12.0, -80.0)]),
        simple_track(5, "RoadIce", -50.0, 1.0, [pillars("IceColumns", "RoadIce", -20.0, -180.0, 16.0, 5.0, 5.0)]),
        simple_track(6, "RoadMoss", -70.0, 3.0, [pillars("Trunks", "Racer", -10.0, -180.0, 12.0, 6.0, 4.0)]),
    ]
