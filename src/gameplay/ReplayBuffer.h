// The last seconds of a ride, kept as whole poses in a ring that never grows.
#pragma once

#include "gameplay/RidePose.h"

#include <cstddef>
#include <vector>

namespace moto {

class ReplayBuffer {
public:
    /// Room for `capacity` steps, taken at once; pushing never allocates.
    explicit ReplayBuffer(std::size_t capacity = 0);

    void reset(std::size_t capacity);
    void clear();
    /// Keeps the pose; once full, the oldest is dropped.
    void push(const RidePose& pose);

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return poses_.size(); }
    bool empty() const { return size_ == 0; }
    /// 0 is the oldest kept step, size() - 1 the newest.
    const RidePose& at(std::size_t index) const;

private:
    std::vector<RidePose> poses_;
    std::size_t head_ = 0;  ///< where the next push goes
    std::size_t size_ = 0;
};

}  // namespace moto
