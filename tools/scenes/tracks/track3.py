"""Track 3, in the smoke: rollers, the pendulum alley, a speed gate to a jump, the plank over the drop,
the spinning beam and the swinging gate."""
from .layout import (Layout, log, stunt_gate, arrow_sign, barrier, check_point, curve, finish, hurdle, jump, pendulum, plank,
                     save_point, slope, speed_zone, spinner, start_line, straight, swing_gate)

# The picture of the track's show piece is taken from the bike this far before this row.
SHOT = ("AlleyEntry", 5.0)
SHOT_NOTE = "the pendulum alley"

# Seconds a careful rider needs at most, on any bike.
LIMIT = 100.0

PIECES = [
    # piece        name               settings
    #                                 what the rider meets there
    (start_line,  "StartLine",       dict(),
                                     "the start line"),
    (stunt_gate,  "StuntGate",       dict(ahead=18),
                                     "a stunt gate over the run-up: the game slows while the bike rolls through"),
    (log,         "Log",             dict(ahead=32, across=2.7),
                                     "a log at the run-up's right edge, off the racing line"),
    (straight,    "StartStraight",   dict(length=45, back=12, rails=0.6, speed=55),
                                     "the run-up from behind the start line"),
    (slope,       "RollerUp",        dict(length=5, rise=0.8),
                                     "the rollers: up"),
    (straight,    "RollerTop",       dict(length=6),
                                     "the rollers: the table-top"),
    (slope,       "RollerDown",      dict(length=5, rise=-0.8),
                                     "the rollers: down"),
    (straight,    "RollerRunOut",    dict(length=25, rails=0.6),
                                     "out of the rollers"),
    (curve,       "FirstBend",       dict(radius=50, angle=45, bank=6, ease=8, kerb=0.8),
                                     "a gentle bend to the right"),
    (straight,    "BendExit",        dict(length=25, rails=0.6),
                                     "out of the bend"),
    (save_point,  "FirstSavePoint",  dict(ahead=10),
                                     "the first save point"),
    (straight,    "AlleyEntry",      dict(length=20, rails=0.6, speed=50, lane=2.2),
                                     "into the pendulum alley: keep right"),
    (pendulum,    "LeftPendulum",    dict(ahead=18, side="left"),
                                     "a pendulum that swings in from the left"),
    (hurdle,      "AlleyHurdle",     dict(ahead=10, across=-2.2),
                                     "a hurdle in the left lane"),
    (straight,    "AlleyFirstHalf",  dict(length=30, rails=0.6),
                                     "the alley's first half"),
    (straight,    "AlleyCrossing",   dict(length=10, lane=-2.2),
                                     "cross to the left lane"),
    (pendulum,    "RightPendulum",   dict(ahead=22, side="right"),
                                     "a pendulum that swings in from the right"),
    (straight,    "AlleySecondHalf", dict(length=35, rails=0.6),
                                     "the alley's second half"),
    (straight,    "AlleyExit",       dict(length=15, lane=0),
                                     "out of the alley"),
    (check_point, "GateCheckPoint",  dict(ahead=2, block="Gate", arrow="GateSign/ArrowPathOject"),
                                     "a checkpoint that opens the gate ahead"),
    (barrier,     "Gate",            dict(ahead=14),
                                     "the gate"),
    (arrow_sign,  "GateSign",        dict(ahead=10),
                                     "the sign that turns to point ahead"),
    (straight,    "GateStraight",    dict(length=25, speed=65),
                                     "through the gate"),
    (speed_zone,  "SpeedGate",       dict(kind="SpeedCheckPoint", ahead=5, length=40, increment=20),
                                     "a speed gate: a higher top speed through it"),
    (straight,    "SpeedStraight",   dict(length=40, rails=0.6),
                                     "the speed straight"),
    (jump,        "DropJump",        dict(takeoff=65, gap=12, rise=1.2, width=10),
                                     "a jump down over a gap"),
    (straight,    "PlankApproach",   dict(length=25, rails=0.6, speed=35),
                                     "slow down for the plank"),
    (save_point,  "PlankSavePoint",  dict(ahead=5),
                                     "the save point before the plank"),
    (plank,       "Plank",           dict(length=45, width=3.6),
                                     "the plank over the drop: ride it straight"),
    (straight,    "PlankExit",       dict(length=20, speed=45),
                                     "off the plank"),
    (curve,       "KerbBend",        dict(radius=40, angle=-70, bank=8, ease=10, kerb=0.8),
                                     "a banked bend to the left with kerbs"),
    (spinner,     "SpinningBeam",    dict(ahead=25, across=-2.4, length=3.2, spin=90),
                                     "a spinning beam over the left lane"),
    (swing_gate,  "SwingGate",       dict(ahead=42, side="left"),
                                     "a gate that swings across the left lane"),
    (straight,    "BeamStraight",    dict(length=50, rails=0.6, lane=2.0),
                                     "past the spinning beam: keep right"),
    (straight,    "FinishApproach",  dict(length=30, rails=0.6, lane=0, speed=60),
                                     "the finish approach"),
    (finish,      "FinishLine",      dict(),
                                     "the finish line"),
]


def layout():
    return Layout(3, __file__, "RoadSand").build(PIECES)
