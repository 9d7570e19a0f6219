// The track and prop meshes made by code, registered by name in a MeshLibrary.
#pragma once

#include "platform/geometry/MeshData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

class MeshLibrary;

/// Names a mesh library answers once these generators are added. A name is a family, optionally
/// followed by ':' and comma-separated key=value numbers; a missing key keeps its default, an
/// unknown key or a bad number is one error line and the default. Sizes are metres, angles degrees.
///
///   box        x=1 y=1 z=1                     centred on the origin; closed
///   roundbox   x=1 y=1 z=1 radius=0.1 segments=3
///                                              a box with its edges and corners rounded by
///                                              `radius` (at most half its thinnest side) in
///                                              `segments` steps: a tank, a seat, a fairing; closed
///   plane      x=10 z=10 segments=1            at y = 0 facing +Y, centred; open
///   ramp       x=4 y=1 z=4                     (also "wedge") base at y = 0 centred; rises
///                                              towards -Z (forward) to height y; closed
///   cylinder   radius=0.5 height=1 segments=24 axis Y, centred; closed
///   sphere     radius=0.5 segments=24 rings=16 centred; closed
///   capsule    radius=0.5 height=2 segments=16 rings=12
///                                              axis Y, centred, height end to end (caps
///                                              included; shorter than 2 radii it is a sphere); closed
///   helmet     radius=0.15 segments=24 rings=16
///                                              a rider's full-face helmet: a ball longer front to
///                                              back that reaches further down; centred; closed
///   curve      radius=10 angle=90 width=4 thickness=0.3 segments=16 bank=0 ease=0 kerb=0
///                                              a road arc starting at the origin heading -Z and
///                                              turning right (towards +X), or left for a negative
///                                              angle; base at y = 0, surface at y = thickness.
///                                              `bank` leans it into the turn (degrees, the outer
///                                              edge up), eased in and out over `ease` metres at
///                                              each end; `kerb` raises kerbs 0.3 wide of that
///                                              height along both edges; closed
///   halfpipe   length=30 width=4 radius=3 angle=90 thickness=0.3 segments=8
///                                              a channel from the origin along -Z: a floor
///                                              `width` wide (base at y = 0, surface at y =
///                                              thickness) and on each side a wall curving up
///                                              through `angle` degrees of a circle of `radius`,
///                                              in `segments` pieces; closed
///   rail       length=10 height=0.9 posts=5 thickness=0.12
///                                              a guard rail along Z centred on the origin: a beam
///                                              on top and posts down to y = 0; closed
///   tyre       radius=1.5 tube=0.4 segments=32 sides=12
///                                              a ring lying flat (axis Y), centred; closed
///   loop       radius=6 width=4 thickness=0.3 segments=64 shift=5
///                                              a vertical loop: enters at the origin heading -Z,
///                                              climbs, turns over and comes back down beside the
///                                              entry, moved `shift` along +X so it does not meet
///                                              itself; the road surface faces the loop's inside
///                                              (up at the entry); closed
///
/// A curve also takes easeout=-1, the metres its lean eases out over at its end (-1: as `ease`),
/// and spiral=0: above 0 it tightens as it goes instead of keeping `radius`, its heading s^2 /
/// (2 spiral) radians s metres in, as a rider who holds a ramping steering button rides.
/// The parts of a motorbike turn about the X axis (the axle) and roll towards -Z:
///   treadtyre  radius=0.33 width=0.12 section=0.09 tread=0.01 blocks=24 segments=48 sides=12
///                                              a tyre round the axle, `radius` to the top of its
///                                              tread: a rounded carcass `section` deep and two
///                                              staggered rows of `blocks` knobs `tread` high; closed
///   rim        radius=0.24 width=0.07 hub=0.05 spokes=32 cast=0 disc=0 segments=32
///                                              a wheel inside a tyre: the rim's band, the hub along
///                                              the axle, laced wire spokes (or, with cast=1, wide
///                                              cast blades) and a brake disc of radius `disc` on
///                                              the left when it is above 0; closed pieces
///   tubes      points=2 radius=0.02 sides=10 mirror=0 x0 y0 z0 ... x7 y7 z7
///                                              round tubes through the first `points` points (a
///                                              frame's rails, a bent exhaust, handlebars), with
///                                              balls at the bends; mirror=1 adds the same tubes
///                                              at -x; closed pieces
///   pipe       points=2 radius=0.02 sides=10 mirror=0 bend=0.06 steps=4 x0 y0 z0 ... x7 y7 z7
///                                              one round tube along the points, each corner bent
///                                              round an arc of radius `bend` in `steps` pieces
///                                              (tighter where the straights are short), capped
///                                              flat; mirror=1 adds the same at -x; closed pieces
///   fairing    x=0.4 y=0.3 z=0.5 tip=0.35 end=0 back=0 power=2.5 segments=16 rings=8
///                                              a rounded nose or tail cowl: its full section at
///                                              -Z (base at y = 0, `y` high, `x` wide) narrows to a
///                                              round tip at +Z whose middle is `tip` of the height
///                                              up; `end` is the share of the section the tip keeps
///                                              (0: a point), `power` squares the section (2, the
///                                              least: an oval); `back` above 0 rounds the back end
///                                              off over that share of the length; closed
///   digits     value=0 width=0.2 height=0.14 depth=0.006
///                                              a race number in seven-segment strokes, centred,
///                                              read from the front (-Z); closed pieces
/// A rider's parts:
///   taper      radius=0.05 top=0.04 length=0.3 segments=12 rings=8
///                                              a limb along Y, centred: balls of `radius` at
///                                              -length/2 and `top` at +length/2 joined by the cone
///                                              that touches both; closed
///   visor      radius=0.15 across=120 low=-30 high=15 thickness=0.008 segments=10 rings=3
///                                              a shell on a helmet of `radius`: a band `across`
///                                              degrees round its front (-Z), from `low` to `high`
///                                              degrees above its middle, standing `thickness`
///                                              proud; closed
/// The counts (segments, rings, sides, steps) are each shape's detail: fewer draw cheaper.
///
/// Far scenery round a track, one mesh for a whole ring of pieces (see SceneryMeshes.h):
///   scenery    shape=0 count=8 rx=300 rz=rx depth=0 from=0 arc=360 size=60 height=30 vary=0.3 seed=1
///                                              shape 0 hills, 1 dunes, 2 pyramids, 3 buildings,
///                                              4 mesas, 5 a volcano, 6 the buildings' lit windows,
///                                              7 the volcano's lava; flat faces, feet under y = 0
///
/// Examples: "box", "box:x=2,y=0.5,z=8", "ramp:y=2,z=6", "loop:radius=6,width=4,segments=64".
void addProceduralMeshes(MeshLibrary& library);

/// Adds the generators to MeshLibrary::shared() the first time it is called.
void ensureProceduralMeshes();

/// Builds one mesh by name without a library; null for a family it does not know.
std::shared_ptr<const MeshData> buildProceduralMesh(std::string_view name);

/// What is wrong with a generated mesh's name (its bad or unknown parameters, joined by "; "),
/// without logging; empty for a sound name and for a family these generators do not make.
std::string proceduralMeshProblems(std::string_view name);

/// The family names above, for tests and tools.
std::vector<std::string> proceduralMeshFamilies();

}  // namespace moto
