// Far scenery: every piece is a handful of flat faces, all of one kind merged into one mesh, so a
// whole skyline or range of hills is one draw.
#include "platform/geometry/SceneryMeshes.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace moto {
namespace {

// Turns a layout into one triangle mesh. lay() places the pieces and gives each its own size,
// height and seed, and buildScenery() hands them one by one to the builder of the layout's shape.
// The builders make rings of points or corners, mostly join them with frustum() and cone(), and
// send their triangles through Faces, which settles winding and normals and appends to the shared
// mesh. Random values depend on the order of the draws, so adding, removing or moving a draw
// changes what follows it in that sequence. windows() and lava() add no walls or slopes; they fit
// only pieces laid from the same numbers.
constexpr float kPi = glm::pi<float>();
// The feet reach this far under the ground plane.
constexpr float kFoot = 3.0f;

/// A small repeatable random sequence: the same seed lays the same scenery on every machine.
class Dice {
public:
    // The xorshift in next() can never leave a state of zero, so the seed is mixed first; seed 0
    // starts at 0x9e3779b9.
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 24 bits over 2^24 fit a float exactly, so the result runs from 0 up to but never
        // reaching 1.
        return static_cast<float>(state_ & 0xffffffu) / static_cast<float>(0x1000000);
    }
    /// Between -1 and 1.
    float spread() { return next() * 2.0f - 1.0f; }

private:
    std::uint32_t state_;
};

/// Flat-shaded faces: each triangle has its own three vertices and its face's normal.
class Faces {
public:
    explicit Faces(MeshData& mesh) : mesh_(mesh) {}

    // `outward` is only a hint for the side to face: the sign of its dot product with the normal
    // counts, so it needs no unit length and callers may pass the corners in either winding.
    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The cross product's length is twice the area; a sliver is dropped here because dividing
        // by a length near zero would spoil its normal.
        if (len < 1e-6f) return;
        n /= len;
        if (glm::dot(n, outward) < 0.0f) {
            // Swapping two corners reverses the winding along with the normal, so the two keep
            // agreeing.
            std::swap(b, c);
            n = -n;
        }
        // Taken before the pushes, so it is the index of this triangle's first vertex in the
        // merged mesh.
        const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
        for (const glm::vec3& p : {a, b, c}) {
            mesh_.positions.push_back(p);
            mesh_.normals.push_back(n);
            // World-sized uvs: a texture's grain reads the same on every piece.
            mesh_.uvs.push_back(glm::vec2(p.x + p.z, p.y) * 0.05f);
        }
        mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
    }

    // The corners must go round the edge in order, as the split runs from a to c. Each half is
    // turned outward by itself, so a quad that is not quite flat still works.
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
        triangle(a, b, c, outward);
        triangle(a, c, d, outward);
    }

private:
    MeshData& mesh_;
};

struct Piece {
    glm::vec3 at;
    float yaw;  // radians, towards the middle of the ring
    float size;
    float height;
    std::uint32_t seed;
};

// Draws the same five values per piece whatever the shape is, so two layouts that differ only in
// shape get identical pieces. A count of 0 gives an empty list.
std::vector<Piece> lay(const SceneryLayout& l) {
    Dice dice(static_cast<std::uint32_t>(l.seed));
    std::vector<Piece> pieces;
    const bool whole = l.arc >= 359.9f;
    for (int i = 0; i < l.count; ++i) {
        // Evenly round the ring with a little jitter, so the gaps stay even.
        const float t = (static_cast<float>(i) + 0.5f + dice.spread() * 0.35f) /
                        static_cast<float>(whole ? l.count : std::max(1, l.count - 1) + 1);
        // With 8 pieces on a full ring, piece 0 has t between 0.15 / 8 and 0.85 / 8, so it lies
        // between 6.75 and 38.25 degrees, and piece 1 starts at 51.75: the jitter can't make
        // neighbours change places.
        const float angle = glm::radians(l.from + l.arc * t);
        const float push = dice.next() * l.depth;
        // Angle 0 gives -Z and 90 degrees gives +X, as the layout promises.
        const glm::vec3 dir(std::sin(angle), 0.0f, -std::cos(angle));
        const float scale = 1.0f + dice.spread() * l.vary;
        const float tall = 1.0f + dice.spread() * l.vary;
        Piece p;
        p.at = glm::vec3(dir.x * (l.rx + push), 0.0f, dir.z * (l.rz + push));
        p.yaw = angle + dice.spread() * 0.3f;
        p.size = l.size * scale;
        p.height = l.height * tall;
        // Built from the layout's seed and the index alone, so a builder can draw any number of
        // values without disturbing the next piece.
        p.seed = static_cast<std::uint32_t>(l.seed) * 7919u + static_cast<std::uint32_t>(i) * 104729u + 17u;
        pieces.push_back(p);
    }
    return pieces;
}

