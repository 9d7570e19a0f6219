#!/usr/bin/env python3
"""Checks the six tracks' pictures by the worlds they show: no two tracks alike in the colour of
their sky, and none showing the grey void of a world that ends
(a band of plain grey across the picture under the horizon). Usage:
    check_track_worlds.py TRACK1.png .. TRACK6.png
"""
import itertools
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "frontend"))
from check_startup_pictures import read_png  # noqa: E402

# Where the sky and the ground beside the road are in a chase camera's picture, in fractions of
# its width and height (the riding buttons lie outside both).
SKY = (0.10, 0.15, 0.70, 0.22)
GROUND = (0.02, 0.38, 0.18, 0.50)
# Two worlds' skies differ by at least this much, summed over the channels; their ground beside the
# road is told too, but what lies there depends on the track's pieces as much as on its world.
LEAST_DIFFERENCE = 30
# A row of the picture is void when most of it is plain grey; this many such rows make a band.
VOID_SHARE = 0.6
VOID_ROWS = 8


def mean(px, box, w, h):
    x0, y0, x1, y1 = box
    samples = [px(x, y) for y in range(int(y0 * h), int(y1 * h), 4) for x in range(int(x0 * w), int(x1 * w), 4)]
    return [sum(p[k] for p in samples) / len(samples) for k in range(3)]


def grey(p):
    return max(p[:3]) - min(p[:3]) <= 20 and 50 <= sum(p[:3]) / 3 <= 225


def void_rows(px, w, h):
    """The longest run of rows between the top tenth and the middle that are mostly plain grey."""
    longest = run = 0
    for y in range(int(h * 0.10), int(h * 0.55)):
        row = [px(x, y) for x in range(0, w, 16)]
        run = run + 1 if sum(grey(p) for p in row) >= VOID_SHARE * len(row) else 0
        longest = max(longest, run)
    return longest


def rounded(colour):
    return [round(c) for c in colour]


def main(*pictures):
    failures, looks = [], []
    for path in pictures:
        px, w, h = read_png(path)
        looks.append((path, mean(px, SKY, w, h), mean(px, GROUND, w, h)))
        band = void_rows(px, w, h)
        if band >= VOID_ROWS:
            failures.append(f"{path}: a grey band {band} rows high under the horizon, where the world ends")
    for (a, sky_a, ground_a), (b, sky_b, ground_b) in itertools.combinations(looks, 2):
        diff = sum(abs(x - y) for x, y in zip(sky_a, sky_b))
        if diff < LEAST_DIFFERENCE:
            failures.append(f"{a} and {b} show the same world: sky {rounded(sky_a)} and {rounded(sky_b)}, "
                            f"ground {rounded(ground_a)} and {rounded(ground_b)}")
    for path, sky, ground in looks:
        print(f"{path}: sky {rounded(sky)}, ground {rounded(ground)}")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
