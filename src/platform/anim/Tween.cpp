// Tweens on tweeny: a two-point tween per property with the chosen easing, sought by progress.
#include "platform/anim/Tween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <cmath>

namespace moto {

// Moves one float of an object, its uniform scale or world height, from the value found at begin
// to a fixed target. begin builds the tweeny tween from the current value and chosen easing, and
// apply seeks it by progress and writes the result. The object is looked up through its handle on
// each read and write, so it may vanish midway.
struct Tween::Eased {
    tweeny::tween<float> tween;
};

// Negative, infinite and NaN lengths become 0, so duration() can be summed into a timeline.
Tween::Tween(GameObject& target, Property property, float to, float seconds)
    : target_(&target),
      property_(property),
      to_(to),
      duration_(std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f) {}

// Defaulted here because destroying the unique_ptr needs the full Eased type, which the header
// only declares.
Tween::Tween(Tween&&) noexcept = default;
Tween& Tween::operator=(Tween&&) noexcept = default;
Tween::~Tween() = default;

Tween Tween::scale(GameObject& target, float to, float seconds) {
    return Tween(target, Property::Scale, to, seconds);
}

Tween Tween::moveY(GameObject& target, float to, float seconds) {
    return Tween(target, Property::PositionY, to, seconds);
}

// Returns a reference to the same temporary, so use it within one expression. begin reads the
// easing, so setting it later has no effect on a tween already built.
Tween&& Tween::setEase(Ease ease) && {
    ease_ = ease;
    return std::move(*this);
}

float Tween::read() const {
    const GameObject* target = target_.get();
    // With the object gone the tween runs flat from to_ to to_.
    if (!target) return to_;
    return property_ == Property::Scale ? target->transform().localScale().x
                                        : target->transform().position().y;
}

void Tween::write(float value) {
    GameObject* target = target_.get();
    if (!target) return;
    Transform& t = target->transform();
    if (property_ == Property::Scale) {
        t.setLocalScale(glm::vec3(value));
    } else {
        // The position is read afresh and only y replaced, so x and z stay free for other movers.
        glm::vec3 p = t.position();
        p.y = value;
        t.setPosition(p);
    }
}

void Tween::begin() {
    // tweeny counts in whole steps: milliseconds, at least one so that progress is defined.
    const auto steps = static_cast<std::uint32_t>(std::max(1L, std::lround(duration_ * 1000.0f)));
    auto tween = tweeny::from(read()).to(to_).during(steps);
    if (ease_ == Ease::OutBack) {
        tween.via(tweeny::easing::backOut);
    } else {
        tween.via(tweeny::easing::linear);
    }
    eased_ = std::make_unique<Eased>(Eased{std::move(tween)});
}

void Tween::apply(float progress) {
    if (!eased_) begin();
    const float p = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 1.0f;
    // The end writes to_ itself, so no rounding from the easing remains.
    write(p >= 1.0f ? to_ : eased_->tween.seek(p));
}

}  // namespace moto
