// The game headless around one engine, ready to load the ride scene or any other scene.
#pragma once

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

#include <memory>
#include <string>

namespace moto {

class GameManager;
class MotorbikeController;
class RideVehicle;

/// Every service a ride needs, headless, on a store in memory; one session per ride. While it
/// lives its store is the shared preference store. The benchmarks, the tests and the rider bots
/// all set a ride up through it, so that each of them rides the same game.
class RideSession {
public:
    /// The game's scenes, meshes and sounds come from `assetsDir`; the sound goes to `device`, or
    /// nowhere without one.
    explicit RideSession(const std::string& assetsDir, std::unique_ptr<AudioDevice> device = nullptr);
    ~RideSession();
    RideSession(const RideSession&) = delete;
    RideSession& operator=(const RideSession&) = delete;

    /// Loads the ride on that track and bike as the menu would start it; false and `error` set when
    /// the scene does not load or has no gameplay controller.
    bool start(int track, int bike, std::string& error);
    /// Loads a scene of the build list by name, or a scene file by its path; false and `error` set
    /// when it does not load.
    bool load(const std::string& scene, std::string& error);
    void frame(float dt) { engine.tick(dt); }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.tick(dt);
    }
    /// Holds the on-screen gas button down; false when the scene has none or it refused the press.
    bool holdGas();

    GameManager* game() const;
    MotorbikeController* bike() const;
    /// The ridden bike's controller, of either kind.
    RideVehicle* vehicle() const;

    PreferenceStore store;
    Engine engine;
    Input input;
    PhysicsWorld physics;
    UiSystem ui;
    EventSystem events;
    AnimationSystem animation;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Host> host;
};

}  // namespace moto
