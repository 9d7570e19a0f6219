// The generated meshes are sound: indices in range, unit normals facing the way the triangles do,
// closed and outward where they should be, and parameters in names read or refused.
#include "platform/core/Log.h"
#include "platform/geometry/MeshLibrary.h"
#include "platform/geometry/ProceduralMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace moto::test {
namespace {

/// Edges after welding equal positions: closed means every edge a->b is met by exactly one b->a.
struct Topology {
    // Starts true and is cleared by the first edge without its single opposite.
    bool closed = true;
    // Signed: positive when the triangles wind counter-clockwise seen from outside, negative when
    // the mesh is inside out.
    double volume = 0.0;
};

// Gives equal positions one id, counts each triangle's three directed edges by those ids, and adds
// up the signed volume. Welding is needed because corners at one place may be stored several times
// with different normals or texture coordinates, which would make every hard edge look open.
Topology topologyOf(const MeshData& m) {
    std::map<std::tuple<long, long, long>, std::uint32_t> weld;
    std::vector<std::uint32_t> id(m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        // Positions are compared on a grid of 0.0001: 0.25 becomes 2500, so tiny rounding
        // differences between copies of a corner vanish.
        const glm::vec3 p = m.positions[i] * 1e4f;
        const auto key = std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
        // The size is read before the insertion, so a new position gets the next free id, 0, 1, 2
        // and so on. For a known position emplace() changes nothing and returns the entry with the
        // first id.
        id[i] = weld.emplace(key, static_cast<std::uint32_t>(weld.size())).first->second;
    }
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    Topology t;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const std::uint32_t a = id[m.indices[i]], b = id[m.indices[i + 1]], c = id[m.indices[i + 2]];
        // Direction matters: two neighbours wound the same way run along their common edge in
        // opposite directions, one a->b and the other b->a.
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) ++edges[{from, to}];
        const glm::dvec3 p0 = m.positions[m.indices[i]], p1 = m.positions[m.indices[i + 1]],
                         p2 = m.positions[m.indices[i + 2]];
        // The signed volume of the tetrahedron from the origin to this triangle. Over a closed
        // mesh the parts outside cancel, so the sum does not depend on where the origin lies.
        // Doubles keep the sum from losing small triangles.
        t.volume += glm::dot(p0, glm::cross(p1, p2)) / 6.0;
    }
    for (const auto& [edge, n] : edges) {
        auto back = edges.find({edge.second, edge.first});
        // A count above one means that triangles overlap, that one is wound the wrong way round,
        // or that more than two meet at the edge.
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
        {"roundbox", true},
        {"roundbox:x=0.4,y=0.2,z=0.6,radius=0.08,segments=4", true},
        {"roundbox:x=0.2,y=0.2,z=0.2,radius=0.5", true},
        {"roundbox:radius=0", true},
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
        {"curve:angle=-60,bank=15,ease=3,kerb=0.4", true},
        {"halfpipe", true},
        {"halfpipe:length=12,width=3,radius=2,angle=60,segments=3", true},
        {"rail", true},
        {"rail:length=20,height=1.2,posts=2", true},
        {"tyre", true},
        {"tyre:radius=3,tube=1,segments=5,sides=3", true},
        {"treadtyre", true},
        {"treadtyre:radius=0.37,width=0.09,tread=0.025,blocks=18", true},
        {"treadtyre:tread=0", true},
        {"rim", true},
        {"rim:spokes=5,cast=1,disc=0.14", true},
        {"rim:spokes=0", true},
        {"tubes", true},
        {"digits:value=7", true},
        {"digits:value=2099,width=0.3", true},
        {"tubes:points=4,radius=0.03,mirror=1,x0=0.1,y0=0,z0=0,x1=0.1,y1=0.5,z1=0.2,x2=0.2,y2=0.4,z2=0.6,x3="
         "0.2,y3=0,z3=1",
         true},
        {"pipe", true},
        {"pipe:points=4,radius=0.03,mirror=1,bend=0.1,x0=0.1,y0=0,z0=0,x1=0.1,y1=0.5,z1=0.2,x2=0.2,y2=0.4,z2=0.6,"
         "x3=0.2,y3=0,z3=1",
         true},
        // Doubling back it lies over itself (sound, but no longer closed); a repeated point, one step
        // a bend, a bend wider than the straights.
        {"pipe:points=3,x0=0,y0=0,z0=0,x1=0,y1=0.5,z1=0,x2=0,y2=0,z2=0.001", false},
        {"pipe:points=4,steps=1,bend=5,x0=0,y0=0,z0=0,x1=0,y1=0,z1=0,x2=0,y2=0.3,z2=0,x3=0.3,y3=0.3,z3=0.1", true},
        {"fairing", true},
        {"fairing:x=0.3,y=0.16,z=0.4,tip=0.8,end=0.3,power=4,segments=5,rings=2", true},
        {"fairing:tip=0,power=2", true},
        {"fairing:tip=1,end=1", true},
        {"fairing:back=0.3,end=0.2", true},
        {"fairing:back=0.9,segments=3,rings=1", true},
        {"taper", true},
        {"taper:radius=0.08,top=0.03,length=0.4,segments=5,rings=3", true},
        {"taper:radius=0.03,top=0.06", true},
        {"taper:length=0", true},
        {"visor", true},
        {"visor:radius=0.14,across=200,low=-60,high=40,segments=3,rings=1", true},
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
        {"roundbox:x=2,y=0.5,z=8,radius=0.2", {-1, -0.25f, -4}, {1, 0.25f, 4}},
        {"ramp:x=4,y=2,z=6", {-2, 0, -3}, {2, 2, 3}},
        {"plane:x=10,z=4", {-5, 0, -2}, {5, 0, 2}},
        {"cylinder:radius=1,height=3", {-1, -1.5f, -1}, {1, 1.5f, 1}},
        {"capsule:radius=0.1,height=0.5", {-0.1f, -0.25f, -0.1f}, {0.1f, 0.25f, 0.1f}},
        {"capsule:radius=1,height=1", {-1, -1, -1}, {1, 1, 1}},
        {"loop:radius=6,thickness=0.5,width=4,shift=5", {-2, 0, -6.5f}, {7, 13, 6.5f}},
        // A quarter turn to the left ends 10 m to the left and 10 m ahead; the kerbs stand 0.5 high.
        {"curve:radius=10,angle=-90,width=4,kerb=0.5", {-10, 0, -12}, {2, 0.8f, 0}},
        {"halfpipe:length=20,width=4,radius=3,thickness=0.5", {-5.5f, 0, -20}, {5.5f, 3.5f, 0}},
        {"rail:length=8,height=1,thickness=0.1", {-0.1f, 0, -4}, {0.1f, 1, 4}},
        {"tyre:radius=2,tube=0.5", {-2.5f, -0.5f, -2.5f}, {2.5f, 0.5f, 2.5f}},
        // A spiral tightening to a quarter turn in 26.9 m ends 11.78 m right and 20.96 m on, heading +X.
        {"curve:spiral=230,angle=90,width=2,segments=64", {-1, 0, -21.96f}, {11.78f, 0.3f, 0}},
        // A wheel's parts turn about X: a tyre is its radius round the axle and its width across.
        {"treadtyre:radius=0.35,width=0.12,tread=0.02", {-0.06f, -0.35f, -0.35f}, {0.06f, 0.35f, 0.35f}},
        {"tubes:points=2,radius=0.1,mirror=1,x0=0.5,y0=0,z0=0,x1=0.5,y1=1,z1=0",
         {-0.6f, 0.0f, -0.1f},
         {0.6f, 1.0f, 0.1f}},
        {"pipe:points=2,radius=0.1,mirror=1,x0=0.5,y0=0,z0=0,x1=0.5,y1=1,z1=0", {-0.6f, 0.0f, -0.1f}, {0.6f, 1.0f, 0.1f}},
        // Its full section at the back, a point at the front: the base stays at y = 0, the top at y.
        {"fairing:x=0.4,y=0.3,z=0.6,tip=0.4", {-0.2f, 0, -0.3f}, {0.2f, 0.3f, 0.3f}},
        {"fairing:x=0.4,y=0.3,z=0.6,tip=0.4,back=0.2,rings=12", {-0.2f, 0, -0.3f}, {0.2f, 0.3f, 0.3f}},
        {"taper:radius=0.1,top=0.05,length=0.5,segments=16,rings=16", {-0.1f, -0.35f, -0.1f}, {0.1f, 0.3f, 0.1f}},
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
    // Takes the highest corner at the front, because the front face has corners at the ground as
    // well.
    float heightAtFront = 0.0f;
    for (const glm::vec3& p : mesh->positions) {
        // A length of 4 puts the ends at z = -2 and 2, so 1.9 picks out the corners of one end.
        if (p.z < -1.9f) heightAtFront = std::max(heightAtFront, p.y);
        if (p.z > 1.9f) {
            EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        }
    }
    EXPECT_NEAR(heightAtFront, 2.0f, 1e-5f);
}

