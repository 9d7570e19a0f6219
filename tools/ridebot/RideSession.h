// The game headless around one engine, with the ride scene loaded for one track and one bike.
#pragma once

#include "platform/anim/AnimationSystem.h"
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

/// Every service the ride needs, headless, on a store in memory; one session per ride. While it
/// lives its store is the shared preference store.
class RideSession {
public:
    explicit RideSession(const std::string& assetsDir);
    ~RideSession();
    RideSession(const RideSession&) = delete;
    RideSession& operator=(const RideSession&) = delete;

    /// Loads the ride on that track and bike as the menu would start it; false and `error` set when
    /// the scene does not load or has no gameplay controller.
    bool start(int track, int bike, std::string& error);
    void frame(float dt) { engine.tick(dt); }

    GameManager* game() const;
    MotorbikeController* bike() const;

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
