"""Lays a track out piece after piece from the start line, and keeps the route a rider follows.

A track module lists its pieces as a table of rows, each

    (piece, name, {settings}, "what the rider meets there, in the player's words")

where `piece` is one of the functions below. Pieces of the main line go on from where the last one
ended (a cursor with a place, a height and a heading); side pieces (checkpoints, obstacles, zones)
stand beside the cursor and leave it where it is. A row's settings may also hold `speed` (the speed
reading a careful rider keeps from there on), `lane` (metres right of the centre line that rider
keeps, negative for left) and `nitro` (hold nitro from there on); they go into the route.

Every number that sizes something is checked: NaN, infinity or a negative size is refused with the
track file, the row and the field named.
"""
import math
import pathlib

from .pieces import (RIDE_HEIGHT, ROAD_THICKNESS, ROAD_WIDTH, catch_under, checkpoint, chevron_sign, finish_line, fireworks,
                     football, mat, r3, run_off, slab, solid, stunt_trigger, track_root, trigger)
from .pieces import hurdle as pieces_hurdle
from .pieces import mat as pieces_mat

import rider  # noqa: E402  (tools/scenes is on the path: the rider's gate and log makers)

# Route settings a row may carry besides the piece's own.
ROUTE_KEYS = ("speed", "lane", "nitro")


class TrackDataError(ValueError):
    """A number in a track table that a piece cannot use."""


class Settings(dict):
    """A row's settings; remembers which the piece read, so that a misspelt one is refused."""

    def __init__(self, values):
        super().__init__(values)
        self.read = set()

    def get(self, key, default=None):
        self.read.add(key)
        return super().get(key, default)

    def __getitem__(self, key):
        self.read.add(key)
        return super().__getitem__(key)

    def __contains__(self, key):
        self.read.add(key)
        return super().__contains__(key)


def check_number(where, field, value, minimum=0.0, allow_negative=False):
    """Refuses NaN, infinity and (unless allowed) values below `minimum`, naming where it stands."""
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TrackDataError(f"{where}: {field} must be a number, not {value!r}")
    if not math.isfinite(value):
        raise TrackDataError(f"{where}: {field} must be finite, not {value}")
    if not allow_negative and value < minimum:
        raise TrackDataError(f"{where}: {field} must be {minimum:g} or more, not {value:g}")
    return float(value)


def heading_dir(h):
    """The ground direction of a heading (radians, 0 along -Z, growing to the right)."""
    return math.sin(h), -math.cos(h)


def heading_right(h):
    return math.cos(h), math.sin(h)


def yaw_of(h):
    """The scene rotation about Y that turns an object's forward (-Z) to the heading."""
    return -math.degrees(h)


class Layout:
    def __init__(self, number, source, road_material, width=ROAD_WIDTH):
        self.number = number
        self.name = f"Track{number}"
        root = pathlib.Path(__file__).resolve().parents[3]
        path = pathlib.Path(source).resolve()
        self.source = str(path.relative_to(root)) if root in path.parents else str(path)
        self.road_material = road_material
        self.width = width
        self.x, self.y, self.z, self.h = 0.0, 0.0, 0.0, 0.0
        self.distance = 0.0
        self.objects = []
        self.route = []
        self.speed = 40.0
        self.lane = 0.0
        self.nitro = False
        self.listing = []
        self.low = [0.0, 0.0, 0.0]
        self.high = [0.0, 0.0, 0.0]
        self.row = "?"
        self.barrel_template = None

    # ---- places ----

    def where(self):
        return f"{self.source}: {self.row}"

    def number_of(self, settings, field, default=None, minimum=0.0, allow_negative=False):
        value = settings.get(field, default)
        if value is None:
            raise TrackDataError(f"{self.where()}: {field} is missing")
        return check_number(self.where(), field, value, minimum, allow_negative)

    def at(self, ahead=0.0, across=0.0, up=0.0):
        """A point `ahead` along the heading and `across` to its right, `up` above the road."""
        dx, dz = heading_dir(self.h)
        rx, rz = heading_right(self.h)
        return (self.x + dx * ahead + rx * across, self.y + up, self.z + dz * ahead + rz * across)

    def path(self, name):
        return f"{self.name}/{name}"

    def add(self, o, reach=0.0):
        """Adds an object and widens the track's bounds to take it (and `reach` metres around it across
        the ground: a long road's ends, not depth under it, which would sink the catch volume)."""
        self.objects.append(o)
        p = o.get("position", [0, 0, 0])
        for k in range(3):
            spread = 0.0 if k == 1 else reach
            self.low[k] = min(self.low[k], p[k] - spread)
            self.high[k] = max(self.high[k], p[k] + spread)
        return o

    def advance(self, length, rise=0.0, turn=0.0):
        """Moves the cursor along a straight (turn 0) or an arc turning by `turn` radians."""
        if turn == 0.0:
            dx, dz = heading_dir(self.h)
            self.x += dx * length
            self.z += dz * length
        else:
            radius = length / abs(turn)
            side = 1.0 if turn > 0 else -1.0
            rx, rz = heading_right(self.h)
            cx, cz = self.x + side * rx * radius, self.z + side * rz * radius
            self.h += turn
            rx, rz = heading_right(self.h)
            self.x, self.z = cx - side * rx * radius, cz - side * rz * radius
        self.y += rise
        self.distance += length
        for k, v in ((0, self.x), (1, self.y), (2, self.z)):
            self.low[k] = min(self.low[k], v)
            self.high[k] = max(self.high[k], v)

    # ---- the route ----

    def way_point(self, ahead=0.0, **extra):
        x, _, z = self.at(ahead, self.lane)
        point = {"at": (x, z), "speed": self.speed, "nitro": self.nitro}
        point.update(extra)
        self.route.append(point)

    def route_straight(self, length, step=10.0):
        count = max(1, int(math.ceil(length / step)))
        for i in range(count):
            self.way_point(length * i / count)

    def build(self, rows):
        for number, row in enumerate(rows, 1):
            if len(row) != 4 or not callable(row[0]) or not isinstance(row[2], dict):
                raise TrackDataError(f"{self.source}: row {number}: a row is (piece, name, settings, note)")
            piece, name, settings, note = row
            self.row = f"{name} ({piece.__name__})"
            for key in ("speed", "lane"):
                if key in settings:
                    value = self.number_of(settings, key, allow_negative=key == "lane")
                    setattr(self, key, value)
            if "nitro" in settings:
                self.nitro = bool(settings["nitro"])
            start = (self.distance, self.x, self.y, self.z)
            heading = self.h
            own = Settings({k: v for k, v in settings.items() if k not in ROUTE_KEYS})
            piece(self, name, own)
            unknown = sorted(set(own) - own.read)
            if unknown:
                raise TrackDataError(f"{self.where()}: {piece.__name__} has no setting {', '.join(unknown)}")
            self.listing.append((*start, name, piece.__name__, note, heading))
        return self

    def before(self, name, metres):
        """The bike's pose `metres` before the row `name` starts, facing along the road: (position in
        the world, yaw in degrees)."""
        for _, x, y, z, row, _, _, h in self.listing:
            if row == name:
                dx, dz = heading_dir(h)
                return (x - dx * metres, y, z - dz * metres), yaw_of(h)
        raise TrackDataError(f"{self.source}: no row named {name}")

    def root(self):
        """The track root with everything laid and, under it all, the catch volume and the valley."""
        objects = list(self.objects)
        if self.barrel_template:
            objects.insert(0, self.barrel_template)
        objects += catch_under(self.low, self.high)
        return track_root(self.name, objects)