TEST(ProceduralMeshes, ABankedCurveLeansIntoItsTurnEitherWayAndMeetsFlatRoadsWhereItEases) {
    // At the middle of the turn the road's surface tilts toward the turn's centre; at both ends,
    // where the lean has eased out, it is level with the road before and after.
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "right" : "left");
        // The sign of the angle chooses the side: 90 turns right, -90 turns left.
        const std::string name = "curve:radius=20,angle=" + std::to_string(static_cast<int>(side * 90)) +
                                 ",width=6,bank=20,ease=8,segments=32";
        const auto mesh = buildProceduralMesh(name);
        ASSERT_NE(mesh, nullptr);
        const float r = 20.0f, half = glm::radians(45.0f);
        // The curve starts at the origin along -Z with its centre 20 to the side. Half of 90
        // degrees on, the road is at x = 20 - 20 * cos(45) = 5.86 and z = -14.14. The arc is 31.4
        // long, so this point at 15.7 is well clear of an 8 long ease and has the full bank.
        const glm::vec3 middle(side * (r - r * std::cos(half)), 0.3f, -r * std::sin(half));
        const glm::vec3 inward = glm::normalize(glm::vec3(side * r, 0.3f, 0) - middle) * glm::vec3(1, 0, 1);
        float highest = -1.0f;
        glm::vec3 topNormal(0.0f);
        for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
            const glm::vec3& p = mesh->positions[i];
            // Half the width is 3, so 3.05 takes in the cross-section at the middle. The corner
            // whose normal points most upward belongs to the riding surface, not to a side or the
            // underside.
            if (glm::length(p - middle) < 3.05f && mesh->normals[i].y > highest) {
                highest = mesh->normals[i].y;
                topNormal = mesh->normals[i];
            }
            // The first and last cross-sections lie flat: every surface corner at the same height.
            if (std::abs(p.z) < 1e-4f) {
                // The riding surface is at 0.3 and the underside at 0; any lean left here would
                // move the outer corners off both heights.
                EXPECT_TRUE(std::abs(p.y - 0.3f) < 1e-4f || std::abs(p.y) < 1e-4f) << p.y;
            }
        }
        // A surface tilted by 20 degrees has a normal with cos(20) = 0.940 upward and, as the next
        // check asks, sin(20) = 0.342 toward the centre. The sign of the second tells a lean into
        // the turn from one out of it.
        EXPECT_NEAR(highest, std::cos(glm::radians(20.0f)), 1e-3f);
        EXPECT_NEAR(glm::dot(topNormal, glm::normalize(inward)), std::sin(glm::radians(20.0f)), 1e-3f);
    }
}

