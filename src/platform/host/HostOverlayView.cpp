// A dim screen, a panel coloured by kind, a progress bar for videos, a close box and an action button.
#include "platform/host/HostOverlayView.h"

#include <algorithm>
#include <array>

namespace moto {
namespace {

// Drawing and hit testing both take their boxes from layout(), computed afresh from the overlay's
// kind and the screen size, so a click lands on what was drawn for that size. Parts are painted
// back to front: dim, panel, progress, action, close box. A part the kind lacks stays an empty
// box, which fill() skips and contains() rejects.
const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
const glm::vec4 kTrack{0.25f, 0.25f, 0.25f, 1.0f};
const glm::vec4 kFill{1.0f, 0.8f, 0.1f, 1.0f};
const glm::vec4 kClose{0.75f, 0.15f, 0.15f, 1.0f};
const glm::vec4 kCross{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kAction{0.2f, 0.65f, 0.3f, 1.0f};
const glm::vec4 kLeave{0.85f, 0.35f, 0.1f, 1.0f};

glm::vec4 panelColor(OverlayKind kind) {
    switch (kind) {
        case OverlayKind::RewardedVideo:
            return {0.1f, 0.15f, 0.35f, 1.0f};
        case OverlayKind::Interstitial:
            return {0.3f, 0.1f, 0.35f, 1.0f};
        case OverlayKind::ExitPage:
            return {0.35f, 0.1f, 0.1f, 1.0f};
        default:
            return {0.3f, 0.3f, 0.32f, 1.0f};
    }
}

void fill(OverlayCanvas& canvas, const OverlayBox& box, const glm::vec4& color) {
    if (box.empty()) return;
    const glm::vec2 a = box.origin;
    const glm::vec2 b = box.origin + box.size;
    canvas.drawQuad({a, glm::vec2(b.x, a.y), b, glm::vec2(a.x, b.y)}, {0.0f, 0.0f, 1.0f, 1.0f}, 0, color);
}

// A bar from `from` to `to`, `width` pixels thick.
void bar(OverlayCanvas& canvas, glm::vec2 from, glm::vec2 to, float width, const glm::vec4& color) {
    const glm::vec2 along = to - from;
    const float length = glm::length(along);
    // A bar without length has no direction, and the next step would divide by zero.
    if (length <= 0.0f) return;
    // Perpendicular to the bar and half its width long: from (0, 0) to (10, 0) with width 4 it is
    // (0, 2), so the quad covers y from -2 to 2.
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (width * 0.5f);
    canvas.drawQuad({from - side, to - side, to + side, from + side}, {0.0f, 0.0f, 1.0f, 1.0f}, 0, color);
}

}  // namespace

bool OverlayBox::contains(glm::vec2 point) const {
    // The left and bottom edges belong to the box, the right and top ones do not, so boxes that
    // touch never both claim a point.
    return !empty() && point.x >= origin.x && point.y >= origin.y && point.x < origin.x + size.x &&
           point.y < origin.y + size.y;
}

OverlayLayout HostOverlayView::layout(OverlayKind kind, glm::vec2 screenSize) {
    OverlayLayout l;
    if (kind == OverlayKind::None) return l;
    // At least one pixel each way, so a zero-sized window still gives boxes with a positive size.
    const glm::vec2 screen = glm::max(screenSize, glm::vec2(1.0f));
    l.screen = {glm::vec2(0.0f), screen};
    const glm::vec2 panelSize = screen * glm::vec2(0.7f, 0.6f);
    // Centred: a 1000 x 500 screen gives a 700 x 300 panel at (150, 100).
    l.panel = {(screen - panelSize) * 0.5f, panelSize};

    const float unit = std::min(panelSize.x, panelSize.y);
    const float inset = unit * 0.04f;
    const float closeSide = unit * 0.12f;
    // The top right corner, since y grows upwards. With a unit of 300 the inset is 12 and the side
    // 36, so the box starts at (802, 352) and ends 12 pixels short of both panel edges.
    l.closeBox = {l.panel.origin + panelSize - glm::vec2(inset + closeSide), glm::vec2(closeSide)};

    const glm::vec2 actionSize(panelSize.x * 0.4f, unit * 0.16f);
    const float actionBottom = l.panel.origin.y + panelSize.y * 0.22f;
    if (kind != OverlayKind::Page)
        l.action = {{l.panel.origin.x + (panelSize.x - actionSize.x) * 0.5f, actionBottom}, actionSize};
    if (kind == OverlayKind::RewardedVideo) {
        l.progressTrack = {l.panel.origin + glm::vec2(inset), {panelSize.x - 2.0f * inset, unit * 0.04f}};
    }
    return l;
}

OverlayRegion HostOverlayView::hit(glm::vec2 point, glm::vec2 screenSize) const {
    const OverlayLayout l = layout(overlay_.kind(), screenSize);
    // The close box first: on a small screen it may reach over the action button.
    if (l.closeBox.contains(point)) return OverlayRegion::Close;
    if (l.action.contains(point)) return OverlayRegion::Action;
    return OverlayRegion::None;
}

void HostOverlayView::drawOverlay(OverlayCanvas& canvas) {
    const OverlayKind kind = overlay_.kind();
    if (kind == OverlayKind::None) return;
    const OverlayLayout l = layout(kind, glm::vec2(canvas.size()));
    fill(canvas, l.screen, kDim);
    fill(canvas, l.panel, panelColor(kind));
    if (!l.progressTrack.empty()) {
        fill(canvas, l.progressTrack, kTrack);
        OverlayBox done = l.progressTrack;
        // Shrinks from the right, so the bar grows from the left; at progress 0 the box is empty
        // and not drawn.
        done.size.x *= overlay_.progress();
        fill(canvas, done, kFill);
    }
    fill(canvas, l.action, kind == OverlayKind::ExitPage ? kLeave : kAction);
    fill(canvas, l.closeBox, kClose);
    // The cross spans the middle half of the close box, leaving a quarter free on each side.
    const glm::vec2 a = l.closeBox.origin + l.closeBox.size * 0.25f;
    const glm::vec2 b = l.closeBox.origin + l.closeBox.size * 0.75f;
    const float thickness = l.closeBox.size.x * 0.12f;
    bar(canvas, a, b, thickness, kCross);
    bar(canvas, {a.x, b.y}, {b.x, a.y}, thickness, kCross);
}

}  // namespace moto
