// Generators for boxes, ramps, cylinders, spheres, capsules, a helmet, planes, the curved and loop
// track pieces and the parts of a motorbike.
#include "platform/geometry/ProceduralMeshes.h"

#include "platform/core/Log.h"
#include "platform/geometry/MeshBuilder.h"
#include "platform/geometry/MeshLibrary.h"
#include "platform/geometry/RoundedMeshes.h"
#include "platform/geometry/SceneryMeshes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

namespace moto {
namespace {

// ---- parameters in the name ----

/// Where a mesh name's problems go while a scene file is being checked; null: the log.
thread_local std::vector<std::string>* tProblems = nullptr;

// Joins the parts into one line and adds it to the list tProblems points at, or logs it as an
// error when that is null. Builders report the same way in both cases and carry on with a
// replacement value, so a bad parameter still yields a mesh. The pointer is per thread, so a check
// running on one thread does not collect reports about a mesh being built on another.
template <class... Parts>
void reportMeshProblem(std::string_view name, const Parts&... parts) {
    std::ostringstream text;
    text << "mesh \"" << name << "\": ";
    (text << ... << parts);
    if (tProblems) {
        tProblems->push_back(text.str());
    } else {
        Log::error(text.str());
    }
}

// One parameter a family accepts. `key` is a bare pointer, so its text must outlive the rule:
// literals do, and tubeSpecs keeps the keys it puts together in a static vector.
struct ParamRule {
    const char* key;
    float fallback;
    float min;  // inclusive
    float max;  // inclusive
    bool integer = false;
};

/// The values of a name's parameters, defaults where a key is missing or its value is bad.
class Params {
public:
    Params(std::string_view name, std::string_view args, std::initializer_list<ParamRule> rules)
        : Params(name, args, std::vector<ParamRule>(rules)) {}
    // Stores the fallback of each rule first and then lets the comma-separated items overwrite
    // them, so a value exists for each key in the rules whatever the name says. "x=2,,z=3" is cut
    // into "x=2", an empty item that is skipped, and "z=3". When a key is given twice, the later
    // good value wins.
    Params(std::string_view name, std::string_view args, const std::vector<ParamRule>& rules) {
        for (const ParamRule& s : rules) values_[s.key] = s.fallback;
        std::size_t pos = 0;
        while (pos < args.size()) {
            std::size_t end = args.find(',', pos);
            if (end == std::string_view::npos) end = args.size();
            parseOne(name, args.substr(pos, end - pos), rules);
            pos = end + 1;
        }
    }

    // Throws for a key that has no rule, so a builder must list a parameter before it reads it.
    float operator[](const char* key) const { return values_.at(key); }
    int integer(const char* key) const { return static_cast<int>(std::lround(values_.at(key))); }
    /// For a value that is in range alone but does not fit with the others.
    void replace(const char* key, float value) { values_[key] = value; }

private:
    void parseOne(std::string_view name, std::string_view item, const std::vector<ParamRule>& rules) {
        const std::size_t eq = item.find('=');
        if (item.empty()) return;
        const std::string_view key = item.substr(0, eq);
        const ParamRule* param = nullptr;
        for (const ParamRule& s : rules) {
            if (key == s.key) param = &s;
        }
        if (!param) {
            std::string known;
            for (const ParamRule& s : rules) known += std::string(known.empty() ? "" : ", ") + s.key;
            reportMeshProblem(name, "unknown parameter \"", key, "\" (this mesh takes ", known, ")");
            return;
        }
        float v = 0.0f;
        // An item without "=" leaves the text empty and is then refused like an unreadable number.
        const std::string_view text = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
        // from_chars ignores the locale and stops at the first character that does not fit, so the
        // pointer test is what refuses "2m". It does accept "nan" and "inf", hence isfinite: a NaN
        // would pass both range comparisons below, since each of them is false for it.
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        const bool parsed =
            !text.empty() && ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(v);
        // Counts such as segments must be whole: 2.5 is refused here, not rounded, and the
        // fallback stays.
        const bool whole = !param->integer || std::floor(v) == v;
        if (!parsed || !whole || v < param->min || v > param->max) {
            reportMeshProblem(name, param->key, " must be ", param->integer ? "a whole number" : "a number",
                              " from ", param->min, " to ", param->max, "; using ", param->fallback);
            return;
        }
        values_[param->key] = v;
    }

    std::map<std::string, float, std::less<>> values_;
};

// The usual limits for sizes. kTiny keeps them above zero because the builders divide by widths
// and half sizes, for texture coordinates and for the normals of an ellipse.
constexpr float kBig = 10000.0f;
constexpr float kTiny = 0.001f;
constexpr float kPi = glm::pi<float>();

// ---- the families ----

std::shared_ptr<const MeshData> box(std::string_view name, std::string_view args) {
    const Params p(name, args, {{"x", 1, kTiny, kBig}, {"y", 1, kTiny, kBig}, {"z", 1, kTiny, kBig}});
    const glm::vec3 h = glm::vec3(p["x"], p["y"], p["z"]) * 0.5f;
    MeshBuilder b;
    // Each face: its normal and two axes with u x v = normal, so the uvs run 0..1 the right way.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        // Four vertices for each face, 24 in all: a corner is shared by three faces with different
        // normals, and shared vertices would shade the box as if it were round.
        std::uint32_t ids[4];
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            // The bracket is a corner of the cube from -1 to 1, which the half sizes then stretch
            // axis by axis. With x=2, y=4, z=6 the half sizes are (1, 2, 3), and the first corner
            // of the +X face, (1, -1, 1), lands at (1, -2, 3).
            const glm::vec3 pos = (n + u * corners[i].x + v * corners[i].y) * h;
            ids[i] = b.vertex(pos, n, (corners[i] + 1.0f) * 0.5f);
        }
        b.quad(ids[0], ids[1], ids[2], ids[3]);
    }
    return b.finish();
}

// Lays a grid over each face of the sharp box, then moves each grid point to distance r from the
// nearest point of an inner box that is r smaller on all sides. Points over the flat middle stay
// where they are and keep the face's normal; those in the outer bands bend round edges and
// corners. Two neighbouring faces work out the same points along the edge they share, so the
// surface closes although no vertices are shared.
std::shared_ptr<const MeshData> roundbox(std::string_view name, std::string_view args) {
    Params p(name, args,
             {{"x", 1, kTiny, kBig}, {"y", 1, kTiny, kBig}, {"z", 1, kTiny, kBig}, {"radius", 0.1f, 0, kBig},
              {"segments", 3, 1, 16, true}});
    const glm::vec3 h = glm::vec3(p["x"], p["y"], p["z"]) * 0.5f;
    // No rounder than the thinnest side allows.
    const float r = std::min({p["radius"], h.x, h.y, h.z});
    const glm::vec3 inner = h - glm::vec3(r);
    const int seg = p.integer("segments");
    // Along each side: the rounded band, the flat face, the band on the other edge.
    const auto stops = [&](float half, float flat) {
        // With half 1, flat 0.4 and 3 segments the stops are -1, -0.8, -0.6, -0.4 and then 0.4,
        // 0.6, 0.8, 1. The wide step from -0.4 to 0.4 is the flat face and needs no points of its
        // own.
        std::vector<float> out;
        for (int i = 0; i <= seg; ++i) out.push_back(-half + (half - flat) * static_cast<float>(i) / static_cast<float>(seg));
        for (int i = 0; i <= seg; ++i) out.push_back(flat + (half - flat) * static_cast<float>(i) / static_cast<float>(seg));
        if (flat <= 0.0f) out.erase(out.begin() + seg);  // the two bands meet in the middle
        return out;
    };
    MeshBuilder b;
    // Each face as the box's: its normal and two axes with u x v = normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        // The absolute value picks the half size along an axis whichever way the axis points: u =
        // (0, 0, -1) gives h.z, not its negative.
        const float hu = glm::dot(glm::abs(u), h), hv = glm::dot(glm::abs(v), h);
        const std::vector<float> us = stops(hu, glm::dot(glm::abs(u), inner));
        const std::vector<float> vs = stops(hv, glm::dot(glm::abs(v), inner));
        std::vector<std::uint32_t> ids;
        for (float cv : vs) {
            for (float cu : us) {
                const glm::vec3 onBox = n * glm::dot(glm::abs(n), h) + u * cu + v * cv;
                const glm::vec3 core = glm::clamp(onBox, -inner, inner);
                const glm::vec3 out = onBox - core;
                // The offset is zero when the radius is 0, because the inner box is then the box
                // itself. Normalising it would give NaN, so the face's own normal stands in. The
                // repeated stops of that case make triangles without area, which the builder
                // drops.
                const glm::vec3 normal = glm::dot(out, out) > 0.0f ? glm::normalize(out) : n;
                ids.push_back(b.vertex(core + normal * r, normal, {cu / (2.0f * hu) + 0.5f, cv / (2.0f * hv) + 0.5f}));
            }
        }
        // Vertices were added row by row along v, w to a row, so j * w + i is column i of row j
        // and the four indices walk once round a cell.
        const std::size_t w = us.size();
        for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
            for (std::size_t i = 0; i + 1 < w; ++i)
                b.quad(ids[j * w + i], ids[j * w + i + 1], ids[(j + 1) * w + i + 1], ids[(j + 1) * w + i]);
        }
    }
    return b.finish();
}

