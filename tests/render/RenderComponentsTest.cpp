// The render components without a renderer: own material copies, the sky, particles, the grade's
// settings, the demo scene.
#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneBuilder.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiTypes.h"

#include <gtest/gtest.h>

namespace moto::test {
namespace {

// Runs the render components through Engine::tick with no window open and checks the state they
// keep: material copies, the sky's rotation, particles, the grade's switch, the demo scene's
// objects. The fixture registers the component types before a scene file is loaded, so that the
// file can name them. A fixture test makes objects or loads a scene, moves the clock on with
// frames() and reads the components back. The plain tests at the end need no engine: they call the
// static functions of RenderQuality and ProceduralTextures.
const std::string kAssets = std::string(MOTO_SOURCE_DIR) + "/assets";

class RenderComponents : public testing::Test {
protected:
    RenderComponents() : engine(kAssets) {
        registerRenderTypes(Registry::global());
        registerUiTypes(Registry::global());  // the demo scene has an interface panel
        registerAudioTypes(Registry::global());
    }

    // The step is fixed, so n frames are n * dt seconds of game time however fast the machine is:
    // 50 frames at the default 0.02 make one second.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.tick(dt);
    }

    Engine engine;
};

// sharedMaterial() returns what was assigned, while the first material() call copies it into a new
// component on the renderer's own object and keeps using that. B never asks for its own, so it
// stays on the shared one.
TEST_F(RenderComponents, AnOwnMaterialIsACopyThatChangesNoOtherRenderer) {
    GameObject& shared = engine.createObject("Track");
    Material* track = shared.addComponent<Material>();
    track->texture = "builtin/arrows";
    track->color = {1, 0, 0, 1};
    MeshRenderer* a = engine.createObject("A").addComponent<MeshRenderer>();
    MeshRenderer* b = engine.createObject("B").addComponent<MeshRenderer>();
    a->setSharedMaterial(track);
    b->setSharedMaterial(track);

    Material* own = a->material();
    ASSERT_NE(own, track);
    EXPECT_EQ(&own->gameObject(), &a->gameObject());
    EXPECT_EQ(own->texture, "builtin/arrows");
    EXPECT_EQ(own->color, glm::vec4(1, 0, 0, 1));
    // A second copy here would lose whatever was written to the first, such as the scrolling
    // offset below.
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    // A scrolling texture, as the arrow props do every frame.
    for (int i = 1; i <= 3; ++i) own->textureOffset.x = -0.5f * static_cast<float>(i);
    // The last pass writes -0.5 * 3 = -1.5. The shared offset, still zero on the next line, shows
    // that the writes reached the copy alone.
    EXPECT_EQ(own->textureOffset, glm::vec2(-1.5f, 0.0f));
    EXPECT_EQ(track->textureOffset, glm::vec2(0.0f));
    EXPECT_EQ(b->sharedMaterial(), track);
    // A renderer with no material at all gets a fresh one of its own.
    MeshRenderer* c = engine.createObject("C").addComponent<MeshRenderer>();
    EXPECT_EQ(c->sharedMaterial(), nullptr);
    ASSERT_NE(c->material(), nullptr);
    // Asking for an own material changes what the renderer holds, so sharedMaterial() is no longer
    // null afterwards.
    EXPECT_EQ(c->sharedMaterial(), c->material());
}

// skybox() has two sources: a material set by hand, which wins while it lives, and the one the
// scene's Skybox names.
TEST_F(RenderComponents, TheSkyIsSetByHandOrByASkybox) {
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    ASSERT_TRUE(engine.scenes().loadNow(std::string(MOTO_TEST_DIR) + "/fixtures/sky.json").ok);
    Material* scene = engine.find("Sky")->getComponent<Material>();
    EXPECT_EQ(RenderSettings::skybox(), scene);
    frames(50);  // one second at 4 degrees a second
    // 50 frames of 0.02 s at 4 degrees a second give 4 degrees; the tolerance covers the rounding
    // of fifty small additions.
    EXPECT_NEAR(scene->getFloat("_Rotation"), 4.0f, 1e-3f);
    engine.time().setTimeScale(0.0f);
    frames(50);
    EXPECT_NEAR(scene->getFloat("_Rotation"), 4.0f, 1e-3f) << "a paused game does not turn the sky";

    Material* other = engine.find("Night")->getComponent<Material>();
    RenderSettings::setSkybox(other);
    EXPECT_EQ(RenderSettings::skybox(), other);
    other->setFloat("_Rotation", 90.0f);
    EXPECT_EQ(other->getFloat("_Rotation"), 90.0f);
    // A frame runs between the destruction and the question, so the fallback is checked after a
    // tick and not straight after destroy().
    engine.destroy(other->gameObject());
    frames(1);
    EXPECT_EQ(RenderSettings::skybox(), scene) << "a destroyed sky falls back to the scene's Skybox";
}

TEST_F(RenderComponents, ParticlesFollowTheGameClock) {
    ParticleEffect* fx = engine.createObject("Sparks").addComponent<ParticleEffect>();
    // With bursts off, the rate is the one source of particles. Lives of 10 s outlast the 2.4 s of
    // frames run before Clear, so until then the count can change through emission alone.
    fx->emissionRate = 50.0f;
    fx->lifetime = 10.0f;
    fx->burstCount = 0;
    frames(50);
    EXPECT_TRUE(fx->isPlaying());
    // 50 a second for one second; the tolerance of one allows for a particle that falls due right
    // at the last frame.
    EXPECT_NEAR(fx->particleCount(), 50, 1);
    // Copied as a value, so the later comparison is with the old place and not with the effect's
    // current data.
    const glm::vec3 before = fx->particles().position(0);
    engine.time().setTimeScale(0.0f);
    frames(20);
    EXPECT_NEAR(fx->particleCount(), 50, 1);
    EXPECT_EQ(fx->particles().position(0), before) << "paused particles stand still";
    engine.time().setTimeScale(1.0f);
    // The clock runs again for a full second: had emission gone on, the count would be near 100.
    fx->Stop();
    frames(50);
    EXPECT_NEAR(fx->particleCount(), 50, 1) << "stopping ends emission, not the particles";
    // Called by name through the engine. Unlike Stop(), it removes the living particles, and does
    // so without waiting for a frame.
    engine.callOperation(fx->gameObject(), "Clear");
    EXPECT_EQ(fx->particleCount(), 0);

    // Presets are fields too; a burst effect emits in bursts.
    fx->setPreset("fireworks");
    fx->Play();
    frames(1);
    // The effect was empty, so a single frame's emission is the whole count, and it has to match
    // the burst exactly.
    EXPECT_EQ(fx->particleCount(), fx->burstCount);
    LogCapture log;
    fx->setPreset("confetti");
    // An unknown preset is one error and leaves the former preset's name in place.
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_EQ(fx->preset(), "fireworks");
}

TEST_F(RenderComponents, ParticlesDieAtTheEndOfTheirOwnLivesInAnyOrderAndTheLivingKeepTheirs) {
    // Long and short lives taken in turns: the short-lived, among them the youngest at the back, end
    // first, and every quantity of the long-lived stays with its own particle.
    const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), grey(0.5f, 0.5f, 0.5f, 1);
    const struct {
        float lifetime;
        glm::vec4 color;
        bool outlives;
    } batches[] = {{10.0f, red, true}, {0.1f, green, false}, {10.0f, blue, true}, {0.1f, grey, false}};
    // Before these frames the green particles are about 0.03 s old and the grey 0.01 s. Frames of
    // 0.02 s end the green in the fourth and the grey in the fifth; a frame of 0.25 s ends both
    // batches at once.
    for (const float dt : {0.02f, 0.25f}) {
        SCOPED_TRACE(testing::Message() << "frames of " << dt << " s");
        ParticleEffect* fx = engine.createObject("Puffs").addComponent<ParticleEffect>();
        // Emission off leaves Emit() as the one source, and no gravity keeps the flight straight,
        // which the check of position against velocity and age relies on.
        fx->Stop();
        fx->emissionRate = 0.0f;
        fx->gravity = 0.0f;
        fx->spreadAngle = 180.0f;
        fx->endColor = {1, 1, 1, 1};
        std::vector<glm::vec4> survivors;
        for (const auto& b : batches) {
            // Lifetime and colour apply to particles emitted from now on; those already flying
            // keep the values they started with.
            fx->lifetime = b.lifetime;
            fx->startColor = b.color;
            fx->Emit(5);
            if (b.outlives) survivors.insert(survivors.end(), 5, b.color);
            frames(1, 0.01f);
        }
        // Four batches of five. The four frames of 0.01 s add up to less than the short life of
        // 0.1 s, so nobody has died yet.
        ASSERT_EQ(fx->particleCount(), 20);
        // Rounded up so that at least 0.3 s pass: with 0.25 s frames, 0.3 / 0.25 = 1.2 becomes two
        // frames.
        frames(static_cast<int>(std::ceil(0.3f / dt)), dt);
        const ParticleEffect::Particles ps = fx->particles();
        // The stored colour is the start colour, not one blended towards the white endColor. Reds
        // must come before blues; the order within a batch is not checked here.
        EXPECT_EQ(std::vector<glm::vec4>(ps.color.begin(), ps.color.end()), survivors);
        for (std::size_t i = 0; i < ps.size(); ++i) {
            EXPECT_LT(ps.age[i], ps.lifetime[i]);
            // From the origin at their own speed, all the time they lived.
            EXPECT_NEAR(glm::length(ps.position(i) - ps.velocity(i) * ps.age[i]), 0.0f, 1e-3f) << i;
            // A particle standing at the origin would pass the check above whatever its age, so it
            // must really be moving.
            EXPECT_GT(glm::length(ps.velocity(i)), 1.0f) << i;
        }
        engine.destroy(fx->gameObject());
        frames(1);
    }
}

