#!/usr/bin/env python3
"""Draws the interface's own pictures into one sheet, assets/textures/interface.png: the rounded
frame every button and dialog is drawn with (a nine-slice: its corners keep their size) and the
icons of the riding buttons. One sheet lets a whole screen of buttons and icons draw at once.

All are white where the image's colour shows, so one picture serves every colour of button; a
darker lip along the frame's bottom gives it depth, and a soft shadow under each icon keeps it
readable over a bright sky. Run it after a change:
    python3 tools/textures/interface.py
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from pictures import OUT, Canvas, inside_polygon, segment_distance  # noqa: E402

SHEET = "textures/interface.png"
SHEET_SIZE = (512, 384)
ICON_SIZE = 128
# Texture pixels at each edge of the frame that keep their size (the Image's border).
FRAME_BORDER = 20
# Each picture's cell in the sheet, in pixels from its top left corner: x, y, width, height. The
# frame sits apart from its cell's edges, so that filtering never reads a neighbour.
ICON_NAMES = ["gas", "brake", "left", "right", "nitro", "handbrake", "camera", "control", "reset", "pause"]
CELLS = {"frame": [2, 2, 64, 64]}
for _n, _name in enumerate(ICON_NAMES, start=1):
    CELLS[_name] = [(_n % 4) * ICON_SIZE, (_n // 4) * ICON_SIZE, ICON_SIZE, ICON_SIZE]

WHITE = (1, 1, 1, 1)
SHADOW = (0, 0, 0, 0.45)


def rounded(x0, y0, x1, y1, r):
    """Inside a rectangle with corners rounded to r."""
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def frame_picture(sheet):
    """A rounded face on a darker rim that is thicker at the bottom: a key standing off the screen.
    The face is pure white, so the button's own colour is what shows under its text."""
    x, y, w, h = CELLS["frame"]
    sheet.fill(rounded(x, y, x + w, y + h, 18), (0.58, 0.58, 0.58, 1), (x, y, x + w, y + h))
    sheet.fill(rounded(x + 2, y + 1.5, x + w - 2, y + h - 5.5, 16), WHITE, (x, y, x + w, y + h))


# ---- icons: shapes in a 128 square, drawn twice (a shadow a little down, then the white shape) ----

class Icon:
    """Shapes in the icon's own 128 square; saved into its cell of the sheet."""
    sheet = None

    def __init__(self):
        self.shapes = []

    def add(self, inside, box):
        self.shapes.append((inside, box))

    def polygon(self, points):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.add(lambda x, y: inside_polygon(points, x, y), (min(xs), min(ys), max(xs), max(ys)))

    def line(self, ax, ay, bx, by, width):
        r = width / 2
        self.add(lambda x, y: segment_distance(ax, ay, bx, by, x, y) <= r,
                 (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))

    def disc(self, cx, cy, r):
        self.add(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r))

    def arc(self, cx, cy, r0, r1, start, end):
        """A ring between the angles start..end, in degrees clockwise from the top."""
        def inside(x, y):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if not r0 * r0 <= d2 <= r1 * r1:
                return False
            a = math.degrees(math.atan2(x - cx, cy - y)) % 360
            return start <= a <= end if start <= end else (a >= start or a <= end)
        self.add(inside, (cx - r1, cy - r1, cx + r1, cy + r1))

    def box(self, x0, y0, x1, y1, r):
        self.add(rounded(x0, y0, x1, y1, r), (x0, y0, x1, y1))

    def cut(self, inside, box):
        """Takes a shape out of everything drawn before it (a hole)."""
        self.shapes.append((inside, box, "cut"))

    def save(self, name):
        ox, oy = CELLS[name][:2]
        for dx, dy, colour in ((0, 4, SHADOW), (0, 0, WHITE)):
            for n, shape in enumerate(self.shapes):
                if len(shape) == 3:
                    continue
                inside, (x0, y0, x1, y1) = shape
                # A hole takes out only what was drawn before it.
                holes = [h[0] for h in self.shapes[n + 1:] if len(h) == 3]

                def moved(x, y, inside=inside, holes=holes):
                    x, y = x - ox - dx, y - oy - dy
                    return inside(x, y) and not any(h(x, y) for h in holes)
                box = (max(ox, ox + x0 + dx - 1), max(oy, oy + y0 + dy - 1),
                       min(ox + ICON_SIZE, ox + x1 + dx + 1), min(oy + ICON_SIZE, oy + y1 + dy + 1))
                Icon.sheet.fill(moved, colour, box)


