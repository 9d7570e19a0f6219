// The engine's clocks: game time (scaled), real time, frame and physics deltas, the time scale.
#pragma once

#include <cstdint>

namespace moto {

class Time {
public:
    /// Seconds of game time since the engine started: real time multiplied by the time scale.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    /// The game delta of this frame; inside a physics step, the physics step.
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds);
    /// Game time since the active scene finished loading.
    double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
    float timeScale() const { return timeScale_; }
    /// Negative or non-finite scales are refused with a log line.
    void setTimeScale(float scale);
    /// The largest real delta one frame may take; longer stalls are cut to it.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float seconds);
    /// Frames per second the desktop loop aims for; -1 means as fast as vsync allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

private:
    friend class Engine;

    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double levelLoadTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int targetFrameRate_ = -1;
    std::uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
    double physicsAccumulator_ = 0.0;
};

}  // namespace moto
