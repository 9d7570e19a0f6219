#!/usr/bin/env python3
"""Draws the menu's pictures into assets/textures/: the thirteen country flags of the profile, the
lock of a closed track, the completion panel's star and the default profile picture. The track
list's pictures are photographed from the tracks themselves (tools/textures/track_cards.py).

Everything is drawn here from shapes (no fonts, no downloads), supersampled for smooth edges and
written as PNG, so the output is the same on every machine. Run it after a change:
    python3 tools/textures/pictures.py
"""
import math
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "textures"


# ---- a tiny rasterizer ----

class Canvas:
    """RGBA floats, drawn at `ss` samples per pixel side and averaged down when saved."""

    def __init__(self, width, height, ss=4, background=(0, 0, 0, 0)):
        self.w, self.h, self.ss = width, height, ss
        self.W, self.H = width * ss, height * ss
        self.px = [list(background) for _ in range(self.W * self.H)]

    def fill(self, inside, colour, box=None):
        """Paints every sample whose centre (in pixel units) satisfies inside(x, y)."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        s = self.ss
        a = colour[3] if len(colour) > 3 else 1.0
        for sy in range(max(0, int(y0 * s)), min(self.H, int(math.ceil(y1 * s)))):
            y = (sy + 0.5) / s
            row = sy * self.W
            for sx in range(max(0, int(x0 * s)), min(self.W, int(math.ceil(x1 * s)))):
                x = (sx + 0.5) / s
                if inside(x, y):
                    p = self.px[row + sx]
                    for c in range(3):
                        p[c] = p[c] * (1 - a) + colour[c] * a
                    p[3] = p[3] * (1 - a) + a

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour, (x0, y0, x1, y1))

    def circle(self, cx, cy, r, colour):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r0, r1, colour):
        self.fill(lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1, colour,
                  (cx - r1, cy - r1, cx + r1, cy + r1))

    def polygon(self, points, colour):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(lambda x, y: inside_polygon(points, x, y), colour, (min(xs), min(ys), max(xs), max(ys)))

    def line(self, ax, ay, bx, by, width, colour):
        r = width / 2
        self.fill(lambda x, y: segment_distance(ax, ay, bx, by, x, y) <= r, colour,
                  (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))

    def star(self, cx, cy, r, colour, points=5, inner=0.38, turn=0.0):
        self.polygon(star_points(cx, cy, r, points, inner, turn), colour)

    def gradient(self, y0, y1, top, bottom):
        for sy in range(int(y0 * self.ss), int(y1 * self.ss)):
            t = (sy - y0 * self.ss) / max(1, (y1 - y0) * self.ss - 1)
            c = [top[i] * (1 - t) + bottom[i] * t for i in range(3)] + [1.0]
            for sx in range(self.W):
                self.px[sy * self.W + sx] = list(c)

    def save(self, path):
        s, rows = self.ss, []
        n = s * s
        for y in range(self.h):
            row = bytearray([0])
            for x in range(self.w):
                acc = [0.0] * 4
                for dy in range(s):
                    base = (y * s + dy) * self.W + x * s
                    for dx in range(s):
                        p = self.px[base + dx]
                        # Colours average weighted by coverage, so edges do not darken.
                        acc[0] += p[0] * p[3]
                        acc[1] += p[1] * p[3]
                        acc[2] += p[2] * p[3]
                        acc[3] += p[3]
                alpha = acc[3] / n
                rgb = [acc[i] / acc[3] if acc[3] > 0 else 0.0 for i in range(3)]
                row += bytes(clamp_byte(v) for v in rgb + [alpha])
            rows.append(bytes(row))
        write_png(path, self.w, self.h, b"".join(rows))


def clamp_byte(v):
    return max(0, min(255, int(round(v * 255))))


def inside_polygon(points, x, y):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def segment_distance(ax, ay, bx, by, x, y):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def star_points(cx, cy, r, points=5, inner=0.38, turn=0.0):
    out = []
    for i in range(points * 2):
        a = turn + math.pi * i / points - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return out


def write_png(path, width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    path.parent.mkdir(parents=True, exist_ok=True)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                     chunk(b"IEND", b""))


def hex_colour(text, alpha=1.0):
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


# ---- flags, 3 : 2, in the order of the country list ----

FW, FH = 96, 64
WHITE = hex_colour("ffffff")
RED = hex_colour("d52b1e")
NAVY = hex_colour("012169")


def stripes(c, colours, vertical=False, weights=None):
    weights = weights or [1] * len(colours)
    total, at = sum(weights), 0
    for colour, weight in zip(colours, weights):
        if vertical:
            c.rect(FW * at / total, 0, FW * (at + weight) / total, FH, colour)
        else:
            c.rect(0, FH * at / total, FW, FH * (at + weight) / total, colour)
        at += weight


def union_jack(c, w, h):
    """The British flag in the rectangle (0, 0)-(w, h): the canton of Australia's flag."""
    c.rect(0, 0, w, h, NAVY)
    for a, b in (((0, 0), (w, h)), ((0, h), (w, 0))):
        c.line(a[0], a[1], b[0], b[1], h * 0.2, WHITE)
        c.line(a[0], a[1], b[0], b[1], h * 0.07, RED)
    c.rect(w * 0.42, 0, w * 0.58, h, WHITE)
    c.rect(0, h * 0.36, w, h * 0.64, WHITE)
    c.rect(w * 0.46, 0, w * 0.54, h, RED)
    c.rect(0, h * 0.41, w, h * 0.59, RED)


