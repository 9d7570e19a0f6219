// A headless ride on the fixture scene: three bikes, five empty tracks, every panel, no art.
#pragma once

#include "ads/AdsTypes.h"
#include "ads/GameAdManager.h"
#include "frontend/FrontendTypes.h"
#include "frontend/MenuManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameplayTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderTypes.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/VehicleTypes.h"
#include "riding/RidingTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace moto::test {

// Runs the real gameplay controller without a window, with a recording audio device and a
// recording host in place of the platform's. The constructor builds the engine and its systems,
// registers the component types and fills the store with default settings. A test then changes the
// store, the platform or the static flags as it needs and calls start(), which loads the scene and
// runs one frame. From then on game() and the path helpers can be used, and time moves only
// through frame(), frames() and seconds().
class RideFixture : public testing::Test {
protected:
    RideFixture()
        : engine(std::string(MOTO_SOURCE_DIR) + "/tests/gameplay/fixtures"),
          input(engine),
          physics(engine),
          animation(engine) {
        // The types have to be registered before a scene is loaded, since start() creates
        // components of these types from the scene file.
        Registry& r = Registry::global();
        registerAnimTypes(r);
        registerAudioTypes(r);
        registerPhysicsTypes(r);
        registerRenderTypes(r);
        registerUiTypes(r);
        registerVehicleTypes(r);
        registerAdsTypes(r);
        registerFrontendTypes(r);
        registerGameplayTypes(r);
        registerRidingTypes(r);
        auto device = std::make_unique<RecordingAudioDevice>();
        // Taken before the device is moved into the audio system, which owns it from then on; the
        // pointer is good for as long as that system lives.
        recorder = device.get();
        audio = std::make_unique<AudioSystem>(engine, std::move(device));
        host = std::make_unique<Host>(engine, std::make_unique<RecordingHost>());
        // Game code reads its settings through the shared store, so it sees what a test writes to
        // this member.
        PreferenceStore::setShared(&store);
        store.setInt("sound", 1);
        store.setInt("levelNumber", 1);
        store.setInt("BikeNumber", 0);
        store.setString("control", "buttons");
        // Static flags outlive a fixture, so they are reset here to keep one test from affecting
        // the next.
        MenuManager::isNext = false;
        GameAdManager::isRuning = false;
        engine.scenes().readBuildList();
    }
    ~RideFixture() override {
        // The engine shuts down while the systems and the store still exist, since members are
        // destroyed after this body. The shared pointer is cleared after that, so it never points
        // to a destroyed store.
        engine.shutdown();
        PreferenceStore::setShared(nullptr);
    }

    /// Loads the ride and runs its first frame.
    void start() {
        const SceneLoadResult loaded = engine.scenes().loadNow("GamePlay");
        ASSERT_TRUE(loaded.ok) << loaded.error;
        frame();
    }
    void frame(float dt = kDt) { engine.tick(dt); }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Rounds to the nearest whole frame: 0.9 s at 1/60 is 54 frames, where cutting off a float
    // just below 54 would lose one.
    void seconds(float s, float dt = kDt) { frames(static_cast<int>(std::lround(s / dt)), dt); }

    // The instance is dereferenced unchecked, so a scene with the controller has to be loaded
    // first.
    GameManager& game() { return *GameManager::_instance; }
    GameObject& object(const std::string& path) {
        GameObject* o = engine.findByPath(path);
        // Names the missing path in the test's output; it does not stop the test, so the
        // dereference below still follows.
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Looks at the object's own switch and not at its parents, so a panel under a hidden parent
    // can still count as shown.
    bool shown(const std::string& path) { return object(path).activeSelf(); }
    float fadeLevel() { return object("Canvas/FadePanel").getComponent<Image>()->color.a; }
    RigidBody& bikeBody() { return *game().PlayerTransform->getComponent<RigidBody>(); }
    /// Puts the ridden bike somewhere at once; the next physics step sees it there.
    void teleportBike(glm::vec3 to) {
        bikeBody().setPosition(to);
        bikeBody().setVelocity(glm::vec3(0.0f));
    }
    int clicks() const { return recorder->playCount("click"); }

    static constexpr float kDt = 1.0f / 60.0f;

    // Declared before the engine and therefore destroyed after it.
    PreferenceStore store;
    Engine engine;
    Input input;
    PhysicsWorld physics;
    AnimationSystem animation;
    RecordingAudioDevice* recorder = nullptr;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Host> host;
};

}  // namespace moto::test
