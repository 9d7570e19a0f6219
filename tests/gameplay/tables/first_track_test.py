"""The first track asks for one new thing at a time along its main line: gas, then steering, then a
jump, then a save point."""
import pathlib
import sys
import unittest

SCENES = pathlib.Path(__file__).resolve().parents[3] / "tools" / "scenes"
sys.path.insert(0, str(SCENES))
from tracks import track1  # noqa: E402


def by_name(objects, name):
    for o in objects:
        if o["name"] == name:
            return o
        found = by_name(o.get("children", []), name)
        if found:
            return found
    return None


class FirstTrackOrder(unittest.TestCase):
    def test_the_rider_steers_before_the_jump_and_jumps_before_the_first_save_point(self):
        pieces = track1.track()["children"]
        route = track1.route()
        # Metres along the main line (-Z) where each lesson starts.
        start = by_name(pieces, "StartLine")["position"][2]
        # Steering: the first way point off the start line's straight by more than a kerb's width.
        steer = next(-z for (x, z) in (p["at"] for p in route) if abs(x - route[0]["at"][0]) > 1.0)
        kicker = by_name(pieces, "KickerBeforeGap")["position"][2]
        save = by_name(pieces, "FirstSavePoint")["position"][2]
        self.assertLess(-start, steer, "the start's straight (gas) comes first")
        self.assertLess(steer, -kicker, "steering comes before the jump")
        self.assertLess(-kicker, -save, "the jump comes before the first save point")


if __name__ == "__main__":
    unittest.main()
