// The bike model's moving parts: wheels roll the right way by the distance over their radius, the
// bars turn the front wheel, and the springs keep both wheels on the ground.
#include "platform/core/Transform.h"
#include "platform/vehicles/BikeWheels.h"
#include "vehicles/RideFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace moto {
namespace {

/// A bike model like the game's: the steering head raked 25 degrees, the fork in it, the front wheel
/// on the fork and the rear wheel on a swing arm; both wheels drawn 10 cm higher than they stand.
struct Model {
    explicit Model(Ride& ride, float radius) {
        Engine& e = ride.engine;
        GameObject& bike = ride.bike().gameObject();
        GameObject& head = e.createObject("Steering");
        head.setParent(&bike, false);
        head.transform().setLocalPosition({0.0f, 0.25f, -0.55f});
        head.transform().setLocalRotation(glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0)));
        GameObject& fork = e.createObject("Fork");
        fork.setParent(&head, false);
        GameObject& frontWheel = e.createObject("FrontWheel");
        frontWheel.setParent(&fork, false);
        // The front axle 0.2 m under the bike's centre, seen along the raked head.
        const glm::vec3 axle =
            glm::inverse(head.transform().localRotation()) * glm::vec3(0.0f, -0.45f, -0.2f);
        frontWheel.transform().setLocalPosition(axle);
        GameObject& arm = e.createObject("SwingArm");
        arm.setParent(&bike, false);
        arm.transform().setLocalPosition({0.0f, -0.1f, 0.2f});
        GameObject& rearWheel = e.createObject("RearWheel");
        rearWheel.setParent(&arm, false);
        rearWheel.transform().setLocalPosition({0.0f, -0.1f, 0.55f});
        wheels = bike.addComponent<BikeWheels>();
        wheels->frontWheel = Handle<GameObject>(&frontWheel);
        wheels->rearWheel = Handle<GameObject>(&rearWheel);
        wheels->steering = Handle<GameObject>(&head);
        wheels->frontFork = Handle<GameObject>(&fork);
        wheels->swingArm = Handle<GameObject>(&arm);
        wheels->frontRadius = radius;
        wheels->rearRadius = radius;
        front = &frontWheel.transform();
        rear = &rearWheel.transform();
    }

    /// Where the point at the top of a wheel at rest has gone, in the bike's axes (a unit vector).
    glm::vec3 top(const Transform& wheel) const {
        const Transform& bike = wheels->transform();
        return glm::normalize(glm::inverse(bike.rotation()) * (wheel.rotation() * glm::vec3(0, 1, 0)));
    }

    BikeWheels* wheels = nullptr;
    Transform* front = nullptr;
    Transform* rear = nullptr;
};

TEST(BikeWheels, WheelsTurnTheWayTheyRollByTheDistanceOverTheRadius) {
    struct Case {
        float pace;  // metres per second along the bike's forward
        int steps;   // physics steps of 0.02 s
        float radius;
        bool handBrake;
    };
    const Case cases[] = {
        {5.0f, 10, 0.33f, false},   // 1 m: about 3 radians, the top well past the front
        {5.0f, 5, 0.30f, false},    // half a metre
        {-3.0f, 15, 0.33f, false},  // backwards: the top goes back
        {12.0f, 7, 0.37f, false},   // more than a turn and a half
        {8.0f, 10, 0.31f, true},    // the hand brake locks the rear wheel; the front rolls on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pace << " m/s for " << c.steps << " steps on radius " << c.radius
                                        << (c.handBrake ? " with the hand brake" : ""));
        Ride ride;
        Model model(ride, c.radius);
        ride.seconds(1.0f);  // settled on its springs
        auto* pace = ride.bike().gameObject().addComponent<HeldPace>();
        ride.engine.tick(0.02f);  // its start
        pace->velocity = ride.bike().transform().forward() * c.pace;
        ride.bike().handBrake = c.handBrake;
        // The controller steps before the pacer: the pace set in this step rolls from the next one on.
        ride.engine.tick(0.02f);
        const float frontBefore = model.wheels->frontAngle(), rearBefore = model.wheels->rearAngle();
        const glm::vec3 frontTop = model.top(*model.front), rearTop = model.top(*model.rear);
        for (int i = 0; i < c.steps; ++i) ride.engine.tick(0.02f);
        const float metres = c.pace * 0.02f * static_cast<float>(c.steps);
        // Rolling forward (-Z) takes the top of the wheel forward and down: (0, cos a, -sin a).
        const auto turned = [&](const glm::vec3& from, float rolled) {
            const float a = rolled / c.radius;
            return glm::vec3(0.0f, from.y * std::cos(a) + from.z * std::sin(a),
                             from.z * std::cos(a) - from.y * std::sin(a));
        };
        // The road under the tyre moves at the pace the controller reads after the step's forces:
        // within a percent of the pace set. The hand brake's pull on the front is more than that.
        const float slack = c.handBrake ? 0.2f : 0.01f;
        const float within = slack * std::abs(metres) / c.radius + 0.002f;
        EXPECT_GT(glm::dot(model.top(*model.front), turned(frontTop, metres)), std::cos(within)) << "front";
        EXPECT_GT(glm::dot(model.top(*model.rear), turned(rearTop, c.handBrake ? 0.0f : metres)),
                  std::cos(within))
            << "rear";
        const float turn = 2.0f * 3.14159265f;
        // The front's turn about -X since the start, against the distance over the radius.
        const float advanced = std::fmod(frontBefore - model.wheels->frontAngle() + 2.0f * turn, turn);
        EXPECT_NEAR(advanced, std::fmod(metres / c.radius + 2.0f * turn, turn), within);
        if (c.handBrake) {
            EXPECT_FLOAT_EQ(model.wheels->rearAngle(), rearBefore);
        }
    }
}