std::shared_ptr<const MeshData> plane(std::string_view name, std::string_view args) {
    const Params p(name, args,
                   {{"x", 10, kTiny, kBig}, {"z", 10, kTiny, kBig}, {"segments", 1, 1, 512, true}});
    const int n = p.integer("segments");
    const float sx = p["x"], sz = p["z"];
    MeshBuilder b;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n);
            const float v = static_cast<float>(j) / static_cast<float>(n);
            b.vertex({(u - 0.5f) * sx, 0.0f, (0.5f - v) * sz}, {0, 1, 0}, {u, v});
        }
    }
    // Relies on the vertices being the first in a fresh builder and stored row by row, n + 1 to a
    // row: with 2 segments at(1, 2) is 2 * 3 + 1 = 7. Adding anything to the builder before the
    // grid would shift these indices.
    const auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
    return b.finish();
}

// A wedge standing on y = 0 that rises from its foot at z = +l to its top edge at z = -l. The
// slope climbs h over a run of 2l, so its normal is (0, 2l, h), square to the direction (0, h,
// -2l). Each face has vertices of its own, which keeps the edges sharp.
std::shared_ptr<const MeshData> ramp(std::string_view name, std::string_view args) {
    const Params p(name, args, {{"x", 4, kTiny, kBig}, {"y", 1, kTiny, kBig}, {"z", 4, kTiny, kBig}});
    const float w = p["x"] * 0.5f, h = p["y"], l = p["z"] * 0.5f;
    MeshBuilder b;
    b.polygon({{-w, 0, l}, {w, 0, l}, {w, 0, -l}, {-w, 0, -l}}, {0, -1, 0}, {1, 0, 0});
    b.polygon({{-w, 0, -l}, {w, 0, -l}, {w, h, -l}, {-w, h, -l}}, {0, 0, -1}, {-1, 0, 0});
    b.polygon({{w, 0, l}, {w, 0, -l}, {w, h, -l}}, {1, 0, 0}, {0, 0, -1});
    b.polygon({{-w, 0, l}, {-w, h, -l}, {-w, 0, -l}}, {-1, 0, 0}, {0, 0, 1});
    // The slope: u across the road 0..1, v along it in road widths, like the track pieces.
    const glm::vec3 n = glm::normalize(glm::vec3(0, 2.0f * l, h));
    // The length of the slope in road widths, so that a texture is not stretched along it. The
    // defaults give sqrt(16 + 1) / 4, about 1.03.
    const float len = std::sqrt(4.0f * l * l + h * h) / (2.0f * w);
    const std::uint32_t a = b.vertex({-w, 0, l}, n, {0, 0}), c = b.vertex({w, 0, l}, n, {1, 0});
    const std::uint32_t d = b.vertex({w, h, -l}, n, {1, len}), e = b.vertex({-w, h, -l}, n, {0, len});
    b.quad(a, c, d, e);
    return b.finish();
}

std::shared_ptr<const MeshData> cylinder(std::string_view name, std::string_view args) {
    const Params p(
        name, args,
        {{"radius", 0.5f, kTiny, kBig}, {"height", 1, kTiny, kBig}, {"segments", 24, 3, 1024, true}});
    const float r = p["radius"], hh = p["height"] * 0.5f;
    const int n = p.integer("segments");
    MeshBuilder b;
    std::vector<std::uint32_t> bottom, top;
    // One column more than there are segments: the last repeats the position of the first but has
    // u = 1 instead of 0. Sharing the first column would squeeze the whole texture backwards into
    // the last quad.
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float a = t * 2.0f * kPi;
        const glm::vec3 radial(std::sin(a), 0.0f, std::cos(a));
        bottom.push_back(b.vertex(radial * r + glm::vec3(0, -hh, 0), radial, {t, 0}));
        top.push_back(b.vertex(radial * r + glm::vec3(0, hh, 0), radial, {t, 1}));
    }
    for (int i = 0; i < n; ++i) b.quad(bottom[i], bottom[i + 1], top[i + 1], top[i]);
    // The caps need vertices of their own, since the side's normals point outwards and these point
    // along Y. Both are wound in the same order here; the builder turns the triangles of whichever
    // cap faces the wrong way.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 normal(0, side, 0);
        const std::uint32_t centre = b.vertex({0, side * hh, 0}, normal, {0.5f, 0.5f});
        std::vector<std::uint32_t> rim;
        for (int i = 0; i <= n; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(n) * 2.0f * kPi;
            rim.push_back(b.vertex({std::sin(a) * r, side * hh, std::cos(a) * r}, normal,
                                   {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}));
        }
        for (int i = 0; i < n; ++i) b.triangle(centre, rim[i], rim[i + 1]);
    }
    return b.finish();
}

std::shared_ptr<const MeshData> sphere(std::string_view name, std::string_view args) {
    const Params p(
        name, args,
        {{"radius", 0.5f, kTiny, kBig}, {"segments", 24, 3, 1024, true}, {"rings", 16, 2, 512, true}});
    const float r = p["radius"];
    const int seg = p.integer("segments"), rings = p.integer("rings");
    MeshBuilder b;
    std::vector<std::uint32_t> ids;
    for (int j = 0; j <= rings; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(rings);
        const float polar = v * kPi;
        for (int i = 0; i <= seg; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(seg);
            const float az = u * 2.0f * kPi;
            glm::vec3 dir(std::sin(polar) * std::sin(az), std::cos(polar), std::sin(polar) * std::cos(az));
            // In float the sine of pi is not quite zero, so without this the bottom row would be a
            // tiny ring instead of a single point.
            if (j == 0 || j == rings) dir = glm::vec3(0, j == 0 ? 1.0f : -1.0f, 0);  // exact poles
            ids.push_back(b.vertex(dir * r, dir, {u, 1.0f - v}));
        }
    }
    const auto at = [&](int i, int j) {
        return ids[static_cast<std::size_t>(j) * static_cast<std::size_t>(seg + 1) +
                   static_cast<std::size_t>(i)];
    };
    // In the first and last bands one edge of each quad has shrunk to the pole, so one of its two
    // triangles has no area and is left out. The defaults, 24 segments by 16 rings, give 24 * 16 *
    // 2 - 48 = 720 triangles.
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < seg; ++i) b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
    return b.finish();
}

/// Rows of points round the Y axis, from the top pole down; each row is a polar angle and a lift
/// along Y. Neighbouring rows at the same angle make a straight band (a capsule's cylinder).
struct Row {
    // Radians from the top: 0 is straight up, half pi the equator, pi straight down.
    float polar;
    // Added after the shape has been worked out, so moving a row up or down does not change its
    // normals.
    float lift;
};

