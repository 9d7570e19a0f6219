// The analytic two-bone solver: turns an upper and a lower limb so the limb's end reaches a goal.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace moto {

/// A shoulder, elbow and wrist (or hip, knee and ankle) in world space.
struct TwoBoneChain {
    glm::vec3 root{0.0f};
    glm::vec3 mid{0.0f};
    glm::vec3 end{0.0f};
};

struct TwoBoneTurns {
    /// World-space turns: the upper bone's new rotation is rootTurn * its old one; the lower
    /// bone's is midTurn * rootTurn * its old one.
    glm::quat rootTurn{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat midTurn{1.0f, 0.0f, 0.0f, 0.0f};
    /// Where the joints end up.
    glm::vec3 mid{0.0f};
    glm::vec3 end{0.0f};
    /// The goal was within the limb's reach; otherwise the limb points straight at it.
    bool reached = false;
};

class TwoBoneIK {
public:
    /// The limb keeps its bone lengths and bends in the plane of the goal and `pole`, with the
    /// middle joint on the pole's side (so elbows and knees bend the right way). A goal beyond
    /// reach stretches the limb towards it, one too near folds it as far as it goes; a goal on
    /// the root keeps the limb's current direction. A chain with a bone of no length is left as
    /// it is. Never gives NaN for finite input.
    static TwoBoneTurns solve(const TwoBoneChain& chain, const glm::vec3& goal, const glm::vec3& pole);
    /// The shortest turn from one direction to another; half a turn about some perpendicular
    /// axis for opposite ones.
    static glm::quat turnBetween(const glm::vec3& from, const glm::vec3& to);
};

}  // namespace moto
