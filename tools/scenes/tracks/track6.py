"""Track 6, in the storm: the tight S-bends, three pendulums, the narrow plank, the see-saw, the lift to
the cliff road, the drop, the jump, the loop and the half-pipe to the finish."""
from .layout import (Layout, arrow_sign, barrels, barrier, check_point, curve, finish, halfpipe, hurdle,
                     jump, lift, loop, pendulum, plank, save_point, seesaw, slope, spinner, start_line, straight)

# The picture of the track's show piece is taken from the bike this far before this row.
SHOT = ("SeeSaw", 14.0)
SHOT_NOTE = "the see-saw"

# Seconds a careful rider needs at most, on any bike.
LIMIT = 150.0

PIECES = [
    # piece        name                settings                                                 what the rider meets
    (start_line,  "StartLine",        dict(),                                                   "the start line"),
    (straight,    "StartStraight",    dict(length=40, back=12, rails=0.6, speed=50),            "the run-up from behind the start line"),
    (curve,       "FirstS",           dict(radius=30, angle=60, bank=10, ease=6, kerb=0.3, speed=42), "the S-bends: right"),
    (straight,    "SLink",            dict(length=10),                                          "the S-bends: between"),
    (curve,       "SecondS",          dict(radius=30, angle=-60, bank=10, ease=6, kerb=0.3),    "the S-bends: left"),
    (straight,    "SExit",            dict(length=25, speed=50),                                "out of the S-bends"),
    (save_point,  "FirstSavePoint",   dict(ahead=10),                                           "the first save point"),
    (pendulum,    "FirstPendulum",    dict(ahead=25, side="left"),                              "the first pendulum, from the left"),
    (hurdle,      "PendulumHurdle",   dict(ahead=15, across=-2.2),                              "a hurdle in the left lane"),
    (straight,    "AlleyOne",         dict(length=35, lane=2.2),                                "keep right under the first pendulum"),
    (straight,    "AlleyCross",       dict(length=10, lane=-2.2),                               "cross to the left lane"),
    (pendulum,    "SecondPendulum",   dict(ahead=20, side="right"),                             "the second pendulum, from the right"),
    (straight,    "AlleyTwo",         dict(length=30),                                          "keep left under the second pendulum"),
    (straight,    "AlleyCrossBack",   dict(length=10, lane=2.2),                                "cross back to the right lane"),
    (pendulum,    "ThirdPendulum",    dict(ahead=20, side="left"),                              "the third pendulum, from the left"),
    (straight,    "AlleyThree",       dict(length=30),                                          "keep right under the third pendulum"),
    (straight,    "PlankApproach",    dict(length=25, lane=0, speed=28),                        "slow down for the narrow plank"),
    (plank,       "NarrowPlank",      dict(length=40, width=2.6),                               "the narrow plank over the drop"),
    (straight,    "SeeSawApproach",   dict(length=25, speed=35),                                "the way to the see-saw"),
    (seesaw,      "SeeSaw",           dict(length=12, width=3.0, tilt=6),                       "the see-saw"),
    (straight,    "SeeSawExit",       dict(length=30, speed=40),                                "down off the see-saw"),
    (check_point, "GateCheckPoint",   dict(ahead=5, block="Gate", arrow="GateSign/ArrowPathOject"), "a checkpoint that opens the gate"),
    (barrier,     "Gate",             dict(ahead=18),                                           "the gate"),
    (arrow_sign,  "GateSign",         dict(ahead=14),                                           "the sign that turns to point ahead"),
    (straight,    "LiftApproach",     dict(length=30, speed=12),                                "slow down for the lift"),
    (lift,        "Lift",             dict(height=6),                                           "the lift to the cliff road: stop on it"),
    (save_point,  "CliffSavePoint",   dict(ahead=8),                                            "the save point on the cliff road"),
    (straight,    "CliffRoad",        dict(length=40, rails=0.9, speed=45),                     "the cliff road"),
    (slope,       "CliffDrop",        dict(length=40, rise=-6, rails=0.9),                      "the drop off the cliff road"),
    (straight,    "JumpRunUp",        dict(length=60, speed=65),                                "the run-up to the jump"),
    (jump,        "StormJump",        dict(takeoff=65, gap=14, rise=1.1),                       "the jump"),
    (straight,    "LoopApproach",     dict(length=90, speed=76),                                "the run-up to the loop"),
    (loop,        "Loop",             dict(radius=9, width=5, shift=5),                         "the loop the loop"),
    (straight,    "LoopExit",         dict(length=40, rails=0.9, speed=45),                     "out of the loop"),
    (spinner,     "SpinningBeam",     dict(ahead=30, across=-2.4, length=3.2, spin=120),        "a spinning beam over the left lane"),
    (barrels,     "BarrelWall",       dict(ahead=48, across=-2.6, count=3),                     "barrels in the left lane"),
    (straight,    "BeamStraight",     dict(length=60, lane=2.0),                                "keep right past the beam and the barrels"),
    (halfpipe,    "HalfPipe",         dict(length=50, floor=4.5, radius=4, lane=0),             "the half-pipe"),
    (straight,    "FinishApproach",   dict(length=30, speed=55),                                "the finish approach"),
    (finish,      "FinishLine",       dict(),                                                   "the finish line"),
]


def layout():
    return Layout(6, __file__, "RoadMoss").build(PIECES)