// A position worked out anew from the start point and the whole age would apply a changed gravity
// to the flight already behind it, and the particle would jump.
TEST_F(RenderComponents, ParticlesFlyOnFromWhereTheyAreWhenGravityOrDragChangeInFlight) {
    ParticleEffect* fx = engine.createObject("Drops").addComponent<ParticleEffect>();
    fx->Stop();
    fx->gravity = 0.0f;
    fx->drag = 0.0f;
    // The test runs 30 + 5 * 6 = 60 frames, 1.2 s, so nobody dies and index i stays the same
    // particle throughout.
    fx->lifetime = 10.0f;
    fx->Emit(8);
    frames(30);
    const struct {
        float gravity, drag;
    } turns[] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {-0.2f, 0.3f}};
    const float dt = 0.02f;
    for (const auto& turn : turns) {
        SCOPED_TRACE(testing::Message() << "gravity " << turn.gravity << ", drag " << turn.drag);
        std::vector<glm::vec3> before;
        for (std::size_t i = 0; i < fx->particles().size(); ++i) before.push_back(fx->particles().position(i));
        fx->gravity = turn.gravity;
        fx->drag = turn.drag;
        frames(1, dt);
        const ParticleEffect::Particles ps = fx->particles();
        ASSERT_EQ(ps.size(), before.size());
        for (std::size_t i = 0; i < ps.size(); ++i) {
            // One frame on at the speed it has now, not a jump by all it flew so far.
            EXPECT_NEAR(glm::distance(ps.position(i), before[i] + ps.velocity(i) * dt), 0.0f, 1e-4f) << i;
        }
        // Some more frames let the new values act on the velocity, so the next change meets
        // particles in a different flight.
        frames(5, dt);
    }
}

