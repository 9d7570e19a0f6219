// A camera: projection, viewport rectangle, depth order, culling mask and screen/world conversions.
#pragma once

#include "platform/core/Component.h"
#include "platform/geometry/Ray.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace moto {

class GameObject;

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

/// Screen points are window pixels with the origin at the bottom left (engine.screen() gives the
/// size, so the conversions work headless too); viewport points are 0..1 across the camera's
/// rectangle. The z of a screen or viewport point is the distance in front of the camera in world
/// units, along its forward axis.
class Camera final : public Component {
public:
    bool orthographic = false;
    /// Vertical, degrees.
    float fieldOfView = 60.0f;
    /// Half the view's height in world units, when orthographic.
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Normalized x, y, width, height of the screen, from the bottom left.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Cameras draw in ascending depth; later ones on top.
    float depth = 0.0f;
    /// Bit n set: objects on layer n are drawn. All layers by default.
    int cullingMask = -1;
    CameraClear clearFlags = CameraClear::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    /// "Skybox", "SolidColor", "Depth" or "Nothing"; an unknown name is an error line.
    std::string clearFlagsName() const;
    void setClearFlagsName(const std::string& name);

    /// Whether this camera draws objects on that layer.
    bool drawsLayer(int layer) const;
    bool draws(const GameObject& object) const;

    /// The rectangle in screen pixels (x, y, width, height).
    glm::vec4 pixelRect() const;
    float aspect() const;
    glm::mat4 projectionMatrix() const;
    /// World to camera space (camera looks along -Z).
    glm::mat4 worldToCameraMatrix() const;

    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 screenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 viewportToScreenPoint(const glm::vec3& viewport) const;
    /// From the near plane through the point, direction of unit length.
    Ray screenPointToRay(const glm::vec2& screen) const;
    Ray viewportPointToRay(const glm::vec2& viewport) const;

    /// Enabled cameras on active objects of the current engine, in depth order (ties in creation order).
    static std::vector<Camera*> allCameras();
    /// The first of allCameras() whose object is tagged "MainCamera"; null when none.
    static Camera* main();

    void onEnabled() override;
    void onDisabled() override;
    ~Camera() override;
};

}  // namespace moto