// Turns about the vertical axis, +X towards +Z for a positive yaw. With yaw equal to a piece's
// ring angle, local -Z points away from the middle and local +Z towards it.
glm::vec3 turned(glm::vec3 v, float yaw) {
    const float c = std::cos(yaw), s = std::sin(yaw);
    return glm::vec3(c * v.x - s * v.z, v.y, s * v.x + c * v.z);
}

/// A ring of `sides` points round `centre` of radius `r` at height y, each radius varied by `jag`.
std::vector<glm::vec3> ring(glm::vec3 centre, float r, float y, int sides, float jag, Dice& dice,
                            float stretch = 1.0f, float yaw = 0.0f) {
    // Takes one draw per point. `stretch` lengthens the local X axis before the turn, so yaw
    // decides where the long side points.
    std::vector<glm::vec3> out;
    for (int k = 0; k < sides; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(sides);
        const float rr = r * (1.0f + dice.spread() * jag);
        out.push_back(centre + turned(glm::vec3(std::cos(a) * rr * stretch, y, std::sin(a) * rr), yaw));
    }
    return out;
}

/// The sides between two rings of points, and a cap on the upper one unless it is open.
void frustum(Faces& f, const std::vector<glm::vec3>& low, const std::vector<glm::vec3>& high,
             glm::vec3 centre, bool cap) {
    // Both rings need the same number of points, with equal indices above each other, since low[k]
    // is joined to high[k].
    const std::size_t n = low.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t j = (k + 1) % n;
        const glm::vec3 mid = (low[k] + low[j]) * 0.5f;
        const glm::vec3 out(mid.x - centre.x, 0.0f, mid.z - centre.z);
        f.quad(low[k], low[j], high[j], high[k], out);
    }
    if (!cap) return;
    // The cap is a fan round the average of the upper points, which is flat when they share one
    // height.
    glm::vec3 top(0.0f);
    for (const glm::vec3& p : high) top += p;
    top /= static_cast<float>(n);
    for (std::size_t k = 0; k < n; ++k) f.triangle(top, high[k], high[(k + 1) % n], glm::vec3(0, 1, 0));
}

// The hint leans up a little, so sloping sides face out and up.
void cone(Faces& f, const std::vector<glm::vec3>& base, glm::vec3 apex, glm::vec3 centre) {
    const std::size_t n = base.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t j = (k + 1) % n;
        const glm::vec3 mid = (base[k] + base[j]) * 0.5f;
        f.triangle(base[k], base[j], apex, glm::vec3(mid.x - centre.x, 0.2f, mid.z - centre.z));
    }
}

// The shoulder's widest point is 0.55 * 1.3 = 0.715 of r and the foot's narrowest is 0.8, so the
// lower slope never overhangs. The top is shifted by up to 0.15 of r each way to break the
// symmetry.
void hill(Faces& f, const Piece& p) {
    Dice dice(p.seed);
    const float r = p.size * 0.5f;
    const glm::vec3 c = p.at;
    const auto foot = ring(c, r, -kFoot, 7, 0.2f, dice);
    const auto shoulder = ring(c, r * 0.55f, p.height * 0.55f, 7, 0.3f, dice);
    frustum(f, foot, shoulder, c, false);
    cone(f, shoulder, c + glm::vec3(dice.spread() * r * 0.15f, p.height, dice.spread() * r * 0.15f), c);
}

