// A headless engine with physics, animation, sound and the interface, for the rider on a bike.
#pragma once

#include "RideSession.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerLibrary.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Registry.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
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
    RiderFixture() {
        Registry::global().add<Pacer>("Pacer").field("velocity", &Pacer::velocity).field("hold", &Pacer::hold);
    }

    /// A fixture scene of tests/riding/fixtures, or a scene of the game's assets by name.
    void load(const std::string& scene) {
        std::string file = std::string(MOTO_TEST_DIR) + "/fixtures/" + scene + ".json";
        if (!std::filesystem::exists(file))
            file = std::string(MOTO_SOURCE_DIR) + "/assets/scenes/" + scene + ".json";
        std::string error;
        ASSERT_TRUE(session.load(file, error)) << error;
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

    static std::unique_ptr<AudioDevice> recording(RecordingAudioDevice*& out) {
        auto device = std::make_unique<RecordingAudioDevice>();
        out = device.get();
        return device;
    }

    RecordingAudioDevice* recorder = nullptr;
    RideSession session{std::string(MOTO_SOURCE_DIR) + "/assets", recording(recorder)};
    PreferenceStore& store = session.store;
    Engine& engine = session.engine;
    PhysicsWorld& physics = session.physics;
    EventSystem& events = session.events;
};

}  // namespace moto::test
