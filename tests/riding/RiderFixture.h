// A headless engine with physics, animation, sound and the interface, for the rider on a bike.
#pragma once

#include "ads/AdsTypes.h"
#include "frontend/FrontendTypes.h"
#include "gameplay/GameplayTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/geometry/ProceduralMeshes.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderTypes.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/VehicleTypes.h"
#include "riding/RidingTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace moto::test {

/// Holds its bike's pose and sets its velocity in every physics step, before the controller on the
/// same object reads it: the speed reading is exactly what the test asks for.
class Pacer : public Component {
public:
    glm::vec3 velocity{0.0f};
    bool hold = true;

    void onStarted() override {
        position_ = transform().position();
        rotation_ = transform().rotation();
    }
    void onPhysicsStep() override {
        if (!hold) return;
        auto* body = gameObject().getComponent<RigidBody>();
        body->setPosition(position_);
        body->setRotation(rotation_);
        body->setVelocity(velocity);
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    void moveTo(const glm::vec3& position, const glm::quat& rotation) {
        position_ = position;
        rotation_ = rotation;
    }

private:
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

class RiderFixture : public testing::Test {
protected:
    RiderFixture()
        : engine(std::string(MOTO_SOURCE_DIR) + "/assets"),
          input(engine),
          physics(engine),
          animation(engine),
          ui(engine),
          events(engine) {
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
        r.add<Pacer>("Pacer").field("velocity", &Pacer::velocity).field("hold", &Pacer::hold);
        ensureProceduralMeshes();
        auto device = std::make_unique<RecordingAudioDevice>();
        recorder = device.get();
        audio = std::make_unique<AudioSystem>(engine, std::move(device));
        PreferenceStore::setShared(&store);
        store.setInt("sound", 1);
        store.setString("control", "buttons");
    }
    ~RiderFixture() override {
        engine.shutdown();
        PreferenceStore::setShared(nullptr);
    }

    /// A fixture scene of tests/riding/fixtures, or a scene of the game's assets by name.
    void load(const std::string& scene) {
        std::string file = std::string(MOTO_TEST_DIR) + "/fixtures/" + scene + ".json";
        if (!std::filesystem::exists(file))
            file = std::string(MOTO_SOURCE_DIR) + "/assets/scenes/" + scene + ".json";
        const SceneLoadResult r = engine.scenes().loadNow(file);
        ASSERT_TRUE(r.ok) << r.error;
    }

    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.tick(dt);
    }
    /// Frames of `dt` real seconds until `s` real seconds have passed.
    void seconds(float s, float dt = kDt) { frames(static_cast<int>(std::lround(s / dt)), dt); }

    GameObject& object(const std::string& path) {
        GameObject* o = engine.findByPath(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o ? *o : engine.createObject("missing " + path);
    }
    template <class T>
    T& the(const std::string& path = "Bike") {
        T* c = object(path).getComponent<T>();
        if (!c) ADD_FAILURE() << path << " has no such component";
        return *c;
    }
    glm::vec3 at(const std::string& path) { return object(path).transform().position(); }

    /// The bike's velocity for this speed reading (metres per second x `factor`), straight ahead:
    /// the fastest whose reading, as the controller computes it, is not above `reading`.
    static glm::vec3 paceFor(float reading, float factor) {
        float v = reading / factor;
        while (std::sqrt(v * v) * factor > reading) v = std::nextafter(v, 0.0f);
        while (std::sqrt(v * v) * factor <= reading) v = std::nextafter(v, 100.0f);
        v = std::nextafter(v, 0.0f);
        return {0.0f, 0.0f, -v};
    }

    static constexpr float kDt = 0.02f;

    PreferenceStore store;
    Engine engine;
    Input input;
    PhysicsWorld physics;
    AnimationSystem animation;
    UiSystem ui;
    EventSystem events;
    RecordingAudioDevice* recorder = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

}  // namespace moto::test