# ---- the main line: each goes on from the cursor ----

def straight(t, name, s):
    """A straight of road; `back` lays it that far behind the cursor too (the start's run-up)."""
    length = t.number_of(s, "length", minimum=0.1)
    back = t.number_of(s, "back", 0.0)
    width = t.number_of(s, "width", t.width, minimum=0.5)
    material = s.get("material", t.road_material)
    total = length + back
    x, y, z = t.at((length - back) / 2, up=-ROAD_THICKNESS / 2)
    o = slab(name, (width, ROAD_THICKNESS, total), material, (x, y, z), (0, yaw_of(t.h), 0),
             active=not s.get("hidden", False))
    t.add(o, reach=total / 2)
    if "funnel" in s:
        # Rails that close in from the road's edges to a narrower road ahead, so a bike that comes in
        # wide is turned onto it instead of riding past the end of its rails.
        funnel_rails(t, name, t.number_of(s, "rails", 0.9, minimum=0.1), length, width,
                     t.number_of(s, "funnel", minimum=0.5))
    elif s.get("rails"):
        side_rails(t, name, t.number_of(s, "rails", minimum=0.1), (length - back) / 2, total, 0.0, width)
    t.route_straight(length)
    t.advance(length)


def funnel_rails(t, name, height, length, width, narrow):
    """Guard rails from both edges of a road `width` wide to the edges of one `narrow` wide,
    `length` metres ahead."""
    if narrow > width:
        raise TrackDataError(f"{t.where()}: funnel must be at most the width {width:g}, not {narrow:g}")
    inward = (width - narrow) / 2
    run = math.hypot(length, inward)
    angle = math.degrees(math.atan2(inward, length))
    for side, label in ((-1, "Left"), (1, "Right")):
        across = side * ((width + narrow) / 4 + 0.15)
        x, y, z = t.at(length / 2, across)
        t.add(solid(f"{name}{label}Rail", f"rail:length={run:g},height={height:g},posts={max(2, int(run / 6))},"
                    "thickness=0.15", "Rail", (x, y, z), (0, yaw_of(t.h) + side * angle, 0)))


def side_rails(t, name, height, middle, length, rise, width):
    """Guard rails `height` high along both edges of a piece `length` long rising by `rise`, whose
    middle is `middle` metres ahead: a bike that drifts to the edge bounces off them."""
    pitch = math.degrees(math.atan2(rise, length))
    run = math.hypot(length, rise)
    for side, label in ((-1, "Left"), (1, "Right")):
        x, y, z = t.at(middle, side * (width / 2 + 0.15), rise / 2)
        t.add(solid(f"{name}{label}Rail", f"rail:length={run:g},height={height:g},posts={max(2, int(run / 6))},"
                    "thickness=0.15", "Rail", (x, y, z), (pitch, yaw_of(t.h), 0)))


