#!/usr/bin/env python3
"""Writes the start-up chain: the consent, start and loading scenes, the floating notice template
and the title picture they show (assets/textures/title.png, drawn here, nothing downloaded).

The scenes are data; this script is where their layout is kept readable. Run it after a change:
    python3 tools/scenes/startup.py            # write the files
    python3 tools/scenes/startup.py --check    # exit 1 when a written file differs from this script
"""
import json
import math
import pathlib
import struct
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from menu import node, rect, stretch  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

MIDDLE_CENTER = 4
UPPER_LEFT = 0

WHITE = [1, 1, 1, 1]
CREAM = [1.0, 0.95, 0.82, 1]
INK = [0.16, 0.17, 0.22, 1]
ORANGE = [0.95, 0.55, 0.10, 1]
GREY = [0.55, 0.57, 0.62, 1]
LINK = [0.15, 0.45, 0.85, 1]
PAPER = [0.98, 0.97, 0.94, 1]
TITLE = "textures/title.png"


# ---- the title picture ---------------------------------------------------------------------------

W, H = 960, 540


def smooth(edge0, edge1, x):
    t = min(max((x - edge0) / (edge1 - edge0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 3)

    def blend(self, x, y, color, a):
        if a <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        i = (y * self.w + x) * 3
        for k in range(3):
            self.px[i + k] = int(self.px[i + k] * (1 - a) + color[k] * a + 0.5)

    def shape(self, box, coverage, color):
        """Blends `color` wherever coverage(x, y) > 0 inside the box (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = (int(v) for v in box)
        for y in range(max(y0, 0), min(y1, self.h)):
            for x in range(max(x0, 0), min(x1, self.w)):
                a = coverage(x + 0.5, y + 0.5)
                if a > 0:
                    self.blend(x, y, color, min(a, 1.0))

    def disc(self, cx, cy, r, color, ring=None):
        def cover(x, y):
            d = math.hypot(x - cx, y - cy)
            outside = smooth(r - 0.8, r + 0.8, d)
            inside = 1.0 if ring is None else smooth(r - ring - 0.8, r - ring + 0.8, d)
            return (1 - outside) * inside
        self.shape((cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2), cover, color)

    def stroke(self, ax, ay, bx, by, width, color):
        def cover(x, y):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            d = math.hypot(x - ax - t * dx, y - ay - t * dy)
            return 1 - smooth(width / 2 - 0.8, width / 2 + 0.8, d)
        pad = width + 2
        self.shape((min(ax, bx) - pad, min(ay, by) - pad, max(ax, bx) + pad, max(ay, by) + pad), cover, color)

    def polygon(self, points, color):
        def cover(x, y):
            inside = False
            j = len(points) - 1
            for i, (xi, yi) in enumerate(points):
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    inside = not inside
                j = i
            return 1.0 if inside else 0.0
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape((min(xs), min(ys), max(xs) + 1, max(ys) + 1), cover, color)

    def png(self):
        rows = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def title_picture():
    """A rider in the air over a kicker ramp at sunset, hills behind: the game in one picture."""
    p = Picture(W, H)
    horizon = 380
    # Sky: deep blue at the top to a warm glow at the horizon.
    for y in range(H):
        if y < horizon:
            t = y / horizon
            top, low = (18, 28, 70), (250, 150, 70)
            c = [int(top[k] + (low[k] - top[k]) * t ** 1.6) for k in range(3)]
        else:
            t = (y - horizon) / (H - horizon)
            c = [int(90 - 50 * t), int(62 - 35 * t), int(48 - 26 * t)]
        p.px[y * W * 3:(y + 1) * W * 3] = bytes(c) * W
    # The sun, half down behind the hills, with a soft halo.
    p.disc(640, 330, 150, (255, 190, 110), None)
    p.shape((440, 130, 840, 380), lambda x, y: 0.35 * (1 - smooth(60, 200, math.hypot(x - 640, y - 330))),
            (255, 220, 160))
    p.disc(640, 330, 62, (255, 236, 180))
    # Two rows of hills.
    for depth, colour, amp, base in ((0, (120, 70, 80), 45, 330), (1, (70, 40, 55), 35, 360)):
        pts = [(0, H)]
        for x in range(0, W + 1, 8):
            y = base - amp * (0.6 * math.sin(x / 97 + depth * 2) + 0.4 * math.sin(x / 41 + depth))
            pts.append((x, y))
        pts.append((W, H))
        p.polygon(pts, colour)
    # Ground and the stunt ramp.
    p.polygon([(0, H), (0, 395), (W, 380), (W, H)], (52, 34, 36))
    p.polygon([(90, 420), (330, 420), (330, 300)], (30, 22, 28))
    p.stroke(90, 420, 330, 300, 6, (255, 200, 60))
    # Dust thrown up at the lip of the ramp.
    for i, (dx, dy, r) in enumerate(((345, 292, 9), (362, 305, 6), (338, 278, 5), (375, 290, 4))):
        p.disc(dx, dy, r, (200, 150, 120))
    # The bike in the air, nose up: wheels, frame, fork, seat and the rider standing on the pegs.
    k = (30, 20, 30)
    rear, front = (470, 250), (590, 205)
    for cx, cy in (rear, front):
        p.disc(cx, cy, 34, k, ring=9)
        p.disc(cx, cy, 7, k)
    p.polygon([(470, 250), (520, 210), (565, 200), (545, 238)], k)
    p.stroke(565, 200, 590, 205, 9, k)
    p.stroke(548, 176, 590, 205, 8, k)
    p.stroke(500, 212, 535, 200, 10, k)
    # Rider: legs to the pegs, body leaning forward, arms to the bars, helmet.
    p.stroke(520, 225, 510, 190, 12, k)
    p.stroke(510, 190, 530, 155, 13, k)
    p.stroke(530, 155, 552, 175, 9, k)
    p.disc(538, 136, 16, k)
    p.stroke(535, 128, 556, 132, 6, (255, 90, 40))
    # Motion lines behind the bike.
    for i, y in enumerate((232, 250, 268)):
        p.stroke(360 + 12 * i, y + 30, 430 + 6 * i, y, 3, (255, 215, 150))
    return p.png()


# ---- scene building blocks -----------------------------------------------------------------------

def label(name, text, pos=(0, 0), size=(400, 60), font=28, color=WHITE, anchor=(0.5, 0.5), align=MIDDLE_CENTER,
          wrap=True):
    return node(name, [rect(pos, size, anchor), {"Text": {"text": text, "fontSize": font, "color": color,
                                                          "alignment": align, "wrap": wrap,
                                                          "raycastTarget": False}}])


def button(name, text, bindings, pos=(0, 0), size=(300, 70), color=ORANGE, anchor=(0.5, 0.5), font=30,
           text_color=WHITE, extra=()):
    caption = node("Text", [stretch(), {"Text": {"text": text, "fontSize": font, "color": text_color,
                                                 "alignment": MIDDLE_CENTER, "raycastTarget": False}}])
    return node(name, [rect(pos, size, anchor), {"Image": {"color": color}},
                       {"Button": {"targetGraphic": ".", "onClick": bindings}}, *extra], [caption])


def camera(colour):
    return {"name": "Main Camera", "tag": "MainCamera",
            "components": [{"Camera": {"clearFlags": "SolidColor", "backgroundColor": colour}}]}


def backdrop(dim):
    """The title picture over the whole screen, darkened by `dim` for the dialogs in front of it. Its
    own tint darkens it as a black veil of that opacity would, with one full-screen layer less to
    shade: the tint is what the veil would let through once its opacity is a byte."""
    shade = round((255 - int(dim * 255 + 0.5)) / 255, 6)
    return node("Background", [stretch(), {"Image": {"sprite": TITLE, "color": [shade, shade, shade, 1],
                                                     "raycastTarget": False}}])


def game_title(size=96):
    """The game's name in the empty sky left of the rider."""
    return node("GameTitle", [rect((-330, 215), (600, 200))], [
        label("Shadow", "摩托特技", (4, 26), (600, 130), size, [0, 0, 0, 0.55]),
        label("Name", "摩托特技", (0, 30), (600, 130), size, [1.0, 0.86, 0.30, 1]),
        label("Latin", "MOTO  STUNT", (0, -50), (600, 50), 34, CREAM),
    ])


def scene(comment, objects):
    return f"// {comment} Made by tools/scenes/startup.py: change that, then run it.\n" + \
        json.dumps({"objects": objects}, ensure_ascii=False, indent=1) + "\n"


# ---- the scenes ----------------------------------------------------------------------------------

POLICY = ("欢迎来到《摩托特技》！\n"
          "我们非常重视您的个人信息和隐私保护。在您开始游戏之前，请仔细阅读《用户协议》和《隐私政策》。"
          "为了向您提供游戏服务，我们会根据您的网络地址判断大致所在地区，并保存您的游戏进度与设置；"
          "我们不会收集您的通讯录、短信或通话记录。\n"
          "点击“同意”即表示您已阅读并同意上述协议，可以开始游戏。")


def consent():
    """Build index 0: the privacy dialog over the title picture; accepted once, it passes on."""
    dialog = node("YinSiPanel", [rect((0, -10), (820, 560)), {"Image": {"color": PAPER}},
                                 {"MoreAndYs": {"privacyPanel": "."}}], [
        label("Title", "用户协议与隐私政策", (0, 230), (760, 70), 40, INK),
        node("Rule", [rect((0, 190), (720, 3)), {"Image": {"color": [0.85, 0.55, 0.2, 1]}}]),
        label("Body", POLICY, (0, 30), (720, 300), 26, INK, align=UPPER_LEFT),
        button("Policy", "《隐私政策》", [["Canvas/YinSi/YinSiPanel", "showYs"]], (-120, -150), (240, 50),
               [0, 0, 0, 0], font=26, text_color=LINK),
        button("Terms", "《用户协议》", [["Canvas/YinSi/YinSiPanel", "showYs"]], (120, -150), (240, 50),
               [0, 0, 0, 0], font=26, text_color=LINK),
        button("Refuse", "不同意", [["Canvas/YinSi", "Refuse"]], (-180, -225), (280, 76), GREY),
        button("Accept", "同意", [["Canvas/YinSi", "Accept"]], (180, -225), (280, 76)),
    ])
    # The dialog must stay the consent object's second child: accepting hides child 1.
    yinsi = node("YinSi", [stretch(), {"YinSi": {}}], [game_title(88), dialog])
    canvas = node("Canvas", [{"Canvas": {}}], [backdrop(0.45), yinsi])
    return scene("The consent scene (build index 0): the privacy dialog, asked once.",
                 [camera([0.07, 0.08, 0.14, 1]), canvas])


def start():
    """Build index 1: the title with the pulsing start button."""
    canvas = node("Canvas", [{"Canvas": {}}], [
        backdrop(0.1),
        game_title(),
        button("StartButton", "开始游戏", [["Canvas/StartButton", "startGame"]], (0, -170), (380, 100),
               font=44, extra=[{"MyStartGame": {}}]),
        node("MoreAndYs", [rect((0, 50), (900, 60), (0.5, 0)), {"MoreAndYs": {"privacyPanel": "."}}], [
            button("Privacy", "隐私政策", [["Canvas/MoreAndYs", "showYs"]], (-140, 0), (220, 56),
                   [0, 0, 0, 0.45], font=26),
            button("MoreGames", "更多游戏", [["Canvas/MoreAndYs", "more"]], (140, 0), (220, 56),
                   [0, 0, 0, 0.45], font=26),
        ]),
        label("Age", "适龄提示：12+", (-110, 40), (200, 40), 22, CREAM, anchor=(1, 0)),
    ])
    return scene("The start scene (build index 1): the title and the pulsing start button.",
                 [camera([0.07, 0.08, 0.14, 1]), canvas])


def loading():
    """Build index 2: a short loading screen; the menu follows after 3 seconds."""
    canvas = node("Canvas", [{"Canvas": {}}], [
        backdrop(0.55),
        game_title(80),
        label("Loading", "加载中…", (0, -120), (600, 70), 44, WHITE),
        label("Hint", "提示：按住油门冲上跳台，在空中保持平衡，落地更稳！", (0, 60), (1100, 50), 26, CREAM,
              anchor=(0.5, 0)),
    ])
    return scene("The loading scene (build index 2): the menu loads 3 seconds after it starts.",
                 [camera([0.03, 0.04, 0.08, 1]), canvas, {"name": "LoadMenu", "components": [{"LoadMenu": {}}]}])


def tip_template():
    """The floating notice: a dark frame fitted to its text; Tip.Init sizes and animates it."""
    text = node("Text", [stretch(), {"Text": {"text": "", "fontSize": 30, "color": WHITE, "wrap": False,
                                              "alignment": MIDDLE_CENTER, "raycastTarget": False}}])
    content = node("Content", [rect((0, 0), (300, 60)), {"Image": {"color": [0.05, 0.05, 0.08, 0.85],
                                                                   "raycastTarget": False}}], [text])
    root = node("Tip", [stretch(), {"Tip": {}}], [content])
    return ("// The floating notice, copied by Tip.Show onto the scene's Canvas; it removes itself.\n"
            "// Made by tools/scenes/startup.py: change that, then run it.\n" +
            json.dumps({"objects": [root]}, ensure_ascii=False, indent=1) + "\n")


def outputs():
    return {
        ASSETS / "scenes" / "consent.json": consent().encode("utf-8"),
        ASSETS / "scenes" / "start.json": start().encode("utf-8"),
        ASSETS / "scenes" / "loading.json": loading().encode("utf-8"),
        ASSETS / "resources" / "Prefab" / "UIPrefab" / "Tip.json": tip_template().encode("utf-8"),
        ASSETS / TITLE: title_picture(),
    }


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, data in outputs().items():
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(str(path.relative_to(ROOT)))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    if stale:
        print("startup.py: out of date (run python3 tools/scenes/startup.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
