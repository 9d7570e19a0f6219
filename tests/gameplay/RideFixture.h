// A headless ride on the fixture scene: three bikes, five empty tracks, every panel, no art.
#pragma once

#include "RideSession.h"
#include "gameplay/GameManager.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace moto::test {

// Drives a ride without a window for gameplay tests. Construction stores the level and bike
// choice, start() loads the scene and ticks once, and the frame helpers then advance the engine in
// fixed steps. The accessors look objects up afresh at each call, so they need a loaded scene.
class RideFixture : public testing::Test {
protected:
    RideFixture() {
        store.setInt("levelNumber", 1);
        store.setInt("BikeNumber", 0);
    }

    /// Loads the ride and runs its first frame.
    void start() {
        std::string error;
        // A failed load returns from start() alone: the first frame is skipped, but the calling
        // test carries on.
        ASSERT_TRUE(session.load("GamePlay", error)) << error;
        frame();
    }
    void frame(float dt = kDt) { engine.tick(dt); }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Rounds to whole frames, so 4 s at 1/60 gives 240 even if the float quotient falls just
    // short.
    void seconds(float s, float dt = kDt) { frames(static_cast<int>(std::lround(s / dt)), dt); }

    GameManager& game() { return *GameManager::_instance; }
    GameObject& object(const std::string& path) {
        GameObject* o = engine.findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Reads the object's own flag; an inactive parent does not make this false.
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

    static std::unique_ptr<AudioDevice> recording(RecordingAudioDevice*& out) {
        auto device = std::make_unique<RecordingAudioDevice>();
        out = device.get();
        return device;
    }

    // Must stay declared before session, whose initializer fills it through recording(); declared
    // later, its nullptr would overwrite that pointer. It doesn't own the device.
    RecordingAudioDevice* recorder = nullptr;
    RideSession session{std::string(MOTO_SOURCE_DIR) + "/tests/gameplay/fixtures", recording(recorder)};
    PreferenceStore& store = session.store;
    Engine& engine = session.engine;
    Input& input = session.input;
};

}  // namespace moto::test