def plank(t, name, s):
    """A narrow plank: a straight of its own width and wood, over nothing."""
    s.setdefault("material", "Plank")
    s.setdefault("width", 2.6)
    straight(t, name, s)


def slope(t, name, s):
    """A wedge rising by `rise` over `length` (falling for a negative rise) from the cursor's height."""
    length = t.number_of(s, "length", minimum=0.1)
    rise = t.number_of(s, "rise", allow_negative=True)
    width = t.number_of(s, "width", t.width, minimum=0.5)
    height = abs(rise)
    if height < 0.01:
        raise TrackDataError(f"{t.where()}: rise must be at least 0.01 either way, not {rise:g}")
    material = s.get("material", "Ramp")
    base = t.y if rise > 0 else t.y - height
    if rise > 0:
        # A crest ahead: a board at the foot of the climb says so.
        x, y, z = t.at(0, t.width / 2 + 1.4)
        t.add(chevron_sign(name + "Chevrons", (x, y, z), yaw_of(t.h), "up"))
    x, _, z = t.at(length / 2)
    turn = 0 if rise > 0 else 180
    t.add(solid(name, f"ramp:x={width:g},y={height:g},z={length:g}", material, (x, base, z),
                (0, yaw_of(t.h) + turn, 0)), reach=length / 2)
    if s.get("rails"):
        side_rails(t, name, t.number_of(s, "rails"), length / 2, length, rise, width)
    t.route_straight(length, step=length)
    t.advance(length, rise)


kicker = slope
landing = slope
climb = slope


def gap(t, name, s):
    """Empty air to jump: the cursor goes on `length` and comes down `drop` (up for a negative drop).
    With `stunt` set a stunt zone (a "rotate" trigger and its camera) fills the air over it."""
    length = t.number_of(s, "length", minimum=0.1)
    drop = t.number_of(s, "drop", 0.0, allow_negative=True)
    if s.get("stunt"):
        x, y, z = t.at(length / 2, up=2.5)
        t.add(stunt_trigger(name + "Stunt", (x, y, z), (t.width + 2, 6, length), yaw_of(t.h)))
    t.way_point(0, air=True)
    t.advance(length, -drop)


GRAVITY = 9.81
READING = 2.7  # the speed reading of one metre per second


def jump(t, name, s):
    """A jump over a gap, shaped for a bike that takes the kicker at `takeoff` (the speed reading): the
    kicker rises `rise` over `kick` metres and the gap is `gap` metres of air; the kicker is `width`
    wide and the landing `landing_width` (as wide as the kicker unless set). The landing slope starts
    just under the path of a bike that leaves the lip flat and reaches past where one that is thrown
    up hardest comes down (the suspension throws a fast or heavy bike higher than the kicker's angle
    would), so every bike lands on it; the road goes on from its foot. The run-up before the kicker
    is ridden at the take-off speed; a "rotate" trigger fills the air."""
    speed = t.number_of(s, "takeoff", minimum=20.0)
    gap_length = t.number_of(s, "gap", minimum=1.0)
    kick = t.number_of(s, "kick", 8.0, minimum=1.0)
    rise = t.number_of(s, "rise", 1.5, minimum=0.1)
    run = t.number_of(s, "run", 80.0)
    width = t.number_of(s, "width", t.width, minimum=0.5)
    # The landing may be wider than the kicker, to catch a bike that took off at an angle.
    landing_width = t.number_of(s, "landing_width", width, minimum=width)
    # The run-up: the route's last stretch before the kicker at the jump's speed at least.
    covered = 0.0
    for p in reversed(t.route):
        if covered > run:
            break
        p["speed"] = max(p["speed"], speed)
        covered += 10.0
    t.speed = speed
    angle = math.atan2(rise, kick)
    v = speed / READING
    vx, vy = v * math.cos(angle), v * math.sin(angle)
    bend = GRAVITY / (2 * vx * vx)

    def height(x, up):
        """Height above the lip of a flight leaving it `up` metres a second upward, `x` metres on."""
        return up * x / vx - bend * x * x

    top = height(gap_length, 0.0) - 0.3
    # Steep enough for a bike thrown up as the kicker aims it, at most 1 in 4.
    falling = min(0.25, 2 * bend * (gap_length + 10.0) - vy / vx)
    if falling <= 0.05:
        raise TrackDataError(f"{t.where()}: at speed {speed:g} a bike has not started to come down "
                             f"{gap_length + 10:g} m past the lip: make the gap longer or the kicker lower")
    # Where a bike thrown up 1.4 times as hard as the kicker aims comes down onto that slope.
    up = 1.4 * vy / vx
    c = top + falling * gap_length
    far = ((up + falling) + math.sqrt((up + falling) ** 2 + 4 * bend * -c)) / (2 * bend)
    length = max(t.number_of(s, "landing", 25.0, minimum=5.0), far - gap_length + 12.0)

    slope(t, name + "Kicker", Settings({"length": kick, "rise": rise, "width": width}))
    # No braking on the kicker or in the air: the flight is shaped for this speed. No steering on the
    # kicker either: a bike that turns as it leaves the lip goes on turning in the air.
    t.route[-1].update(speed=speed, keep=True, air=True)
    gap(t, name + "Gap", Settings({"length": gap_length, "drop": -top, "stunt": True}))
    t.route[-1]["keep"] = True
    rails = t.number_of(s, "rails", 0.9)
    slope(t, name + "Landing", Settings({"length": length, "rise": -falling * length, "width": landing_width,
                                         "rails": rails}))
    # The foot of the landing bends into the road through ever gentler slopes, so a bike that comes
    # down fast is neither thrown up nor put on its nose where it meets the road.
    steps = 6
    for i in range(1, steps + 1):
        share = 1.0 - i / (steps + 1)
        slope(t, f"{name}RunOut{i}", Settings({"length": 5.0, "rise": -falling * share * 5.0,
                                               "width": landing_width, "rails": rails}))
    # No braking until the bike has settled on the road again.
    for p in t.route[-steps - 1:]:
        p["keep"] = True


