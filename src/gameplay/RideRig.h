// The moving pieces of a bike and its rider, found by name, read into a pose and set from one.
#pragma once

#include "gameplay/RidePose.h"
#include "platform/core/Handle.h"

#include <array>

namespace moto {

class GameObject;

/// Binds a bike's tree: its body ("Body"), its wheels ("FrontWheel", "RearWheel") and the rider
/// (the figure with a skeleton, with his sixteen bones). The same names on a copy of the tree
/// let a pose read from the bike move the copy.
class RideRig {
public:
    static constexpr int kPartCount = 3;

    /// Binds `bike` while its rider sits on it; false (nothing bound) for a bike without a body.
    bool bind(GameObject& bike);
    bool bound() const { return bike_.get() != nullptr; }
    GameObject* bike() const { return bike_.get(); }
    GameObject* rider() const { return rider_.get(); }
    int boneCount() const;

    /// Reads the bike's pose; no allocation.
    void capture(RidePose& pose) const;
    /// Puts the bound tree in `pose`: the bike in the world, its parts and the rider on his seat
    /// or, when the pose has him off, where he was thrown.
    void apply(const RidePose& pose);

private:
    struct Local {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    Handle<GameObject> bike_;
    std::array<Handle<GameObject>, kPartCount> parts_{};
    Handle<GameObject> rider_;
    Handle<GameObject> seat_;
    Local riderSeated_;
    std::array<Handle<GameObject>, RidePose::kMaxBones> bones_{};
    std::array<Local, RidePose::kMaxBones> bonesSeated_{};
};

}  // namespace moto