def australia(c):
    c.rect(0, 0, FW, FH, NAVY)
    union_jack(c, FW / 2, FH / 2)
    c.star(FW / 4, FH * 0.75, FH * 0.14, WHITE, points=7, inner=0.45)
    for x, y, r in ((0.75, 0.22, 0.07), (0.62, 0.5, 0.07), (0.88, 0.42, 0.07), (0.75, 0.82, 0.08), (0.8, 0.58, 0.04)):
        c.star(FW * x, FH * y, FH * r, WHITE, points=7, inner=0.45)


def brazil(c):
    c.rect(0, 0, FW, FH, hex_colour("009c3b"))
    c.polygon([(FW * 0.08, FH / 2), (FW / 2, FH * 0.1), (FW * 0.92, FH / 2), (FW / 2, FH * 0.9)], hex_colour("ffdf00"))
    c.circle(FW / 2, FH / 2, FH * 0.25, hex_colour("002776"))
    # The white band across the globe, cut to the circle.
    cx, cy, r = FW / 2, FH / 2, FH * 0.25
    c.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r and
           (FH * 0.55) ** 2 <= (x - cx + FW * 0.05) ** 2 + (y - cy - FH * 0.55) ** 2 <= (FH * 0.6) ** 2,
           WHITE, (cx - r, cy - r, cx + r, cy + r))
    for x, y in ((0.47, 0.6), (0.52, 0.64), (0.56, 0.58), (0.5, 0.7)):
        c.circle(FW * x, FH * y, 0.8, WHITE)


def china(c):
    c.rect(0, 0, FW, FH, hex_colour("de2910"))
    yellow = hex_colour("ffde00")
    c.star(FW * 0.17, FH * 0.27, FH * 0.16, yellow)
    for x, y, t in ((0.33, 0.1, 0.6), (0.4, 0.2, 0.9), (0.4, 0.35, 0.1), (0.33, 0.45, 0.4)):
        c.star(FW * x, FH * y, FH * 0.055, yellow, turn=t)


def england(c):
    c.rect(0, 0, FW, FH, WHITE)
    c.rect(FW * 0.43, 0, FW * 0.57, FH, hex_colour("ce1124"))
    c.rect(0, FH * 0.4, FW, FH * 0.6, hex_colour("ce1124"))


def france(c):
    stripes(c, [hex_colour("0055a4"), WHITE, hex_colour("ef4135")], vertical=True)


def germany(c):
    stripes(c, [hex_colour("000000"), hex_colour("dd0000"), hex_colour("ffce00")])


def india(c):
    stripes(c, [hex_colour("ff9933"), WHITE, hex_colour("138808")])
    navy = hex_colour("000080")
    cx, cy, r = FW / 2, FH / 2, FH * 0.14
    c.ring(cx, cy, r * 0.82, r, navy)
    c.circle(cx, cy, r * 0.2, navy)
    for i in range(24):
        a = 2 * math.pi * i / 24
        c.line(cx, cy, cx + r * 0.85 * math.cos(a), cy + r * 0.85 * math.sin(a), 0.6, navy)


def italy(c):
    stripes(c, [hex_colour("009246"), WHITE, hex_colour("ce2b37")], vertical=True)


def japan(c):
    c.rect(0, 0, FW, FH, WHITE)
    c.circle(FW / 2, FH / 2, FH * 0.3, hex_colour("bc002d"))


