// Merged meshes in a real window under Xvfb: the same picture as the pieces drawn one by one, in
// fewer draws, and the pieces drawn on their own again as soon as one of them moves or goes.
#include "platform/app/DesktopBackend.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBatcher.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkyRotator.h"
#include "render/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <functional>

namespace moto::test {
namespace {

const std::string kAssets = std::string(MOTO_SOURCE_DIR) + "/assets";

/// How many channels of two pictures of one size differ by more than a rounding step.
int differingChannels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return 1 << 30;
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += std::abs(a[i] - b[i]) > 6;
    return count;
}

// Corners baked on the processor and on the GL round differently: a pixel on an edge may fall to
// the other side. A face turned away or shaded wrong changes thousands.
constexpr int kEdgePixels = 120;

class MeshBatcherTest : public testing::Test {
protected:
    void SetUp() override {
        MOTO_REQUIRE_XVFB();
        registerRenderTypes(Registry::global());
        registerAudioTypes(Registry::global());
        engine = std::make_unique<Engine>(kAssets);
        WindowSettings window;
        window.title = "batch test";
        window.width = 320;
        window.height = 180;
        window.vsync = false;
        std::string error;
        backend = DesktopBackend::create(*engine, window, error);
        ASSERT_NE(backend, nullptr) << error;
        backend->renderer().setQuality(QualityLevel::High);  // with the sun's shadow

        GameObject& light = engine->createObject("Sun");
        light.transform().setPosition({0, 10, 0});
        light.transform().lookAt(glm::vec3(0, 10, 0) + glm::vec3(0.3f, -1.0f, 0.2f));
        light.addComponent<Light>();
        GameObject& eye = engine->createObject("Camera");
        eye.transform().setPosition({6.0f, 4.0f, 7.0f});
        eye.transform().lookAt({0, 0.5f, 0});
        eye.addComponent<Camera>();
        red = material("Red", {0.85f, 0.15f, 0.1f, 1.0f});
        grey = material("Grey", {0.6f, 0.62f, 0.65f, 1.0f});
        root = &engine->createObject("Pieces");
        piece("Ground", "plane:x=14,z=14,segments=2", grey, {0, 0, 0});
        piece("Box", "box", red, {-1.5f, 0.5f, 0});
        GameObject& turned = piece("Turned", "box:x=0.6,y=1.4,z=0.8", red, {1.2f, 0.7f, -1.0f});
        turned.transform().setLocalRotation(glm::quat(glm::vec3(0.3f, 0.8f, 0.1f)));
        // Mirrored: its triangles turn round, and must still face out once merged.
        GameObject& mirrored = piece("Mirrored", "wedge", grey, {0.2f, 0.5f, 1.6f});
        mirrored.transform().setLocalScale({-1.0f, 1.0f, 1.5f});
        GameObject& group = engine->createObject("Stand", root);
        group.transform().setLocalPosition({0.0f, 0.0f, -2.5f});
        group.transform().setLocalScale({1.5f, 1.5f, 1.5f});
        piece("Post", "cylinder:radius=0.2,height=1.2,segments=12", red, {0, 0.6f, 0}, &group);
    }

    void TearDown() override {
        backend.reset();
        engine.reset();
    }

    Material* material(const char* name, glm::vec4 color) {
        GameObject& holder = engine->createObject(name);
        auto* m = holder.addComponent<Material>();
        m->color = color;
        return m;
    }

    GameObject& piece(const char* name, const char* mesh, Material* m, glm::vec3 at, GameObject* parent = nullptr) {
        GameObject& o = engine->createObject(name, parent ? parent : root);
        o.transform().setLocalPosition(at);
        auto* r = o.addComponent<MeshRenderer>();
        r->setMesh(mesh);
        r->setSharedMaterial(m);
        return o;
    }

    /// One batcher over all the pieces: they lie either side of the origin, so no cells.
    MeshBatcher* batchAll() {
        auto* b = root->addComponent<MeshBatcher>();
        b->cellSize = 0.0f;
        return b;
    }