TEST(ProceduralMeshes, APipeBendsRoundAnArcAtItsCorner) {
    // An L from the origin up 1 m and 1 m along +X, bent round 0.2 m: near the corner every
    // vertex is a tube's radius from the arc about (0.2, 0.8), none out at the sharp corner.
    const auto mesh = buildProceduralMesh(
        "pipe:points=3,radius=0.05,bend=0.2,steps=6,sides=12,x0=0,y0=0,z0=0,x1=0,y1=1,z1=0,x2=1,y2=1,z2=0");
    ASSERT_NE(mesh, nullptr);
    int inCorner = 0;
    for (const glm::vec3& p : mesh->positions) {
        if (p.x >= 0.2f || p.y <= 0.8f) continue;
        ++inCorner;
        const float fromArc = glm::length(glm::vec3(p.x - 0.2f, p.y - 0.8f, 0.0f));
        const float offArc = glm::length(glm::vec2(fromArc - 0.2f, p.z));
        EXPECT_NEAR(offArc, 0.05f, 1e-3f) << p.x << ", " << p.y << ", " << p.z;
    }
    EXPECT_GT(inCorner, 48) << "the bend has rings of its own";
}

TEST(ProceduralMeshes, ATapersEndsAreBallsOfItsTwoRadiiJoinedSmoothly) {
    // Every vertex lies on one of the two balls with its normal pointing from that ball's centre,
    // the cone's too: it touches both balls, so the shading runs on without a crease.
    for (const char* name : {"taper:radius=0.08,top=0.04,length=0.3", "taper:radius=0.03,top=0.06,length=0.2"}) {
        SCOPED_TRACE(name);
        const auto mesh = buildProceduralMesh(name);
        ASSERT_NE(mesh, nullptr);
        const bool thickBottom = std::string(name).find("radius=0.08") != std::string::npos;
        const float bottom = thickBottom ? 0.08f : 0.03f, top = thickBottom ? 0.04f : 0.06f;
        const float half = thickBottom ? 0.15f : 0.1f;
        for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
            const glm::vec3 p = mesh->positions[i], n = mesh->normals[i];
            const float offBottom = glm::length(p - n * bottom - glm::vec3(0, -half, 0));
            const float offTop = glm::length(p - n * top - glm::vec3(0, half, 0));
            EXPECT_LT(std::min(offBottom, offTop), 1e-4f) << "vertex " << i;
        }
    }
}