// Puts seg + 1 points on each row, asks `shape` where each direction's point lies, and joins
// neighbouring rows with quads. `shape` gets the direction and a normal preset to it, which it may
// overwrite; the capsule leaves it alone. The first and last rows become poles whatever their
// angle says. At least two rows are needed, because v divides by the number of the last.
template <class Shape>
std::shared_ptr<const MeshData> rounded(int seg, const std::vector<Row>& rows, Shape shape) {
    MeshBuilder b;
    std::vector<std::uint32_t> ids;
    const int last = static_cast<int>(rows.size()) - 1;
    for (int j = 0; j <= last; ++j) {
        // Follows the row number and not the height, so a capsule's long straight band gets no
        // more of the texture than one ring of a cap.
        const float v = static_cast<float>(j) / static_cast<float>(last);
        const float polar = rows[static_cast<std::size_t>(j)].polar;
        for (int i = 0; i <= seg; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(seg);
            const float az = u * 2.0f * kPi;
            glm::vec3 dir(std::sin(polar) * std::sin(az), std::cos(polar), std::sin(polar) * std::cos(az));
            if (j == 0 || j == last) dir = glm::vec3(0, j == 0 ? 1.0f : -1.0f, 0);  // exact poles
            glm::vec3 normal = dir;
            const glm::vec3 p =
                shape(dir, normal) + glm::vec3(0.0f, rows[static_cast<std::size_t>(j)].lift, 0.0f);
            ids.push_back(b.vertex(p, normal, {u, 1.0f - v}));
        }
    }
    const auto at = [&](int i, int j) {
        return ids[static_cast<std::size_t>(j) * static_cast<std::size_t>(seg + 1) +
                   static_cast<std::size_t>(i)];
    };
    for (int j = 0; j < last; ++j) {
        for (int i = 0; i < seg; ++i) b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
    return b.finish();
}

// One row more than there are rings, evenly spaced in angle: 4 rings give 0, 45, 90, 135 and 180
// degrees.
std::vector<Row> sphereRows(int rings) {
    std::vector<Row> rows;
    for (int j = 0; j <= rings; ++j)
        rows.push_back({static_cast<float>(j) / static_cast<float>(rings) * kPi, 0.0f});
    return rows;
}

// `height` is the full length with both caps. Radius 0.5 and height 2 leave half = 0.5, so the
// straight part runs from -0.5 to 0.5 and the poles sit at -1 and 1. When half is 0, the two
// equator rows fall together and the band between them has no area, so the builder drops it.
std::shared_ptr<const MeshData> capsule(std::string_view name, std::string_view args) {
    const Params p(name, args,
                   {{"radius", 0.5f, kTiny, kBig},
                    {"height", 2.0f, kTiny, kBig},
                    {"segments", 16, 3, 1024, true},
                    {"rings", 12, 2, 512, true}});
    const float r = p["radius"];
    // Shorter than its width it is a sphere.
    const float half = std::max(0.0f, 0.5f * p["height"] - r);
    // Each cap has half the rings; the equator is there twice, once at each end of the cylinder.
    const int cap = std::max(1, p.integer("rings") / 2);
    std::vector<Row> rows;
    // The default 12 rings make cap 6: these rows go from 0 to 90 degrees in steps of 15, raised
    // by half, and the next loop goes on from 90 to 180, lowered by half. An odd number of rings
    // is rounded down, so 13 gives the same mesh.
    for (int j = 0; j <= cap; ++j)
        rows.push_back({0.5f * kPi * static_cast<float>(j) / static_cast<float>(cap), half});
    for (int j = 0; j <= cap; ++j) {
        rows.push_back({0.5f * kPi * (1.0f + static_cast<float>(j) / static_cast<float>(cap)), -half});
    }
    return rounded(p.integer("segments"), rows, [&](const glm::vec3& dir, glm::vec3&) { return dir * r; });
}

// Sends the sphere's directions through helmetPoint, which may set the normal through its
// reference, and scales the point it returns by the radius. The scale is the same on all axes, so
// the normals need no correction for it.
std::shared_ptr<const MeshData> helmet(std::string_view name, std::string_view args) {
    const Params p(
        name, args,
        {{"radius", 0.15f, kTiny, kBig}, {"segments", 24, 3, 1024, true}, {"rings", 16, 2, 512, true}});
    const float r = p["radius"];
    return rounded(p.integer("segments"), sphereRows(p.integer("rings")),
                   [&](const glm::vec3& dir, glm::vec3& normal) { return helmetPoint(dir, normal) * r; });
}

/// One cross-section of a swept road: the centre of the road surface, its up and its right.
struct Frame {
    glm::vec3 centre;
    // `up` and `right` must have length 1 and be square to each other: the sweeps multiply them by
    // widths and heights in metres.
    glm::vec3 up;
    glm::vec3 right;
    float distance;  // along the centre line, metres
};

/// A road slab swept along the frames: surface on top, `thickness` below it, closed at both ends.
std::shared_ptr<const MeshData> sweep(const std::vector<Frame>& frames, float width, float thickness) {
    MeshBuilder b;
    const float hw = width * 0.5f;
    struct Side {
        float across0, down0, across1, down1;  // the edge of the cross-section, in (right, -up) units
        int normalRight, normalUp;             // outward normal in the same frame
    };
    // Each line gives one long face by its two edges and its outward normal, with `down` counted
    // positive below the surface. For width 4 and thickness 0.3 the underside runs from (2, 0.3)
    // to (-2, 0.3) and its normal is minus up.
    const Side sides[4] = {
        {-hw, 0, hw, 0, 0, 1},                   // surface
        {hw, thickness, -hw, thickness, 0, -1},  // underside
        {hw, 0, hw, thickness, 1, 0},            // right edge
        {-hw, thickness, -hw, 0, -1, 0},         // left edge
    };
    for (const Side& s : sides) {
        std::vector<std::uint32_t> a, c;
        for (const Frame& f : frames) {
            const glm::vec3 n =
                f.right * static_cast<float>(s.normalRight) + f.up * static_cast<float>(s.normalUp);
            // Counts road widths along the centre line, so a texture keeps its proportions: 20 m
            // of a road 4 m wide run from 0 to 5.
            const float v = f.distance / width;
            a.push_back(b.vertex(f.centre + f.right * s.across0 - f.up * s.down0, n, {0, v}));
            c.push_back(b.vertex(f.centre + f.right * s.across1 - f.up * s.down1, n, {1, v}));
        }
        for (std::size_t i = 0; i + 1 < frames.size(); ++i) b.quad(a[i], c[i], c[i + 1], a[i + 1]);
    }
    for (bool last : {false, true}) {
        const Frame& f = last ? frames.back() : frames.front();
        // The next frame inside the road. Both sweeps take the direction of an end cap from it, so
        // they need at least two frames, and the two at an end must not coincide.
        const Frame& g = last ? frames[frames.size() - 2] : frames[1];
        const glm::vec3 out = glm::normalize(f.centre - g.centre);  // away from the neighbouring frame
        const glm::vec3 down = -f.up * thickness;
        b.polygon({f.centre - f.right * hw, f.centre + f.right * hw, f.centre + f.right * hw + down,
                   f.centre - f.right * hw + down},
                  out, f.right);
    }
    return b.finish();
}

/// A closed solid swept along the frames from a cross-section that may be hollow on one side (a
/// road with kerbs, a channel): `ring` is its outline in (across, up) units of each frame, and
/// `caps` tiles that outline with convex pieces (indices into the ring) that close both ends.
void sweepProfile(MeshBuilder& b, const std::vector<Frame>& frames, const std::vector<glm::vec2>& ring,
                  const std::vector<std::vector<int>>& caps, float uvWidth) {
    const std::size_t n = ring.size();
    // The sum of these cross products is twice the outline's signed area, positive when it runs
    // counter-clockwise. Its sign is the part that matters: it lets callers list the ring either
    // way round and still get outward normals.
    float area = 0.0f;
    for (std::size_t k = 0; k < n; ++k) {
        const glm::vec2 p = ring[k], q = ring[(k + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    const float turn = area > 0.0f ? 1.0f : -1.0f;  // outward is to the right of a counter-clockwise walk
    for (std::size_t k = 0; k < n; ++k) {
        const glm::vec2 p = ring[k], q = ring[(k + 1) % n];
        // The edge turned a quarter to the right. In a counter-clockwise ring the bottom edge from
        // (-2, 0) to (2, 0) gives (0, -4), which points down and out. Its length does not matter,
        // as the builder normalises.
        const glm::vec2 out = glm::vec2(q.y - p.y, p.x - q.x) * turn;
        // Two rows of vertices for each edge of the outline, not shared with the next edge, so
        // that kerbs and road edges stay sharp.
        std::vector<std::uint32_t> a, c;
        for (const Frame& f : frames) {
            const glm::vec3 normal = f.right * out.x + f.up * out.y;
            const float v = f.distance / uvWidth;
            a.push_back(b.vertex(f.centre + f.right * p.x + f.up * p.y, normal, {0, v}));
            c.push_back(b.vertex(f.centre + f.right * q.x + f.up * q.y, normal, {1, v}));
        }
        for (std::size_t i = 0; i + 1 < frames.size(); ++i) b.quad(a[i], c[i], c[i + 1], a[i + 1]);
    }
    for (bool last : {false, true}) {
        const Frame& f = last ? frames.back() : frames.front();
        const Frame& g = last ? frames[frames.size() - 2] : frames[1];
        // The builder's polygon is a fan from one corner, which would also cover the hollow
        // between two kerbs or the inside of a channel. Convex pieces leave that open.
        for (const std::vector<int>& piece : caps) {
            std::vector<glm::vec3> corners;
            for (int i : piece) {
                const glm::vec2 p = ring[static_cast<std::size_t>(i)];
                corners.push_back(f.centre + f.right * p.x + f.up * p.y);
            }
            b.polygon(corners, glm::normalize(f.centre - g.centre), f.right);
        }
    }
}

/// Rises from 0 to 1 and flattens at both ends.
float smoothStep(float x) {
    // The clamp holds the result at 1 beyond the easing distance. In between, 0.25 gives 0.0625 *
    // 2.5 = 0.156, so the start is much gentler than a straight line.
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// In metres. The curve narrows it to half the road's width where the road is under 0.6 wide, so
// that two kerbs can meet in the middle but not overlap.
constexpr float kKerbWidth = 0.3f;

// Works out frames along the centre line and sweeps a plain slab or a kerbed outline along them.
// The road starts at x = z = 0 heading for -Z, with its surface at height t, so that an unbanked
// road rests on y = 0. A positive angle turns towards +X and a negative one towards -X; from there
// on `angle` is the size of the turn and `side` its direction. Values that clash with each other
// are checked here, since a rule sees one value alone.
std::shared_ptr<const MeshData> curve(std::string_view name, std::string_view args) {
    Params p(name, args,
             {{"radius", 10, 0.1f, kBig},
              {"angle", 90, -360, 360},
              {"width", 4, kTiny, kBig},
              {"thickness", 0.3f, kTiny, kBig},
              {"segments", 16, 1, 1024, true},
              {"bank", 0, -60, 60},
              {"ease", 0, 0, kBig},
              {"easeout", -1, -1, kBig},
              {"kerb", 0, 0, 5},
              {"spiral", 0, 0, kBig}});
    // The rule's range runs through 0, where the curve would have no length and its end caps no
    // direction.
    if (std::abs(p["angle"]) < 1.0f) {
        reportMeshProblem(name, "angle must turn at least 1 degree either way; using 90");
        p.replace("angle", 90);
    }
    const float r = p["radius"], t = p["thickness"], angle = glm::radians(std::abs(p["angle"]));
    // Zero means a circular arc. Otherwise the turn is complete where s^2 / (2 * spiral) reaches
    // the angle: spiral 50 and 90 degrees give sqrt(2 * 50 * 1.571), about 12.5 m, and the radius
    // plays no part.
    const float spiral = p["spiral"];
    // A spiral tightens as it goes: its heading grows with the square of the distance, s^2 / 2 spiral.
    const float length = spiral > 0.0f ? std::sqrt(2.0f * spiral * angle) : r * angle;
    // A negative easeout stands for "the same as ease". It is settled before the sum is checked so
    // that both ends count: radius 10 and 90 degrees are 15.7 m long, so ease=8 alone makes 16 and
    // is refused.
    if (p["easeout"] < 0.0f) p.replace("easeout", p["ease"]);
    if (p["ease"] + p["easeout"] > length) {
        reportMeshProblem(name, "ease and easeout must add up to at most the curve's length (", length,
                          "); using 0");
        p.replace("ease", 0);
        p.replace("easeout", 0);
    }
    const bool left = p["angle"] < 0.0f;
    const float side = left ? -1.0f : 1.0f;
    const float bank = glm::radians(p["bank"]), easeIn = p["ease"], easeOut = p["easeout"];
    const int n = p.integer("segments");
    std::vector<Frame> frames;
    glm::vec2 walked(0.0f);  // the spiral's centre line so far (x, z)
    for (int i = 0; i <= n; ++i) {
        const float s = length * static_cast<float>(i) / static_cast<float>(n);
        float a = 0.0f;
        glm::vec3 centre;
        if (spiral > 0.0f) {
            if (i > 0) {
                // Midpoint steps, many to a segment: the centre line of a spiral has no closed form.
                constexpr int kSteps = 16;
                const float ds = length / static_cast<float>(n * kSteps);
                for (int k = 0; k < kSteps; ++k) {
                    // The distance at the middle of small step k, in the segment that began at s -
                    // length / n. The heading there stands for the whole step. The steps add up in
                    // `walked` from one segment to the next, so the frames must be made in order
                    // from i = 0.
                    const float mid =
                        s - length / static_cast<float>(n) + (static_cast<float>(k) + 0.5f) * ds;
                    const float h = mid * mid / (2.0f * spiral);
                    walked += glm::vec2(side * std::sin(h), -std::cos(h)) * ds;
                }
            }
            a = s * s / (2.0f * spiral);
            centre = {walked.x, t, walked.y};
        } else {
            // The circle's centre is at (radius, 0, 0): heading -Z at the start, turning towards +X (or,
            // turning left, at (-radius, 0, 0) towards -X).
            a = angle * static_cast<float>(i) / static_cast<float>(n);
            centre = {side * (r - r * std::cos(a)), t, -r * std::sin(a)};
        }
        // The right-hand side of the direction of travel, before any banking. At the start it is
        // +X; after a quarter turn to the right the road heads for +X and this is +Z.
        const glm::vec3 flatRight{std::cos(a), 0, side * std::sin(a)};
        // Leaning into the turn: the outer edge rises, easing in and out so the ends meet flat roads.
        const float in = easeIn > 0.0f ? smoothStep(s / easeIn) : 1.0f;
        const float out = easeOut > 0.0f ? smoothStep((length - s) / easeOut) : 1.0f;
        // The smaller factor counts, so the nearer end decides. With bank 20 and ease 5 the road
        // leans 10 degrees after 2.5 m, as long as the far end is not near. An ease of 0 gives
        // factor 1, and the road is fully banked right at that end.
        const float lean = bank * std::min(in, out);
        if (lean == 0.0f) {
            frames.push_back({centre, {0, 1, 0}, flatRight, s});
        } else {
            // Both axes are turned by the same angle about the direction of travel, so they stay
            // square and of length 1. In a right turn `up` tips to the right and `right` dips,
            // which lifts the outer, left edge: at 30 degrees and width 4 it stands 2 * sin(30) =
            // 1 m above the centre line. `side` mirrors this for left turns.
            const glm::vec3 up = glm::vec3(0, std::cos(lean), 0) + flatRight * (side * std::sin(lean));
            const glm::vec3 right = flatRight * std::cos(lean) - glm::vec3(0, side * std::sin(lean), 0);
            frames.push_back({centre, up, right, s});
        }
    }
    const float kerb = p["kerb"];
    if (kerb <= 0.0f) return sweep(frames, p["width"], t);
    // Kerbs 0.3 wide stand on the surface along both edges, one solid with the road.
    const float hw = p["width"] * 0.5f, kw = std::min(kKerbWidth, hw);
    MeshBuilder b;
    // The ring runs counter-clockwise from the bottom left corner, over the right kerb, across the
    // road and over the left kerb. The three cap pieces are the road between the kerbs and each
    // kerb with the ground below it. They name ring points by index, so they must change with the
    // ring.
    sweepProfile(b, frames,
                 {{-hw, -t},
                  {hw, -t},
                  {hw, kerb},
                  {hw - kw, kerb},
                  {hw - kw, 0},
                  {-hw + kw, 0},
                  {-hw + kw, kerb},
                  {-hw, kerb}},
                 {{0, 1, 4, 5}, {1, 2, 3, 4}, {0, 5, 6, 7}}, p["width"]);
    return b.finish();
}

// A straight channel from z = 0 to -length: a flat floor `width` across, with an arc of `radius`
// rising through `angle` on either side. Being straight, it needs just two frames. The floor lies
// at height t, so the back under it rests on y = 0. With the defaults the walls end upright, 3 m
// above the floor and 5 m from the middle.
std::shared_ptr<const MeshData> halfpipe(std::string_view name, std::string_view args) {
    const Params p(name, args,
                   {{"length", 30, kTiny, kBig},
                    {"width", 4, kTiny, kBig},
                    {"radius", 3, 0.1f, kBig},
                    {"angle", 90, 1, 90},
                    {"thickness", 0.3f, kTiny, kBig},
                    {"segments", 8, 1, 256, true}});
    const float hw = p["width"] * 0.5f, r = p["radius"], t = p["thickness"];
    const int n = p.integer("segments");
    const std::vector<Frame> frames = {{{0, t, 0}, {0, 1, 0}, {1, 0, 0}, 0},
                                       {{0, t, -p["length"]}, {0, 1, 0}, {1, 0, 0}, p["length"]}};
    // The riding face from the top of the left wall down across the floor and up the right wall, and
    // behind it the back, `thickness` further from each wall's circle centre and under the floor.
    std::vector<glm::vec2> face, back;
    // Counts down to start at the top of the left wall; the loop after it counts up to end at the
    // top of the right one. Both include i = 0, the two edges of the floor, and the step between
    // those points is the floor itself. 8 segments give 18 points.
    for (int i = n; i >= 0; --i) {
        const float a = glm::radians(p["angle"]) * static_cast<float>(i) / static_cast<float>(n);
        face.emplace_back(-hw - r * std::sin(a), r - r * std::cos(a));
        back.emplace_back(-hw - (r + t) * std::sin(a), r - (r + t) * std::cos(a));
    }
    for (int i = 0; i <= n; ++i) {
        const float a = glm::radians(p["angle"]) * static_cast<float>(i) / static_cast<float>(n);
        face.emplace_back(hw + r * std::sin(a), r - r * std::cos(a));
        back.emplace_back(hw + (r + t) * std::sin(a), r - (r + t) * std::cos(a));
    }
    const int m = static_cast<int>(face.size());
    std::vector<glm::vec2> ring = face;
    // The back is added in reverse so that the outline goes over the face and returns behind it.
    // Added forwards, it would jump across the channel and cross itself.
    ring.insert(ring.end(), back.rbegin(), back.rend());
    std::vector<std::vector<int>> caps;
    // A thin four-cornered piece between two neighbouring face points and the back points behind
    // them. As the back is reversed, ring point 2m - 1 - i lies behind face point i: with m = 18
    // the first piece is 0, 1, 34, 35.
    for (int i = 0; i + 1 < m; ++i) caps.push_back({i, i + 1, 2 * m - 2 - i, 2 * m - 1 - i});
    MeshBuilder b;
    sweepProfile(b, frames, ring, caps, p["width"]);
    return b.finish();
}

/// A closed box from `low` to `high`, uvs 0..1 on each face.
void addBox(MeshBuilder& b, glm::vec3 low, glm::vec3 high) {
    // `low` must be the lesser corner on all three axes. A negative half size would put the faces
    // on the side opposite to their normals, and the box would be inside out.
    const glm::vec3 centre = (low + high) * 0.5f, h = (high - low) * 0.5f;
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        std::uint32_t ids[4];
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 pos = centre + (f[0] + f[1] * corners[i].x + f[2] * corners[i].y) * h;
            ids[i] = b.vertex(pos, f[0], (corners[i] + 1.0f) * 0.5f);
        }
        b.quad(ids[0], ids[1], ids[2], ids[3]);
    }
}

// A beam along Z on a row of posts, made of separate closed boxes. The beam is twice the thickness
// wide and as tall, but no taller than the rail; the posts are one thickness square and end at its
// underside. With the defaults the beam fills heights 0.66 to 0.9.
std::shared_ptr<const MeshData> rail(std::string_view name, std::string_view args) {
    const Params p(name, args,
                   {{"length", 10, kTiny, kBig},
                    {"height", 0.9f, kTiny, kBig},
                    {"posts", 5, 2, 1024, true},
                    {"thickness", 0.12f, kTiny, kBig}});
    // The thickness is held to the length, so that a post is not longer along the rail than the
    // beam above it.
    const float l = p["length"] * 0.5f, h = p["height"], th = std::min(p["thickness"], p["length"]);
    const float beam = std::min(2.0f * th, h);
    const int n = p.integer("posts");
    MeshBuilder b;
    addBox(b, {-th, h - beam, -l}, {th, h, l});
    for (int i = 0; i < n; ++i) {
        // The first and last posts end flush with the beam. For length 10, thickness 0.12 and 5
        // posts the centres are 4.94, 2.47, 0, -2.47 and -4.94. The rule asks for at least 2
        // posts, which keeps n - 1 from being zero.
        const float z = l - th * 0.5f - (2.0f * l - th) * static_cast<float>(i) / static_cast<float>(n - 1);
        // A rail no taller than its beam reaches the ground already, and its posts would have no
        // height.
        if (h - beam > 0.0f) addBox(b, {-th * 0.5f, 0, z - th * 0.5f}, {th * 0.5f, h - beam, z + th * 0.5f});
    }
    return b.finish();
}

// A ring lying flat round the Y axis, centred on the origin: `radius` runs to the middle of the
// tube, so the defaults reach 1.5 + 0.4 = 1.9 m out. Rows go round the tube and columns round the
// ring, both with a repeated last one for the texture, which runs four times round the ring.
std::shared_ptr<const MeshData> tyre(std::string_view name, std::string_view args) {
    const Params p(name, args,
                   {{"radius", 1.5f, kTiny, kBig},
                    {"tube", 0.4f, kTiny, kBig},
                    {"segments", 32, 3, 1024, true},
                    {"sides", 12, 3, 256, true}});
    // A tube thicker than the ring's radius would pass through itself in the middle; at the limit
    // the hole has closed to a point.
    const float r = p["radius"], tube = std::min(p["tube"], r);
    const int seg = p.integer("segments"), sides = p.integer("sides");
    MeshBuilder b;
    std::vector<std::uint32_t> ids;
    for (int j = 0; j <= sides; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(sides);
        const float around = v * 2.0f * kPi;
        for (int i = 0; i <= seg; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(seg);
            const glm::vec3 radial(std::sin(u * 2.0f * kPi), 0.0f, std::cos(u * 2.0f * kPi));
            // Goes once round the tube: outwards at 0, up at 90 degrees, towards the Y axis at
            // 180. The surface point lies `tube` along it from the middle of the tube.
            const glm::vec3 normal = radial * std::cos(around) + glm::vec3(0, std::sin(around), 0);
            ids.push_back(b.vertex(radial * r + normal * tube, normal, {u * 4.0f, v}));
        }
    }
    const auto at = [&](int i, int j) {
        return ids[static_cast<std::size_t>(j) * static_cast<std::size_t>(seg + 1) +
                   static_cast<std::size_t>(i)];
    };
    for (int j = 0; j < sides; ++j) {
        for (int i = 0; i < seg; ++i) b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
    return b.finish();
}

// One full turn in the YZ plane that drifts sideways by `shift`, so that the way out passes beside
// the way in. It starts at the bottom heading for -Z. With the defaults the centre line starts at
// (0, 0.3, 0), is at (2.5, 12.3, 0) at the top and ends at (5, 0.3, 0), which leaves about 1 m
// between the two ends of a road 4 m wide.
std::shared_ptr<const MeshData> loop(std::string_view name, std::string_view args) {
    const Params p(name, args,
                   {{"radius", 6, 0.5f, kBig},
                    {"width", 4, kTiny, kBig},
                    {"thickness", 0.3f, kTiny, kBig},
                    {"segments", 64, 8, 4096, true},
                    {"shift", 5, 0, kBig}});
    const float r = p["radius"], t = p["thickness"], shift = p["shift"];
    const int n = p.integer("segments");
    std::vector<Frame> frames;
    const glm::vec3 centre(0.0f, t + r, 0.0f);
    for (int i = 0; i <= n; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const glm::vec3 up(0.0f, std::cos(a), std::sin(a));  // towards the loop's centre
        // The derivative of `at` by the angle, with the sideways drift in its x. It is square to
        // `up` by construction, so the cross product below gives a clean right-hand side that
        // turns a little with the drift.
        const glm::vec3 tangent =
            glm::normalize(glm::vec3(shift / (2.0f * kPi), r * std::sin(a), -r * std::cos(a)));
        const glm::vec3 at = centre - up * r + glm::vec3(shift * a / (2.0f * kPi), 0.0f, 0.0f);
        frames.push_back({at, up, glm::normalize(glm::cross(tangent, up)), r * a});
    }
    return sweep(frames, p["width"], t);
}

// ---- the parts of a motorbike: tyres, rims, tubes ----

/// A closed box about `centre` with its faces square to `axes` (columns), `half` its half sizes.
void addTurnedBox(MeshBuilder& b, glm::vec3 centre, const glm::mat3& axes, glm::vec3 half) {
    // Makes the two faces square to axis k in turn and spans them with the other two axes: for k =
    // 1 these are axes 2 and 0. The columns of `axes` must have length 1 and be square to each
    // other. For the faces on the negative side the corners run the wrong way round, and the
    // builder turns them.
    for (int k = 0; k < 3; ++k) {
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 n = axes[k] * side;
            const glm::vec3 u = axes[(k + 1) % 3] * half[(k + 1) % 3];
            const glm::vec3 v = axes[(k + 2) % 3] * half[(k + 2) % 3];
            const glm::vec3 mid = centre + n * half[k];
            const std::uint32_t c0 = b.vertex(mid - u - v, n, {0, 0}), c1 = b.vertex(mid + u - v, n, {1, 0});
            const std::uint32_t c2 = b.vertex(mid + u + v, n, {1, 1}), c3 = b.vertex(mid - u + v, n, {0, 1});
            b.quad(c0, c1, c2, c3);
        }
    }
}

/// Two unit vectors square to `axis` and to each other.
std::pair<glm::vec3, glm::vec3> squareTo(glm::vec3 axis) {
    // Y serves unless the axis is within about 26 degrees of it; there the cross product would
    // shrink towards zero and lose its direction, so X is used. `axis` must have length 1 for the
    // second result to have it too.
    const glm::vec3 pick = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(axis, pick));
    return {u, glm::cross(axis, u)};
}

/// A closed round rod from `from` to `to`, capped flat; nothing when the ends meet.
void addRod(MeshBuilder& b, glm::vec3 from, glm::vec3 to, float radius, int sides) {
    const glm::vec3 span = to - from;
    const float len = glm::length(span);
    // Guards the division below. Points given twice in a row in a tube's name simply add no rod.
    if (len < 1e-5f) return;
    const glm::vec3 axis = span / len;
    const auto [u, v] = squareTo(axis);
    std::vector<std::uint32_t> low, high;
    for (int i = 0; i <= sides; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sides);
        const float a = t * 2.0f * kPi;
        const glm::vec3 radial = u * std::cos(a) + v * std::sin(a);
        low.push_back(b.vertex(from + radial * radius, radial, {t, 0}));
        high.push_back(b.vertex(to + radial * radius, radial, {t, len}));
    }
    for (int i = 0; i < sides; ++i) b.quad(low[i], low[i + 1], high[i + 1], high[i]);
    for (bool top : {false, true}) {
        const glm::vec3 n = top ? axis : -axis, at = top ? to : from;
        const std::uint32_t centre = b.vertex(at, n, {0.5f, 0.5f});
        std::vector<std::uint32_t> rim;
        for (int i = 0; i <= sides; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(sides) * 2.0f * kPi;
            rim.push_back(b.vertex(at + (u * std::cos(a) + v * std::sin(a)) * radius, n,
                                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}));
        }
        for (int i = 0; i < sides; ++i) b.triangle(centre, rim[i], rim[i + 1]);
    }
}