def curve(t, name, s):
    """An arc of road: `angle` degrees to the right (negative to the left) on `radius`, leaning into
    the turn by `bank` degrees eased in and out over `ease` metres, with kerbs `kerb` high."""
    radius = t.number_of(s, "radius", minimum=2.0)
    angle = t.number_of(s, "angle", allow_negative=True)
    if not 1.0 <= abs(angle) <= 360.0:
        raise TrackDataError(f"{t.where()}: angle must turn 1 to 360 degrees either way, not {angle:g}")
    bank = t.number_of(s, "bank", 0.0, allow_negative=True)
    ease = t.number_of(s, "ease", 0.0)
    kerb = t.number_of(s, "kerb", 0.0)
    width = t.number_of(s, "width", t.width, minimum=0.5)
    length = radius * math.radians(abs(angle))
    segments = max(4, int(length / 2.0))
    mesh = (f"curve:radius={radius:g},angle={angle:g},width={width:g},segments={segments},bank={bank:g},"
            f"ease={ease:g},kerb={kerb:g}")
    t.add(solid(name, mesh, s.get("material", t.road_material), (t.x, t.y - ROAD_THICKNESS, t.z),
                (0, yaw_of(t.h), 0)), reach=radius)
    turn = math.radians(angle)
    curve_chevrons(t, name, radius, turn, width, bank)
    steps = max(2, int(length / 3.0))
    for i in range(steps):
        t.way_point()
        t.advance(length / steps, 0, turn / steps)


def curve_chevrons(t, name, radius, turn, width, bank):
    """A warning board on the outside of a curve, a third of the way round, facing the rider coming
    in: seen from the approach, it points the way the road turns. One board: each is two draw calls."""
    side = 1.0 if turn > 0 else -1.0
    rx, rz = heading_right(t.h)
    cx, cz = t.x + side * rx * radius, t.z + side * rz * radius
    lift = (width / 2) * math.sin(math.radians(abs(bank)))
    ox, oz = heading_right(t.h + turn / 3)
    out = radius + width / 2 + 1.4
    x, z = cx - side * ox * out, cz - side * oz * out
    t.add(chevron_sign(f"{name}Chevrons", (x, t.y, z), yaw_of(t.h), "right" if turn > 0 else "left",
                       height=1.6 + lift))


def loop(t, name, s):
    """A loop the loop: the bike comes out of it `shift` metres to the right, heading on as before.
    The route rides it hands off; a "rotate" trigger fills its top for the rider's tricks."""
    radius = t.number_of(s, "radius", minimum=3.0)
    width = t.number_of(s, "width", 5.0, minimum=1.0)
    shift = t.number_of(s, "shift", 5.0, minimum=width * 0.8)
    # The helix starts leaning right; turned left by a little more than that lean, the bike rides
    # into it along the road (see track 1's loop).
    lean = 1.75 * math.atan2(shift, 2 * math.pi * radius)
    # A pad under both feet of the loop: the way in and the way out lie side by side on it, and the
    # road goes on from its end.
    pad = radius + 8.0
    x, y, z = t.at(pad / 2, shift / 2, -ROAD_THICKNESS / 2)
    t.add(slab(name + "Pad", (t.width + shift, ROAD_THICKNESS, pad), t.road_material, (x, y, z),
               (0, yaw_of(t.h), 0)), reach=pad)
    t.add(solid(name, f"loop:radius={radius:g},width={width:g},segments=96,shift={shift:g}", "Loop",
                (t.x, t.y - ROAD_THICKNESS, t.z), (0, yaw_of(t.h) + math.degrees(lean), 0)), reach=radius)
    x, y, z = t.at(radius, shift / 2, 2 * radius - 1.0)
    t.add(stunt_trigger(name + "Stunt", (x, y, z), (width + shift, 3, 2 * radius * 0.6), yaw_of(t.h)))
    # Hands off from the way in, round the loop, to the way out; then the rider steers again.
    t.way_point(0, blind=round(2 * math.pi * radius + 2.0, 2))
    rx, rz = heading_right(t.h - lean)
    t.x += rx * shift
    t.z += rz * shift
    t.distance += 2 * math.pi * radius
    t.route_straight(pad, step=pad / 2)
    t.advance(pad)