TEST_F(RenderComponents, TheGradeKeepsItsSettingsAndSwitchesHeadless) {
    ASSERT_TRUE(engine.scenes().loadNow(std::string(MOTO_TEST_DIR) + "/fixtures/graded.json").ok);
    // The fixture's grade is switched off, so the search has to be told to include such
    // components; the search at the end does without that.
    PostProcessing* grade = engine.findObjectOfType<PostProcessing>(true);
    ASSERT_NE(grade, nullptr);
    EXPECT_FALSE(grade->enabled());
    EXPECT_EQ(grade->saturation, 0.0f);
    EXPECT_EQ(grade->contrast, 1.0f);
    grade->setEnabled(!grade->enabled());
    frames(2);
    EXPECT_TRUE(grade->isActiveAndEnabled());
    EXPECT_EQ(engine.findObjectOfType<PostProcessing>(), grade);
}

TEST_F(RenderComponents, TheDemoSceneRunsHeadless) {
    LogCapture log;
    const SceneLoadResult loaded = engine.scenes().loadNow(kAssets + "/scenes/demo.json");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    frames(100);
    EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
    // No renderer service exists, so the 100 frames above really ran without drawing.
    EXPECT_EQ(engine.service<Renderer>(), nullptr);
    ASSERT_NE(Camera::main(), nullptr);
    const int ui = GameObject::layerFromName("UI");
    int uiCameras = 0;
    // The bool adds 0 or 1. A camera counts when it draws the UI layer and its own object is on
    // that layer, so a world camera that merely sees the layer is not taken for the interface's.
    for (Camera* c : Camera::allCameras()) uiCameras += c->drawsLayer(ui) && c->gameObject().layer() == ui;
    EXPECT_EQ(uiCameras, 1);
    for (MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>()) {
        SCOPED_TRACE(r->gameObject().path());
        EXPECT_NE(r->meshData(), nullptr);
        EXPECT_NE(r->sharedMaterial(), nullptr);
    }
    ASSERT_NE(RenderSettings::skybox(), nullptr);
    EXPECT_GT(RenderSettings::skybox()->getFloat("_Rotation"), 0.0f);
    for (ParticleEffect* p : engine.findObjectsOfType<ParticleEffect>()) EXPECT_GT(p->particleCount(), 0);
}

