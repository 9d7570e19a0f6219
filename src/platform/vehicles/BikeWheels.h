// Turns a bike model's wheels with the road, its fork with the bars and moves both with the springs.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace moto {

struct BikeHandling;
class GameObject;
class TwoWheelChassis;

/// Sits on a bike's object beside its MotorbikeController or StuntMotorcycleController and moves
/// the model's parts to match the chassis every frame: each wheel turns about its own X axis by the
/// distance it has rolled over its radius (forward rolling turns the top forward), the steering
/// turns about its own Y axis (the raked head) by the front wheel's angle, the front fork slides
/// along the steering axis and the swing arm pivots about its X axis so each wheel stands on the
/// ground the chassis feels. Parts left unset are not moved. Registered as "BikeWheels" with the
/// fields frontWheel, rearWheel, steering, frontFork, swingArm, frontRadius, rearRadius and
/// frontAngle, rearAngle, steerAngle (read only, radians and degrees).
class BikeWheels final : public Component {
public:
    Handle<GameObject> frontWheel;
    Handle<GameObject> rearWheel;
    /// Carries the fork, the bars and the front wheel.
    Handle<GameObject> steering;
    /// The fork's sliding legs, a child of `steering`, carrying the front wheel.
    Handle<GameObject> frontFork;
    /// Pivots at the frame and carries the rear wheel as a direct child.
    Handle<GameObject> swingArm;
    /// The wheels' radii as drawn, metres.
    float frontRadius = 0.33f;
    float rearRadius = 0.33f;

    /// The wheels' turn about their axles, radians in [0, 2 pi).
    float frontAngle() const { return frontAngle_; }
    float rearAngle() const { return rearAngle_; }
    float steerAngle() const { return steerAngle_; }

    /// A wheel's turn about +X after rolling `metres` forward on `radius`, in [0, 2 pi).
    static float rollAngle(double metres, float radius);

    void onStarted() override;
    void onFrameStep() override;

private:
    struct Rest {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    /// How far above its drawn rest height (along the bike's up) the chassis puts a wheel's centre.
    static float wheelLift(const TwoWheelChassis& chassis, const BikeHandling& h, bool front, float radius,
                           float restHeight);
    bool find(const TwoWheelChassis*& chassis, const BikeHandling*& handling) const;

    Rest frontWheelRest_, rearWheelRest_, steeringRest_, forkRest_, armRest_;
    float frontHeight_ = 0.0f;  // wheel centres at rest, in the bike's axes
    float rearHeight_ = 0.0f;
    glm::vec2 armReach_{0.0f};  // the rear axle from the pivot: (back, up) in the arm's parent
    float frontAngle_ = 0.0f;
    float rearAngle_ = 0.0f;
    float steerAngle_ = 0.0f;
    bool started_ = false;
};

}  // namespace moto