def halfpipe(t, name, s):
    """A half-pipe channel along the heading: a floor with walls curving up on both sides."""
    length = t.number_of(s, "length", minimum=1.0)
    floor = t.number_of(s, "floor", 4.0, minimum=0.5)
    radius = t.number_of(s, "radius", 3.0, minimum=0.5)
    angle = t.number_of(s, "angle", 80.0, minimum=1.0)
    mesh = f"halfpipe:length={length:g},width={floor:g},radius={radius:g},angle={angle:g},segments=10"
    t.add(solid(name, mesh, s.get("material", "Halfpipe"), (t.x, t.y - ROAD_THICKNESS, t.z), (0, yaw_of(t.h), 0)),
          reach=max(length, radius + floor))
    t.route_straight(length)
    t.advance(length)


def seesaw(t, name, s):
    """A see-saw: a plank rocking on its pivot for ever, one end up while the other is down. It is
    ridden from the road at the height its near end reaches at the top of its rock and left onto a
    road below the lowest its far end goes, so it can be taken at any moment of its rocking."""
    length = t.number_of(s, "length", 12.0, minimum=2.0)
    width = t.number_of(s, "width", 3.0, minimum=0.5)
    tilt = t.number_of(s, "tilt", 5.0, minimum=0.5)
    pace = t.number_of(s, "pace", 0.8, minimum=0.01)
    rise = length / 2 * math.sin(math.radians(tilt))
    # The swing eases to each end and turns back 1 degree short of it.
    swing = {"Limit_rotation": {"X": True, "Y": False, "Z": False, "MinRotationValue": -tilt,
                                "MaxRotationValue": tilt, "SpeedValue": pace, "wait": 1,
                                "isRotateRight": False, "tempAngle": [0, 0, 0], "tempZValue": 0}}
    x, y, z = t.at(length / 2, up=-rise)
    stand = 4.0
    frame = {"name": name, "position": r3((x, y, z)), "rotation": [0, yaw_of(t.h), 0], "children": [
        {"name": "Plank", "components": [swing], "children": [
            slab("Board", (width, 0.3, length), "Plank", (0, -0.15, 0))]},
        solid("Pivot", f"cylinder:radius=0.3,height={width + 0.6:g}", "Post", (0, -0.6, 0), (0, 0, 90),
              collider=False),
        solid("Stand", f"box:x=0.5,y={stand:g},z=0.5", "Post", (0, -0.6 - stand / 2, 0), collider=False),
    ]}
    t.add(frame, reach=length / 2)
    t.route_straight(length, step=length / 3)
    t.advance(length, -2 * rise)


def lift(t, name, s):
    """A lift: a platform at the end of the road that carries the bike up `height` to the road above
    while the bike is on it; the rider stops on it and rides off at the top."""
    height = t.number_of(s, "height", minimum=1.0)
    length = t.number_of(s, "length", 9.0, minimum=4.0)
    speed = t.number_of(s, "lift_speed", 1.2, minimum=0.1)
    thickness = 0.4
    # CarLifter turns 0.5 short of its ends toward zero: below the road it turns (Min < 0) with the
    # platform's top level with the road; it would turn at the top only past the upper road. The bike
    # rising out of the starter volume stops it first, level with the upper road.
    rest = -thickness / 2
    lifter = {"CarLifter": {"enabled": False, "Speed": speed, "Min": rest - 0.5, "Max": height + 1.0,
                            "IsUp": True}}
    x, y, z = t.at(length / 2)
    platform = {"name": name + "Platform", "tag": "lifter", "position": r3((x, y + rest, z)),
                "rotation": [0, yaw_of(t.h), 0],
                "components": [{"MeshRenderer": {"mesh": f"box:x={t.width:g},y={thickness:g},z={length:g}",
                                                 "material": mat("Lift")}},
                               {"BoxCollider": {"size": r3((t.width, thickness, length))}}, lifter]}
    t.add(platform, reach=length)
    # The starter covers the platform's far part, so the whole bike is on it when it starts; its top
    # lies where the bike's frame leaves it as the platform reaches the upper road.
    top = height + 0.36
    vx, vy, vz = t.at(length / 2 + 1.5, up=top / 2)
    t.add({"name": name + "Starter", "position": r3((vx, vy, vz)), "rotation": [0, yaw_of(t.h), 0],
           "components": [trigger((t.width - 0.5, top, length - 3.0)),
                          {"MoveObjectStart": {"MovingObject": t.path(name + "Platform")}}]})
    # The shaft's far wall, up to the upper road: at the bottom it stops a bike that rolls too far.
    wx, wy, wz = t.at(length + 1.0, up=(height - ROAD_THICKNESS) / 2 - 0.5)
    t.add(slab(name + "Wall", (t.width + 2, height - ROAD_THICKNESS + 1.0, 2.0), "Post", (wx, wy, wz),
               (0, yaw_of(t.h), 0)))
    t.way_point(0)
    t.way_point(length * 0.5, wait=(t.path(name + "Platform"), round(t.y + height + rest - 0.25, 3)))
    t.advance(length)
    t.y += height