    std::vector<std::uint8_t> frame() {
        engine->tick(0.02f);
        int w = 0, h = 0;
        return backend->renderer().capture(w, h);
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<DesktopBackend> backend;
    Material* red = nullptr;
    Material* grey = nullptr;
    GameObject* root = nullptr;
};

TEST_F(MeshBatcherTest, StillPiecesDrawTheSamePictureInOneDrawPerMaterial) {
    const auto alone = frame();
    const RenderStats before = backend->renderer().stats();
    auto* batcher = batchAll();
    const auto merged = frame();
    const RenderStats after = backend->renderer().stats();
    EXPECT_LE(differingChannels(alone, merged), kEdgePixels);
    // Five pieces of two materials: the sky and two merged meshes; one merged caster per cascade.
    const int cascades = RenderQuality::settingsFor(QualityLevel::High).shadowCascades;
    EXPECT_EQ(before.drawCalls, 6);
    EXPECT_EQ(after.drawCalls, 3);
    EXPECT_EQ(before.shadowDrawCalls, 5 * cascades);
    EXPECT_EQ(after.shadowDrawCalls, cascades);
    EXPECT_EQ(after.triangles, before.triangles);
    EXPECT_EQ(batcher->mergedGroups(), 3);

    // Switched off, it hands every piece back.
    batcher->setEnabled(false);
    EXPECT_LE(differingChannels(alone, frame()), kEdgePixels);
    EXPECT_EQ(backend->renderer().stats().drawCalls, 6);
}

TEST_F(MeshBatcherTest, APieceThatChangesIsDrawnOnItsOwnAndTheRestStayMerged) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> change;
    };
    const Case cases[] = {
        {"moved", [](GameObject& o) { o.transform().setLocalPosition({-2.5f, 0.5f, 1.5f}); }},
        {"switched off", [](GameObject& o) { o.setActive(false); }},
        {"given another material",
         [this](GameObject& o) { o.getComponent<MeshRenderer>()->setSharedMaterial(grey); }},
        {"given another mesh", [](GameObject& o) { o.getComponent<MeshRenderer>()->setMesh("sphere"); }},
    };
    batchAll();
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* box = root->find("Box");
        const glm::vec3 at = box->transform().localPosition();
        c.change(*box);
        const auto merged = frame();
        const int draws = backend->renderer().stats().drawCalls;
        root->getComponent<MeshBatcher>()->setEnabled(false);
        EXPECT_LE(differingChannels(frame(), merged), kEdgePixels) << "the change is not seen as it is without merging";
        // The red group (box, turned box, post) goes back to its pieces; the grey one stays merged.
        EXPECT_GE(draws, 4);
        EXPECT_LE(draws, 5);
        // Put back, the box merges again.
        box->setActive(true);
        box->transform().setLocalPosition(at);
        box->getComponent<MeshRenderer>()->setSharedMaterial(red);
        box->getComponent<MeshRenderer>()->setMesh("box");
        root->getComponent<MeshBatcher>()->setEnabled(true);
        frame();
        EXPECT_EQ(backend->renderer().stats().drawCalls, 3);
    }
}

TEST_F(MeshBatcherTest, PiecesBelowAMovingObjectAreLeftAlone) {
    // Anything but colliders and looks may move its object: its pieces keep their own draws.
    root->find("Stand")->addComponent<SkyRotator>();
    batchAll();
    frame();
    EXPECT_EQ(backend->renderer().stats().drawCalls, 4);  // sky, grey, red, and the post on its own
}

