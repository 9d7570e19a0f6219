// The generated meshes are sound: indices in range, unit normals facing the way the triangles do,
// closed and outward where they should be, and parameters in names read or refused.
#include "platform/core/Log.h"
#include "platform/geometry/MeshLibrary.h"
#include "platform/geometry/ProceduralMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace moto::test {
namespace {

/// Edges after welding equal positions: closed means every edge a->b is met by exactly one b->a.
struct Topology {
    bool closed = true;
    double volume = 0.0;
};

Topology topologyOf(const MeshData& m) {
    std::map<std::tuple<long, long, long>, std::uint32_t> weld;
    std::vector<std::uint32_t> id(m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3 p = m.positions[i] * 1e4f;
        const auto key = std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
        id[i] = weld.emplace(key, static_cast<std::uint32_t>(weld.size())).first->second;
    }
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    Topology t;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const std::uint32_t a = id[m.indices[i]], b = id[m.indices[i + 1]], c = id[m.indices[i + 2]];
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) ++edges[{from, to}];
        const glm::dvec3 p0 = m.positions[m.indices[i]], p1 = m.positions[m.indices[i + 1]],
                         p2 = m.positions[m.indices[i + 2]];
        t.volume += glm::dot(p0, glm::cross(p1, p2)) / 6.0;
    }
    for (const auto& [edge, n] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (n != 1 || back == edges.end() || back->second != 1) t.closed = false;
    }
    return t;
}

TEST(ProceduralMeshes, EveryFamilyIsSound) {
    struct Case {
        const char* name;
        bool closed;
    };
    const Case cases[] = {
        {"box", true},
        {"box:x=2,y=0.5,z=8", true},
        {"plane", false},
        {"plane:x=4,z=2,segments=3", false},
        {"ramp", true},
        {"wedge:x=3,y=2,z=6", true},
        {"cylinder", true},
        {"cylinder:radius=2,height=0.2,segments=5", true},
        {"sphere", true},
        {"sphere:segments=7,rings=3", true},
        {"curve", true},
        {"curve:radius=3,angle=180,segments=5", true},
        {"loop", true},
        {"loop:radius=6,width=4,segments=64", true},
        {"capsule", true},
        {"capsule:radius=0.1,height=0.5,segments=5,rings=3", true},
        {"capsule:radius=1,height=1", true},
        {"helmet", true},
        {"helmet:radius=0.2,segments=9,rings=5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = buildProceduralMesh(c.name);
        ASSERT_NE(mesh, nullptr);
        ASSERT_TRUE(mesh->isValid());
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const glm::vec3& a = mesh->positions[mesh->indices[i]];
            const glm::vec3 face = glm::cross(mesh->positions[mesh->indices[i + 1]] - a,
                                              mesh->positions[mesh->indices[i + 2]] - a);
            const glm::vec3 normals = mesh->normals[mesh->indices[i]] + mesh->normals[mesh->indices[i + 1]] +
                                      mesh->normals[mesh->indices[i + 2]];
            ASSERT_GT(glm::dot(face, normals), 0.0f) << "triangle " << i / 3 << " faces against its normals";
        }
        for (const glm::vec3& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        const Topology t = topologyOf(*mesh);
        if (c.closed) {
            EXPECT_TRUE(t.closed);
            EXPECT_GT(t.volume, 0.0) << "a closed mesh must face outwards";
        }
    }
}

TEST(ProceduralMeshes, SizesInTheNameShapeTheMesh) {
    struct Case {
        const char* name;
        glm::vec3 min, max;
    };
    const Case cases[] = {
        {"box:x=2,y=0.5,z=8", {-1, -0.25f, -4}, {1, 0.25f, 4}},
        {"ramp:x=4,y=2,z=6", {-2, 0, -3}, {2, 2, 3}},
        {"plane:x=10,z=4", {-5, 0, -2}, {5, 0, 2}},
        {"cylinder:radius=1,height=3", {-1, -1.5f, -1}, {1, 1.5f, 1}},
        {"capsule:radius=0.1,height=0.5", {-0.1f, -0.25f, -0.1f}, {0.1f, 0.25f, 0.1f}},
        {"capsule:radius=1,height=1", {-1, -1, -1}, {1, 1, 1}},
        {"loop:radius=6,thickness=0.5,width=4,shift=5", {-2, 0, -6.5f}, {7, 13, 6.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = buildProceduralMesh(c.name);
        ASSERT_NE(mesh, nullptr);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mesh->boundsMin()[k], c.min[k], 0.02f) << "axis " << k;
            EXPECT_NEAR(mesh->boundsMax()[k], c.max[k], 0.02f) << "axis " << k;
        }
    }
}

TEST(ProceduralMeshes, TheRampRisesTowardsForward) {
    // The bike rides along -Z: the slope's high edge is at -Z and its surface faces the rider.
    const auto mesh = buildProceduralMesh("ramp:y=2,z=4");
    ASSERT_NE(mesh, nullptr);
    float heightAtFront = 0.0f;
    for (const glm::vec3& p : mesh->positions) {
        if (p.z < -1.9f) heightAtFront = std::max(heightAtFront, p.y);
        if (p.z > 1.9f) {
            EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        }
    }
    EXPECT_NEAR(heightAtFront, 2.0f, 1e-5f);
}

TEST(ProceduralMeshes, BadParametersAreOneErrorEachAndKeepTheDefault) {
    struct Case {
        const char* name;
        const char* expected;  // a closed mesh equal to this one
        int errors;
    };
    const Case cases[] = {
        {"box:x=-1", "box", 1},
        {"box:x=abc,colour=3", "box", 2},
        {"sphere:segments=2.5", "sphere", 1},
        {"loop:radius=", "loop", 1},
        {"cylinder:segments=3", "cylinder:segments=3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const auto mesh = buildProceduralMesh(c.name);
        const auto reference = buildProceduralMesh(c.expected);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(log.count(LogLevel::Error), c.errors) << log.all();
        EXPECT_EQ(mesh->positions.size(), reference->positions.size());
    }
}

TEST(ProceduralMeshes, TheLibraryBuildsEachNameOnceAndRefusesUnknownFamilies) {
    MeshLibrary library;
    addProceduralMeshes(library);
    const auto a = library.get("loop:radius=8");
    EXPECT_EQ(library.get("loop:radius=8"), a);
    EXPECT_NE(library.get("loop"), a);
    LogCapture log;
    EXPECT_EQ(library.get("teapot"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace moto::test
