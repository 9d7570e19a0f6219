// The root of an interface tree: scales a layout made for a reference resolution to the screen.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectPlacement.h"

#include <glm/glm.hpp>

namespace moto {

/// A screen-space canvas. Its content is laid out in reference pixels and scaled by
/// (w / refW)^(1 - m) * (h / refH)^m, where m is matchWidthOrHeight: 0 follows the width, 1 the
/// height, 0.5 (the default) the geometric mean, so 1280x720 on a 1920x1080 screen scales by 1.5.
/// The canvas rectangle is the screen divided by that scale; the object's own transform is not
/// used. Canvases draw by sortingOrder, then in the order they were enabled; nested canvases draw
/// as part of the outer one.
class Canvas final : public Component {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    float scaleFactor() const;
    /// The canvas rectangle in reference pixels.
    glm::vec2 size() const;
    RectPlacement rootPlacement() const;

    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;
};

}  // namespace moto
