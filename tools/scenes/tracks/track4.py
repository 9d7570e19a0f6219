"""Track 4, at night in the fog: a loop the loop, the lift up to the high road, the bridge the save point
lays, the see-saw, the gate and the banked S-bends down to the finish."""
from .layout import (Layout, arrow_sign, barrels, barrier, check_point, curve, finish, hurdle, lift, loop,
                     save_point, seesaw, slope, start_line, straight)

# The picture of the track's show piece is taken from the bike this far before this row.
SHOT = ("Loop", 25.0)
SHOT_NOTE = "the loop"

# Seconds a careful rider needs at most, on any bike.
LIMIT = 100.0

PIECES = [
    # piece        name              settings
    #                                what the rider meets there
    (start_line,  "StartLine",      dict(),
                                    "the start line"),
    (straight,    "StartStraight",  dict(length=110, back=12, rails=0.6, speed=72),
                                    "the long run-up to the loop"),
    (loop,        "Loop",           dict(radius=9, width=5, shift=5),
                                    "the loop the loop: keep the gas on"),
    (straight,    "LoopExit",       dict(length=30, rails=0.9, speed=40),
                                    "out of the loop"),
    (save_point,  "FirstSavePoint", dict(ahead=10),
                                    "the first save point"),
    (straight,    "LiftApproach",   dict(length=30, rails=0.6, speed=12),
                                    "slow down for the lift"),
    (lift,        "Lift",           dict(height=5),
                                    "the lift: stop on it and ride off at the top"),
    (save_point,  "HighSavePoint",  dict(ahead=8, way="HighBridge"),
                                    "the save point on the high road: it lays the bridge"),
    (straight,    "HighRoad",       dict(length=30, rails=0.9, speed=40),
                                    "the high road"),
    (straight,    "HighBridge",     dict(length=16, hidden=True, material="SavePaint"),
                                    "the bridge, laid by the save point"),
    (straight,    "SeeSawApproach", dict(length=20, rails=0.6),
                                    "the way to the see-saw"),
    (seesaw,      "SeeSaw",         dict(length=12, width=3.5, tilt=5),
                                    "the see-saw: it rocks while you cross"),
    (straight,    "SeeSawExit",     dict(length=30, rails=0.6, speed=50),
                                    "down off the see-saw"),
    (check_point, "GateCheckPoint", dict(ahead=5, block="Gate", arrow="GateSign/ArrowPathOject"),
                                    "a checkpoint that opens the gate"),
    (barrier,     "Gate",           dict(ahead=18),
                                    "the gate"),
    (arrow_sign,  "GateSign",       dict(ahead=14),
                                    "the sign that turns to point ahead"),
    (straight,    "GateStraight",   dict(length=30, rails=0.6),
                                    "through the gate"),
    (curve,       "NightS1",        dict(radius=35, angle=-70, bank=10, ease=8, kerb=0.4, speed=45),
                                    "the S-bends down: left"),
    (straight,    "NightSLink",     dict(length=12, rails=0.6),
                                    "between the bends"),
    (curve,       "NightS2",        dict(radius=35, angle=70, bank=10, ease=8, kerb=0.4),
                                    "the S-bends down: right"),
    (hurdle,      "FinishHurdle",   dict(ahead=20, across=-2.5),
                                    "a hurdle in the left lane"),
    (barrels,     "FinishBarrels",  dict(ahead=40, across=2.8, count=3),
                                    "barrels by the right edge"),
    (slope,       "FinalDrop",      dict(length=30, rise=-3, rails=0.6, speed=55),
                                    "the last drop"),
    (straight,    "FinishApproach", dict(length=40, rails=0.6, speed=60),
                                    "the finish approach"),
    (finish,      "FinishLine",     dict(),
                                    "the finish line"),
]


def layout():
    return Layout(4, __file__, "RoadNight").build(PIECES)
