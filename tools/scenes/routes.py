#!/usr/bin/env python3
"""Writes the routes the rider bot follows, taken from the track tables (the build runs it):
    python3 tools/scenes/routes.py OUT.txt
With --list it prints every laid-out track as a table of its pieces instead; with --shots DIR it
writes DIR/track<N>_shots.scenario, the scenarios that photograph each track in a window."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import tracks  # noqa: E402


def main():
    if sys.argv[1:] == ["--list"]:
        print(tracks.listing())
        return
    if len(sys.argv) == 3 and sys.argv[1] == "--shots":
        for number in range(1, 7):
            out = pathlib.Path(sys.argv[2]) / f"track{number}_shots.scenario"
            out.write_text(tracks.shot_scenario(number), encoding="utf-8")
        return
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    pathlib.Path(sys.argv[1]).write_text(tracks.routes_text(), encoding="utf-8")


if __name__ == "__main__":
    try:
        main()
    except tracks.TrackDataError as error:
        sys.exit(f"error: {error}")
