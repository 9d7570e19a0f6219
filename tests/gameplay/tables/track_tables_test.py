"""The track tables refuse what a piece cannot use, naming the track file, the row and the setting."""
import math
import pathlib
import sys
import unittest

SCENES = pathlib.Path(__file__).resolve().parents[3] / "tools" / "scenes"
sys.path.insert(0, str(SCENES))
from tracks.layout import (Layout, TrackDataError, curve, finish, jump, lift, pendulum, speed_zone,  # noqa: E402
                           start_line, straight)

# A track file that would stand beside the others.
SOURCE = str(SCENES / "tracks" / "track9.py")


def lay(*rows):
    return Layout(9, SOURCE, "Road").build([(start_line, "StartLine", {}, "the start line"), *rows])


class BadNumbers(unittest.TestCase):
    def test_a_nan_infinite_or_negative_size_speed_or_radius_is_refused_by_name(self):
        cases = [
            ((straight, "RunUp", dict(length=math.nan), "the run-up"), "RunUp (straight): length must be finite"),
            ((straight, "RunUp", dict(length=-5), "the run-up"), "RunUp (straight): length must be 0.1 or more"),
            ((straight, "RunUp", dict(length=30, width=math.inf), "the run-up"), "width must be finite"),
            ((curve, "Bend", dict(radius=-20, angle=90), "a bend"), "Bend (curve): radius must be 2 or more"),
            ((lift, "Lift", dict(height=4, lift_speed=-1), "a lift"), "Lift (lift): lift_speed must be 0.1 or more"),
            ((jump, "Jump", dict(takeoff=math.nan, gap=12), "a jump"), "Jump (jump): takeoff must be finite"),
            ((speed_zone, "Boost", dict(length=20, increment=math.nan), "a boost"), "increment must be finite"),
            ((pendulum, "Swing", dict(arm=-6), "a pendulum"), "Swing (pendulum): arm must be 1 or more"),
            ((straight, "RunUp", dict(length=30, speed=math.nan), "the run-up"), "RunUp (straight): speed must be finite"),
            ((straight, "RunUp", dict(length="long"), "the run-up"), "length must be a number, not 'long'"),
        ]
        for row, says in cases:
            with self.subTest(says=says):
                with self.assertRaises(TrackDataError) as refused:
                    lay(row)
                self.assertTrue(str(refused.exception).startswith("tools/scenes/tracks/track9.py: "))
                self.assertIn(says, str(refused.exception))

    def test_a_misspelt_setting_or_a_malformed_row_is_refused(self):
        with self.assertRaisesRegex(TrackDataError, r"track9\.py: Bend \(curve\): curve has no setting raduis"):
            lay((curve, "Bend", dict(raduis=20, radius=20, angle=90), "a bend"))
        with self.assertRaisesRegex(TrackDataError, r"track9\.py: row 2: a row is \(piece, name, settings, note\)"):
            lay((straight, "RunUp", dict(length=30)))

    def test_a_sound_table_lays_its_route_from_the_start_line(self):
        t = lay((straight, "RunUp", dict(length=40, speed=60), "the run-up"),
                (curve, "Bend", dict(radius=30, angle=-90, bank=10, ease=5), "a bend to the left"),
                (finish, "FinishLine", {}, "the finish"))
        self.assertEqual(t.route[0]["at"], (0.0, 0.0))
        self.assertEqual(t.route[0]["speed"], 60)
        # A quarter turn to the left on a 30 m radius after 40 m: the finish starts 30 m left and 70 m on,
        # heading along -X.
        self.assertAlmostEqual(t.h, -math.pi / 2)
        distance, x, y, z, name = t.listing[-1][:5]
        self.assertEqual(name, "FinishLine")
        self.assertAlmostEqual(x, -30.0)
        self.assertAlmostEqual(z, -70.0)
        self.assertAlmostEqual(distance, 40 + 30 * math.pi / 2)
        names = [o["name"] for o in t.root()["children"]]
        self.assertIn("InVisibleGround", names)
        self.assertIn("FinishLine", names)


class Funnels(unittest.TestCase):
    def rail_ends(self, rail):
        """Where a rail's two ends stand on the ground (x, z)."""
        length = float(rail["components"][0]["MeshRenderer"]["mesh"].split("length=")[1].split(",")[0])
        x, _, z = rail["position"]
        yaw = math.radians(rail["rotation"][1])
        # A rail runs along its own -Z; a yaw turns that toward -X.
        dx, dz = -math.sin(yaw) * length / 2, -math.cos(yaw) * length / 2
        return (x - dx, z - dz), (x + dx, z + dz)

    def test_funnel_rails_run_from_the_wide_roads_edges_to_the_narrow_roads_edges(self):
        # A bike that comes off a wide landing near its edge must meet a rail, not ride past its end.
        t = lay((straight, "Funnel", dict(length=30, width=16, funnel=7), "off the landing"),
                (straight, "Narrow", dict(length=20, rails=0.6), "the narrow road"))
        rails = {o["name"]: o for o in t.objects if o["name"].startswith("Funnel") and o["name"].endswith("Rail")}
        self.assertEqual(sorted(rails), ["FunnelLeftRail", "FunnelRightRail"])
        for name, side in (("FunnelLeftRail", -1), ("FunnelRightRail", 1)):
            with self.subTest(rail=name):
                near, far = self.rail_ends(rails[name])
                self.assertAlmostEqual(near[1], 0.0, places=2)
                self.assertAlmostEqual(near[0], side * (16 / 2 + 0.15), places=2)
                self.assertAlmostEqual(far[1], -30.0, places=2)
                self.assertAlmostEqual(far[0], side * (7 / 2 + 0.15), places=2)

    def test_a_funnel_wider_than_its_road_is_refused(self):
        with self.assertRaisesRegex(TrackDataError, r"track9\.py: Funnel \(straight\): funnel must be at most"):
            lay((straight, "Funnel", dict(length=30, width=7, funnel=10), "off the landing"))


if __name__ == "__main__":
    unittest.main()
