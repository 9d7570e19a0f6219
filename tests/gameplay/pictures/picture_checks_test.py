#!/usr/bin/env python3
"""The picture checkers refuse what a broken window draws: a blank picture, and one of noise that
has colours everywhere but no bike, no button and no colour where the scene puts one."""
import pathlib
import random
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = pathlib.Path(__file__).resolve().parent
RIDE = HERE / "check_ride_pictures.py"
PICTURE = HERE.parents[1] / "frontend" / "check_picture.py"
W, H = 320, 180


def write_png(path, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(W) for c in pixel(x, y)) for y in range(H))
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def refused(*command):
    return subprocess.run([sys.executable, "-B", *map(str, command)], capture_output=True).returncode != 0


def main():
    failures = []
    noise = random.Random(7)
    speck = lambda x, y: (noise.randrange(256), noise.randrange(256), noise.randrange(256))
    middle = lambda x, y: 0.4 * W <= x < 0.6 * W and 0.4 * H <= y < 0.6 * H
    with tempfile.TemporaryDirectory() as tmp:
        blank, noise1, noise2, hole = (pathlib.Path(tmp) / f"{n}.png" for n in ("blank", "noise1", "noise2", "hole"))
        write_png(blank, lambda x, y: (128, 128, 128))
        write_png(noise1, speck)
        write_png(noise2, speck)
        write_png(hole, lambda x, y: (128, 128, 128) if middle(x, y) else speck(x, y))
        cases = [
            ("a blank ride", (RIDE, blank, blank)),
            ("a ride of noise, two different views with no bike or button", (RIDE, noise1, noise2)),
            ("a blank picture", (PICTURE, blank)),
            ("noise where an orange button is", (PICTURE, noise1, "colour:0.1,0.2,0.3,0.3:242,140,26:0.6")),
            ("a plain middle where detail is", (PICTURE, hole, "busy:0.4,0.4,0.6,0.6:100")),
        ]
        for name, command in cases:
            if not refused(*command):
                failures.append(f"{name} passed {command[0].name}")
        # The same checks with nothing asked of the middle take the picture: it is not blank.
        if refused(PICTURE, hole):
            failures.append("a picture with a plain middle was refused as blank")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