/// A closed ball, for the joints of bent tubes.
void addBall(MeshBuilder& b, glm::vec3 centre, float radius, int seg, int rings) {
    // Keeps the indices the builder returns instead of counting from 0, because rods and balls
    // share one builder and it already holds vertices. The layout is the sphere's, moved to
    // `centre`, with all texture coordinates 0.
    std::vector<std::uint32_t> ids;
    for (int j = 0; j <= rings; ++j) {
        const float polar = static_cast<float>(j) / static_cast<float>(rings) * kPi;
        for (int i = 0; i <= seg; ++i) {
            const float az = static_cast<float>(i) / static_cast<float>(seg) * 2.0f * kPi;
            glm::vec3 dir(std::sin(polar) * std::sin(az), std::cos(polar), std::sin(polar) * std::cos(az));
            if (j == 0 || j == rings) dir = glm::vec3(0, j == 0 ? 1.0f : -1.0f, 0);
            ids.push_back(b.vertex(centre + dir * radius, dir, {0, 0}));
        }
    }
    const auto at = [&](int i, int j) {
        return ids[static_cast<std::size_t>(j) * static_cast<std::size_t>(seg + 1) +
                   static_cast<std::size_t>(i)];
    };
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < seg; ++i) b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
}

/// A ring round the X axis (an axle) whose cross-section is an ellipse `halfWidth` along X and
/// `halfDepth` across, centred `ringRadius` from the axle.
void addAxleRing(MeshBuilder& b, float ringRadius, float halfWidth, float halfDepth, int segments,
                 int sides) {
    std::vector<std::uint32_t> ids;
    for (int j = 0; j <= sides; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(sides);
        const float around = v * 2.0f * kPi;
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float a = u * 2.0f * kPi;
            const glm::vec3 radial(0.0f, std::sin(a), std::cos(a));
            // At 0 the point is on the +X flank, at 90 degrees farthest from the axle, at 180 on
            // the -X flank and at 270 nearest to the axle.
            const glm::vec3 p = radial * (ringRadius + halfDepth * std::sin(around)) +
                                glm::vec3(halfWidth * std::cos(around), 0, 0);
            // The normal of an ellipse divides by the half sizes where the point multiplies by
            // them. Using the direction from the middle of the section would light a wide, shallow
            // tyre wrongly. Both half sizes must be above zero.
            const glm::vec3 n =
                radial * (std::sin(around) / halfDepth) + glm::vec3(std::cos(around) / halfWidth, 0, 0);
            ids.push_back(b.vertex(p, n, {u * 8.0f, v}));
        }
    }
    const auto at = [&](int i, int j) {
        return ids[static_cast<std::size_t>(j) * static_cast<std::size_t>(segments + 1) +
                   static_cast<std::size_t>(i)];
    };
    for (int j = 0; j < sides; ++j) {
        for (int i = 0; i < segments; ++i) b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
}

