// The bike model's moving parts driven from the chassis: roll, steering, fork travel, swing arm.
#include "platform/vehicles/BikeWheels.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/StuntMotorcycleController.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

constexpr glm::vec3 kAxle{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kHead{0.0f, 1.0f, 0.0f};

Transform* transformOf(const Handle<GameObject>& h) {
    GameObject* o = h.get();
    return o ? &o->transform() : nullptr;
}

}  // namespace

float BikeWheels::rollAngle(double metres, float radius) {
    if (radius <= 0.0f) return 0.0f;
    // Rolling forward (-Z) brings the top of the wheel forward: a turn about -X.
    const double turn = 2.0 * glm::pi<double>();
    double a = std::fmod(-metres / static_cast<double>(radius), turn);
    if (a < 0.0) a += turn;
    return static_cast<float>(a >= turn ? 0.0 : a);
}

bool BikeWheels::find(const TwoWheelChassis*& chassis, const BikeHandling*& handling) const {
    if (const auto* bike = gameObject().getComponent<MotorbikeController>()) {
        chassis = &bike->chassis();
        handling = &bike->handling();
        return true;
    }
    if (const auto* bike = gameObject().getComponent<StuntMotorcycleController>()) {
        chassis = &bike->chassis();
        handling = &bike->bikeHandling();
        return true;
    }
    return false;
}

void BikeWheels::onStarted() {
    const auto rest = [](const Handle<GameObject>& h) {
        Transform* t = transformOf(h);
        return t ? Rest{t->localPosition(), t->localRotation()} : Rest{};
    };
    frontWheelRest_ = rest(frontWheel), rearWheelRest_ = rest(rearWheel), steeringRest_ = rest(steering);
    forkRest_ = rest(frontFork), armRest_ = rest(swingArm);
    const Transform& self = transform();
    const auto heightOf = [&](const Handle<GameObject>& h) {
        Transform* t = transformOf(h);
        return t ? self.inverseTransformPoint(t->position()).y : 0.0f;
    };
    frontHeight_ = heightOf(frontWheel);
    rearHeight_ = heightOf(rearWheel);
    if (swingArm.get() && rearWheel.get()) {
        // The axle (a child of the arm) seen from the pivot in the arm's parent: how far back, how far up.
        const glm::vec3 reach = armRest_.rotation * rearWheelRest_.position;
        armReach_ = {reach.z, reach.y};
    }
    started_ = true;
}

float BikeWheels::wheelLift(const TwoWheelChassis& chassis, const BikeHandling& h, bool front, float radius,
                            float restHeight) {
    const WheelContact& c = front ? chassis.front() : chassis.rear();
    const glm::vec3& mount = front ? h.frontWheel : h.rearWheel;
    // In the air the spring pushes the wheel to the end of its travel.
    const float down = c.grounded ? c.distance : h.suspensionTravel + h.wheelRadius;
    return mount.y - down + radius - restHeight;
}

void BikeWheels::onFrameStep() {
    if (!started_) return;
    const TwoWheelChassis* chassis = nullptr;
    const BikeHandling* h = nullptr;
    if (!find(chassis, h)) return;

    frontAngle_ = rollAngle(chassis->frontRolled(), frontRadius);
    rearAngle_ = rollAngle(chassis->rearRolled(), rearRadius);
    steerAngle_ = chassis->steerAngle();
    if (Transform* t = transformOf(frontWheel))
        t->setLocalRotation(frontWheelRest_.rotation * glm::angleAxis(frontAngle_, kAxle));
    if (Transform* t = transformOf(rearWheel))
        t->setLocalRotation(rearWheelRest_.rotation * glm::angleAxis(rearAngle_, kAxle));
    Transform* head = transformOf(steering);
    if (head)
        head->setLocalRotation(steeringRest_.rotation * glm::angleAxis(glm::radians(-steerAngle_), kHead));

    if (Transform* fork = transformOf(frontFork)) {
        // The legs slide along the raked head: further than the height they gain.
        const float lift = wheelLift(*chassis, *h, true, frontRadius, frontHeight_);
        const float rake = head ? std::max(0.5f, glm::dot(head->up(), transform().up())) : 1.0f;
        fork->setLocalPosition(forkRest_.position + kHead * std::clamp(lift / rake, -0.3f, 0.3f));
    }
    if (Transform* arm = transformOf(swingArm)) {
        const float reach = glm::length(armReach_);
        if (reach > 1e-3f) {
            const float lift = wheelLift(*chassis, *h, false, rearRadius, rearHeight_);
            const float rest = std::atan2(armReach_.y, armReach_.x);
            const float wanted = std::asin(std::clamp((armReach_.y + lift) / reach, -0.9f, 0.9f));
            // Turning about +X takes +Z (back) towards -Y: a rising axle needs a negative turn.
            arm->setLocalRotation(glm::angleAxis(rest - wanted, kAxle) * armRest_.rotation);
        }
    }
}

}  // namespace moto
