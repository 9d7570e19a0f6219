// Spins its object, bobs it up and down, or (never set by the game) eases it to a height once.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

class rotate_ final : public Component {
public:
    enum class status { rotate = 0, move = 1, move_once = 2 };

    /// Degrees per second about the object's own axes (rotate); x and z are unused by move.
    float x = 0.0f;
    /// Also the target height of move_once.
    float y = 0.0f;
    float z = 0.0f;
    /// The last frame time.
    float delta_val = 0.0f;
    /// The bob's height above center_val.
    float ping_pong_val = 0.0f;
    float center_val = 0.0f;
    status obj_status = status::rotate;
    float speed = 1.2f;
    bool move_once_ = false;

    void onStarted() override;
    void onFrameStep() override;

    /// Rises from 0 to `length` and falls back to 0, period 2 × `length`.
    static float pingPong(float t, float length);

    static void registerType(Registry& registry);
};

}  // namespace moto
