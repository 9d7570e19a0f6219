// Canvas scaling and its registration with the interface system.
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace moto {

// Derives the scale from the current screen on each call, then the canvas rectangle and its screen
// matrix from that scale, so nothing here is cached and a resized screen counts from the next
// call. Enabling and disabling add and remove the canvas at the UiSystem service, when there is
// one.
float Canvas::scaleFactor() const {
    const Screen& screen = engine().screen();
    const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
    // Clamping would let a NaN through and spoil the whole layout, so a non-finite value becomes
    // the even blend.
    const float m = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
    const float logWidth = std::log2(static_cast<float>(screen.width()) / reference.x);
    const float logHeight = std::log2(static_cast<float>(screen.height()) / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

glm::vec2 Canvas::size() const {
    const Screen& screen = engine().screen();
    return glm::vec2(static_cast<float>(screen.width()), static_cast<float>(screen.height())) / scaleFactor();
}

RectPlacement Canvas::rootPlacement() const {
    const float s = scaleFactor();
    const glm::vec2 canvasSize = size();
    RectPlacement p;
    p.min = -canvasSize * 0.5f;
    p.size = canvasSize;
    // Origin at the screen's centre, one reference pixel = s screen pixels.
    p.toScreen = glm::mat3(glm::vec3(s, 0, 0), glm::vec3(0, s, 0), glm::vec3(canvasSize * 0.5f * s, 1.0f));
    return p;
}

void Canvas::onEnabled() {
    if (UiSystem* ui = engine().service<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::onDisabled() {
    if (UiSystem* ui = engine().service<UiSystem>()) ui->removeCanvas(*this);
}

void Canvas::onDestroyed() {
    onDisabled();
}

}  // namespace moto