void mound(Faces& f, const Piece& p) {
    // A dune: long across the wind, with a sharp crest.
    Dice dice(p.seed);
    const float r = p.size * 0.5f;
    const glm::vec3 c = p.at;
    // The quarter turn points the long axis roughly at the ring's middle; without it the dune
    // would lie along the ring.
    const float yaw = p.yaw + kPi * 0.5f;
    const auto foot = ring(c, r * 0.5f, -kFoot, 9, 0.1f, dice, 2.2f, yaw);
    const auto flank = ring(c, r * 0.32f, p.height * 0.6f, 9, 0.1f, dice, 2.0f, yaw);
    frustum(f, foot, flank, c, false);
    const glm::vec3 along = turned(glm::vec3(r * 0.5f, 0.0f, 0.0f), yaw);
    const glm::vec3 crestA = c + along + glm::vec3(0, p.height * 0.85f, 0);
    const glm::vec3 crestB = c - along + glm::vec3(0, p.height, 0);
    const std::size_t n = flank.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t j = (k + 1) % n;
        const glm::vec3 mid = (flank[k] + flank[j]) * 0.5f;
        // An edge of the flank rises to the crest end on its own side: a positive dot product
        // means the `along` side, whose end is the lower one at 0.85 of the height.
        const glm::vec3 crest = glm::dot(mid - c, along) > 0.0f ? crestA : crestB;
        f.triangle(flank[k], flank[j], crest, glm::vec3(mid.x - c.x, 0.5f, mid.z - c.z));
    }
    f.triangle(crestA, crestB, flank[0], glm::vec3(0, 1, 0));
    f.triangle(crestA, crestB, flank[n / 2], glm::vec3(0, 1, 0));
}

void pyramid(Faces& f, const Piece& p) {
    const float r = p.size * 0.5f;
    std::vector<glm::vec3> base;
    for (int k = 0; k < 4; ++k) {
        const float a = p.yaw + kPi * 0.25f + kPi * 0.5f * static_cast<float>(k);
        // The corners lie at r times the square root of 2, so the sides are p.size long: for size
        // 60, r is 30, a corner is 42.4 from the centre and a side is 60.
        base.push_back(p.at + glm::vec3(std::cos(a) * r * 1.414f, -kFoot, std::sin(a) * r * 1.414f));
    }
    cone(f, base, p.at + glm::vec3(0, p.height, 0), p.at);
}

