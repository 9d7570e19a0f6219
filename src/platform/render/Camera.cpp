// Projection and the conversions between screen, viewport and world points; the camera list.
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace moto {
namespace {

// Converts points between world, viewport and screen space, and lists the enabled cameras. The
// conversions meet in viewport space: pixelRect() ties it to pixels, while projectionMatrix() and
// worldToCameraMatrix() tie it to the world, and rays are built from two converted points.
// Matrices are computed on each call, so a changed field or transform counts at once. Enabling
// registers the camera with the renderer; disabling or destroying it takes it out.
constexpr std::pair<CameraClear, const char*> kClearNames[] = {
    {CameraClear::Skybox, "Skybox"},
    {CameraClear::SolidColor, "SolidColor"},
    {CameraClear::Depth, "Depth"},
    {CameraClear::Nothing, "Nothing"},
};

}  // namespace

std::string Camera::clearFlagsName() const {
    for (const auto& [flag, name] : kClearNames) {
        if (flag == clearFlags) return name;
    }
    return "Skybox";
}

void Camera::setClearFlagsName(const std::string& name) {
    for (const auto& [flag, text] : kClearNames) {
        if (name == text) {
            clearFlags = flag;
            return;
        }
    }
    // The previous clear mode stays in force after an unknown name.
    Log::error("camera: unknown clear flags \"", name, "\" (Skybox, SolidColor, Depth or Nothing)");
}

bool Camera::drawsLayer(int layer) const {
    // Shifting by a negative count or by 32 and more is undefined, so such layers count as not
    // drawn. With mask 0x20, layer 5 gives (0x20 >> 5) & 1 = 1.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(cullingMask) >> layer) & 1u;
}

bool Camera::draws(const GameObject& object) const {
    return drawsLayer(object.layer());
}

glm::vec4 Camera::pixelRect() const {
    const Screen& s = engine().screen();
    const glm::vec2 size(static_cast<float>(s.width()), static_cast<float>(s.height()));
    // The rectangle is kept inside the screen, as a viewport cannot draw outside it.
    const glm::vec2 lo = glm::clamp(glm::vec2(rect.x, rect.y), 0.0f, 1.0f);
    // Both corners are clamped rather than the size, so a part off the screen is cut away: x =
    // -0.25 with width 0.5 leaves 0 to 0.25, which is 250 pixels of a 1000 pixel screen.
    const glm::vec2 hi = glm::clamp(glm::vec2(rect.x + rect.z, rect.y + rect.w), 0.0f, 1.0f);
    return {lo * size, (hi - lo) * size};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    // An empty rectangle counts as square, which avoids a division by zero.
    return r.w > 0.0f && r.z > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const {
    // Perspective needs a near plane above zero, and equal planes would divide by zero in either
    // projection.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // Size 5 at aspect 2 spans -10 to 10 across and -5 to 5 up.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Scale is not part of a camera's view.
    const Transform& t = transform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // In perspective w is the distance ahead, so it is zero level with the camera. Behind the
    // camera it stays negative and the point comes out mirrored; a negative z in the result tells
    // the caller.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc + 1.0f) * 0.5f, -view.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    // Depth -1 in normalized device coordinates is the near plane in GL.
    const glm::vec4 nearPoint = glm::inverse(projectionMatrix()) * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec3 view = glm::vec3(nearPoint) / nearPoint.w;  // on the near plane, view.z = -near
    if (orthographic) {
        // Parallel rays keep x and y the same at any distance, so only the depth is replaced.
        view.z = -viewport.z;
    } else {
        // Scales along the ray from the eye: with near 0.3 and a wanted distance of 3, the point
        // is multiplied by 10.
        view *= viewport.z / -view.z;
    }
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

glm::vec3 Camera::screenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec4 r = pixelRect();
    // The lower bound keeps an empty rectangle from dividing by zero.
    const glm::vec2 size = glm::max(glm::vec2(r.z, r.w), glm::vec2(1e-6f));
    return {(glm::vec2(screen) - glm::vec2(r.x, r.y)) / size, screen.z};
}

glm::vec3 Camera::viewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec4 r = pixelRect();
    return {glm::vec2(r.x, r.y) + glm::vec2(viewport) * glm::vec2(r.z, r.w), viewport.z};
}

Ray Camera::viewportPointToRay(const glm::vec2& viewport) const {
    // The same bound as in projectionMatrix(), so the ray starts on the near plane actually used.
    const float n = std::max(nearClipPlane, 1e-4f);
    const glm::vec3 a = viewportToWorldPoint({viewport, n});
    // A second point one unit deeper gives the direction for both projections. Away from the
    // centre of a perspective view the two are more than one unit apart, hence the normalize.
    const glm::vec3 b = viewportToWorldPoint({viewport, n + 1.0f});
    return {a, glm::normalize(b - a)};
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
    return viewportPointToRay(glm::vec2(screenToViewportPoint({screen, 0.0f})));
}

std::vector<Camera*> Camera::allCameras() {
    Engine* e = Engine::currentOrNull();
    if (!e) return {};
    std::vector<Camera*> out;
    for (Camera* c : e->findObjectsOfType<Camera>()) {
        if (c->enabled()) out.push_back(c);
    }
    // A stable sort keeps cameras of equal depth in the order they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    for (Camera* c : allCameras()) {
        if (c->gameObject().compareTag("MainCamera")) return c;
    }
    return nullptr;
}

void Camera::onEnabled() {
    if (Renderer* r = engine().service<Renderer>()) r->add(*this);
}

void Camera::onDisabled() {
    if (Renderer* r = engine().service<Renderer>()) r->remove(*this);
}

Camera::~Camera() {
    // No engine may be current when a camera is destroyed, so this asks for it instead of relying
    // on engine().
    if (Engine* e = Engine::currentOrNull()) {
        if (Renderer* r = e->service<Renderer>()) r->remove(*this);
    }
}

}  // namespace moto
