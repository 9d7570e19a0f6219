"""Track 1, the first stunt track: rollers, a step aside to steer, a jump over a gap, a bridge that appears, a gate, the stunt
plaza with the loop, a banked curve and the finish."""
import math

import rider  # noqa: E402  (tools/scenes is on the path)

from .pieces import mat

from .pieces import (RIDE_HEIGHT, ROAD_THICKNESS, ROAD_WIDTH, arch, arrow_sign, banked_curve, bounds_of,
                     catch_under, checkpoint, chevron_sign, finish_line, fireworks, football, hurdle, rails, ramp, road, road_x,
                     run_off, slab, solid, stunt_trigger, track_root)

# Seconds a careful rider needs at most, on any bike.
LIMIT = 60.0
# The bike stands on the loop's painted lane, 15 m before it, for the picture of the loop.
SHOT = ((10.0, 0.0, -200.0), 0.0)
SHOT_NOTE = "the loop on the stunt plaza"

# The loop takes a bike arriving at a speed reading from about 60 up to full gas down the plaza (108).
LOOP_RADIUS = 10.0
LOOP_WIDTH = 5.0
LOOP_SHIFT = 5.0
# The loop's helix starts at its origin; turned by this much its entry leans a little to the left of -Z,
# which the bike rides through best.
LOOP_YAW = 1.75 * math.degrees(math.atan2(LOOP_SHIFT, 2 * math.pi * LOOP_RADIUS))

# Where track 1's pieces stand, metres along -Z from the start line; the ride scenario's timings follow them.
KICKER_Z = -85.0
# Between the rollers and the kicker the road steps right and back: the first steering, gentle enough
# that a bike held straight still stays on it. Each leg is (from (x, z), to (x, z)).
DOGLEG_SHIFT = 2.5
DOGLEG = (((0.0, -50.0), (DOGLEG_SHIFT, -62.0)), ((DOGLEG_SHIFT, -62.0), (DOGLEG_SHIFT, -66.0)),
          ((DOGLEG_SHIFT, -66.0), (0.0, -78.0)))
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
# Kerbs along both edges of the curve, high enough to turn a bike that runs wide back onto the road:
# falling off the first track's only curve teaches nothing.
CURVE_KERB = 0.8
WIDE = 14.0


def leg(name, start, end):
    """A straight stretch of road from `start` to `end` (x, z) at any heading, with kerbs along both
    edges; laid a little longer at both ends so that it closes the corner with its neighbours."""
    (x0, z0), (x1, z1) = start, end
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(-dx, -dz))
    mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
    # To the right of the heading.
    rx, rz = -dz / length, dx / length
    side = ROAD_WIDTH / 2 + 0.15
    return {"name": name, "children": [
        slab("Road", (ROAD_WIDTH, ROAD_THICKNESS, length + 1.0), "Road", (mx, -ROAD_THICKNESS / 2, mz), (0, yaw, 0)),
        slab("LeftRail", (0.3, 0.5, length), "Rail", (mx - rx * side, 0.1, mz - rz * side), (0, yaw, 0)),
        slab("RightRail", (0.3, 0.5, length), "Rail", (mx + rx * side, 0.1, mz + rz * side), (0, yaw, 0)),
    ]}


def dogleg_x(z):
    """The centre of the road at `z` where it steps aside between the rollers and the kicker."""
    for (x0, z0), (x1, z1) in DOGLEG:
        if z1 <= z <= z0:
            return x0 + (x1 - x0) * (z - z0) / (z1 - z0)
    return 0.0


def curve_line():
    """The banked curve, where its centre line ends, and points along that line."""
    length = math.sqrt(2 * CURVE_SPIRAL * math.radians(90.0))
    # The lean comes in over the first third and goes out over the last fifth or so.
    return banked_curve("BankedCurve", (0.0, 0.0, CURVE_Z), CURVE_SPIRAL, 90.0, CURVE_BANK,
                        round(length * 16.5 / 48, 2), round(length * 10.5 / 48, 2), width=WIDE, kerb=CURVE_KERB)


def route():
    """The main line at full gas (every bike clears the gap), slower from the second save point, round
    the curve and along the finish straight."""
    corners = {b[1] for _, b in DOGLEG}
    points = [{"at": (dogleg_x(z), z), "speed": 100.0}
              for z in sorted(set(range(0, -250, -10)) | corners, reverse=True)]
    points += [{"at": (0.0, z), "speed": 34.0} for z in range(-250, int(CURVE_Z), -10)]
    _, (cx, _, fz), centres = curve_line()
    points += [{"at": c, "speed": 34.0} for c in centres[1::2]]
    points += [{"at": (cx + d, fz), "speed": 70.0} for d in (0.0, 10.0, 30.0, 50.0, 70.0)]
    return points


def curve_chevrons(centres):
    """Warning boards on the outside (the left) of the banked curve, a fifth and half way round,
    facing the rider coming down the approach."""
    signs = []
    for k, share in enumerate((0.2, 0.5), 1):
        i = int(share * (len(centres) - 1))
        (x0, z0), (x1, z1) = centres[i], centres[i + 1]
        length = math.hypot(x1 - x0, z1 - z0)
        # Left of the heading, beyond the edge and its kerb.
        lx, lz = (z1 - z0) / length, -(x1 - x0) / length
        out = WIDE / 2 + 1.4
        lift = (WIDE / 2) * math.sin(math.radians(CURVE_BANK))
        signs.append(chevron_sign(f"BankedCurveChevrons{k}", (x0 + lx * out, 0.0, z0 + lz * out), 0.0, "right",
                                  height=1.6 + lift))
    return signs