/// The frame of a point on a wheel at angle `a` about the axle: its radial, its tangent, the axle.
glm::mat3 wheelFrame(float a) {
    // Column 0 is the axle, 1 points outwards and 2 runs round the wheel. Angle 0 is +Z and 90
    // degrees is +Y. Callers take f[1] as the way out and give half sizes in the same order: along
    // the axle, outwards, round the wheel.
    const glm::vec3 radial(0.0f, std::sin(a), std::cos(a));
    const glm::vec3 tangent(0.0f, std::cos(a), -std::sin(a));
    return glm::mat3(glm::vec3(1, 0, 0), radial, tangent);
}

// An elliptical ring round the X axis, with separate blocks set into it for the tread. With tread
// 0 or blocks 0 the ring is the whole tyre.
std::shared_ptr<const MeshData> treadTyre(std::string_view name, std::string_view args) {
    Params p(name, args,
             {{"radius", 0.33f, kTiny, kBig},
              {"width", 0.12f, kTiny, kBig},
              {"section", 0.09f, kTiny, kBig},
              {"tread", 0.01f, 0, kBig},
              {"blocks", 24, 0, 512, true},
              {"segments", 48, 6, 1024, true},
              {"sides", 12, 3, 256, true}});
    // The ring's inner edge lies at radius - tread - section, which a larger sum would push past
    // the axle. Each value may be in range alone, so the rules cannot catch it.
    if (p["section"] + p["tread"] > p["radius"]) {
        reportMeshProblem(name, "section and tread must fit inside the radius; using section ",
                          p["radius"] * 0.3f, " and tread 0");
        p.replace("section", p["radius"] * 0.3f);
        p.replace("tread", 0);
    }
    const float w = p["width"], depth = p["section"], tread = p["tread"];
    // Measured back from the outside so that the knobs end at `radius`: the defaults give 0.33 -
    // 0.01 - 0.045 = 0.275 for the middle of the section, a crown at 0.32 and knob tops at 0.33.
    const float ring = p["radius"] - tread - depth * 0.5f;
    MeshBuilder b;
    addAxleRing(b, ring, w * 0.5f, depth * 0.5f, p.integer("segments"), p.integer("sides"));
    // Knobs in two staggered rows across the crown, sunk into the carcass so no gap shows.
    const int blocks = p.integer("blocks");
    if (tread > 0.0f && blocks > 0) {
        const float crown = ring + depth * 0.5f;
        const float pitch = 2.0f * kPi / static_cast<float>(blocks);
        const float sunk = depth * 0.2f;
        // Half a knob's length round the wheel, so knobs fill 60% of the pitch and leave 40% open.
        // With 24 blocks and the crown at 0.32 the pitch is 0.084 m and a knob about 0.05 m long.
        const float arc = crown * pitch * 0.3f;
        for (int i = 0; i < blocks; ++i) {
            for (int row : {-1, 1}) {
                // The +X row is half a pitch ahead of the other, so its knobs stand beside the
                // gaps.
                const float a = pitch * (static_cast<float>(i) + (row > 0 ? 0.5f : 0.0f));
                const glm::mat3 f = wheelFrame(a);
                // Outwards the knob reaches from `sunk` below the crown to `tread` above it.
                // Sideways it spans 0.03 to 0.37 of the width on its own side, which leaves a
                // narrow groove along the middle.
                const glm::vec3 centre =
                    f[1] * (crown + (tread - sunk) * 0.5f) + f[0] * (w * 0.2f * static_cast<float>(row));
                addTurnedBox(b, centre, f, {w * 0.17f, (tread + sunk) * 0.5f, arc});
            }
        }
    }
    return b.finish();
}

