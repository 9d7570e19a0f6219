"""probe"""
from .layout import Layout, finish, slope, start_line, straight, gap
import os
S = float(os.environ.get("PROBE_SPEED", "65"))
R = float(os.environ.get("PROBE_RISE", "1.5"))
K = float(os.environ.get("PROBE_KICK", "8"))
LIMIT = 60.0
PIECES = [
    (start_line, "StartLine", dict(), ""),
    (straight, "Run", dict(length=150, back=12, speed=S), ""),
    (slope, "Kick", dict(length=K, rise=R), ""),
    (gap, "Air", dict(length=1, drop=R), ""),
    (straight, "Land", dict(length=150), ""),
    (finish, "FinishLine", dict(), ""),
]
def layout():
    return Layout(6, __file__, "RoadMoss").build(PIECES)
