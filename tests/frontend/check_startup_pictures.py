#!/usr/bin/env python3
"""Checks the start-up screenshots by what they must show, not pixel by pixel: the consent dialog's
light paper in the middle over the darkened title picture, and the start screen's title picture
with the orange start button. Usage: check_startup_pictures.py CONSENT.png START.png"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), f"{path}: unexpected PNG format"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return lambda x, y: tuple(rows[y][x * channels:x * channels + 3]), width, height


def distinct(pixel, xs, ys):
    return len({pixel(x, y) for x in xs for y in ys})


def main(consent, start):
    failures = []
    px, w, h = read_png(consent)
    r, g, b = px(w // 2, h // 2)
    if min(r, g, b) < 200:
        failures.append(f"consent: no light dialog in the middle ({r}, {g}, {b})")
    if distinct(px, range(0, w, 37), range(0, h // 5, 11)) < 8:
        failures.append("consent: the title picture is not drawn behind the dialog")
    px, w, h = read_png(start)
    if distinct(px, range(0, w, 23), range(0, h, 23)) < 40:
        failures.append("start: the screen is nearly blank")
    # The start button sits below the middle: orange there.
    r, g, b = px(w // 2 - w // 8, int(h * 0.74))
    if not (r > 200 and 90 < g < 180 and b < 80):
        failures.append(f"start: no orange start button ({r}, {g}, {b})")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
