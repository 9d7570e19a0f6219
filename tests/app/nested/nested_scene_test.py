#!/usr/bin/env python3
"""Starts the game on a scene file whose objects nest 12,000 deep (and on one nested 65 deep, past
the builder's limit but within the parser's): each is refused before anything runs, with exit 2
and a line naming the file and where the nesting goes too deep, instead of a crash.

    nested_scene_test.py GAME WORKDIR
"""
import pathlib
import subprocess
import sys


def nested(depth):
    return '{"objects": [' + '{"name": "P", "children": [' * depth + "]}" * depth + "]}\n"


def main():
    game, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    cases = [(12000, "line 1: lists and objects nest deeper than"), (65, "P/P/P/P")]
    for depth, mention in cases:
        scene = work / f"nested{depth}.json"
        scene.write_text(nested(depth))
        result = subprocess.run([game, "--headless", "--data-dir", str(work / "data"), "--scene", str(scene),
                                 "--frames", "3"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        print(f"{depth} deep: exit {result.returncode}: {result.stdout.strip()[:300]}")
        if result.returncode != 2 or str(scene) not in result.stdout or mention not in result.stdout:
            print(f"expected exit 2 and a line naming {scene} and \"{mention}\"")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
