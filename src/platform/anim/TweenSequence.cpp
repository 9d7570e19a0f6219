// The sequence's timeline: each tween begins at its start time and ends at its own length.
#include "platform/anim/TweenSequence.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace moto {
namespace {

// Frame deltas add up to a hair less than the round length they make (50 x 0.02f < 1 s).
constexpr float kSlack = 1e-4f;

}  // namespace

TweenSequence& TweenSequence::append(Tween tween) {
    lastStart_ = end_;
    end_ += tween.duration();
    items_.push_back({std::move(tween), lastStart_});
    return *this;
}

TweenSequence& TweenSequence::join(Tween tween) {
    end_ = std::max(end_, lastStart_ + tween.duration());
    items_.push_back({std::move(tween), lastStart_});
    return *this;
}

TweenSequence& TweenSequence::appendInterval(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) end_ += seconds;
    lastStart_ = end_;
    return *this;
}

TweenSequence& TweenSequence::onComplete(std::function<void()> done) {
    onComplete_ = std::move(done);
    return *this;
}

bool TweenSequence::advance(float seconds) {
    if (completed_) return true;
    if (std::isfinite(seconds) && seconds > 0.0f) elapsed_ += seconds;
    for (Item& item : items_) {
        if (item.ended || elapsed_ + kSlack < item.start) continue;
        if (!item.begun) {
            item.tween.begin();
            item.begun = true;
        }
        const float length = item.tween.duration();
        const float progress = length > 0.0f ? (elapsed_ + kSlack - item.start) / length : 1.0f;
        item.tween.apply(progress);
        item.ended = progress >= 1.0f;
    }
    if (elapsed_ + kSlack < end_) return false;
    completed_ = true;
    if (onComplete_) std::exchange(onComplete_, {})();
    return true;
}

}  // namespace moto
