// Bent pipes, tapered fairings and limbs and a helmet's visor, as closed low-poly meshes.
#include "platform/geometry/RoundedMeshes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace moto {
namespace {

constexpr float kPi = glm::pi<float>();

/// A grid of vertices `columns` wide, row after row.
class Grid {
public:
    explicit Grid(int columns) : columns_(static_cast<std::size_t>(columns)) {}
    void add(std::uint32_t id) { ids_.push_back(id); }
    std::uint32_t at(int column, int row) const {
        return ids_[static_cast<std::size_t>(row) * columns_ + static_cast<std::size_t>(column)];
    }
    int rows() const { return static_cast<int>(ids_.size() / columns_); }
    /// Quads between each row and the next.
    void stitch(MeshBuilder& b) const {
        for (int j = 0; j + 1 < rows(); ++j) {
            for (int i = 0; i + 1 < static_cast<int>(columns_); ++i)
                b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }

private:
    std::size_t columns_;
    std::vector<std::uint32_t> ids_;
};

/// A flat cap: a fan from `centre` to the ring of points.
void addCap(MeshBuilder& b, glm::vec3 centre, const std::vector<glm::vec3>& ring, glm::vec3 normal) {
    const std::uint32_t middle = b.vertex(centre, normal, {0.5f, 0.5f});
    std::vector<std::uint32_t> ids;
    for (const glm::vec3& p : ring) ids.push_back(b.vertex(p, normal, {0.5f, 0.5f}));
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) b.triangle(middle, ids[i], ids[i + 1]);
}

/// A direction square to `axis`.
glm::vec3 squareTo(glm::vec3 axis) {
    const glm::vec3 pick = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(axis, pick));
}

/// A point of a pipe's centre line and the way it runs there.
struct Station {
    glm::vec3 at;
    glm::vec3 along;
};

/// The centre line: the straights between the points, each corner replaced by an arc.
std::vector<Station> centreLine(const PipeShape& s) {
    std::vector<glm::vec3> points;
    for (const glm::vec3& p : s.points) {
        if (points.empty() || glm::length(p - points.back()) > 1e-5f) points.push_back(p);
    }
    if (points.size() < 2) return {};
    std::vector<Station> out{{points[0], glm::normalize(points[1] - points[0])}};
    const int steps = std::max(1, s.steps);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const glm::vec3 in = points[i] - points[i - 1], on = points[i + 1] - points[i];
        const float lenIn = glm::length(in), lenOn = glm::length(on);
        const glm::vec3 d0 = in / lenIn, d1 = on / lenOn;
        const float c = std::clamp(glm::dot(d0, d1), -1.0f, 1.0f);
        const float turn = std::acos(c);
        // The arc takes at most half of each straight beside it, so the next corner has room.
        const float halfTan = std::tan(turn * 0.5f);
        const float cut = std::min(s.bend * halfTan, 0.5f * std::min(lenIn, lenOn));
        const float radius = turn < 0.01f ? 0.0f : cut / halfTan;
        if (radius <= s.radius) {
            // Too tight to bend round (or hardly a corner): one ring across the corner.
            const glm::vec3 mid = d0 + d1;
            out.push_back({points[i], glm::length(mid) > 1e-4f ? glm::normalize(mid) : squareTo(d0)});
            continue;
        }
        const glm::vec3 side = glm::length(d1 - d0 * c) > 1e-4f ? glm::normalize(d1 - d0 * c) : squareTo(d0);
        const glm::vec3 centre = points[i] - d0 * cut + side * radius;
        for (int k = 0; k <= steps; ++k) {
            const float a = turn * static_cast<float>(k) / static_cast<float>(steps);
            out.push_back({centre + (d0 * std::sin(a) - side * std::cos(a)) * radius,
                           d0 * std::cos(a) + side * std::sin(a)});
        }
    }
    out.push_back({points.back(), glm::normalize(points.back() - points[points.size() - 2])});
    // Arcs that meet end to end leave a station twice.
    std::vector<Station> kept;
    for (const Station& st : out) {
        if (kept.empty() || glm::length(st.at - kept.back().at) > 1e-5f) kept.push_back(st);
    }
    return kept;
}

}  // namespace

glm::vec3 helmetPoint(glm::vec3 dir, glm::vec3& normal) {
    glm::vec3 stretch(1.0f, 1.0f, 1.12f);
    if (dir.y < 0.0f) stretch.y = 1.25f;
    normal = glm::normalize(dir / stretch);
    return dir * stretch;
}

