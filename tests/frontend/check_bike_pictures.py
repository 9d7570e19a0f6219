#!/usr/bin/env python3
"""Checks pictures of the bikes by what they must show, not pixel by pixel: each picture drawn (not
blank) with a bike's many parts in the given region, and no two pictures alike there, so every bike
shows and each looks its own. Usage: check_bike_pictures.py X0,Y0,X1,Y1 PICTURE.png ...
(the region in fractions of the picture's width and height)."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_startup_pictures import distinct, read_png  # noqa: E402


def samples(px, box, w, h):
    x0, y0, x1, y1 = box
    xs = range(int(x0 * w), int(x1 * w), 6)
    ys = range(int(y0 * h), int(y1 * h), 6)
    return [px(x, y) for y in ys for x in xs], xs, ys


def main(region, *pictures):
    box = [float(v) for v in region.split(",")]
    failures, seen = [], []
    for path in pictures:
        px, w, h = read_png(path)
        if distinct(px, range(0, w, 23), range(0, h, 23)) < 40:
            failures.append(f"{path}: the picture is nearly blank")
        values, xs, ys = samples(px, box, w, h)
        # A bike of tyres, chrome, paint, trim and seat is many colours, not a plain backdrop.
        if distinct(px, xs, ys) < 150:
            failures.append(f"{path}: hardly anything drawn where the bike should be")
        for other, values_other in seen:
            diff = sum(abs(a - b) for p, q in zip(values, values_other) for a, b in zip(p, q))
            if diff / (3 * len(values)) < 6:
                failures.append(f"{path} looks like {other} where the bike is")
        seen.append((path, values))
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
