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
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiTypes.h"

#include <gtest/gtest.h>

namespace moto::test {
namespace {

const std::string kAssets = std::string(MOTO_SOURCE_DIR) + "/assets";

class RenderComponents : public testing::Test {
protected:
    RenderComponents() : engine(kAssets) {
        registerRenderTypes(Registry::global());
        registerUiTypes(Registry::global());  // the demo scene has an interface panel
        registerAudioTypes(Registry::global());
    }

    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.tick(dt);
    }

    Engine engine;
};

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
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    // A scrolling texture, as the arrow props do every frame.
    for (int i = 1; i <= 3; ++i) own->textureOffset.x = -0.5f * static_cast<float>(i);
    EXPECT_EQ(own->textureOffset, glm::vec2(-1.5f, 0.0f));
    EXPECT_EQ(track->textureOffset, glm::vec2(0.0f));
    EXPECT_EQ(b->sharedMaterial(), track);
    // A renderer with no material at all gets a fresh one of its own.
    MeshRenderer* c = engine.createObject("C").addComponent<MeshRenderer>();
    EXPECT_EQ(c->sharedMaterial(), nullptr);
    ASSERT_NE(c->material(), nullptr);
    EXPECT_EQ(c->sharedMaterial(), c->material());
}

TEST_F(RenderComponents, TheSkyIsSetByHandOrByASkybox) {
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    ASSERT_TRUE(engine.scenes().loadNow(std::string(MOTO_TEST_DIR) + "/fixtures/sky.json").ok);
    Material* scene = engine.find("Sky")->getComponent<Material>();
    EXPECT_EQ(RenderSettings::skybox(), scene);
    frames(50);  // one second at 4 degrees a second
    EXPECT_NEAR(scene->getFloat("_Rotation"), 4.0f, 1e-3f);
    engine.time().setTimeScale(0.0f);
    frames(50);
    EXPECT_NEAR(scene->getFloat("_Rotation"), 4.0f, 1e-3f) << "a paused game does not turn the sky";

    Material* other = engine.find("Night")->getComponent<Material>();
    RenderSettings::setSkybox(other);
    EXPECT_EQ(RenderSettings::skybox(), other);
    other->setFloat("_Rotation", 90.0f);
    EXPECT_EQ(other->getFloat("_Rotation"), 90.0f);
    engine.destroy(other->gameObject());
    frames(1);
    EXPECT_EQ(RenderSettings::skybox(), scene) << "a destroyed sky falls back to the scene's Skybox";
}

TEST_F(RenderComponents, ParticlesFollowTheGameClock) {
    ParticleEffect* fx = engine.createObject("Sparks").addComponent<ParticleEffect>();
    fx->emissionRate = 50.0f;
    fx->lifetime = 10.0f;
    fx->burstCount = 0;
    frames(50);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_NEAR(fx->particleCount(), 50, 1);
    const glm::vec3 before = fx->particles().front().position;
    engine.time().setTimeScale(0.0f);
    frames(20);
    EXPECT_NEAR(fx->particleCount(), 50, 1);
    EXPECT_EQ(fx->particles().front().position, before) << "paused particles stand still";
    engine.time().setTimeScale(1.0f);
    fx->Stop();
    frames(50);
    EXPECT_NEAR(fx->particleCount(), 50, 1) << "stopping ends emission, not the particles";
    engine.callOperation(fx->gameObject(), "Clear");
    EXPECT_EQ(fx->particleCount(), 0);

    // Presets are fields too; a burst effect emits in bursts.
    fx->setPreset("fireworks");
    fx->Play();
    frames(1);
    EXPECT_EQ(fx->particleCount(), fx->burstCount);
    LogCapture log;
    fx->setPreset("confetti");
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_EQ(fx->preset(), "fireworks");
}

TEST_F(RenderComponents, TheGradeKeepsItsSettingsAndSwitchesHeadless) {
    ASSERT_TRUE(engine.scenes().loadNow(std::string(MOTO_TEST_DIR) + "/fixtures/graded.json").ok);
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
    EXPECT_EQ(engine.service<Renderer>(), nullptr);
    ASSERT_NE(Camera::main(), nullptr);
    const int ui = GameObject::layerFromName("UI");
    int uiCameras = 0;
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
    registerPhysicsTypes(Registry::global());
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
        EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
    }
    SceneBuilder builder(engine);
    std::string error;
    auto roots = builder.buildText(
        file(
            R"({"MeshRenderer": {"mesh": "ramp:x=7,y=1.5,z=6"}}, {"MeshCollider": {"mesh": "ramp:x=7,y=1.5,z=6"}})"),
        "track3.json", error);
    ASSERT_TRUE(roots) << error;
    SceneBuilder::discard(engine, *roots);
}

}  // namespace
}  // namespace moto::test
