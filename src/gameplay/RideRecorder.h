// Records every physics step of the ride, keeps its best time and ghost, and the ride to continue.
#pragma once

#include "gameplay/ReplayBuffer.h"
#include "gameplay/RideRecording.h"
#include "gameplay/RideRig.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace moto {

class CheckPoint;
class GameManager;
class GameObject;
class Registry;
class Text;

/// Sits after the gameplay controller in the scene, so that it starts after it: a continued ride
/// overwrites what the controller's start set.
class RideRecorder final : public Component {
public:
    static Handle<RideRecorder> instance;
    /// The instant replay's length, seconds.
    static constexpr float kReplaySeconds = 10.0f;
    /// Room kept for the recording at the start: minutes of riding at the usual rate.
    static constexpr std::size_t kReserveBytes = 1 << 20;

    /// Game seconds between two saves of the ride in progress.
    float saveInterval = 3.0f;
    /// The completion panel's line: the best time, or the new record.
    Handle<Text> bestTimeText;
    /// Shown on the completion panel when the ride beat the best.
    Handle<GameObject> newRecord;

    // Read by scenarios and the ghost.
    int track = 1;
    int bike = 0;
    /// The ride was continued from a saved one: the timer started at `startTime`.
    bool resumed = false;
    float startTime = 0.0f;
    bool isNewRecord = false;
    int recordedSteps = 0;
    int recordedBytes = 0;
    /// Saves of the ride in progress made in this ride.
    int savedRides = 0;

    const RideRecording& recording() const { return recording_; }
    const ReplayBuffer& replay() const { return replay_; }
    /// How long the riding screen offers the replay after a crash or a fall, game seconds.
    static constexpr float kCrashOffer = 8.0f;
    /// A crash or a fall happened lately, or the ride is over: a replay shows what led to it.
    bool crashed() const { return ended_ || sinceCrash_ < kCrashOffer; }
    GameObject* bikeObject() const;
    GameObject* riderObject() const { return rig_.rider(); }

    void onCreated() override;
    void onStarted() override;
    void onPhysicsStep() override;
    void onFrameStep() override;
    void onDestroyed() override;
    /// The ride in progress is written before the app leaves for the background or ends, as it
    /// may be stopped there without another frame.
    void onAppEvent(AppEvent event) override;

    /// Writes the ride in progress now (it reaches the file with this frame's commit).
    void SaveRide();

    static void registerType(Registry& registry);

private:
    void continueSavedRide(GameManager& game);
    /// Adds the checkpoints passed since the last look to the list; true when there were any.
    bool notePassedCheckpoints();
    void finish(GameManager& game);
    void end();

    RideRig rig_;
    RideRecording recording_;
    ReplayBuffer replay_;
    RidePose pose_;
    std::vector<Handle<CheckPoint>> checkpoints_;
    std::vector<int> passed_;
    float sinceSave_ = 0.0f;
    bool riderWasOff_ = false;
    bool wasStunt_ = false;
    float sinceCrash_ = kCrashOffer;
    bool active_ = false;
    bool ended_ = false;
};

}  // namespace moto
