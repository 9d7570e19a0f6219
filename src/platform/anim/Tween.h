// One tween of an object's scale or height from its value when the tween begins to a target value.
#pragma once

#include "platform/core/Handle.h"

#include <memory>

namespace moto {

class GameObject;

enum class Ease {
    Linear,
    /// Overshoots the target a little, then settles on it.
    OutBack,
};

/// Interpolated by the tweening library (tweeny); a target that is gone by then is skipped.
class Tween {
public:
    /// The uniform local scale to `to`.
    static Tween scale(GameObject& target, float to, float seconds);
    /// The world height (position y) to `to`.
    static Tween moveY(GameObject& target, float to, float seconds);

    Tween(Tween&&) noexcept;
    Tween& operator=(Tween&&) noexcept;
    ~Tween();

    Tween&& setEase(Ease ease) &&;
    float duration() const { return duration_; }

    /// Reads the start value from the target.
    void begin();
    /// Writes the value at `progress` (0 to 1) of the tween's time.
    void apply(float progress);

private:
    enum class Property { Scale, PositionY };
    struct Eased;

    Tween(GameObject& target, Property property, float to, float seconds);
    float read() const;
    void write(float value);

    Handle<GameObject> target_;
    Property property_;
    float to_;
    float duration_;
    Ease ease_ = Ease::Linear;
    std::unique_ptr<Eased> eased_;
};

}  // namespace moto