def turntable(t, name, s):
    """A carrying tyre: a huge tyre lying flat that turns while the bike is near and takes it round
    with it; the rider crosses it and steers back onto the road beyond."""
    radius = t.number_of(s, "radius", 7.0, minimum=2.0)
    spin = t.number_of(s, "spin", 20.0, allow_negative=True)
    x, y, z = t.at(radius)
    spinner = {"RotateObject": {"enabled": False, "Xaxis": False, "Yaxis": True, "Zaxis": False, "IsInUpdate": True,
                                "speed": spin, "IsInPhysicsStep": False}}
    table = {"name": name, "tag": "tyre", "position": r3((x, y - 0.15, z)), "rotation": [0, yaw_of(t.h), 0],
             "components": [{"MeshRenderer": {"mesh": f"cylinder:radius={radius:g},height=0.3,segments=40",
                                              "material": mat("Turntable")}},
                            {"MeshCollider": {"mesh": f"cylinder:radius={radius:g},height=0.3,segments=40"}},
                            spinner],
             "children": [
                 solid("Tread", f"tyre:radius={radius:g},tube=0.35,segments=40,sides=8", "Tyre", (0, -0.05, 0),
                       collider=False),
                 {"name": "Carry", "position": [0, 1.2, 0],
                  "components": [trigger((radius * 1.3, 2.0, radius * 1.3)), {"Tyre": {}}]}]}
    t.add(table, reach=radius)
    sx, sy, sz = t.at(radius, up=1.5)
    t.add({"name": name + "Starter", "position": r3((sx, sy, sz)), "rotation": [0, yaw_of(t.h), 0],
           "components": [trigger((radius * 2 + 6, 4, radius * 2 + 12)),
                          {"MoveObjectStart": {"MovingObject": t.path(name)}}]})
    t.route_straight(2 * radius, step=radius / 2)
    t.advance(2 * radius)


def finish(t, name, s):
    """The finish line with its arch and fireworks, and the walled run-off after it."""
    run = t.number_of(s, "run", 100.0, minimum=10.0)
    width = t.number_of(s, "width", t.width, minimum=0.5)
    yaw = yaw_of(t.h)
    x, y, z = t.at(run / 2, up=-ROAD_THICKNESS / 2)
    t.add(slab(name + "Straight", (width, ROAD_THICKNESS, run + 2.0), t.road_material, (x, y, z), (0, yaw, 0)),
          reach=run / 2)
    lx, ly, lz = t.at(10.0, up=RIDE_HEIGHT)
    t.add(finish_line(name, (lx, ly, lz), round(yaw, 4), t.path("FireWorksAndCamere"), width=width))
    ax, ay, az = t.at(10.0)
    t.add(arch_rail(name + "Arch", (ax, ay, az), t.h, "Chequer", width))
    t.add(run_off(name + "RunOff", t.at(0), round(yaw, 4), run, width))
    bx, by, bz = t.at(60.0, up=12.0)
    # The camera stands behind the line, looking along the road at the bursts.
    t.add(fireworks((bx, by, bz), (0, -9, 55), (10, 0, 0)))
    t.objects[-1]["rotation"] = [0, round(yaw, 4), 0]
    t.way_point(0)
    t.way_point(run * 0.6)
    t.advance(run)


# ---- beside the cursor ----

def start_line(t, name, s):
    """The chequered start line across the road with its arch over it."""
    x, y, z = t.at(0, up=0.01)
    t.add(slab(name, (t.width, 0.02, 0.6), "Chequer", (x, y, z), (0, yaw_of(t.h), 0), collider=False))
    t.add(arch_rail(name + "Arch", t.at(0), t.h, "Chequer", t.width))


def arch_rail(name, pos, h, material, width):
    """Two posts and a beam over the road in one mesh, for the eye only."""
    span = width + 1.2
    return solid(name, f"rail:length={span:g},height=4.6,posts=2,thickness=0.3", material, pos,
                 (0, yaw_of(h) + 90, 0), collider=False)


def save_point(t, name, s):
    """A save point across the road: a fall after it restarts the bike here, facing along the road.
    It may show a hidden stretch (`way`), open a barrier (`block`) and turn an arrow (`arrow`)."""
    ahead = t.number_of(s, "ahead", 0.0)
    _checkpoint(t, name, s, ahead, True)


def check_point(t, name, s):
    """A plain checkpoint: it opens the way ahead but saves nothing."""
    ahead = t.number_of(s, "ahead", 0.0)
    _checkpoint(t, name, s, ahead, False)


def _checkpoint(t, name, s, ahead, save):
    x, y, z = t.at(ahead, up=RIDE_HEIGHT)
    refs = {k: t.path(s[k]) for k in ("block", "way", "arrow") if k in s}
    o = checkpoint(name, (x, y, z), save=save, width=t.width, **refs)
    o["rotation"] = [0, round(yaw_of(t.h), 4), 0]
    t.add(o)
    if save:
        ax, ay, az = t.at(ahead)
        t.add(arch_rail(name + "Arch", (ax, ay, az), t.h, "SavePaint", t.width))


def barrier(t, name, s):
    """A barrier across the road that a checkpoint before it opens."""
    ahead = t.number_of(s, "ahead", 0.0)
    x, y, z = t.at(ahead, up=1.25)
    t.add(slab(name, (t.width + 1, 2.5, 0.5), "Gate", (x, y, z), (0, yaw_of(t.h), 0)))