def pedal(icon, x0, y0, x1, y1, ridges, vertical):
    """A pedal with grooves across it: tall and narrow for the gas, wide for the brake."""
    icon.box(x0, y0, x1, y1, 12)
    for i in range(ridges):
        t = (i + 1) / (ridges + 1)
        if vertical:
            x = x0 + (x1 - x0) * t
            icon.cut(lambda px, py, x=x: abs(px - x) < 3.5 and y0 + 12 < py < y1 - 12, (x - 4, y0, x + 4, y1))
        else:
            y = y0 + (y1 - y0) * t
            icon.cut(lambda px, py, y=y: abs(py - y) < 3.5 and x0 + 12 < px < x1 - 12, (x0, y - 4, x1, y + 4))


def gas():
    i = Icon()
    pedal(i, 40, 14, 88, 114, 3, True)
    i.save("gas")


def brake():
    i = Icon()
    pedal(i, 14, 34, 114, 94, 3, False)
    i.save("brake")


def arrow(name, right):
    i = Icon()
    pts = [(34, 16), (104, 64), (34, 112)]
    if not right:
        pts = [(128 - x, y) for x, y in pts]
    # Rounded tips: the triangle with its corners filled by discs just inside them.
    i.polygon(pts)
    i.save(name)


def flame(cx, base, r, tip):
    """A flame's outline: a round bottom of radius r at height base, its sides curving up to a tip."""
    def bezier(a, b, c, t):
        return tuple((1 - t) ** 2 * a[k] + 2 * (1 - t) * t * b[k] + t * t * c[k] for k in range(2))
    points = [(cx + r * math.cos(math.radians(a)), base + r * math.sin(math.radians(a))) for a in range(0, 181, 10)]
    left, top = (cx - r, base), (cx, tip)
    points += [bezier(left, (cx - r, base - 0.55 * (base - tip)), top, k / 12) for k in range(1, 13)]
    right = (cx + r, base)
    points += [bezier(top, (cx + r * 1.05, base - 0.6 * (base - tip)), right, k / 12) for k in range(1, 12)]
    return points


def nitro():
    """A flame with a hollow where its hot core burns, and the core inside it."""
    i = Icon()
    i.polygon(flame(64, 82, 34, 8))
    hollow = flame(64, 92, 20, 44)
    i.cut(lambda x, y: inside_polygon(hollow, x, y), (40, 40, 88, 116))
    i.polygon(flame(64, 98, 11, 66))
    i.save("nitro")


def handbrake():
    """The dashboard's parking-brake lamp: a P in a circle between two brackets."""
    i = Icon()
    i.arc(64, 64, 34, 42, 0, 360)
    i.arc(64, 64, 50, 58, 205, 335)
    i.arc(64, 64, 50, 58, 25, 155)
    i.line(54, 44, 54, 86, 10)
    i.arc(64, 56, 6, 15, 0, 180)
    i.line(54, 42, 64, 42, 8)
    i.line(54, 70, 64, 70, 8)
    i.save("handbrake")


def camera():
    i = Icon()
    i.box(14, 38, 114, 104, 12)
    i.box(44, 26, 78, 44, 6)
    i.cut(lambda x, y: 20 ** 2 <= (x - 64) ** 2 + (y - 71) ** 2 <= 27 ** 2, (36, 43, 92, 99))
    i.cut(lambda x, y: (x - 98) ** 2 + (y - 52) ** 2 <= 5 ** 2, (92, 46, 104, 58))
    i.save("camera")


def control():
    """A phone turned on its side with a curved arrow: switches between the buttons and tilting."""
    i = Icon()
    a = math.radians(-18)

    def turned(x, y):
        dx, dy = x - 64, y - 70
        return 64 + dx * math.cos(a) - dy * math.sin(a), 70 + dx * math.sin(a) + dy * math.cos(a)
    outer = rounded(30, 50, 98, 90, 8)
    screen = rounded(40, 56, 88, 84, 3)
    i.add(lambda x, y: outer(*turned(x, y)) and not screen(*turned(x, y)), (20, 30, 108, 110))
    i.arc(64, 64, 48, 57, 300, 360)
    i.arc(64, 64, 48, 57, 0, 60)
    i.polygon([(104, 42), (121, 52), (101, 60)])
    i.save("control")


def reset():
    """A circular arrow: back to the save point."""
    i = Icon()
    i.arc(64, 66, 30, 42, 40, 330)
    # The arrow's head at the top end of the ring, pointing clockwise.
    i.polygon([(54, 8), (86, 26), (54, 44)])
    i.save("reset")


def pause():
    i = Icon()
    i.box(34, 24, 56, 104, 6)
    i.box(72, 24, 94, 104, 6)
    i.save("pause")


def main():
    sheet = Canvas(*SHEET_SIZE, ss=3)
    Icon.sheet = sheet
    frame_picture(sheet)
    gas()
    brake()
    arrow("left", False)
    arrow("right", True)
    nitro()
    handbrake()
    camera()
    control()
    reset()
    pause()
    sheet.save(OUT / "interface.png")


if __name__ == "__main__":
    main()
