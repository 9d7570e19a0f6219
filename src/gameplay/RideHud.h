// What the rider reads while riding: the ride timer, the speed, the coins and a line of the track with
// its checkpoints, the bike and the best ride's ghost on it; and a "BEST" tag over the ghost.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>

#include <vector>

namespace moto {

class GhostRider;
class Registry;

/// On the HUD's node of the riding panel. Every element is drawn and never takes a touch, so a
/// riding button moved over it in the touch layout stays pressable; the buttons are drawn after it.
class RideHud final : public Component {
public:
    Handle<GameObject> timerText;
    Handle<GameObject> speedText;
    Handle<GameObject> coinsText;
    /// A horizontal bar: the start at its left end, the finish line at its right.
    Handle<GameObject> progressLine;
    Handle<GameObject> playerMark;
    Handle<GameObject> ghostMark;
    /// Follows the ghost on the screen.
    Handle<GameObject> ghostLabel;
    /// The camera the ride is seen through.
    Handle<GameObject> camera;
    /// The main line of every track on the ground: x and z of each point, y its track's number.
    std::vector<glm::vec3> routePoints;
    glm::vec4 checkpointColor{1.0f, 0.8f, 0.2f, 1.0f};
    glm::vec4 passedColor{0.3f, 0.9f, 0.4f, 1.0f};

    // Read by scenarios and tests.
    /// 0 at the start, 1 at the finish line, along the main line.
    float progress = 0.0f;
    float ghostProgress = -1.0f;
    int checkpoints = 0;
    /// What the texts show: the timer in whole seconds, the speed in km/h, the coins.
    int shownSeconds = 0;
    int shownSpeed = 0;
    int shownCoins = 0;

    void onStarted() override;
    void onFrameStep() override;

    static void registerType(Registry& registry);

private:
    /// Metres along the line to the point of it nearest `at`.
    float along(glm::vec2 at) const;
    void place(GameObject* mark, float share) const;
    /// The ghost's bike while it is shown, else null.
    const GameObject* shownGhost() const;
    void showGhostLabel(const GameObject* ghostBike);

    // Found once: a search of every component each frame costs more than the rest of the HUD.
    Handle<GhostRider> ghost_;
    /// A piece of the track line, measured once: the nearest point is looked for on every piece
    /// for the bike and the ghost each frame.
    struct Segment {
        glm::vec2 from{0.0f};
        glm::vec2 step{0.0f};
        float inverseLength2 = 0.0f;  // 0 for a piece too short to measure
        float length = 0.0f;
        float metres = 0.0f;  // along the line to `from`
    };
    std::vector<Segment> segments_;
    /// A run of pieces inside one circle: a run that cannot come nearer than the nearest piece
    /// found so far is passed over whole.
    struct Run {
        glm::vec2 centre{0.0f};
        float radius = 0.0f;
        std::size_t first = 0, end = 0;
    };
    std::vector<Run> runs_;
    float finish_ = 0.0f;
    std::vector<Handle<GameObject>> marks_;
    std::vector<float> markAt_;
    int lastSeconds_ = -1;
    int lastSpeed_ = -1;
    int lastCoins_ = -1;
};

}  // namespace moto