void addPipe(MeshBuilder& b, const PipeShape& s) {
    const std::vector<Station> line = centreLine(s);
    if (line.size() < 2) return;
    const int sides = std::max(3, s.sides);
    Grid grid(sides + 1);
    // Each ring turned as little as it can from the last (the double reflection of a rotation
    // minimising frame), so the tube does not twist round its bends.
    glm::vec3 across = squareTo(line[0].along);
    float travelled = 0.0f;
    std::vector<glm::vec3> firstRing, lastRing;
    for (std::size_t k = 0; k < line.size(); ++k) {
        if (k > 0) {
            const glm::vec3 v1 = line[k].at - line[k - 1].at;
            const float c1 = glm::dot(v1, v1);
            travelled += std::sqrt(c1);
            const glm::vec3 r = across - (2.0f / c1) * glm::dot(v1, across) * v1;
            const glm::vec3 t = line[k - 1].along - (2.0f / c1) * glm::dot(v1, line[k - 1].along) * v1;
            const glm::vec3 v2 = line[k].along - t;
            const float c2 = glm::dot(v2, v2);
            across = c2 > 1e-12f ? r - (2.0f / c2) * glm::dot(v2, r) * v2 : r;
            across = glm::normalize(across - line[k].along * glm::dot(across, line[k].along));
        }
        const glm::vec3 up = glm::cross(line[k].along, across);
        std::vector<glm::vec3>& ring = k == 0 ? firstRing : lastRing;
        ring.clear();
        for (int i = 0; i <= sides; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(sides);
            const glm::vec3 radial = across * std::cos(u * 2.0f * kPi) + up * std::sin(u * 2.0f * kPi);
            ring.push_back(line[k].at + radial * s.radius);
            grid.add(b.vertex(ring.back(), radial, {u, travelled}));
        }
    }
    grid.stitch(b);
    addCap(b, line.front().at, firstRing, -line.front().along);
    addCap(b, line.back().at, lastRing, line.back().along);
}

void addFairing(MeshBuilder& b, const FairingShape& s) {
    const float w = s.size.x * 0.5f, h = s.size.y, l = s.size.z * 0.5f;
    const float tipY = std::clamp(s.tip, 0.0f, 1.0f) * h, end = std::clamp(s.end, 0.0f, 1.0f);
    const float backLength = std::clamp(s.back, 0.0f, 0.9f);
    const float power = std::max(2.0f, s.power);  // below 2 the section's corners pinch
    const int segments = std::max(3, s.segments), rings = std::max(1, s.rings);
    const int backRings = backLength > 0.0f ? std::max(2, rings / 3) : 0;
    // `along` runs 0 at the back end to 1 at the tip, `around` round the section from +X.
    // A paraboloid: narrowing from its full section on, round at the tip, as a nose cone is.
    const auto taper = [&](float along) {
        const float on = std::max(0.0f, along - backLength) / (1.0f - backLength);
        return end + (1.0f - end) * std::sqrt(std::max(0.0f, 1.0f - on));
    };
    // Over its first `back` of the length the back end rounds off to a point, as an egg's does.
    const auto rounding = [&](float along) {
        if (along >= backLength) return 1.0f;
        const float t = (backLength - along) / backLength;
        return std::sqrt(std::max(0.0f, 1.0f - t * t));
    };
    const auto point = [&](float along, float around) {
        const float f = taper(along), size = f * rounding(along);
        const float c = std::cos(around), sn = std::sin(around);
        const float x = std::copysign(std::pow(std::abs(c), 2.0f / power), c);
        const float y = std::copysign(std::pow(std::abs(sn), 2.0f / power), sn);
        const float middle = tipY + (h * 0.5f - tipY) * f;  // the bottom stays at or above y = 0
        return glm::vec3(w * size * x, middle + h * 0.5f * size * y, -l + 2.0f * l * along);
    };
    const auto normalAt = [&](float along, float around) {
        constexpr float e = 1e-3f;
        const glm::vec3 dAround = point(along, around + e) - point(along, around - e);
        const glm::vec3 dAlong = point(std::min(1.0f, along + e), around) - point(std::max(0.0f, along - e), around);
        const float a = glm::length(dAround), c = glm::length(dAlong);
        // A closed end points along the length.
        if (a < 1e-9f || c < 1e-9f) return glm::vec3(0, 0, along < 0.5f ? -1.0f : 1.0f);
        return glm::cross(dAround / a, dAlong / c);
    };
    std::vector<float> stations;
    for (int j = 0; j < backRings; ++j) {
        // Close together at the back's point, where its rounding turns fastest.
        stations.push_back(backLength * (1.0f - std::cos(static_cast<float>(j) / static_cast<float>(backRings) * kPi * 0.5f)));
    }
    for (int j = 0; j <= rings; ++j) {
        // Close together near the tip, where the section shrinks fastest.
        const float left = 1.0f - static_cast<float>(j) / static_cast<float>(rings);
        stations.push_back(backLength + (1.0f - backLength) * (1.0f - left * left));
    }
    Grid grid(segments + 1);
    std::vector<glm::vec3> back, front;
    for (std::size_t j = 0; j < stations.size(); ++j) {
        const float along = stations[j];
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            // The seam's last column exactly on its first, which the powers below would pull apart.
            const float around = i == segments ? 0.0f : u * 2.0f * kPi;
            const glm::vec3 p = point(along, around);
            if (j == 0) back.push_back(p);
            if (j + 1 == stations.size()) front.push_back(p);
            grid.add(b.vertex(p, normalAt(along, around), {u, along}));
        }
    }
    grid.stitch(b);
    if (backLength <= 0.0f) addCap(b, {0.0f, h * 0.5f, -l}, back, {0, 0, -1});
    if (end > 0.0f) addCap(b, {0.0f, tipY + (h * 0.5f - tipY) * end, l}, front, {0, 0, 1});
}

