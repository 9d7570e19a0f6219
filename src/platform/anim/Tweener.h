// Plays tween sequences on an object in game time; they end with the object.
#pragma once

#include "platform/anim/TweenSequence.h"
#include "platform/core/Component.h"

#include <vector>

namespace moto {

class GameObject;

class Tweener final : public Component {
public:
    /// Plays `sequence` from the next frame step on, on a Tweener of `host` (added when it has none).
    static void play(GameObject& host, TweenSequence sequence);

    std::size_t playing() const { return sequences_.size() + incoming_.size(); }
    void onFrameStep() override;

private:
    std::vector<TweenSequence> sequences_;
    std::vector<TweenSequence> incoming_;  // played since the last step, so none is added mid-walk
};

}  // namespace moto
