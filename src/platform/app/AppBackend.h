// What the main loop needs from a platform: events, the frame's real delta, presenting the frame.
#pragma once

namespace moto {

class Engine;

class AppBackend {
public:
    virtual ~AppBackend() = default;
    /// Handles window and device events; false once the user closed the window.
    virtual bool pumpEvents(Engine& engine) = 0;
    /// The real time the coming frame covers.
    virtual float frameDelta() = 0;
    virtual void present(Engine& /*engine*/) {}
};

/// No window, no audio device, a fixed delta, as fast as the machine allows.
class HeadlessBackend final : public AppBackend {
public:
    explicit HeadlessBackend(float dt) : dt_(dt) {}
    bool pumpEvents(Engine&) override { return true; }
    float frameDelta() override { return dt_; }

private:
    float dt_;
};

}  // namespace moto