def track():
    """The first stunt track: rollers, a jump over a gap, a bridge that appears, a gate, the stunt plaza with
    the loop, a banked curve and the finish. The main line runs straight along x = 0 up to the curve."""
    t = "Track1"
    loop_entry = (LOOP_X, 0.0, LOOP_Z)
    curve, curve_end, centres = curve_line()
    cx, fz = curve_end[0], curve_end[2]
    plaza_x = (PLAZA_X[0] + PLAZA_X[1]) / 2
    pieces = [
        # The start: a straight run-up from behind the line, with the start arch over z = 0.
        road("StartStraight", 12.0, -30.0),
        slab("StartLine", (ROAD_WIDTH, 0.02, 0.6), "Chequer", (0, 0.01, 0), collider=False),
        arch("StartArch", (0, 0, 0), 0, "Chequer"),
        rails("StartRails", 12.0, -30.0),
        # Rollers: a table-top to get a feel for the bike while it is still slow; a board warns of them.
        chevron_sign("RollerChevrons", (ROAD_WIDTH / 2 + 1.4, 0.0, -24.0), 0.0, "up"),
        ramp("RollerUp", -30.0, 5.0, 0.8),
        slab("RollerTop", (ROAD_WIDTH, 0.8, 8.0), "Road", (0, 0.4, -39.0)),
        ramp("RollerDown", -43.0, 5.0, 0.8, down=True),
        road("RollerRunOut", -30.0, DOGLEG[0][0][1]),
        rails("RollerRunOutRails", -48.0, DOGLEG[0][0][1]),
        # The first steering: boards on the outside of each bend say which way the road goes.
        chevron_sign("DoglegChevronsRight", (-ROAD_WIDTH / 2 - 1.4, 0.0, -47.0), 0.0, "right"),
        chevron_sign("DoglegChevronsLeft", (DOGLEG_SHIFT + ROAD_WIDTH / 2 + 1.4, 0.0, -63.0), 0.0, "left"),
        *[leg(f"Dogleg{i + 1}", a, b) for i, (a, b) in enumerate(DOGLEG)],
        road("KickerRunUp", DOGLEG[-1][1][1], KICKER_Z - 6.0),
        rails("KickerRunUpRails", DOGLEG[-1][1][1], KICKER_Z + 2.0),
        # A kicker before the gap: full gas from the start clears the gap. Boards on both sides say a
        # jump is coming.
        chevron_sign("KickerChevronsLeft", (-ROAD_WIDTH / 2 - 1.4, 0.0, KICKER_Z + 12.0), 0.0, "up"),
        chevron_sign("KickerChevronsRight", (ROAD_WIDTH / 2 + 1.4, 0.0, KICKER_Z + 12.0), 0.0, "up"),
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
        # On the plaza's left strip between its two hurdles: a log for whoever rides there at speed.
        rider.log("Log", (-4.6, 0.0, -220.0), 2.4, mat("Ramp")),
        road("CurveApproach", PLAZA_Z[1], CURVE_Z, width=WIDE),
        # Kerbs along the approach: the rider who cuts in early toward the curve stays on the road.
        rails("CurveApproachRails", PLAZA_Z[1], CURVE_Z, width=WIDE),
        # The second save point, where the plaza narrows to the curve approach.
        checkpoint("SecondSavePoint", (0, RIDE_HEIGHT, SECOND_SAVE_Z), save=True, width=WIDE),
        arch("SecondSavePointArch", (0, 0, SECOND_SAVE_Z), 0, "SavePaint", width=WIDE),
        # The banked curve to the right: brake before it, steer through it.
        curve,
        *curve_chevrons(centres),
        # The finish straight along +X; walls and a tyre wall hold the bike that rolls on past the line.
        road_x("FinishStraight", cx - 0.5, cx + 100.0, fz, width=WIDE),
        finish_line("FinishLine", (cx + 10.0, RIDE_HEIGHT, fz), -90, f"{t}/FireWorksAndCamere", width=WIDE),
        arch("FinishArch", (cx + 10.0, 0, fz), -90, "Chequer", width=WIDE),
        run_off("RunOff", (cx, 0, fz), -90, 100.0, WIDE),
        fireworks((cx + 60.0, 12.0, fz), (-45.0, -9.0, 0.0), (10, -90, 0)),
        # Off the main line, for the rider who looks for them: the air over the gap and the top of the
        # loop are stunt zones, two hurdles stand on the plaza's left strip and footballs lie where the
        # loop sets the bike down.
        stunt_trigger("GapStunt", (0, 4.0, (KICKER_Z + GAP_END_Z) / 2), (ROAD_WIDTH + 2, 6, KICKER_Z - GAP_END_Z)),
        stunt_trigger("LoopStunt", (LOOP_X + LOOP_SHIFT / 2, 2 * LOOP_RADIUS - 1.0, LOOP_Z - LOOP_RADIUS),
                      (LOOP_WIDTH + LOOP_SHIFT, 3, LOOP_RADIUS)),
        hurdle("PlazaHurdle1", (-4.6, 0.35, -205.0)),
        hurdle("PlazaHurdle2", (-4.6, 0.35, -235.0)),
        *[football(f"Football{i + 1}", (14.0 + 2.2 * (i % 3) + (1.1 if i // 3 % 2 else 0), 0.45, -238.0 - 2.2 * (i // 3)))
          for i in range(9)],
    ]
    # Under everything from behind the start to the tyre wall at the run-off's end, and far around it.
    low, high = bounds_of(pieces)
    high[0] = max(high[0], cx + 100.0)
    pieces += catch_under(low, high)
    return track_root(t, pieces)


# ---- tracks 2 to 6: a start, a save point, a feature and the finish, until their pieces arrive ----
