// Critically damped follow: no overshoot, the smoothing velocity kept from frame to frame.
#include "riding/SmoothCamera2D.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace moto {
namespace {

/// The spring-damper step of a game engine's smooth damp, with no speed limit.
glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * dt;
    const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 out = target + (change + temp) * decay;
    // Never past the target.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : glm::vec3(0.0f);
    }
    return out;
}

}  // namespace

void SmoothCamera2D::onStarted() {
    gameObject().setParent(nullptr, true);
}

void SmoothCamera2D::onFrameStep() {
    const GameObject* t = target.get();
    const Camera* camera = gameObject().getComponent<Camera>();
    if (!t || !camera) return;
    const glm::vec3 spot = camera->viewportToWorldPoint({x, y, z});
    const glm::vec3 destination = transform().position() + (t->transform().position() - spot);
    transform().setPosition(
        smoothDamp(transform().position(), destination, velocity, dampTime, time().deltaTime()));
}

}  // namespace moto