// Puts a hoop, a hub, spokes and an optional disc into one mesh. The parts overlap instead of
// being joined: spokes start inside the hub and end inside the hoop, so their ends need no
// fitting.
std::shared_ptr<const MeshData> rim(std::string_view name, std::string_view args) {
    Params p(name, args,
             {{"radius", 0.24f, kTiny, kBig},
              {"width", 0.07f, kTiny, kBig},
              {"hub", 0.05f, kTiny, kBig},
              {"spokes", 32, 0, 256, true},
              {"cast", 0, 0, 1, true},
              {"disc", 0, 0, kBig},
              {"segments", 32, 6, 1024, true}});
    // Keeps the spokes pointing outwards. The hub stays under 0.67 of the radius, while the lip
    // takes at most 0.15 of it, so `inner` is at least 0.88 of it.
    if (p["hub"] * 1.5f >= p["radius"]) {
        reportMeshProblem(name, "hub must be under two thirds of the radius; using ", p["radius"] * 0.25f);
        p.replace("hub", p["radius"] * 0.25f);
    }
    const float r = p["radius"], w = p["width"], hub = p["hub"];
    const float lip = std::min(0.03f, r * 0.15f);
    const int seg = p.integer("segments");
    MeshBuilder b;
    // The section's middle lies half a lip inside the radius, so the hoop's outer edge is at the
    // radius exactly. The default 0.24 has a lip of 0.03 and its middle at 0.225.
    addAxleRing(b, r - lip * 0.5f, w * 0.5f, lip * 0.5f, seg, 8);
    const float hubHalf = w * 0.8f;
    addRod(b, {-hubHalf, 0, 0}, {hubHalf, 0, 0}, hub, std::max(8, seg / 3));
    const int spokes = p.integer("spokes");
    const float inner = r - lip * 0.8f;  // the spokes end inside the rim's band
    if (p.integer("cast") == 1) {
        // Wide cast blades from the hub to the rim, each a slim box.
        for (int i = 0; i < spokes; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(spokes);
            const glm::mat3 f = wheelFrame(a);
            // Starts inside the hub, so that the flat end of the blade does not show against the
            // round hub.
            const float from = hub * 0.7f;
            addTurnedBox(b, f[1] * ((from + inner) * 0.5f), f, {w * 0.18f, (inner - from) * 0.5f, r * 0.06f});
        }
    } else {
        // Wire spokes laced across each other from both flanges of the hub.
        for (int i = 0; i < spokes; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(spokes);
            const float side = i % 2 == 0 ? 1.0f : -1.0f;
            // The side changes with each spoke and the lean with each pair, so four spokes in a
            // row cover the four combinations. 0.35 radians is about 20 degrees; two neighbours on
            // the same side lean opposite ways and cross.
            const float lace = (i / 2) % 2 == 0 ? 0.35f : -0.35f;
            // Far apart at the hub, close to the middle plane at the rim: with the defaults a
            // spoke goes from 0.034 to 0.007 along the axle.
            const glm::vec3 atHub = wheelFrame(a)[1] * (hub * 0.8f) + glm::vec3(side * hubHalf * 0.6f, 0, 0);
            const glm::vec3 atRim = wheelFrame(a + lace)[1] * inner + glm::vec3(side * w * 0.1f, 0, 0);
            // The lower bound keeps the spokes of small wheels visible, and four sides keep the
            // triangle count down where a wheel may have 256 of them.
            addRod(b, atHub, atRim, std::max(0.0025f, r * 0.012f), 4);
        }
    }
    if (p["disc"] > 0.0f) {
        // The brake disc on the left of the hub.
        const float d = std::min(p["disc"], inner);
        // 6 mm thick and 2 mm clear of the hub's end face, so the two flat faces do not lie in the
        // same plane. Its radius was held to `inner`, which keeps a large disc from reaching past
        // the rim's band.
        addRod(b, {-hubHalf - 0.008f, 0, 0}, {-hubHalf - 0.002f, 0, 0}, d, seg);
    }
    return b.finish();
}

