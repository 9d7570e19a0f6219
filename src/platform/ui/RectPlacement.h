// Where an interface element sits after layout: its rectangle and the map to screen pixels.
#pragma once

#include <glm/glm.hpp>

#include <array>

namespace moto {

/// The element's rectangle in its own units (reference pixels of its canvas, before the canvas
/// scale), with its pivot at the origin, and the 2D map from those units to screen pixels (origin
/// at the bottom left). Rotation and scale of the objects on the way are in the map.
struct RectPlacement {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::mat3 toScreen{1.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 toScreenPoint(glm::vec2 local) const;
    /// Counter-clockwise from the bottom left, as OverlayCanvas::drawQuad takes them.
    std::array<glm::vec2, 4> screenCorners() const;
    std::array<glm::vec2, 4> screenCorners(glm::vec2 localMin, glm::vec2 localMax) const;
    glm::vec2 screenCentre() const;
    /// Axis-aligned bounds on the screen: x, y, width, height.
    glm::vec4 screenBounds() const;
    /// Screen pixels per local unit along x (the canvas scale times the objects' scales).
    float pixelsPerUnit() const;
};

}  // namespace moto