TEST_F(MeshBatcherTest, BakedEveryFrameMovingPartsAreSeenWhereTheyAre) {
    auto* batcher = batchAll();
    batcher->everyFrame = true;
    frame();
    GameObject* stand = root->find("Stand");
    GameObject* post = root->find("Stand/Post");
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        stand->transform().setLocalRotation(glm::quat(glm::vec3(0.0f, 0.5f * static_cast<float>(step), 0.0f)));
        post->transform().setLocalPosition({0.3f * static_cast<float>(step), 0.6f, 0.0f});
        const auto merged = frame();
        EXPECT_EQ(backend->renderer().stats().drawCalls, 3) << "a moving part broke its group";
        batcher->setEnabled(false);
        EXPECT_LE(differingChannels(frame(), merged), kEdgePixels);
        batcher->setEnabled(true);
    }
    // A part that goes away regroups the rest.
    root->find("Box")->setActive(false);
    const auto without = frame();
    batcher->setEnabled(false);
    EXPECT_LE(differingChannels(frame(), without), kEdgePixels);
}

TEST_F(MeshBatcherTest, BakedEveryFramePartsThatStayAreBakedOnceAndFollowTheirObject) {
    auto* batcher = batchAll();
    batcher->everyFrame = true;
    frame();
    GameObject* post = root->find("Stand/Post");
    struct Step {
        const char* what;
        glm::vec3 rootAt;
        glm::vec3 postAt;
        long baked;  // pieces baked again for the frame
    };
    // The post is in the red group and in the shadow map's group; the rest stays as baked.
    const Step steps[] = {
        {"only the post moves", {0, 0, 0}, {0.4f, 0.6f, 0.0f}, 2},
        {"nothing moves", {0, 0, 0}, {0.4f, 0.6f, 0.0f}, 0},
        {"the whole object moves", {0.8f, 0.0f, -0.5f}, {0.4f, 0.6f, 0.0f}, 0},
        {"both move", {-0.6f, 0.3f, 0.4f}, {-0.3f, 0.9f, 0.2f}, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        root->transform().setLocalPosition(s.rootAt);
        post->transform().setLocalPosition(s.postAt);
        const long before = batcher->bakedPieces();
        const auto merged = frame();
        EXPECT_EQ(batcher->bakedPieces() - before, s.baked);
        EXPECT_EQ(backend->renderer().stats().drawCalls, 3);
        batcher->setEnabled(false);
        EXPECT_LE(differingChannels(frame(), merged), kEdgePixels) << "a part is not drawn where it is";
        batcher->setEnabled(true);
    }
}

TEST_F(MeshBatcherTest, AMergedStretchFeedsTheGlOnlyThePiecesInSight) {
    // A row of balls behind the camera, merged with the red pieces in front of it.
    for (int i = 0; i < 8; ++i) piece("Behind", "sphere", red, {4.0f, 0.5f, 20.0f + 4.0f * static_cast<float>(i)});
    const auto alone = frame();
    const RenderStats before = backend->renderer().stats();
    batchAll();
    const auto merged = frame();
    const RenderStats after = backend->renderer().stats();
    EXPECT_LE(differingChannels(alone, merged), kEdgePixels);
    EXPECT_EQ(after.drawCalls, 3);
    EXPECT_EQ(after.triangles, before.triangles) << "pieces out of sight were drawn with the merged mesh";
    EXPECT_LE(after.shadowTriangles, before.shadowTriangles);
}

TEST_F(MeshBatcherTest, AMergedMeshIsDrawnWhereItsPiecesWereAmongTheOtherDraws) {
    // A red sheet in the very place of the grey ground, drawn after it and left to draw on its own:
    // at equal depth the first drawn stays, so the ground must still be drawn first once merged.
    GameObject& sheet = engine->createObject("Sheet");
    sheet.addComponent<SkyRotator>()->degreesPerSecond = 0.0f;
    auto* r = sheet.addComponent<MeshRenderer>();
    r->setMesh("plane:x=14,z=14,segments=2");
    r->setSharedMaterial(red);
    const auto alone = frame();
    batchAll();
    EXPECT_LE(differingChannels(alone, frame()), kEdgePixels) << "the merged ground was drawn after the sheet";
}

}  // namespace
}  // namespace moto::test