/// The keys "x0", "y0", "z0" ... "z7" of the tubes' points.
const std::vector<ParamRule>& tubeSpecs() {
    // Static because the rules below keep pointers into these strings. It must be declared first,
    // since the rules are built from it, and must not change afterwards.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 8; ++i) {
            for (const char* axis : {"x", "y", "z"}) out.push_back(axis + std::to_string(i));
        }
        return out;
    }();
    static const std::vector<ParamRule> rules = [] {
        std::vector<ParamRule> out = {{"points", 2, 2, 8, true},
                                      {"radius", 0.02f, kTiny, kBig},
                                      {"sides", 10, 3, 256, true},
                                      {"mirror", 0, 0, 1, true}};
        // The keys come in threes, so i / 3 is the point and i % 3 the axis. A z falls back to
        // -0.1 for each point before it: key 5 is "z1" and gets -0.1. Points left out of a name
        // thus form a straight line along -Z instead of falling together at the origin.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            out.push_back(
                {keys[i].c_str(), i % 3 == 2 ? -static_cast<float>(i / 3) * 0.1f : 0.0f, -kBig, kBig});
        }
        return out;
    }();
    return rules;
}

// Joins the first `points` points with straight rods, in order. Coordinates of later points are
// accepted and checked, but not used.
std::shared_ptr<const MeshData> tubes(std::string_view name, std::string_view args) {
    const Params p(name, args, tubeSpecs());
    const int n = p.integer("points"), sides = p.integer("sides");
    const float radius = p["radius"];
    std::vector<glm::vec3> points;
    for (int i = 0; i < n; ++i) {
        const std::string k = std::to_string(i);
        points.emplace_back(p[("x" + k).c_str()], p[("y" + k).c_str()], p[("z" + k).c_str()]);
    }
    MeshBuilder b;
    for (float side : p.integer("mirror") == 1 ? std::vector<float>{1.0f, -1.0f} : std::vector<float>{1.0f}) {
        // Mirrors the points and not the finished triangles, so the second copy gets its normals
        // and winding worked out like the first.
        const glm::vec3 flip(side, 1.0f, 1.0f);
        for (int i = 0; i + 1 < n; ++i) addRod(b, points[i] * flip, points[i + 1] * flip, radius, sides);
        // Balls at the bends hide the seams of the rods that meet there.
        for (int i = 1; i + 1 < n; ++i) addBall(b, points[i] * flip, radius, sides, std::max(2, sides / 2));
    }
    return b.finish();
}

/// The points of a tube's name, as many as it says.
std::vector<glm::vec3> tubePoints(const Params& p) {
    // The rule for "points" allows 2 to 8 and tubeSpecs has keys for points 0 to 7, so these
    // lookups find their values. Raising the one limit means raising the other.
    std::vector<glm::vec3> points;
    for (int i = 0; i < p.integer("points"); ++i) {
        const std::string k = std::to_string(i);
        points.emplace_back(p[("x" + k).c_str()], p[("y" + k).c_str()], p[("z" + k).c_str()]);
    }
    return points;
}

std::shared_ptr<const MeshData> pipe(std::string_view name, std::string_view args) {
    // The tubes' rules with two more, put together once. The copied keys still point into the
    // static strings of tubeSpecs.
    static const std::vector<ParamRule> rules = [] {
        std::vector<ParamRule> out = tubeSpecs();
        out.push_back({"bend", 0.06f, 0, kBig});
        out.push_back({"steps", 4, 1, 32, true});
        return out;
    }();
    const Params p(name, args, rules);
    PipeShape shape;
    shape.radius = p["radius"];
    shape.bend = p["bend"];
    shape.sides = p.integer("sides");
    shape.steps = p.integer("steps");
    MeshBuilder b;
    for (float side : p.integer("mirror") == 1 ? std::vector<float>{1.0f, -1.0f} : std::vector<float>{1.0f}) {
        // The same shape serves both passes. Without this the mirrored pass would add its points
        // behind the first ones, and a single pipe would run through all of them.
        shape.points.clear();
        for (const glm::vec3& point : tubePoints(p)) shape.points.push_back(point * glm::vec3(side, 1.0f, 1.0f));
        addPipe(b, shape);
    }
    return b.finish();
}

// Checks the values against their rules and hands them to addFairing, which does the geometry. No
// two of them are compared here, so the ranges in the rules are the whole check.
std::shared_ptr<const MeshData> fairing(std::string_view name, std::string_view args) {
    const Params p(name, args,
                   {{"x", 0.4f, kTiny, kBig},
                    {"y", 0.3f, kTiny, kBig},
                    {"z", 0.5f, kTiny, kBig},
                    {"tip", 0.35f, 0, 1},
                    {"end", 0, 0, 1},
                    {"back", 0, 0, 0.9f},
                    {"power", 2.5f, 2, 16},
                    {"segments", 16, 3, 256, true},
                    {"rings", 8, 1, 256, true}});
    FairingShape shape;
    shape.size = {p["x"], p["y"], p["z"]};
    shape.tip = p["tip"];
    shape.end = p["end"];
    shape.back = p["back"];
    shape.power = p["power"];
    shape.segments = p.integer("segments");
    shape.rings = p.integer("rings");
    MeshBuilder b;
    addFairing(b, shape);
    return b.finish();
}

std::shared_ptr<const MeshData> taper(std::string_view name, std::string_view args) {
    Params p(name, args,
             {{"radius", 0.05f, kTiny, kBig},
              {"top", 0.04f, kTiny, kBig},
              {"length", 0.3f, 0, kBig},
              {"segments", 12, 3, 256, true},
              {"rings", 8, 2, 256, true}});
    // A condition between three values, so no single rule can hold it. Radius 0.3, top 0.05 and
    // length 0.2 fail because the radii differ by 0.25; the top then becomes 0.3 and the
    // difference 0.
    if (p["length"] <= std::abs(p["radius"] - p["top"])) {
        reportMeshProblem(name, "length must be more than the radii differ (", std::abs(p["radius"] - p["top"]),
                          "); using top ", p["radius"]);
        p.replace("top", p["radius"]);
    }
    TaperShape shape;
    shape.bottom = p["radius"];
    shape.top = p["top"];
    shape.length = p["length"];
    shape.segments = p.integer("segments");
    shape.rings = p.integer("rings");
    MeshBuilder b;
    addTaper(b, shape);
    return b.finish();
}

