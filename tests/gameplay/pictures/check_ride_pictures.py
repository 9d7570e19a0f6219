#!/usr/bin/env python3
"""Checks pictures of a ride by what they must show, not pixel by pixel: a world drawn behind the
interface, the bike in the middle of the view (its edges stand out from the road beside it), the
riding buttons' green gas icon, and, for a track's start and stunt pictures, two different views.
Usage: check_ride_pictures.py START.png STUNT.png"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "frontend"))
from check_startup_pictures import distinct, read_png  # noqa: E402

# Regions of a chase camera's picture at 1280x720, in fractions of its width and height.
WORLD = (0.30, 0.20, 0.70, 0.50)
BIKE = (0.46, 0.42, 0.54, 0.72)
ROAD_LEFT = (0.33, 0.55, 0.41, 0.72)
ROAD_RIGHT = (0.59, 0.55, 0.67, 0.72)
GAS = (0.88, 0.78, 0.95, 0.93)
# The bike's outline, rider and parts make its region this many times as busy as the road beside it.
BIKE_OVER_ROAD = 1.8
# Two views of a track differ by at least this much per channel, on average, in the world region.
VIEWS_DIFFER = 8


def points(box, w, h, step):
    x0, y0, x1, y1 = box
    return [(x, y) for y in range(int(y0 * h), int(y1 * h), step) for x in range(int(x0 * w), int(x1 * w), step)]


def edges(px, box, w, h):
    """The mean difference between pixels side by side: high where something is drawn in detail."""
    pairs = [(x, y) for x, y in points(box, w, h, 2) if x + 1 < w]
    return sum(sum(abs(a - b) for a, b in zip(px(x, y), px(x + 1, y))) for x, y in pairs) / len(pairs)


def check(path):
    failures = []
    px, w, h = read_png(path)
    if distinct(px, range(0, w, 23), range(0, h, 23)) < 200:
        failures.append(f"{path}: the picture is nearly blank")
    if len({px(x, y) for x, y in points(WORLD, w, h, 4)}) < 150:
        failures.append(f"{path}: no world drawn above the road")
    bike = edges(px, BIKE, w, h)
    road = max(edges(px, ROAD_LEFT, w, h), edges(px, ROAD_RIGHT, w, h))
    if bike < 3 or bike < BIKE_OVER_ROAD * road:
        failures.append(f"{path}: no bike in the middle of the view (detail {bike:.1f} against the road's {road:.1f})")
    green = sum(1 for x, y in points(GAS, w, h, 2) if (lambda r, g, b: g > r + 60 and g > b + 40)(*px(x, y)))
    if green < 100:
        failures.append(f"{path}: the gas button's green icon is missing ({green} green pixels)")
    return failures, px, w, h


def main(start, stunt):
    failures, a, w, h = check(start)
    more, b, w2, h2 = check(stunt)
    failures += more
    if (w, h) == (w2, h2):
        where = points(WORLD, w, h, 4)
        diff = sum(abs(p - q) for x, y in where for p, q in zip(a(x, y), b(x, y))) / (3 * len(where))
        if diff < VIEWS_DIFFER:
            failures.append(f"{start} and {stunt} show the same view (they differ by {diff:.1f})")
    else:
        failures.append(f"{start} is {w}x{h} and {stunt} {w2}x{h2}")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
