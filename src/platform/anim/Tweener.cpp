// Advances each sequence by the frame's game time and drops it once it has completed.
#include "platform/anim/Tweener.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <utility>

namespace moto {

void Tweener::play(GameObject& host, TweenSequence sequence) {
    Tweener* tweener = host.getComponent<Tweener>();
    if (!tweener) tweener = host.addComponent<Tweener>();
    tweener->incoming_.push_back(std::move(sequence));
}

void Tweener::onFrameStep() {
    for (TweenSequence& s : incoming_) sequences_.push_back(std::move(s));
    incoming_.clear();
    const float dt = time().deltaTime();
    for (TweenSequence& s : sequences_) s.advance(dt);
    std::erase_if(sequences_, [](const TweenSequence& s) { return s.completed(); });
}

}  // namespace moto