TEST(ProceduralMeshes, AVisorLiesOnItsHelmetAcrossTheFront) {
    // Its outside stands `thickness` proud of the helmet of the same radius and its inside sinks
    // as deep, so it neither floats nor disappears into the shell; all of it in front.
    const auto mesh = buildProceduralMesh("visor:radius=0.14,thickness=0.01,across=120,low=-30,high=15");
    const auto helmet = buildProceduralMesh("helmet:radius=0.14");
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(helmet, nullptr);
    int outside = 0, inside = 0;
    for (const glm::vec3& p : mesh->positions) {
        const glm::vec3 onBall = p / glm::vec3(1.0f, p.y < 0.0f ? 1.25f : 1.0f, 1.12f);
        const float r = glm::length(onBall);
        EXPECT_TRUE(std::abs(r - 0.15f) < 1e-4f || std::abs(r - 0.13f) < 1e-4f) << r;
        ++(r > 0.14f ? outside : inside);
        EXPECT_LT(p.z, 0.0f) << "behind the helmet's middle";
    }
    EXPECT_GT(outside, 0);
    EXPECT_GT(inside, 0);
    // The same shell: as far down the front as the helmet reaches, the visor stands on it.
    EXPECT_LT(mesh->boundsMin().z, helmet->boundsMin().z);
}

TEST(ProceduralMeshes, AHalfPipesWallsRiseToTheirRadiusOnBothSides) {
    const auto mesh = buildProceduralMesh("halfpipe:length=10,width=4,radius=3,thickness=0.3,segments=6");
    ASSERT_NE(mesh, nullptr);
    // Beside the floor every corner lies on a wall's circle, centred 3 m above the floor's edge: the
    // riding face at 3 m from it, the back 0.3 m further out.
    int left = 0, right = 0;
    for (const glm::vec3& p : mesh->positions) {
        // Half the floor's width is 2; the small margin leaves out the corners on the floor's own
        // edge.
        if (std::abs(p.x) <= 2.0f + 1e-4f) continue;
        // Taking |x| folds both walls onto one circle, centred at x = 2 and y = 0.3 + 3 = 3.3. A
        // corner at (5, 3.3) is 3 away and lies on the riding face; one at (5.3, 3.3) is on the
        // back.
        const float fromCentre = glm::length(glm::vec2(std::abs(p.x) - 2.0f, p.y - 3.3f));
        EXPECT_TRUE(std::abs(fromCentre - 3.0f) < 1e-3f || std::abs(fromCentre - 3.3f) < 1e-3f) << fromCentre;
        ++(p.x < 0.0f ? left : right);
    }
    EXPECT_EQ(left, right);
    // Makes sure the loop really had wall corners to check, as equal counts of zero would pass.
    EXPECT_GT(left, 24);
}

