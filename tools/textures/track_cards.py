#!/usr/bin/env python3
"""Writes the track list's pictures, assets/textures/tracks/track1.png .. track6.png, from the tracks
themselves: the game rides each track in a window under a virtual X server, the riding screen's
buttons hidden, and photographs its show piece from the chase camera (the pose the tracks' picture
scenarios use, tools/scenes/tracks shot_scenario). A card then shows the world the ride shows.

Needs a built game and xvfb-run. Run it after a change to a track or its world:
    python3 tools/textures/track_cards.py [GAME]        (GAME: build/release/motostunt)
"""
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "scenes"))
sys.path.insert(0, str(ROOT / "tests" / "frontend"))
sys.path.insert(0, str(ROOT / "tools" / "textures"))
import tracks  # noqa: E402
from check_startup_pictures import read_png  # noqa: E402
from pictures import write_png  # noqa: E402

OUT = ROOT / "assets" / "textures" / "tracks"
# The card's picture is 214 x 150 in the menu: a 1026 x 720 middle of the window, a third of its size.
SHRINK = 3
WIDTH, HEIGHT = 342, 240


# Degrees the bike is turned on the road for its card (+ to the left), so that the chase camera takes
# in what the world shows off: the hills beside the loop, the pyramids, the volcano.
TURN = {1: 30, 2: 0, 3: 0, 4: 0, 5: 10, 6: -45}
# The chase camera stands further back and higher than in the ride: more of the world, the bike small;
# on track 2 the road behind the bike climbs, and the camera stays close over it.
CHASE = {2: (6.0, 2.6)}
CHASE_DISTANCE, CHASE_HEIGHT = 11.0, 4.5


def card_scenario(number, picture):
    """The track's picture scenario with the buttons hidden and only the show piece photographed."""
    lines = []
    for line in tracks.shot_scenario(number).splitlines():
        if line.startswith("set Bike") and " rotation " in line:
            yaw = float(line.split("[")[1].split(",")[1]) + TURN[number]
            lines.append(line.split(" rotation ")[0] + f" rotation [0, {yaw:.2f}, 0]")
            distance, height = CHASE.get(number, (CHASE_DISTANCE, CHASE_HEIGHT))
            lines.append(f"set @BikeCameraRig distance {distance:g}")
            lines.append(f"set @BikeCameraRig height {height:g}")
            continue
        if line.startswith("screenshot"):
            if "stunt" in line:
                lines.append("set Canvas/GamePlayPanel active false")
                lines.append("wait 0.2")
                lines.append(f"screenshot {picture}")
            continue
        lines.append(line)
    return "\n".join(lines) + "\n"


def shrink(path):
    """The window's middle at the card's shape, averaged down to the card's size, with a thin frame."""
    px, w, h = read_png(path)
    left = (w - WIDTH * SHRINK) // 2
    top = (h - HEIGHT * SHRINK) // 2
    raw = bytearray()
    for y in range(HEIGHT):
        raw.append(0)
        for x in range(WIDTH):
            acc = [0, 0, 0]
            for dy in range(SHRINK):
                for dx in range(SHRINK):
                    p = px(left + x * SHRINK + dx, top + y * SHRINK + dy)
                    for k in range(3):
                        acc[k] += p[k]
            colour = [a // (SHRINK * SHRINK) for a in acc]
            if x < 2 or y < 2 or x >= WIDTH - 2 or y >= HEIGHT - 2:
                colour = [(c + 3 * 255) // 4 for c in colour]
            raw.extend([*colour, 255])
    return bytes(raw)


def main(game):
    game = pathlib.Path(game).resolve()
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        for number in range(1, 7):
            script = work / f"card{number}.scenario"
            picture = work / f"card{number}.png"
            script.write_text(card_scenario(number, picture))
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", str(game), "--data-dir",
                            str(work / f"data{number}"), "--scene", "GamePlay", "--script", str(script)],
                           check=True, cwd=work, env=env, stdout=subprocess.DEVNULL)
            write_png(OUT / f"track{number}.png", WIDTH, HEIGHT, shrink(picture))
            print(f"track {number}: {OUT / f'track{number}.png'}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "release" / "motostunt")
