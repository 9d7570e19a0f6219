// The far scenery around a track, merged into one mesh per kind: a ring of hills, dunes,
// pyramids, mesas, buildings (and their lit windows) or a volcano, low-poly and flat-shaded.
#pragma once

#include "platform/geometry/MeshData.h"

#include <memory>

namespace moto {

enum class SceneryShape { Hill, Mound, Pyramid, Block, Mesa, Volcano, Windows, Lava };

/// Where the pieces stand: `count` of them on an ellipse of half-axes `rx` (along X) and `rz`
/// (along Z) round the origin, each pushed out by up to `depth`, over `arc` degrees starting at
/// `from` (0 is -Z, turning towards +X). Each is `size` wide at its foot and `height` tall, both
/// varied by up to `vary` (0..1); the same `seed` lays the same pieces, so Windows and Lava fit
/// the Block and Volcano pieces laid with the seed they share.
struct SceneryLayout {
    SceneryShape shape = SceneryShape::Hill;
    int count = 8;
    float rx = 300.0f, rz = 300.0f, depth = 0.0f;
    float from = 0.0f, arc = 360.0f;
    float size = 60.0f, height = 30.0f, vary = 0.3f;
    int seed = 1;
};

/// The pieces' feet reach a little under y = 0, so they stand on uneven ground without a gap.
std::shared_ptr<const MeshData> buildScenery(const SceneryLayout& layout);

}  // namespace moto
