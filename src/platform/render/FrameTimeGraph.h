// The frame-time overlay: the last frames' times as bars, and their mean in milliseconds as digits
// (internal to the renderer).
#pragma once

#include <glm/glm.hpp>

#include <array>

namespace moto {

class OverlayCanvas;

class FrameTimeGraph {
public:
    static constexpr int kFrames = 120;

    /// The time since the frame before, in seconds.
    void add(float seconds);
    /// Mean of the frames held, in milliseconds.
    float meanMs() const;
    /// In the top right corner of a screen of that size.
    void draw(OverlayCanvas& canvas, glm::ivec2 screen) const;

private:
    std::array<float, kFrames> ms_{};
    int next_ = 0;
    int held_ = 0;
};

}  // namespace moto
