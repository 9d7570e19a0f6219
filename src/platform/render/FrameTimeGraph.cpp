// Bars against the 60 and 30 frames-a-second lines, and seven-segment digits drawn with quads, so
// the overlay needs no font.
#include "platform/render/FrameTimeGraph.h"

#include "platform/render/Overlay.h"

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

void box(OverlayCanvas& canvas, float x, float y, float w, float h, const glm::vec4& color) {
    canvas.drawQuad({glm::vec2(x, y), glm::vec2(x + w, y), glm::vec2(x + w, y + h), glm::vec2(x, y + h)},
                    {0, 0, 1, 1}, 0, color);
}

// Segments a..g of each digit, as bits: a top, b top right, c bottom right, d bottom, e bottom
// left, f top left, g middle.
constexpr int kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

void digit(OverlayCanvas& canvas, int value, float x, float y, float s, const glm::vec4& color) {
    const int bits = kSegments[value];
    const float t = s * 0.18f, w = s * 0.6f, h = s;
    if (bits & 0x01) box(canvas, x, y + h - t, w, t, color);
    if (bits & 0x02) box(canvas, x + w - t, y + h / 2, t, h / 2, color);
    if (bits & 0x04) box(canvas, x + w - t, y, t, h / 2, color);
    if (bits & 0x08) box(canvas, x, y, w, t, color);
    if (bits & 0x10) box(canvas, x, y, t, h / 2, color);
    if (bits & 0x20) box(canvas, x, y + h / 2, t, h / 2, color);
    if (bits & 0x40) box(canvas, x, y + (h - t) / 2, w, t, color);
}

}  // namespace

void FrameTimeGraph::add(float seconds) {
    ms_[static_cast<std::size_t>(next_)] = seconds * 1000.0f;
    next_ = (next_ + 1) % kFrames;
    held_ = std::min(held_ + 1, kFrames);
}

float FrameTimeGraph::meanMs() const {
    if (held_ == 0) return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < held_; ++i) sum += ms_[static_cast<std::size_t>(i)];
    return sum / static_cast<float>(held_);
}

void FrameTimeGraph::draw(OverlayCanvas& canvas, glm::ivec2 screen) const {
    constexpr float kBar = 2.0f, kHeight = 90.0f, kMsTall = 50.0f;  // 50 ms fills the graph
    const float width = kBar * kFrames;
    const float x0 = static_cast<float>(screen.x) - width - 12.0f;
    const float y0 = static_cast<float>(screen.y) - kHeight - 52.0f;
    box(canvas, x0 - 6, y0 - 6, width + 12, kHeight + 50, {0, 0, 0, 0.6f});
    for (int i = 0; i < held_; ++i) {
        // Oldest on the left.
        const int at = (next_ - held_ + i + kFrames) % kFrames;
        const float ms = ms_[static_cast<std::size_t>(at)];
        const float h = std::min(ms / kMsTall, 1.0f) * kHeight;
        const glm::vec4 color = ms <= 17.0f   ? glm::vec4(0.3f, 0.9f, 0.4f, 1)
                                : ms <= 34.0f ? glm::vec4(1, 0.8f, 0.2f, 1)
                                              : glm::vec4(1, 0.3f, 0.25f, 1);
        box(canvas, x0 + static_cast<float>(i) * kBar, y0, kBar - 0.5f, std::max(h, 1.0f), color);
    }
    for (float ms : {1000.0f / 60.0f, 1000.0f / 30.0f}) {
        box(canvas, x0, y0 + ms / kMsTall * kHeight, width, 1.0f, {1, 1, 1, 0.5f});
    }
    // The mean with one decimal: up to three digits, a point, one digit.
    const int tenths = std::clamp(static_cast<int>(std::lround(meanMs() * 10.0f)), 0, 9999);
    const float s = 28.0f, step = s * 0.8f;
    float x = x0;
    const float y = y0 + kHeight + 8.0f;
    const glm::vec4 white(1.0f);
    bool started = false;
    for (int div : {1000, 100}) {
        const int d = tenths / div % 10;
        if (d || started) {
            digit(canvas, d, x, y, s, white);
            started = true;
        }
        x += step;
    }
    digit(canvas, tenths / 10 % 10, x, y, s, white);
    x += step;
    box(canvas, x, y, s * 0.18f, s * 0.18f, white);
    x += s * 0.4f;
    digit(canvas, tenths % 10, x, y, s, white);
}

}  // namespace moto