std::shared_ptr<const MeshData> visor(std::string_view name, std::string_view args) {
    Params p(name, args,
             {{"radius", 0.15f, kTiny, kBig},
              {"across", 120, 1, 359},
              {"low", -30, -89, 89},
              {"high", 15, -89, 89},
              {"thickness", 0.008f, kTiny, kBig},
              {"segments", 10, 1, 256, true},
              {"rings", 3, 1, 256, true}});
    // Equal angles are refused too, as the visor would have no height. One bad value can clash
    // with the other's fallback: low=40 alone fails against the default high of 15. Both are
    // replaced, because a new low might still not fit the high that was given.
    if (p["high"] <= p["low"]) {
        reportMeshProblem(name, "high must be above low; using low -30 and high 15");
        p.replace("low", -30);
        p.replace("high", 15);
    }
    VisorShape shape;
    shape.radius = p["radius"];
    shape.across = p["across"];
    shape.low = p["low"];
    shape.high = p["high"];
    // Held to half the radius without a report, unlike the angles above: the mesh is still built,
    // just thinner than asked.
    shape.thickness = std::min(p["thickness"], p["radius"] * 0.5f);
    shape.segments = p.integer("segments");
    shape.rings = p.integer("rings");
    MeshBuilder b;
    addVisor(b, shape);
    return b.finish();
}

std::shared_ptr<const MeshData> digits(std::string_view name, std::string_view args) {
    const Params p(name, args,
                   {{"value", 0, 0, 9999, true},
                    {"width", 0.2f, kTiny, kBig},
                    {"height", 0.14f, kTiny, kBig},
                    {"depth", 0.006f, kTiny, kBig}});
    // Seven segments in a unit cell (x right, y up): centre, and whether the stroke lies or stands.
    struct Segment {
        // The middle of the stroke within the cell, 0 to 1 from left to right and from bottom to
        // top.
        float x, y;
        bool lying;
    };
    // In the order of the letters a to g: top, upper right, lower right, bottom, lower left, upper
    // left, middle. The letter minus 'a' is the index, so this order and the strings below must
    // stay in step.
    static const Segment kSegments[7] = {{0.5f, 1.0f, true}, {1.0f, 0.75f, false}, {1.0f, 0.25f, false},
                                         {0.5f, 0.0f, true}, {0.0f, 0.25f, false}, {0.0f, 0.75f, false},
                                         {0.5f, 0.5f, true}};
    // a b c d e f g, lit for each digit.
    static const char* const kLit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                         "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    // The rule admits whole numbers from 0 to 9999, so the text has one to four characters, all
    // digits. The lookup by character relies on that, and so does the division by the text's
    // length.
    const std::string text = std::to_string(p.integer("value"));
    const float w = p["width"], h = p["height"], depth = p["depth"];
    const float cell = w / static_cast<float>(text.size());
    const float glyph = cell * 0.6f, stroke = h * 0.14f;
    const glm::mat3 axes(1.0f);
    MeshBuilder b;
    for (std::size_t n = 0; n < text.size(); ++n) {
        // The left edge of this digit's glyph, centred in its cell. Width 0.2 and the value 42
        // give cells of 0.1 and glyphs of 0.06, so the first digit starts at -0.1 + 0.02 = -0.08.
        const float left = -w * 0.5f + cell * static_cast<float>(n) + (cell - glyph) * 0.5f;
        for (const char* seg = kLit[text[n] - '0']; *seg; ++seg) {
            const Segment& s = kSegments[*seg - 'a'];
            // Seen from the front (-Z) the right is -X: the strokes are laid out mirrored.
            const glm::vec3 centre(-(left + s.x * glyph), -h * 0.5f + s.y * h, 0.0f);
            // Strokes are made longer than the distance they span, so that they overlap at the
            // corners and leave no notches. The outer strokes are centred on the edges of the
            // height, so the figures stand `height` plus one stroke tall.
            const glm::vec3 half = s.lying ? glm::vec3(glyph + stroke, stroke, depth) * 0.5f
                                           : glm::vec3(stroke, h * 0.5f + stroke * 0.5f, depth) * 0.5f;
            addTurnedBox(b, centre, axes, half);
        }
    }
    return b.finish();
}

std::shared_ptr<const MeshData> scenery(std::string_view name, std::string_view args) {
    const Params p(name, args,
                   {{"shape", 0, 0, 7, true},
                    {"count", 8, 1, 400, true},
                    {"rx", 300, 0, kBig},
                    {"rz", 0, 0, kBig},
                    {"depth", 0, 0, kBig},
                    {"from", 0, -360, 360},
                    {"arc", 360, kTiny, 360},
                    {"size", 60, kTiny, kBig},
                    {"height", 30, kTiny, kBig},
                    {"vary", 0.3f, 0, 0.9f},
                    {"seed", 1, 0, 100000, true}});
    SceneryLayout l;
    // The cast itself checks nothing; the rule's range of 0 to 7 is what bounds the number.
    l.shape = static_cast<SceneryShape>(p.integer("shape"));
    l.count = p.integer("count");
    l.rx = p["rx"];
    // 0 is the fallback and means "as rx", so a name with rx alone gives the same radius both
    // ways.
    l.rz = p["rz"] > 0.0f ? p["rz"] : p["rx"];
    l.depth = p["depth"];
    l.from = p["from"];
    l.arc = p["arc"];
    l.size = p["size"];
    l.height = p["height"];
    l.vary = p["vary"];
    l.seed = p.integer("seed");
    return buildScenery(l);
}

using Family = std::function<std::shared_ptr<const MeshData>(std::string_view name, std::string_view args)>;

// Maps the part of a name before the colon to its builder; "wedge" is a second name for the ramp.
// A family entered here can be built, checked and listed without further changes. The table is
// made on the first call, so it is ready even if another static initialiser asks for it.
// std::less<> allows lookups by string_view without making a string.
const std::map<std::string, Family, std::less<>>& families() {
    static const std::map<std::string, Family, std::less<>> table = {
        {"pipe", pipe},         {"fairing", fairing},     {"taper", taper}, {"visor", visor},
        {"box", box},           {"plane", plane},         {"ramp", ramp},   {"wedge", ramp},
        {"cylinder", cylinder}, {"sphere", sphere},       {"curve", curve}, {"loop", loop},
        {"halfpipe", halfpipe}, {"rail", rail},           {"tyre", tyre},   {"capsule", capsule},
        {"helmet", helmet},     {"treadtyre", treadTyre}, {"rim", rim},     {"tubes", tubes},
        {"digits", digits},     {"scenery", scenery},     {"roundbox", roundbox},
    };
    return table;
}

}  // namespace

// Splits "box:x=2,y=3" into the family "box" and the arguments "x=2,y=3"; a name without a colon
// is all family and uses the fallbacks. An unknown family gives null without a report, because the
// name may belong to another generator. The builder also gets the full name, so that its reports
// can quote it.
std::shared_ptr<const MeshData> buildProceduralMesh(std::string_view name) {
    const std::size_t colon = name.find(':');
    const std::string_view family = name.substr(0, colon);
    const std::string_view args =
        colon == std::string_view::npos ? std::string_view{} : name.substr(colon + 1);
    auto it = families().find(family);
    if (it == families().end()) return nullptr;
    return it->second(name, args);
}

std::string proceduralMeshProblems(std::string_view name) {
    const std::size_t colon = name.find(':');
    // A name from no family here is not a problem of this check: it may be a mesh that was added
    // to the library directly. It gets the same empty answer as a sound name.
    if (families().find(name.substr(0, colon)) == families().end()) return {};
    // Scene files name the same meshes again and again: each name is checked once. A sound one is
    // handed to the shared library, which would build it on first use anyway.
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> checked;
    // Held during the build as well, so two threads asking about the same name do not both build
    // it: the second waits and finds the answer.
    const std::lock_guard<std::mutex> lock(mutex);
    if (auto it = checked.find(name); it != checked.end()) return it->second;
    std::vector<std::string> problems;
    // Sends this thread's reports into the local list while the mesh is built. The check is a real
    // build, so it cannot disagree with what the builders accept. The pointer must be cleared
    // before the list goes out of scope.
    tProblems = &problems;
    auto mesh = buildProceduralMesh(name);
    tProblems = nullptr;
    std::string text;
    for (const std::string& problem : problems) text += (text.empty() ? "" : "; ") + problem;
    // A mesh that was built with replacement values is not shared: its name was refused, and the
    // library should not hold it as if it were sound.
    if (text.empty() && mesh) MeshLibrary::shared().add(std::string(name), std::move(mesh));
    // Bad names are remembered too, so asking again returns the same text without another build.
    checked.emplace(std::string(name), text);
    return text;
}

void addProceduralMeshes(MeshLibrary& library) {
    library.addGenerator(buildProceduralMesh);
}

void ensureProceduralMeshes() {
    // The initialiser of a static runs once even when several threads arrive together, so repeated
    // calls do not add the generator to the shared library again.
    static const bool added = [] {
        addProceduralMeshes(MeshLibrary::shared());
        return true;
    }();
    (void)added;
}

std::vector<std::string> proceduralMeshFamilies() {
    std::vector<std::string> out;
    // The table is a sorted map, so the names come out in alphabetical order, with "ramp" and
    // "wedge" both among them.
    for (const auto& [name, family] : families()) out.push_back(name);
    return out;
}

}  // namespace moto
