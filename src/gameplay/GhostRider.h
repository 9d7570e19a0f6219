// The best ride of this track and bike, replayed as a see-through bike and rider beside the player.
#pragma once

#include "gameplay/BikeMirror.h"
#include "gameplay/RidePose.h"
#include "platform/core/Component.h"

#include <vector>

namespace moto {

class Registry;

/// Sits after the ride's recorder in the scene. With the "ghost" setting on and a sound recording
/// of the track and bike in the store, the ghost rides from the start line in step with the ride
/// timer; a damaged or foreign recording is one warning and no ghost.
class GhostRider final : public Component {
public:
    /// How much of the ghost shows: 0 invisible, 1 solid.
    float alpha = 0.35f;
    /// The ghost's own colour, so it is never taken for the player's bike: every surface is washed
    /// `tint.a` of the way to it.
    glm::vec4 tint{0.35f, 0.85f, 1.0f, 0.8f};

    // Read by scenarios.
    bool hasGhost = false;
    int frameCount = 0;
    /// Game seconds into the best ride that the ghost shows.
    float ghostTime = 0.0f;

    void onStarted() override;
    void onFrameStep() override;

    /// Puts the ghost where the best ride was `seconds` in, between the two nearest steps.
    void showAt(float seconds);
    /// Takes the decoded ride instead of the store's (for benchmarks and tests).
    bool race(GameObject& bike, std::vector<RidePose> frames, float step);

    /// The ghost's bike while it rides (none before its recording is loaded).
    GameObject* ghostObject() const { return hasGhost ? mirror_.root() : nullptr; }
    bool ghostShown() const { return hasGhost && mirror_.visible(); }

    static void registerType(Registry& registry);

private:
    BikeMirror mirror_;
    std::vector<RidePose> frames_;
    RidePose blended_;
    float step_ = 0.02f;
};

}  // namespace moto