TEST(BikeWheels, TheBarsTurnTheFrontWheelTheWayTheBikeSteers) {
    for (const float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "steer " << steer);
        Ride ride;
        Model model(ride, 0.33f);
        ride.bike().steerAmount = steer;
        ride.seconds(1.0f);
        const float angle = ride.bike().chassis().steerAngle();
        EXPECT_NEAR(angle, steer * ride.bike().handling().maxSteerAngle, 0.5f);
        EXPECT_FLOAT_EQ(model.wheels->steerAngle(), angle);
        // The front wheel's heading, flattened onto the ground: right is +X for a right turn.
        const glm::vec3 heading = glm::inverse(ride.bike().transform().rotation()) * model.front->forward();
        const float turned = glm::degrees(std::atan2(heading.x, -heading.z));
        EXPECT_GT(turned * steer, 0.6f * std::abs(angle)) << "turned " << turned;
        EXPECT_LT(turned * steer, 1.1f * std::abs(angle)) << "turned " << turned;
    }
}

TEST(BikeWheels, TheSpringsStandBothWheelsOnTheGroundAndLetThemHangInTheAir) {
    Ride ride;
    Model model(ride, 0.33f);
    ride.seconds(1.5f);
    // The ground is y = 0: a wheel standing on it has its axle one radius up.
    EXPECT_NEAR(model.front->position().y, 0.33f, 0.02f);
    EXPECT_NEAR(model.rear->position().y, 0.33f, 0.02f);
    const Transform& bike = ride.bike().transform();
    const float frontOnGround = bike.inverseTransformPoint(model.front->position()).y;
    const float rearOnGround = bike.inverseTransformPoint(model.rear->position()).y;

    ride.body->setPosition(ride.position() + glm::vec3(0.0f, 3.0f, 0.0f));
    ride.body->setVelocity(glm::vec3(0.0f));
    ride.seconds(0.2f);
    ASSERT_FALSE(ride.bike().grounded());
    const BikeHandling& h = ride.bike().handling();
    // Off the ground each wheel hangs at the end of its travel, lower on the bike than it stood.
    const float hanging = h.frontWheel.y - h.suspensionTravel - h.wheelRadius + 0.33f;
    EXPECT_NEAR(bike.inverseTransformPoint(model.front->position()).y, hanging, 0.02f);
    EXPECT_NEAR(bike.inverseTransformPoint(model.rear->position()).y, hanging, 0.02f);
    EXPECT_LT(bike.inverseTransformPoint(model.front->position()).y, frontOnGround - 0.05f);
    EXPECT_LT(bike.inverseTransformPoint(model.rear->position()).y, rearOnGround - 0.05f);
}

}  // namespace
}  // namespace moto
