// The catch volume under a track: a bike falling in starts the fall handling once.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

/// On a trigger box under the whole track. Besides the box itself, everything below the box's top
/// counts as inside it: a bike thrown wide of the box still falls past that height, and is caught.
class InVisibleGround final : public Component {
public:
    void onTriggerEnter(Collider& other) override;
    void onFrameStep() override;
    void ResetPlayer();

    static void registerType(Registry& registry);

private:
    /// The ridden bike was below the top at the last frame: it fell once, it is not caught again there.
    bool bikeBelow_ = false;
};

}  // namespace moto
