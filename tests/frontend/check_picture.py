#!/usr/bin/env python3
"""Checks one picture by what must show in its regions, not pixel by pixel. The picture is never
nearly blank; each expectation after it names a region in fractions of the width and height:
    busy:X0,Y0,X1,Y1:N              at least N different colours there (something drawn in detail)
    colour:X0,Y0,X1,Y1:R,G,B:SHARE  at least SHARE of it within 40 of that colour in every channel
Usage: check_picture.py PICTURE.png EXPECTATION ..."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from check_startup_pictures import distinct, read_png  # noqa: E402

CLOSE = 40


def samples(px, box, w, h):
    x0, y0, x1, y1 = box
    return [px(x, y) for y in range(int(y0 * h), int(y1 * h), 3) for x in range(int(x0 * w), int(x1 * w), 3)]


def numbers(text):
    return [float(v) for v in text.split(",")]


def judge(px, w, h, expectation):
    kind, *rest = expectation.split(":")
    box = numbers(rest[0])
    seen = samples(px, box, w, h)
    if not seen:
        return f"{expectation}: the region is empty"
    if kind == "busy":
        least = int(rest[1])
        found = len(set(seen))
        return "" if found >= least else f"{expectation}: only {found} colours there"
    if kind == "colour":
        want, share = numbers(rest[1]), float(rest[2])
        close = sum(1 for p in seen if all(abs(a - b) <= CLOSE for a, b in zip(p, want))) / len(seen)
        return "" if close >= share else f"{expectation}: only {close:.2f} of it is that colour"
    return f"{expectation}: unknown expectation (busy or colour)"


def main(picture, *expectations):
    px, w, h = read_png(picture)
    failures = []
    if distinct(px, range(0, w, 23), range(0, h, 23)) < 40:
        failures.append("the picture is nearly blank")
    failures += [f for f in (judge(px, w, h, e) for e in expectations) if f]
    for f in failures:
        print(f"{picture}: {f}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
