// Where a stunt camera stands for one stunt, and where it looks while the stunt plays.
#include "riding/StuntCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/VehicleRays.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>

namespace moto {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
/// The middle of the bike and its rider, above the bike's origin: what the camera centres.
constexpr float kLookHeight = 0.4f;
/// Kept between the camera and anything solid on its line of sight.
constexpr float kClearance = 0.5f;
/// Never nearer the bike than this: closer, a passing bike fills the picture.
constexpr float kNearest = 4.0f;
constexpr float kGravity = 9.81f;

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

Camera* StuntCamera::camera() const {
    return gameObject().getComponent<Camera>();
}

void StuntCamera::begin(MotorbikeController& bike) {
    bike_ = &bike;
    placed_ = true;
    const glm::vec3 start = bike.transform().position();
    const RigidBody* body = bike.rigidBody();
    const glm::vec3 velocity = body ? body->velocity() : glm::vec3(0.0f);
    glm::vec3 heading = flat(velocity);
    if (glm::length(heading) < 0.5f) heading = flat(bike.transform().forward());
    heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 right = glm::normalize(glm::cross(heading, kUp));
    // Where the bike is halfway through the stunt, falling as it may over a gap; never below where it
    // starts by more than the camera's rise, so a long drop stays in view from above.
    const float half = seconds * 0.5f;
    glm::vec3 middle = start + velocity * half;
    if (!bike.grounded()) middle.y -= 0.5f * kGravity * half * half;
    middle.y = std::max(middle.y, start.y - rise);
    const float sideOfScene = glm::dot(transform().position() - start, right) < 0.0f ? -1.0f : 1.0f;

    // The scene's side first, then the other, then high above the path.
    const std::array<glm::vec3, 3> offsets = {right * (side * sideOfScene) + kUp * rise,
                                              right * (-side * sideOfScene) + kUp * rise,
                                              right * (side * sideOfScene * 0.4f) + kUp * (rise + side)};
    const glm::vec3 looks[2] = {start + kUp * kLookHeight, middle + kUp * kLookHeight};
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    glm::vec3 eye = middle + offsets[0];
    float best = -1.0f;
    for (const glm::vec3& offset : offsets) {
        const glm::vec3 candidate = middle + offset;
        // The nearest thing solid on the sight lines to the bike at the start and halfway.
        float open = 1.0f;
        for (const glm::vec3& look : looks) {
            const glm::vec3 toEye = candidate - look;
            const float reach = glm::length(toEye);
            if (!world || reach < 1e-3f) continue;
            if (auto hit = castPastSelf(*world, bike.gameObject(), look, toEye / reach, reach + kClearance))
                open = std::min(open, (hit->distance - kClearance) / reach);
        }
        if (open >= 1.0f) {
            eye = candidate;
            best = open;
            break;
        }
        if (open > best) {
            best = open;
            // Pulled in front of what stands in the way, but not onto the bike.
            const float keep = std::max(open, kNearest / glm::length(offset));
            eye = looks[1] + (candidate - looks[1]) * std::min(keep, 1.0f);
        }
    }
    transform().setPosition(eye);
    aim(bike);
}

void StuntCamera::aim(const MotorbikeController& bike) {
    const glm::vec3 look = bike.transform().position() + kUp * kLookHeight;
    const glm::vec3 view = look - transform().position();
    if (glm::length(view) < 1e-3f) return;
    transform().setRotation(glm::quatLookAt(glm::normalize(view), kUp));
}

void StuntCamera::onFrameStep() {
    const Camera* cam = camera();
    if (!cam || !cam->enabled()) {
        placed_ = false;
        return;
    }
    MotorbikeController* bike = bike_.get();
    if (!bike) bike = engine().findObjectOfType<MotorbikeController>();
    if (!bike) return;
    if (!placed_) {
        begin(*bike);
    } else {
        aim(*bike);
    }
}

void StuntCamera::registerType(Registry& registry) {
    registry.add<StuntCamera>("StuntCamera")
        .field("side", &StuntCamera::side)
        .field("rise", &StuntCamera::rise)
        .field("seconds", &StuntCamera::seconds);
}

}  // namespace moto