def arrow_sign(t, name, s):
    """A direction sign beside the road whose arrow points down until a checkpoint turns it up."""
    ahead = t.number_of(s, "ahead", 0.0)
    side = -1.0 if s.get("side", "left") == "left" else 1.0
    x, y, z = t.at(ahead, side * (t.width / 2 + 1.6), 2.8)
    yaw = round(yaw_of(t.h), 4)
    arrow = {"name": "ArrowPathOject", "position": [0, 2.8, 0], "rotation": [0, 0, 180], "children": [
        slab("Board", (2.4, 2.4, 0.1), "SignBoard", (0, 0, -0.06), collider=False),
        solid("Arrow", "ramp:x=0.08,y=1.1,z=1.6", "Arrow", (0, -0.5, 0.02), (90, 0, 0), collider=False)]}
    t.add({"name": name, "position": r3((x, y - 2.8, z)), "rotation": [0, yaw, 0], "children": [
        slab("Post", (0.2, 1.6, 0.2), "Post", (0, 0.8, 0.2), collider=False), arrow]})


def speed_zone(t, name, s):
    """A stretch where the bike's top speed is raised while it is inside: a boost strip
    (BoostCarSpeed) or a speed gate (SpeedCheckPoint)."""
    length = t.number_of(s, "length", minimum=1.0)
    ahead = t.number_of(s, "ahead", 0.0)
    increment = t.number_of(s, "increment", allow_negative=True)
    kind = s.get("kind", "BoostCarSpeed")
    fields = ({"IsEngineTorque": True, "EngineTorqueIncrementValue": increment} if kind == "BoostCarSpeed"
              else {"SpeedIncrement": increment})
    x, y, z = t.at(ahead + length / 2, up=2.0)
    yaw = yaw_of(t.h)
    t.add({"name": name, "position": r3((x, y, z)), "rotation": [0, yaw, 0],
           "components": [trigger((t.width, 5.0, length)), {kind: fields}],
           "children": [slab("Strip", (t.width - 1.0, 0.02, length), "Boost", (0, -1.99, 0), collider=False)]})


def hurdle(t, name, s):
    """A low solid hurdle ("Hurdle"): a rider who comes at it fast in its lane goes over the bars."""
    ahead = t.number_of(s, "ahead", 0.0)
    across = t.number_of(s, "across", 0.0, allow_negative=True)
    length = t.number_of(s, "length", 2.4, minimum=0.2)
    height = t.number_of(s, "height", 0.7, minimum=0.1)
    x, y, z = t.at(ahead, across, height / 2)
    t.add(pieces_hurdle(name, (x, y, z), (length, height, 0.4), yaw_of(t.h)))


def stunt_gate(t, name, s):
    """The rider's stunt gate across a straight along -Z: the game slows and a camera beside it films
    the bike that rolls through."""
    ahead = t.number_of(s, "ahead", 0.0)
    t.add(rider.stunt_gate(name, t.at(ahead, 0.0, 0.0), t.width, pieces_mat("Gate")))


def log(t, name, s):
    """The rider's log at a straight's edge, off the racing line: a rider who rides into it fast
    goes over the bars."""
    ahead = t.number_of(s, "ahead", 0.0)
    across = t.number_of(s, "across", 0.0, allow_negative=True)
    width = t.number_of(s, "width", 1.4, minimum=0.2)
    t.add(rider.log(name, t.at(ahead, across, 0.0), width, pieces_mat("Ramp")))


def stunt_zone(t, name, s):
    """A stunt zone for the rider's tricks over a stretch (a big jump, a drop): a "rotate" trigger and
    its camera."""
    length = t.number_of(s, "length", minimum=1.0)
    ahead = t.number_of(s, "ahead", 0.0)
    x, y, z = t.at(ahead + length / 2, up=3.0)
    t.add(stunt_trigger(name, (x, y, z), (t.width + 2, 6, length), yaw_of(t.h)))


def barrels(t, name, s):
    """A wall of explosive barrels: touched, they go off and throw the bike back."""
    ahead = t.number_of(s, "ahead", 0.0)
    across = t.number_of(s, "across", 0.0, allow_negative=True)
    count = int(t.number_of(s, "count", 5, minimum=1))
    force = t.number_of(s, "force", 900.0)
    if t.barrel_template is None:
        t.barrel_template = {"template": "Prefab/Effects/Explosion", "name": "ExpParticles", "active": False}
    x, y, z = t.at(ahead, across)
    children = []
    for i in range(count):
        dx = (i - (count - 1) / 2) * 0.9
        children.append({"name": f"Barrel{i + 1}", "position": r3((dx, 0.55, 0)), "components": [
            {"MeshRenderer": {"mesh": "cylinder:radius=0.4,height=1.1,segments=14",
                              "material": mat("Barrel")}},
            {"BoxCollider": {"size": [0.8, 1.1, 0.8]}},
            {"BarrelsExplosion": {"Radius": 6, "Force": force, "UpForce": 1.2,
                                  "ExpParticles": t.path("ExpParticles"), "isExplode": False}}]})
    t.add({"name": name, "position": r3((x, y, z)), "rotation": [0, yaw_of(t.h), 0], "children": children})


