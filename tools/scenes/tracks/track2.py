"""Track 2, in the rain: over a ridge, a banked bend, a boost strip to the long jump, the half-pipe,
the bridge the second save point lays, the gate and a banked sweep to the finish."""
from .layout import (Layout, log, stunt_gate, arrow_sign, barrels, barrier, check_point, curve, finish, halfpipe,
                     hurdle, jump, save_point, slope, speed_zone, start_line, straight)

# The picture of the track's show piece is taken from the bike this far before this row.
SHOT = ("LongJump", 30.0)
SHOT_NOTE = "the long jump"

# Seconds a careful rider needs at most, on any bike.
LIMIT = 90.0

PIECES = [
    # piece        name               settings
    #                                 what the rider meets there
    (start_line,  "StartLine",       dict(),
                                     "the start line"),
    (stunt_gate,  "StuntGate",       dict(ahead=18),
                                     "a stunt gate over the run-up: the game slows while the bike rolls through"),
    (log,         "Log",             dict(ahead=32, across=2.7),
                                     "a log at the run-up's right edge, off the racing line"),
    (straight,    "StartStraight",   dict(length=40, back=12, rails=0.6, speed=70),
                                     "the run-up from behind the start line"),
    (slope,       "Climb",           dict(length=30, rise=2.5),
                                     "a long climb onto the ridge"),
    (hurdle,      "RidgeHurdle",     dict(ahead=15, across=-2.8),
                                     "a hurdle on the ridge's left edge"),
    (straight,    "Ridge",           dict(length=50, rails=0.6),
                                     "the ridge road, long enough to see the bend from its top"),
    (curve,       "LeftBend",        dict(radius=45, angle=-60, bank=8, ease=10, kerb=0.8, speed=55),
                                     "a banked bend to the left"),
    (barrels,     "BendBarrels",     dict(ahead=6, across=3.6, count=3),
                                     "barrels on the outside of the bend, for the rider who runs wide"),
    (straight,    "BendExit",        dict(length=25, rails=0.6),
                                     "out of the bend"),
    (save_point,  "FirstSavePoint",  dict(ahead=5),
                                     "the first save point"),
    (speed_zone,  "BoostStrip",      dict(ahead=12, length=30, increment=25, speed=95),
                                     "a boost strip: the top speed goes up while on it"),
    (straight,    "BoostStraight",   dict(length=60, rails=0.6),
                                     "the boost straight"),
    (jump,        "LongJump",        dict(takeoff=70, gap=12, rise=1.2, width=11, landing_width=14),
                                     "the long jump: a kicker, the gap and the landing slope"),
    (straight,    "PipeApproach",    dict(length=30, width=14, funnel=7, rails=0.9, speed=50),
                                     "the way to the half-pipe, closing in from the landing's width"),
    (halfpipe,    "HalfPipe",        dict(length=60, floor=5, radius=4),
                                     "the half-pipe: ride its floor or up its walls"),
    (straight,    "PipeExit",        dict(length=25, rails=0.6),
                                     "out of the half-pipe"),
    (save_point,  "SecondSavePoint", dict(ahead=2, way="Bridge"),
                                     "the second save point: it lays the bridge"),
    (straight,    "Bridge",          dict(length=14, hidden=True, material="SavePaint"),
                                     "the bridge over the gap, laid by the save point"),
    (check_point, "GateCheckPoint",  dict(ahead=4, block="Gate", arrow="GateSign/ArrowPathOject"),
                                     "a checkpoint that opens the gate ahead"),
    (barrier,     "Gate",            dict(ahead=14),
                                     "the gate"),
    (arrow_sign,  "GateSign",        dict(ahead=10),
                                     "the sign that turns to point ahead"),
    (straight,    "GateStraight",    dict(length=30, rails=0.6, speed=55),
                                     "through the gate"),
    (curve,       "RightSweep",      dict(radius=55, angle=90, bank=10, ease=10, kerb=0.8, width=10, speed=48),
                                     "a banked sweep to the right"),
    (straight,    "FinishApproach",  dict(length=40, rails=0.9, width=10, speed=70),
                                     "the finish approach"),
    (finish,      "FinishLine",      dict(width=10),
                                     "the finish line"),
]


def layout():
    return Layout(2, __file__, "RoadRed").build(PIECES)
