// Tweens on one timeline: appended one after another, joined to run together, gaps, a completion.
#pragma once

#include "platform/anim/Tween.h"

#include <functional>
#include <vector>

namespace moto {

class TweenSequence {
public:
    /// Starts when everything appended before it has ended.
    TweenSequence& append(Tween tween);
    /// Starts together with the tween appended or joined last.
    TweenSequence& join(Tween tween);
    TweenSequence& appendInterval(float seconds);
    /// Runs once, when the whole sequence has ended.
    TweenSequence& onComplete(std::function<void()> done);

    float duration() const { return end_; }
    bool completed() const { return completed_; }

    /// Moves the timeline on by `seconds`; true once the sequence has ended.
    bool advance(float seconds);

private:
    struct Item {
        Tween tween;
        float start;
        bool begun = false;
        bool ended = false;
    };

    std::vector<Item> items_;
    float end_ = 0.0f;
    float lastStart_ = 0.0f;
    float elapsed_ = 0.0f;
    bool completed_ = false;
    std::function<void()> onComplete_;
};

}  // namespace moto
