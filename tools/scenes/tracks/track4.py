"""Track 4, at night in the fog: a loop the loop, the lift up to the high road, the see-saw and the
banked S-bends down to the finish."""
from .layout import (Layout, arrow_sign, barrels, barrier, check_point, curve, finish, jump, lift, loop,
                     save_point, seesaw, slope, start_line, straight)

# Seconds a careful rider needs at most, on any bike.
LIMIT = 100.0

PIECES = [
    # piece        name               settings                                                  what the rider meets
    (start_line,  "StartLine",       dict(),                                                    "the start line"),
    (straight,    "StartStraight",   dict(length=110, back=12, rails=0.6, speed=72),            "the long run-up to the loop"),
    (loop,        "Loop",            dict(radius=9, width=5, shift=5),                          "the loop the loop: keep the gas on"),
    (straight,    "LoopExit",        dict(length=30, rails=0.9, speed=40),                                 "out of the loop"),
    (save_point,  "FirstSavePoint",  dict(ahead=10),                                            "the first save point"),
    (straight,    "LiftApproach",    dict(length=30, speed=12),                                 "slow down for the lift"),
    (lift,        "Lift",            dict(height=5),                                            "the lift: stop on it and ride off at the top"),
    (straight,    "HighRoad",        dict(length=40, speed=40),                                 "the high road"),
    (seesaw,      "SeeSaw",          dict(length=12, width=3.5, tilt=5),                        "the see-saw: it rocks while you cross"),
    (straight,    "SeeSawExit",      dict(length=30, speed=55),                                 "down off the see-saw"),
    (finish,      "FinishLine",      dict(),                                                    "the finish line"),
]


def layout():
    return Layout(4, __file__, "RoadNight").build(PIECES)