TEST(ProceduralMeshes, AMeshNamesProblemsAreToldWithoutALogLine) {
    struct Case {
        const char* name;
        const char* says;  // empty: sound
    };
    const Case cases[] = {
        {"box:x=-1", "mesh \"box:x=-1\": x must be a number from 0.001 to 10000"},
        {"ramp:y=nan", "y must be a number"},
        {"halfpipe:angle=120", "angle must be a number from 1 to 90"},
        {"curve:angle=0.5", "angle must turn at least 1 degree"},
        {"curve:radius=2,angle=90,ease=2", "ease and easeout must add up to at most the curve's length"},
        {"curve:radius=20,angle=90,ease=10,easeout=25", "ease and easeout must add up to at most"},
        {"rail:posts=1", "posts must be a whole number from 2 to 1024"},
        {"tyre:colour=2", "unknown parameter \"colour\" (this mesh takes radius, tube, segments, sides)"},
        {"rim:radius=0.2,hub=0.2", "hub must be under two thirds of the radius"},
        {"treadtyre:radius=0.1,section=0.2", "section and tread must fit inside the radius"},
        {"tubes:points=9", "points must be a whole number from 2 to 8"},
        {"pipe:steps=0", "steps must be a whole number from 1 to 32"},
        {"taper:radius=0.1,top=0.02,length=0.05", "length must be more than the radii differ"},
        {"visor:low=20,high=10", "high must be above low"},
        {"fairing:tip=2", "tip must be a number from 0 to 1"},
        {"curve:angle=-90,bank=12,ease=4,kerb=0.3", ""},
        {"teapot:x=-1", ""},  // not made here: the library says so when it is looked up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const std::string problems = proceduralMeshProblems(c.name);
        EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
        if (*c.says == 0) {
            EXPECT_EQ(problems, "");
        } else {
            EXPECT_NE(problems.find(c.says), std::string::npos) << problems;
        }
        // Asked again, the same answer.
        EXPECT_EQ(proceduralMeshProblems(c.name), problems);
    }
}

TEST(ProceduralMeshes, BadParametersAreOneErrorEachAndKeepTheDefault) {
    struct Case {
        const char* name;
        const char* expected;  // a closed mesh equal to this one
        int errors;
    };
    // Each bad parameter counts by itself: a value that is no number and an unknown name make two
    // errors. In the curve only the ease is dropped, while its valid radius and kerb stay.
    const Case cases[] = {
        {"box:x=-1", "box", 1},
        {"box:x=abc,colour=3", "box", 2},
        {"sphere:segments=2.5", "sphere", 1},
        {"loop:radius=", "loop", 1},
        {"curve:radius=2,ease=2,kerb=0.2", "curve:radius=2,kerb=0.2", 1},
        {"cylinder:segments=3", "cylinder:segments=3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const auto mesh = buildProceduralMesh(c.name);
        // Built while the log is still captured, so an expected name has to be sound itself or its
        // errors would count too.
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
    // The same pointer shows that the mesh was kept and not built again. The whole name is the
    // key, so the plain loop below is another mesh.
    EXPECT_EQ(library.get("loop:radius=8"), a);
    EXPECT_NE(library.get("loop"), a);
    // Capturing starts after the valid lookups, so the one error belongs to the unknown name.
    LogCapture log;
    EXPECT_EQ(library.get("teapot"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace moto::test