/// A building's footprint: its four corners at the foot, square to the ring.
std::vector<glm::vec3> blockCorners(const Piece& p, float y) {
    // A fresh Dice on each call gives the same depth every time, so foot, roof and windows share
    // one footprint. The half depth is 0.35 to 0.75 of the size, the half width 0.5.
    Dice dice(p.seed);
    const float w = p.size * 0.5f, d = p.size * (0.35f + dice.next() * 0.4f);
    std::vector<glm::vec3> out;
    for (glm::vec2 k : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        out.push_back(p.at + turned(glm::vec3(k.x * w, y, k.y * d), p.yaw));
    return out;
}

// Both corner lists have the same outline, so the walls stand upright, and the cap is the roof.
void block(Faces& f, const Piece& p) {
    frustum(f, blockCorners(p, -kFoot), blockCorners(p, p.height), p.at, true);
}

void windows(Faces& f, const Piece& p) {
    // Rows of lit windows a little out from each wall, two in five of them lit; far off, a window
    // is a whole floor high.
    Dice dice(p.seed ^ 0x5bd1e995u);
    // Takes the wall lines from the same footprint as block(), while the lit pattern has its own
    // sequence through the altered seed.
    const auto foot = blockCorners(p, 0.0f);
    const float floorHeight = 6.0f;
    // A height of 30 gives (30 - 6) / 6 = 4 rows, the top one from 21 to 24.3, below the roof. Low
    // buildings still get one row.
    const int floors = std::max(1, static_cast<int>((p.height - 6.0f) / floorHeight));
    for (int side = 0; side < 4; ++side) {
        const glm::vec3 a = foot[static_cast<std::size_t>(side)];
        const glm::vec3 b = foot[static_cast<std::size_t>((side + 1) % 4)];
        const glm::vec3 mid = (a + b) * 0.5f;
        const glm::vec3 out = glm::normalize(glm::vec3(mid.x - p.at.x, 0.0f, mid.z - p.at.z));
        const float wide = glm::length(b - a);
        // One column per 6 units of wall, from 1 to 6: a wall 60 wide is held to 6 columns of 10,
        // with windows 5 wide.
        const int columns = std::max(1, std::min(6, static_cast<int>(wide / 6.0f)));
        const glm::vec3 step = (b - a) / static_cast<float>(columns);
        for (int row = 0; row < floors; ++row) {
            for (int col = 0; col < columns; ++col) {
                if (dice.next() < 0.6f) continue;
                // The 0.3 outward keeps the window off the wall's plane, where the two would
                // flicker through each other.
                const glm::vec3 left = a + step * (static_cast<float>(col) + 0.25f) + out * 0.3f;
                const glm::vec3 right = a + step * (static_cast<float>(col) + 0.75f) + out * 0.3f;
                const float y0 = 3.0f + floorHeight * static_cast<float>(row), y1 = y0 + floorHeight * 0.55f;
                f.quad(left + glm::vec3(0, y0, 0), right + glm::vec3(0, y0, 0), right + glm::vec3(0, y1, 0),
                       left + glm::vec3(0, y1, 0), out);
            }
        }
    }
}

// The volcano's crater: its rim stands at this share of the height, its mouth this share of the foot.
constexpr float kRim = 0.16f;

void volcano(Faces& f, const Piece& p) {
    Dice dice(p.seed);
    const float r = p.size * 0.5f;
    const glm::vec3 c = p.at;
    // Three rings of 14 points, so frustum() can pair them: foot, a knee at half the height, and
    // the rim. The knee at 0.45 of the radius makes the upper part steeper than the lower.
    const auto foot = ring(c, r, -kFoot, 14, 0.08f, dice);
    const auto knee = ring(c, r * 0.45f, p.height * 0.5f, 14, 0.08f, dice);
    const auto rim = ring(c, r * kRim, p.height, 14, 0.04f, dice);
    frustum(f, foot, knee, c, false);
    frustum(f, knee, rim, c, false);
    // The crater's inside slopes down to the lava.
    std::vector<glm::vec3> floor;
    for (const glm::vec3& q : rim)
        floor.push_back(c + (q - c) * glm::vec3(0.6f, 1.0f, 0.6f) - glm::vec3(0, p.height * 0.06f, 0));
    for (std::size_t k = 0; k < rim.size(); ++k) {
        const std::size_t j = (k + 1) % rim.size();
        const glm::vec3 mid = (rim[k] + rim[j]) * 0.5f;
        // The hint points to the axis, the reverse of the outer slopes, so these faces are seen
        // from inside the crater. Their lower edge is at 0.94 of the height, just under the pool
        // lava() lays at 0.95.
        f.quad(rim[k], rim[j], floor[j], floor[k], glm::vec3(c.x - mid.x, 0.3f, c.z - mid.z));
    }
}

void lava(Faces& f, const Piece& p) {
    // The glowing pool in the crater, and tongues of lava down the slope.
    const float r = p.size * 0.5f;
    const glm::vec3 c = p.at;
    const float top = p.height * 0.95f;
    const int sides = 14;
    for (int k = 0; k < sides; ++k) {
        const float a0 = 2.0f * kPi * static_cast<float>(k) / sides,
                    a1 = 2.0f * kPi * static_cast<float>(k + 1) / sides;
        const float pool = r * kRim * 0.62f;
        f.triangle(c + glm::vec3(0, top, 0), c + glm::vec3(std::cos(a0) * pool, top, std::sin(a0) * pool),
                   c + glm::vec3(std::cos(a1) * pool, top, std::sin(a1) * pool), glm::vec3(0, 1, 0));
    }
    Dice dice(p.seed ^ 0x27d4eb2fu);
    for (int k = 0; k < 5; ++k) {
        // Each tongue starts within the first half of its own 72 degree sector, so neighbours are
        // at least 36 degrees apart.
        const float a = 2.0f * kPi * (static_cast<float>(k) + dice.next() * 0.5f) / 5.0f;
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        const glm::vec3 side(-dir.z, 0.0f, dir.x);
        // Down the upper slope, just proud of it; the smooth cone the jagged faces lie about.
        const float reach = 0.55f + dice.next() * 0.35f;
        std::vector<glm::vec3> spine;
        for (int s = 0; s <= 4; ++s) {
            const float t = static_cast<float>(s) / 4.0f * reach;
            const float radial = r * (kRim + (1.0f - kRim) * t);
            const float knee = r * 0.45f;
            // Follows the volcano's profile without its jag: full height at the rim, half at the
            // knee, zero at radius r. With r = 100 and height 100, radius 30.5 gives 100 - 14.5 /
            // 29 * 50 = 75, and radius 72.5 gives 50 * (1 - 27.5 / 55) = 25. A change to
            // volcano()'s rings must be repeated here.
            float y = radial <= knee ? p.height - (radial - r * kRim) / (knee - r * kRim) * p.height * 0.5f
                                     : p.height * 0.5f * (1.0f - (radial - knee) / (r - knee));
            spine.push_back(c + dir * (radial + r * 0.035f) + glm::vec3(0, y + p.height * 0.01f, 0));
        }
        for (std::size_t s = 0; s + 1 < spine.size(); ++s) {
            // Half widths grow from 0.014 to 0.0476 of r down the slope; w1 equals the next
            // piece's w0, so the strip has no steps.
            const float w0 = r * 0.014f * (1.0f + static_cast<float>(s) * 0.6f);
            const float w1 = r * 0.014f * (1.0f + static_cast<float>(s + 1) * 0.6f);
            f.quad(spine[s] - side * w0, spine[s] + side * w0, spine[s + 1] + side * w1,
                   spine[s + 1] - side * w1, dir + glm::vec3(0, 1, 0));
        }
    }
}

// The top is the ledge ring drawn in to 0.85 and raised, so the cliff keeps the ledge's jag. Its
// height is 0.35 + 0.65 = 1 of p.height, level all round for the cap.
void mesa(Faces& f, const Piece& p) {
    Dice dice(p.seed);
    const float r = p.size * 0.5f;
    const auto foot = ring(p.at, r, -kFoot, 8, 0.2f, dice, 1.4f, p.yaw);
    const auto ledge = ring(p.at, r * 0.8f, p.height * 0.35f, 8, 0.15f, dice, 1.4f, p.yaw);
    std::vector<glm::vec3> top;
    for (const glm::vec3& q : ledge)
        top.push_back(p.at + (q - p.at) * glm::vec3(0.85f, 1.0f, 0.85f) + glm::vec3(0, p.height * 0.65f, 0));
    frustum(f, foot, ledge, p.at, false);
    frustum(f, ledge, top, p.at, true);
}

}  // namespace

// Never returns null; a layout with no pieces gives an empty mesh. The shape is the same for every
// piece of one call, so Block and Windows need two calls with otherwise equal layouts.
std::shared_ptr<const MeshData> buildScenery(const SceneryLayout& layout) {
    auto mesh = std::make_shared<MeshData>();
    Faces f(*mesh);
    for (const Piece& p : lay(layout)) {
        switch (layout.shape) {
            case SceneryShape::Hill:
                hill(f, p);
                break;
            case SceneryShape::Mound:
                mound(f, p);
                break;
            case SceneryShape::Pyramid:
                pyramid(f, p);
                break;
            case SceneryShape::Block:
                block(f, p);
                break;
            case SceneryShape::Mesa:
                mesa(f, p);
                break;
            case SceneryShape::Volcano:
                volcano(f, p);
                break;
            case SceneryShape::Windows:
                windows(f, p);
                break;
            case SceneryShape::Lava:
                lava(f, p);
                break;
        }
    }
    return mesh;
}

}  // namespace moto
