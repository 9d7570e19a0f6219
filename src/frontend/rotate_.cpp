// The spinning and bobbing scenery.
#include "frontend/rotate_.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <cmath>

namespace moto {

// Moves its object each frame in the way obj_status selects: a steady spin, a bob between two
// heights, or an easing towards the height y. Spin and easing scale with the frame time, while the
// bob is worked out from the clock. pingPong supplies the bob's offset: for length 2, the times 0,
// 2, 3 and 4 give 0, 2, 1 and 0, and an unusable length or time gives 0.
float rotate_::pingPong(float t, float length) {
    if (!(length > 0.0f) || !std::isfinite(t)) return 0.0f;
    return length - std::abs(std::fmod(std::abs(t), 2.0f * length) - length);
}

void rotate_::onStarted() {
    // Clears a value set in the scene, so the easing waits until move_once_ is set after the
    // start.
    move_once_ = false;
}

void rotate_::onFrameStep() {
    delta_val = time().deltaTime();
    switch (obj_status) {
        case status::rotate:
            transform().rotate({delta_val * x, delta_val * y, delta_val * z});
            break;
        case status::move: {
            const glm::vec3 p = transform().position();
            const float t = static_cast<float>(time().time()) * speed;
            // The height is set from the clock, not added to the last one, so uneven frames cause
            // no drift.
            transform().setPosition({p.x, center_val + pingPong(t, ping_pong_val), p.z});
            break;
        }
        case status::move_once:
            if (move_once_) {
                const glm::vec3 p = transform().position();
                // Each frame closes a fraction of the remaining gap: at 0.02 seconds and speed 1.2
                // that is 0.024, so a gap of 10 shrinks by 0.24.
                const float f = delta_val * speed;
                transform().setPosition({p.x, p.y + (y - p.y) * f, p.z});
            }
            break;
    }
}

void rotate_::registerType(Registry& registry) {
    registry.add<rotate_>("rotate_")
        .field("x", &rotate_::x)
        .field("y", &rotate_::y)
        .field("z", &rotate_::z)
        .field("delta_val", &rotate_::delta_val)
        .field("ping_pong_val", &rotate_::ping_pong_val)
        .field("center_val", &rotate_::center_val)
        .field("obj_status", &rotate_::obj_status)
        .field("speed", &rotate_::speed)
        .field("move_once_", &rotate_::move_once_);
}

}  // namespace moto