TEST_F(RenderComponents, ATrackFileWithABadSizeInAMeshNameIsRefusedNamingFileObjectAndField) {
    // The fixture leaves the physics types out, and the cases below need MeshCollider.
    registerPhysicsTypes(Registry::global());
    // Wraps the text in a Kicker under a Track, which gives the path Track/Kicker in the messages.
    // Several components may be passed, joined by commas.
    const auto file = [](const std::string& component) {
        return R"({"objects": [{"name": "Track", "children": [{"name": "Kicker", "components": [)" +
               component + "]}]}]}";
    };
    struct Case {
        const char* component;
        const char* says;
    };
    for (auto [component, says] : {
             Case{R"({"MeshRenderer": {"mesh": "ramp:x=7,y=-1.5,z=6"}})",
                  "track3.json: Track/Kicker: MeshRenderer.mesh: mesh \"ramp:x=7,y=-1.5,z=6\": y must be"},
             Case{R"({"MeshCollider": {"mesh": "halfpipe:radius=nan"}})",
                  "track3.json: Track/Kicker: MeshCollider.mesh: mesh \"halfpipe:radius=nan\": radius must "
                  "be"},
             Case{R"({"MeshRenderer": {"mesh": "curve:radius=4,ease=5"}})", "ease and easeout must add up"},
         }) {
        SCOPED_TRACE(component);
        SceneBuilder builder(engine);
        std::string error;
        LogCapture log;
        EXPECT_FALSE(builder.buildText(file(component), "track3.json", error));
        EXPECT_NE(error.find(says), std::string::npos) << error;
        // The refusal is returned through the error text and logs nothing, so the caller decides
        // how to report it.
        EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
    }
    SceneBuilder builder(engine);
    std::string error;
    // The same wrapper with y=1.5 instead of -1.5 builds, so the refusals above come from the
    // sizes and not from the JSON around them.
    auto roots = builder.buildText(
        file(
            R"({"MeshRenderer": {"mesh": "ramp:x=7,y=1.5,z=6"}}, {"MeshCollider": {"mesh": "ramp:x=7,y=1.5,z=6"}})"),
        "track3.json", error);
    ASSERT_TRUE(roots) << error;
    SceneBuilder::discard(engine, *roots);
}

TEST(RenderQuality, EachLevelUpCostsMoreInEverySetting) {
    const QualitySettings low = RenderQuality::settingsFor(QualityLevel::Low);
    const QualitySettings medium = RenderQuality::settingsFor(QualityLevel::Medium);
    const QualitySettings high = RenderQuality::settingsFor(QualityLevel::High);
    for (auto [lower, higher] : {std::pair{low, medium}, std::pair{medium, high}}) {
        EXPECT_LT(lower.shadowMapSize, higher.shadowMapSize);
        // Cascades may stay equal between neighbouring levels; the other settings must strictly
        // grow.
        EXPECT_LE(lower.shadowCascades, higher.shadowCascades);
        EXPECT_LT(lower.shadowTaps, higher.shadowTaps);
        EXPECT_LT(lower.renderScale, higher.renderScale);
        EXPECT_LT(lower.particleScale, higher.particleScale);
        EXPECT_LT(lower.anisotropy, higher.anisotropy);
    }
    EXPECT_EQ(high.renderScale, 1.0f);
    EXPECT_EQ(high.particleScale, 1.0f);
    EXPECT_GT(low.shadowMapSize, 0) << "the bike keeps its shadow on the cheapest level";
}

