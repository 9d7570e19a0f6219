"""Track 5, on the ice: the carrying tyre, the long half-pipe, a boost to the big jump, the loop and
the long plank to the finish."""
from .layout import (Layout, arrow_sign, barrels, barrier, check_point, curve, finish, footballs, halfpipe, hurdle,
                     jump, loop, plank, save_point, speed_zone, start_line, straight, turntable)

# The picture of the track's show piece is taken from the bike this far before this row.
SHOT = ("CarryingTyre", 12.0)
SHOT_NOTE = "the carrying tyre"

# Seconds a careful rider needs at most, on any bike.
LIMIT = 110.0

PIECES = [
    # piece        name              settings
    #                                what the rider meets there
    (start_line,  "StartLine",      dict(),
                                    "the start line"),
    (straight,    "StartStraight",  dict(length=40, back=12, rails=0.6, speed=40),
                                    "the run-up from behind the start line"),
    (turntable,   "CarryingTyre",   dict(radius=8, spin=18, speed=25),
                                    "the carrying tyre: it turns under the bike and takes it round"),
    (hurdle,      "TyreExitHurdle", dict(ahead=20, across=3.9),
                                    "a hurdle on the right of the wide road"),
    (straight,    "TyreExit",       dict(length=30, rails=0.9, width=10, speed=45),
                                    "off the tyre: steer back onto the road"),
    (save_point,  "FirstSavePoint", dict(ahead=20),
                                    "the first save point"),
    (straight,    "PipeApproach",   dict(length=30, width=10, funnel=7, rails=0.9, speed=55),
                                    "the way to the half-pipe, closing in from the tyre exit's width"),
    (halfpipe,    "HalfPipe",       dict(length=80, floor=4.5, radius=4),
                                    "the long half-pipe"),
    (straight,    "PipeExit",       dict(length=20, rails=0.6),
                                    "out of the half-pipe"),
    (curve,       "IceBend",        dict(radius=65, angle=80, bank=14, ease=12, kerb=0.8, width=10),
                                    "a banked bend to the right"),
    (speed_zone,  "BoostStrip",     dict(ahead=5, length=50, increment=30),
                                    "a boost strip before the big jump"),
    (straight,    "BoostStraight",  dict(length=70, rails=0.9, width=10, speed=62, nitro=False),
                                    "the boost straight: nitro on"),
    (jump,        "BigJump",        dict(takeoff=62, gap=12, rise=1.2, width=10, landing_width=20, nitro=False),
                                    "the big jump"),
    (straight,    "LandingFunnel",  dict(length=30, width=20, funnel=7, rails=0.9, speed=76),
                                    "off the landing: rails close in to the loop's road"),
    (straight,    "LoopApproach",   dict(length=50, rails=0.9),
                                    "the run-up to the loop"),
    (loop,        "Loop",           dict(radius=9, width=5, shift=5),
                                    "the loop the loop"),
    (straight,    "LoopExit",       dict(length=40, rails=0.9, speed=40),
                                    "out of the loop"),
    (save_point,  "PlankSavePoint", dict(ahead=30, way="Plank"),
                                    "the save point that lays the plank"),
    (check_point, "GateCheckPoint", dict(ahead=10, block="Gate", arrow="GateSign/ArrowPathOject"),
                                    "a checkpoint that opens the gate"),
    (barrier,     "Gate",           dict(ahead=36),
                                    "the gate"),
    (arrow_sign,  "GateSign",       dict(ahead=33),
                                    "the sign that turns to point ahead"),
    (straight,    "PlankApproach",  dict(length=40, rails=0.6, speed=35),
                                    "slow down for the plank"),
    (plank,       "Plank",          dict(length=60, width=3.0, hidden=True),
                                    "the long plank, laid when the save point is passed"),
    (straight,    "PlankExit",      dict(length=20, rails=0.6, speed=55),
                                    "off the plank"),
    (footballs,   "Football",       dict(ahead=25, across=-3.5, count=9, spread=2.2),
                                    "footballs on the left of the finish straight"),
    (barrels,     "BarrelWall",     dict(ahead=45, across=-4.5, count=4),
                                    "a barrel wall beside the finish straight"),
    (straight,    "FinishApproach", dict(length=60, rails=0.6, width=12, lane=2.5),
                                    "the wide finish approach: keep right of the balls"),
    (finish,      "FinishLine",     dict(width=12),
                                    "the finish line"),
]


def layout():
    return Layout(5, __file__, "RoadIce").build(PIECES)