def pakistan(c):
    green = hex_colour("01411c")
    c.rect(0, 0, FW, FH, green)
    c.rect(0, 0, FW * 0.25, FH, WHITE)
    cx, cy, r = FW * 0.62, FH * 0.52, FH * 0.3
    c.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r and
           (x - cx - r * 0.3) ** 2 + (y - cy + r * 0.25) ** 2 > (r * 0.82) ** 2, WHITE, (cx - r, cy - r, cx + r, cy + r))
    c.star(FW * 0.7, FH * 0.38, FH * 0.1, WHITE, turn=0.5)


def russia(c):
    stripes(c, [WHITE, hex_colour("0039a6"), hex_colour("d52b1e")])


def spain(c):
    stripes(c, [hex_colour("aa151b"), hex_colour("f1bf00"), hex_colour("aa151b")], weights=[1, 2, 1])
    # The arms, reduced to their shield.
    c.rect(FW * 0.26, FH * 0.36, FW * 0.36, FH * 0.62, hex_colour("aa151b"))
    c.rect(FW * 0.28, FH * 0.38, FW * 0.34, FH * 0.6, hex_colour("f1bf00", 0.8))


def usa(c):
    red = hex_colour("b22234")
    for i in range(13):
        c.rect(0, FH * i / 13, FW, FH * (i + 1) / 13, red if i % 2 == 0 else WHITE)
    cw, ch = FW * 0.4, FH * 7 / 13
    c.rect(0, 0, cw, ch, hex_colour("3c3b6e"))
    for row in range(9):
        count = 6 if row % 2 == 0 else 5
        for col in range(count):
            x = cw * (col * 2 + (1 if row % 2 == 0 else 2)) / 12
            c.star(x, ch * (row + 1) / 10, 1.5, WHITE)


FLAGS = [("australia", australia), ("brazil", brazil), ("china", china), ("england", england),
         ("france", france), ("germany", germany), ("india", india), ("italy", italy), ("japan", japan),
         ("pakistan", pakistan), ("russia", russia), ("spain", spain), ("usa", usa)]


# ---- small pictures ----

def lock_picture():
    c = Canvas(64, 64)
    gold, dark = hex_colour("ffcc33"), hex_colour("8a6410")
    c.ring(32, 26, 11, 17, dark)
    c.ring(32, 26, 12, 16, gold)
    c.rect(14, 26, 50, 58, dark)
    c.rect(16, 28, 48, 56, gold)
    c.circle(32, 38, 5, dark)
    c.polygon([(29, 40), (35, 40), (36, 50), (28, 50)], dark)
    c.save(OUT / "lock.png")


def coin_picture():
    """A gold coin with a raised rim, for the daily reward's gifts."""
    c = Canvas(64, 64)
    c.circle(32, 32, 30, hex_colour("8a6410"))
    c.circle(32, 32, 27, hex_colour("ffcc33"))
    c.ring(32, 32, 19, 22, hex_colour("d9a521"))
    c.star(32, 32, 13, hex_colour("d9a521"))
    c.polygon([(14, 24), (24, 12), (28, 14), (18, 27)], hex_colour("ffffff", 0.45))
    c.save(OUT / "coin.png")


def star_picture():
    """A five-pointed star, white so that the image's colour paints it; a darker rim shows its edge."""
    c = Canvas(64, 64)
    c.star(32, 34, 31, hex_colour("b08a2a"), turn=0.0)
    c.star(32, 34, 26, hex_colour("ffffff"), inner=0.40, turn=0.0)
    c.save(OUT / "star.png")


def profile_picture():
    c = Canvas(128, 128, ss=3)
    c.circle(64, 64, 64, hex_colour("2c3e66"))
    c.circle(64, 64, 58, hex_colour("3f5d94"))
    # A rider's helmet with its visor, over the shoulders.
    c.fill(lambda x, y: ((x - 64) / 44) ** 2 + ((y - 128) / 34) ** 2 <= 1 and (x - 64) ** 2 + (y - 64) ** 2 <= 58 ** 2,
           hex_colour("dfe6f2"), (0, 90, 128, 128))
    c.circle(64, 62, 30, hex_colour("f2f5fa"))
    c.polygon([(36, 58), (92, 58), (88, 76), (40, 76)], hex_colour("1d2233"))
    c.polygon([(40, 60), (70, 60), (66, 66), (42, 66)], hex_colour("ffffff", 0.35))
    c.rect(34, 44, 94, 49, hex_colour("e8452c"))
    c.save(OUT / "profile_default.png")


def main():
    for name, draw in FLAGS:
        c = Canvas(FW, FH)
        draw(c)
        c.save(OUT / "flags" / f"{name}.png")
    lock_picture()
    coin_picture()
    star_picture()
    profile_picture()


if __name__ == "__main__":
    main()