TEST(RenderQuality, TheFirstStartLevelFollowsWhatTheGlSays) {
    struct Case {
        const char* renderer;
        const char* version;
        int maxTexture;
        QualityLevel expected;
        bool software = false;
    };
    // The texture limit alone does not decide: software renderers with 16384 are Low, and so are
    // some phones with 8192, while one with 4096 is Medium.
    for (const Case& c : {
             Case{"llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Core Profile) Mesa 22.3.6", 16384,
                  QualityLevel::Low, true},
             Case{"softpipe", "3.3 (Core Profile) Mesa 22.3.6", 16384, QualityLevel::Low, true},
             Case{"Google SwiftShader", "OpenGL ES 3.0 SwiftShader", 8192, QualityLevel::Low, true},
             Case{"Mali-T720", "OpenGL ES 3.1 v1.r15p0", 8192, QualityLevel::Low},
             Case{"Adreno (TM) 306", "OpenGL ES 3.0 V@100.0", 8192, QualityLevel::Low},
             Case{"PowerVR Rogue GE8320", "OpenGL ES 3.2 build 1.13", 8192, QualityLevel::Low},
             Case{"Mali-G52", "OpenGL ES 3.2 v1.r26p0", 4096, QualityLevel::Medium},
             Case{"Adreno (TM) 640", "OpenGL ES 3.2 V@415.0", 16384, QualityLevel::High},
             Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", "4.6.0 NVIDIA 525.60", 32768, QualityLevel::High},
             Case{"AMD Radeon RX 6600 (radeonsi, navi23)", "4.6 (Core Profile) Mesa 22.3.6", 16384,
                  QualityLevel::High},
         }) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(RenderQuality::detect(c.renderer, c.version, c.maxTexture), c.expected);
        EXPECT_EQ(RenderQuality::isSoftware(c.renderer), c.software);
    }
}

TEST(RenderQuality, LevelsAreStoredByTheirNamesAndNothingElseIsOne) {
    for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        EXPECT_EQ(RenderQuality::parse(RenderQuality::name(l)), l);
    }
    // The match is exact: a capital letter or a trailing space is enough to be refused.
    for (const char* bad : {"", "High", "ultra", "low "}) EXPECT_FALSE(RenderQuality::parse(bad)) << bad;
}

TEST(ProceduralTextures, EachSurfaceTilesAndComesOutTheSameEveryTime) {
    const int n = ProceduralTextures::kSize;
    for (const char* name : {"asphalt", "planks", "hazard", "metal", "grass", "concrete", "rubber"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> px = ProceduralTextures::make(name);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(n * n * 4));
        EXPECT_EQ(px, ProceduralTextures::make(name));
        // Not one flat colour, and no hard seam where the picture repeats: the jump across the
        // edge is like the jumps inside.
        auto luma = [&](int x, int y) {
            const std::uint8_t* p = &px[static_cast<std::size_t>(y * n + x) * 4];
            return (p[0] + p[1] + p[2]) / 3.0;
        };
        double inside = 0.0, across = 0.0, lo = 255.0, hi = 0.0;
        // Sums, row by row, the step between the two middle columns and the step from the last
        // column back to the first. The flatness check reads one column, a third of the way
        // across.
        for (int y = 0; y < n; ++y) {
            inside += std::abs(luma(n / 2, y) - luma(n / 2 - 1, y));
            across += std::abs(luma(0, y) - luma(n - 1, y));
            lo = std::min(lo, luma(n / 3, y));
            hi = std::max(hi, luma(n / 3, y));
        }
        EXPECT_GT(hi - lo, 6.0) << "a flat picture";
        // The allowance of 4 a row keeps a surface that is smooth in the middle from failing: with
        // inside steps of 3 a row, the edge may reach 3 * 2.5 + 4 = 11.5.
        EXPECT_LT(across, inside * 2.5 + 4.0 * n) << "a seam at the edge";
    }
    EXPECT_TRUE(ProceduralTextures::make("marble").empty());
}

}  // namespace
}  // namespace moto::test
