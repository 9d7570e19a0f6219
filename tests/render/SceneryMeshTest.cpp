// The far scenery's meshes: sound faces standing on the ground, clear of the ring's middle where the
// track lies, and the lit windows and the lava laid on the very pieces they belong to.
#include "platform/geometry/ProceduralMeshes.h"

#include <gtest/gtest.h>

#include <string>

namespace moto::test {
namespace {

constexpr int kShapes = 8;

std::string ringOf(int shape, int count, int seed) {
    return "scenery:shape=" + std::to_string(shape) + ",count=" + std::to_string(count) +
           ",rx=600,rz=400,depth=50,size=100,height=60,vary=0.3,seed=" + std::to_string(seed);
}

TEST(SceneryMeshes, EveryShapeStandsOnTheGroundOutsideTheRingsMiddle) {
    // Pieces reach at most this far in from their centres (a dune's length, its jagged foot).
    const float reach = 100.0f * 1.3f * 0.5f * 2.6f;
    for (int shape = 0; shape < kShapes; ++shape) {
        SCOPED_TRACE(shape);
        const auto mesh = buildProceduralMesh(ringOf(shape, 24, 3));
        ASSERT_NE(mesh, nullptr);
        ASSERT_TRUE(mesh->isValid());
        ASSERT_GT(mesh->triangleCount(), 0u);
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const glm::vec3& a = mesh->positions[mesh->indices[i]];
            const glm::vec3 face = glm::cross(mesh->positions[mesh->indices[i + 1]] - a,
                                              mesh->positions[mesh->indices[i + 2]] - a);
            ASSERT_GT(glm::dot(face, mesh->normals[mesh->indices[i]]), 0.0f) << "triangle " << i / 3;
        }
        for (const glm::vec3& p : mesh->positions) {
            const float inner = (p.x / (600.0f - reach)) * (p.x / (600.0f - reach)) +
                                (p.z / (400.0f - reach)) * (p.z / (400.0f - reach));
            ASSERT_GT(inner, 1.0f) << "a piece reaches into the middle at " << p.x << ", " << p.z;
            // At most the tallest piece, and lava a hair proud of its volcano.
            ASSERT_LE(p.y, 60.0f * 1.3f * 1.02f);
        }
        // Windows and lava lie on their pieces; everything else has its feet under the ground.
        if (shape != 6 && shape != 7) {
            EXPECT_LT(mesh->boundsMin().y, 0.0f);
        }
    }
}

TEST(SceneryMeshes, WindowsLightTheirTowersAndLavaRunsDownItsVolcano) {
    struct Case {
        int pieces, dressing;
        float proud;  // how far the dressing may stand off its piece's bounds
    };
    const Case cases[] = {{3, 6, 0.5f}, {5, 7, 5.0f}};
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << "shape " << c.dressing << " seed " << seed);
            const auto piece = buildProceduralMesh(ringOf(c.pieces, 1, seed));
            const auto dressing = buildProceduralMesh(ringOf(c.dressing, 1, seed));
            ASSERT_GT(dressing->triangleCount(), 0u);
            const glm::vec3 low = piece->boundsMin() - glm::vec3(c.proud);
            const glm::vec3 high = piece->boundsMax() + glm::vec3(c.proud);
            for (const glm::vec3& p : dressing->positions) {
                ASSERT_TRUE(glm::all(glm::greaterThanEqual(p, low)) && glm::all(glm::lessThanEqual(p, high)))
                    << "off its piece at " << p.x << ", " << p.y << ", " << p.z;
            }
        }
    }
}

}  // namespace
}  // namespace moto::test