def footballs(t, name, s):
    """Footballs lying about ("football"): loose balls that bounce away from the bike; one that falls
    off the track is gone a second later."""
    ahead = t.number_of(s, "ahead", 0.0)
    across = t.number_of(s, "across", 0.0, allow_negative=True)
    count = int(t.number_of(s, "count", 6, minimum=1))
    spread = t.number_of(s, "spread", 3.0, minimum=0.5)
    for i in range(count):
        # A fixed scatter: rows of three, staggered.
        row, col = divmod(i, 3)
        dx = (col - 1) * spread + (0.5 * spread if row % 2 else 0.0)
        x, y, z = t.at(ahead + row * spread, across + dx, 0.45)
        t.add(football(f"{name}{i + 1}", (x, y, z)))


def pendulum(t, name, s):
    """A pendulum over the road, its swing a stored clip (assets/anim/Pendulum.json) that starts when the
    bike comes `starter` metres near: from `side` it sweeps across the road, so the careful rider keeps
    to the other half and goes by briskly, before it gets there."""
    ahead = t.number_of(s, "ahead", 0.0)
    starter = t.number_of(s, "starter", 10.0, minimum=1.0)
    arm = t.number_of(s, "arm", 6.5, minimum=1.0)
    side = s.get("side", "left")
    turn = 0 if side == "left" else 180
    x, y, z = t.at(ahead, up=arm + 1.2)
    gantry_height = arm + 1.6
    t.add({"name": name, "position": r3((x, y, z)), "rotation": [0, yaw_of(t.h) + turn, 0], "children": [
        {"name": "Arm", "tag": "pendolum", "rotation": [0, 0, -55],
         "components": [{"Animator": {"controller": "anim/Pendulum", "enabled": False}}],
         "children": [
             slab("Rod", (0.15, arm, 0.15), "Chrome", (0, -arm / 2, 0), collider=False),
             {"name": "Head", "position": [0, -arm, 0], "components": [
                 {"MeshRenderer": {"mesh": "sphere:radius=0.7,segments=14,rings=10",
                                   "material": mat("Pendulum")}},
                 {"SphereCollider": {"radius": 0.7}}]}]},
        solid("Beam", f"rail:length={t.width + 3:g},height={gantry_height:g},posts=2,thickness=0.25", "Post",
              (0, -gantry_height + 0.3, 0), (0, 90, 0), collider=False)]})
    # The starter reaches on past the pendulum, so it swings on while the bike goes under it.
    sx, sy, sz = t.at(ahead - starter / 2 + 4.0, up=2.0)
    t.add({"name": name + "Starter", "position": r3((sx, sy, sz)), "rotation": [0, yaw_of(t.h), 0],
           "components": [trigger((t.width, 4.0, starter + 8.0)),
                          {"MoveObjectStart": {"MovingObject": t.path(name + "/Arm")}}]})


def swing_gate(t, name, s):
    """A swinging gate over the road: a bar on a post that swings to and fro forever (Limit_rotation),
    sweeping across `side`'s half of the road."""
    ahead = t.number_of(s, "ahead", 0.0)
    reach = t.number_of(s, "reach", 3.2, minimum=0.5)
    side = -1.0 if s.get("side", "left") == "left" else 1.0
    swing = {"Limit_rotation": {"X": False, "Y": True, "Z": False, "MinRotationValue": -70, "MaxRotationValue": 70,
                                "SpeedValue": t.number_of(s, "pace", 0.9, minimum=0.01), "wait": 2,
                                "isRotateRight": False, "tempAngle": [0, 0, 0], "tempZValue": 0}}
    x, y, z = t.at(ahead, side * (t.width / 2 + 0.4))
    t.add({"name": name, "position": r3((x, y, z)), "rotation": [0, yaw_of(t.h) + (90 if side < 0 else -90), 0],
           "children": [
               solid("Post", "cylinder:radius=0.2,height=2.4", "Post", (0, 1.2, 0), collider=False),
               {"name": "Bar", "position": [0, 1.0, 0], "components": [swing], "children": [
                   slab("Board", (0.3, 0.5, reach), "Gate", (0, 0, -reach / 2))]}]})


def spinner(t, name, s):
    """A spinning beam (RotateObject) beside the road or across a lane, turning all the time."""
    ahead = t.number_of(s, "ahead", 0.0)
    across = t.number_of(s, "across", 0.0, allow_negative=True)
    length = t.number_of(s, "length", 6.0, minimum=0.5)
    speed = t.number_of(s, "spin", 60.0, allow_negative=True)
    height = t.number_of(s, "height", 1.0, minimum=0.1)
    x, y, z = t.at(ahead, across)
    t.add({"name": name, "position": r3((x, y, z)), "children": [
        solid("Hub", f"cylinder:radius=0.3,height={height + 0.4:g}", "Post", (0, (height + 0.4) / 2, 0), collider=False),
        {"name": "Beam", "position": [0, height, 0],
         "components": [{"RotateObject": {"Xaxis": False, "Yaxis": True, "Zaxis": False, "IsInUpdate": True,
                                          "speed": speed, "IsInPhysicsStep": False}}],
         "children": [slab("Bar", (length, 0.35, 0.35), "Gate", (0, 0, 0))]}]})


def scenery(t, name, s):
    """Something to look at beside the road: `objects` already made, placed at the cursor."""
    x, y, z = t.at(t.number_of(s, "ahead", 0.0), t.number_of(s, "across", 0.0, allow_negative=True))
    t.add({"name": name, "position": r3((x, y, z)), "rotation": [0, yaw_of(t.h), 0], "children": s["objects"]})