void addTaper(MeshBuilder& b, const TaperShape& s) {
    const float half = s.length * 0.5f;
    // The cone touches both balls where their normals lean by `slope` towards the thin end.
    const float slope = std::asin(std::clamp((s.bottom - s.top) / std::max(s.length, 1e-6f), -0.99f, 0.99f));
    const float meet = kPi * 0.5f - slope;  // the polar angle, from +Y, of that line
    const int rings = std::max(2, s.rings), segments = std::max(3, s.segments);
    const int topRings = std::clamp(static_cast<int>(std::lround(static_cast<float>(rings) * meet / kPi)), 1, rings - 1);
    struct Row {
        float polar, centre, radius;
    };
    std::vector<Row> rows;
    for (int j = 0; j <= topRings; ++j)
        rows.push_back({meet * static_cast<float>(j) / static_cast<float>(topRings), half, s.top});
    const int bottomRings = rings - topRings;
    for (int j = 0; j <= bottomRings; ++j) {
        rows.push_back({meet + (kPi - meet) * static_cast<float>(j) / static_cast<float>(bottomRings), -half, s.bottom});
    }
    Grid grid(segments + 1);
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(rows.size() - 1);
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float az = u * 2.0f * kPi, polar = rows[j].polar;
            glm::vec3 dir(std::sin(polar) * std::sin(az), std::cos(polar), std::sin(polar) * std::cos(az));
            if (j == 0 || j + 1 == rows.size()) dir = glm::vec3(0, j == 0 ? 1.0f : -1.0f, 0);  // exact poles
            grid.add(b.vertex(glm::vec3(0, rows[j].centre, 0) + dir * rows[j].radius, dir, {u, 1.0f - v}));
        }
    }
    grid.stitch(b);
}

void addVisor(MeshBuilder& b, const VisorShape& s) {
    const int segments = std::max(1, s.segments), rings = std::max(1, s.rings);
    const float across = glm::radians(std::clamp(s.across, 1.0f, 359.0f));
    const float low = glm::radians(std::clamp(s.low, -89.0f, 89.0f));
    const float high = glm::radians(std::clamp(s.high, glm::degrees(low) + 1.0f, 89.5f));
    // The shell's inside sinks as far into the helmet as its outside stands proud of it.
    const float outer = s.radius + s.thickness, inner = std::max(s.radius * 0.5f, s.radius - s.thickness);
    const auto surface = [&](int i, int j, float radius, glm::vec3& normal) {
        const float az = across * (static_cast<float>(i) / static_cast<float>(segments) - 0.5f);
        const float el = low + (high - low) * static_cast<float>(j) / static_cast<float>(rings);
        const glm::vec3 dir(std::cos(el) * std::sin(az), std::sin(el), -std::cos(el) * std::cos(az));
        return helmetPoint(dir, normal) * radius;
    };
    for (const float side : {1.0f, -1.0f}) {
        Grid grid(segments + 1);
        for (int j = 0; j <= rings; ++j) {
            for (int i = 0; i <= segments; ++i) {
                glm::vec3 n;
                const glm::vec3 p = surface(i, j, side > 0.0f ? outer : inner, n);
                grid.add(b.vertex(p, n * side, {static_cast<float>(i) / static_cast<float>(segments),
                                                static_cast<float>(j) / static_cast<float>(rings)}));
            }
        }
        grid.stitch(b);
    }
    // The rim round the band, facing away from it: bottom, right, top, left.
    const auto edge = [&](int i0, int j0, int i1, int j1, int inI, int inJ) {
        glm::vec3 n;
        const glm::vec3 a = surface(i0, j0, outer, n), c = surface(i1, j1, outer, n);
        const glm::vec3 away = glm::normalize((a + c) - surface(inI, inJ, outer, n) - surface(inI + i1 - i0, inJ + j1 - j0, outer, n));
        const std::uint32_t ids[4] = {b.vertex(a, away, {0, 0}), b.vertex(c, away, {1, 0}),
                                      b.vertex(surface(i1, j1, inner, n), away, {1, 1}),
                                      b.vertex(surface(i0, j0, inner, n), away, {0, 1})};
        b.quad(ids[0], ids[1], ids[2], ids[3]);
    };
    for (int i = 0; i < segments; ++i) {
        edge(i, 0, i + 1, 0, i, 1);
        edge(i, rings, i + 1, rings, i, rings - 1);
    }
    for (int j = 0; j < rings; ++j) {
        edge(0, j, 0, j + 1, 1, j);
        edge(segments, j, segments, j + 1, segments - 1, j);
    }
}

}  // namespace moto
