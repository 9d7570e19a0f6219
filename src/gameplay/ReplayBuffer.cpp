// The replay ring: a fixed array, a write position and a count.
#include "gameplay/ReplayBuffer.h"

namespace moto {

ReplayBuffer::ReplayBuffer(std::size_t capacity) {
    reset(capacity);
}

void ReplayBuffer::reset(std::size_t capacity) {
    poses_.assign(capacity, RidePose{});
    clear();
}

void ReplayBuffer::clear() {
    head_ = 0;
    size_ = 0;
}

void ReplayBuffer::push(const RidePose& pose) {
    if (poses_.empty()) return;
    poses_[head_] = pose;
    head_ = (head_ + 1) % poses_.size();
    if (size_ < poses_.size()) ++size_;
}

const RidePose& ReplayBuffer::at(std::size_t index) const {
    // Out of range reads the nearest end rather than memory past the ring.
    if (size_ == 0) {
        static const RidePose none;
        return none;
    }
    if (index >= size_) index = size_ - 1;
    const std::size_t oldest = (head_ + poses_.size() - size_) % poses_.size();
    return poses_[(oldest + index) % poses_.size()];
}

}  // namespace moto
