// Whether the view on screen frames the bike: the camera shown, the screen's safe area and the bike's
// bounds in it, and whether the camera stands inside the bike or a solid piece.
#pragma once

#include "platform/core/Handle.h"
#include "platform/vehicles/RideButtonPanel.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace moto {

class Camera;
class Collider;
class Engine;
class GameObject;
class RideVehicle;

class BikeFraming {
public:
    /// The camera whose picture fills the screen now: the last one drawn that clears the screen and
    /// draws the bike's object (the interface camera on top only clears depth), among the current
    /// engine's cameras; null when none.
    static Camera* shownCamera(const GameObject& bike);
    /// Screen pixel bounds (x, y, width, height) of the riding buttons shown now: the safe area is
    /// the screen less these.
    static std::vector<glm::vec4> buttonRects(const RideButtonPanel& panel);
    /// The corners of a box round the bike and its rider, in the world.
    static std::array<glm::vec3, 8> bikeCorners(const RideVehicle& bike);
    /// Whether the bike's bounds are all in front of the camera, on the screen and clear of every
    /// rectangle in `blocked` (screen pixels).
    static bool bikeInSafeArea(const Camera& camera, const RideVehicle& bike,
                               const std::vector<glm::vec4>& blocked);
    /// The solid colliders of the scene that are not the bike's or its rider's, to test points with.
    static std::vector<Handle<Collider>> solidsBesides(Engine& engine, const RideVehicle& bike);
    /// Whether the point is inside the bike's bounds or inside one of `solids` (a box, ball or
    /// capsule; a mesh has no inside) that is active now.
    static bool insideGeometry(const RideVehicle& bike, const std::vector<Handle<Collider>>& solids,
                               const glm::vec3& point);
};

}  // namespace moto
