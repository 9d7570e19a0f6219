// Scrolling by screen pixels and keeping the content over the window.
#include "platform/ui/ScrollRect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

#include <cmath>

namespace moto {
namespace {

/// How far [lo, hi] must move to cover [windowLo, windowHi], or to start at windowLo when it is
/// the shorter one.
float coverShift(float lo, float hi, float windowLo, float windowHi) {
    if (hi - lo <= windowHi - windowLo) return windowLo - lo;
    if (lo > windowLo) return windowLo - lo;
    if (hi < windowHi) return windowHi - hi;
    return 0.0f;
}

/// How far [lo, hi] must move to lie within [windowLo, windowHi] (its start first when it is longer).
float insideShift(float lo, float hi, float windowLo, float windowHi) {
    if (lo < windowLo || hi - lo > windowHi - windowLo) return windowLo - lo;
    if (hi > windowHi) return windowHi - hi;
    return 0.0f;
}

}  // namespace

glm::vec2 ScrollRect::toLocal(glm::vec2 screen) const {
    RectTransform* c = content.get();
    GameObject* parent = c ? c->gameObject().parent() : nullptr;
    auto p = parent ? UiLayout::placementOf(*parent) : std::nullopt;
    if (!p) return glm::vec2(0.0f);
    const glm::mat2 m(glm::vec2(p->toScreen[0]), glm::vec2(p->toScreen[1]));
    const float det = glm::determinant(m);
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return glm::vec2(0.0f);
    return glm::inverse(m) * screen;
}

void ScrollRect::moveContent(glm::vec2 screen) {
    if (!horizontal) screen.x = 0.0f;
    if (!vertical) screen.y = 0.0f;
    if (screen == glm::vec2(0.0f)) return;
    RectTransform* c = content.get();
    if (!c) return;
    Transform& t = c->transform();
    const glm::vec3 at = t.localPosition();
    t.setLocalPosition(at + glm::vec3(toLocal(screen), 0.0f));
}

void ScrollRect::scrollBy(glm::vec2 delta) {
    moveContent(delta);
    clampContent();
}

void ScrollRect::onScrollWheel(glm::vec2 notches) {
    const auto window = UiLayout::placementOf(gameObject());
    if (!window) return;
    const float pixels = wheelStep * window->pixelsPerUnit();
    // A notch towards you moves on through the list, as a page scrolls down; a list that only goes
    // sideways takes it as a move to the right. Moving on slides the content left or up.
    const glm::vec2 shift = horizontal && !vertical ? glm::vec2(notches.y - notches.x, 0.0f) : -notches;
    scrollBy(shift * pixels);
}

void ScrollRect::clampContent() {
    RectTransform* c = content.get();
    if (!c) return;
    const auto window = UiLayout::placementOf(gameObject());
    const auto inner = UiLayout::placementOf(c->gameObject());
    if (!window || !inner) return;
    const glm::vec4 w = window->screenBounds(), b = inner->screenBounds();
    // Lists read from the left and from the top: screen y grows upwards.
    const glm::vec2 shift(coverShift(b.x, b.x + b.z, w.x, w.x + w.z),
                          -coverShift(-(b.y + b.w), -b.y, -(w.y + w.w), -w.y));
    if (std::fabs(shift.x) < 0.01f && std::fabs(shift.y) < 0.01f) return;
    moveContent(shift);
}

void ScrollRect::reveal(GameObject& child) {
    const auto window = UiLayout::placementOf(gameObject());
    const auto item = UiLayout::placementOf(child);
    if (!window || !item) return;
    const glm::vec4 w = window->screenBounds(), b = item->screenBounds();
    scrollBy(
        {insideShift(b.x, b.x + b.z, w.x, w.x + w.z), -insideShift(-(b.y + b.w), -b.y, -(w.y + w.w), -w.y)});
}

}  // namespace moto
