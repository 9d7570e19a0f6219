// Joints between bodies and to the world, pairs of bodies kept apart, and bodies let go by their carrier.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace moto::test {
namespace {

// Turns its body about a world axis every physics step.
struct Twister : Component {
    glm::vec3 torque{0.0f};
    void onPhysicsStep() override { gameObject().getComponent<RigidBody>()->addTorque(torque); }
};

class JointTest : public testing::Test {
protected:
    JointTest() : physics(engine) { registerPhysicsTypes(Registry::global()); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(0.02f);
    }

    /// A box body of size `size` at `at`, without gravity unless asked.
    RigidBody& block(const std::string& name, glm::vec3 at, glm::vec3 size, bool gravity = false) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>()->setSize(size);
        auto* body = o.addComponent<RigidBody>();
        body->setUseGravity(gravity);
        return *body;
    }

    static float degreesBetween(glm::vec3 a, glm::vec3 b) {
        return glm::degrees(
            std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
    }

    Engine engine;
    PhysicsWorld physics;
};

TEST_F(JointTest, AHingeTurnsOnlyAboutItsAxisAndStopsAtItsLimits) {
    struct Case {
        float torque;  // about world +X
        float expectedAngle;
    };
    for (auto [torque, expected] : {Case{40.0f, 60.0f}, Case{-40.0f, -30.0f}}) {
        SCOPED_TRACE(testing::Message() << "torque " << torque);
        // A bar pointing forward from a pivot at the origin: the pivot is its back end.
        RigidBody& bar = block("Bar", {0, 0, -1}, {0.2f, 0.2f, 2.0f});
        auto* hinge = bar.gameObject().addComponent<HingeJoint>();
        hinge->setAnchor({0, 0, 1});
        hinge->setAxis({1, 0, 0});
        hinge->setUseLimits(true);
        hinge->setMinAngle(-30.0f);
        hinge->setMaxAngle(60.0f);
        auto* twister = bar.gameObject().addComponent<Twister>();
        twister->torque = {torque, 5.0f, 5.0f};  // the sideways part must not turn it
        frames(100);
        EXPECT_TRUE(hinge->isActing());
        EXPECT_NEAR(hinge->angle(), expected, 3.0f);
        const glm::vec3 along = bar.transform().forward();
        EXPECT_NEAR(along.x, 0.0f, 0.02f) << "it turned about another axis";
        // A turn about +X, right-handed, lifts the forward end for a positive angle.
        EXPECT_NEAR(glm::degrees(std::atan2(along.y, -along.z)), expected, 3.0f);
        const glm::vec3 pivot = bar.transform().transformPoint({0, 0, 1});
        EXPECT_LT(glm::length(pivot), 0.01f) << "the pivot moved";
        engine.destroy(bar.gameObject());
        frames(1);
    }
}

TEST_F(JointTest, AConeTwistKeepsItsAxisInTheConeAndItsTwistInRange) {
    struct Case {
        glm::vec3 torque;
        float swing;  // degrees the axis leaves its start, at most
        float twist;  // degrees it turns about its axis, at most, once it has swung to its limit
    };
    constexpr float kTwistLimit = 10.0f;
    // The arm hangs down from a pivot; its axis is its length, its secondary axis is forward.
    for (auto [torque, swing, twist] :
         {Case{{2, 0, 0}, 20.0f, 0.5f}, Case{{0, 0, 2}, 40.0f, 0.5f}, Case{{0, 1, 0}, 0.5f, 10.0f}}) {
        SCOPED_TRACE(testing::Message() << "torque " << torque.x << "," << torque.y << "," << torque.z);
        RigidBody& arm = block("Arm", {0, -0.5f, 0}, {0.1f, 1.0f, 0.1f});
        auto* joint = arm.gameObject().addComponent<ConeTwistJoint>();
        joint->setAnchor({0, 0.5f, 0});
        joint->setAxis({0, -1, 0});
        joint->setSecondaryAxis({0, 0, -1});
        joint->setSwing1(20.0f);
        joint->setSwing2(40.0f);
        joint->setTwist(kTwistLimit);
        arm.gameObject().addComponent<Twister>()->torque = torque;
        const auto swung = [&] {
            return degreesBetween(arm.transform().rotation() * glm::vec3(0, -1, 0), {0, -1, 0});
        };
        const auto turned = [&] {
            const glm::vec3 front = arm.transform().forward();
            return std::abs(glm::degrees(std::atan2(front.x, -front.z)));
        };
        // At its limit (reached within 25 frames) a swing has not turned the arm about its axis.
        frames(40);
        EXPECT_LT(swung(), swing + 3.0f);
        EXPECT_GT(swung(), swing - 3.0f);
        EXPECT_LT(turned(), twist + 3.0f);
        // Held there, rounding makes the free twist grow (slower or faster with the processor's
        // arithmetic), never past its limit.
        frames(60);
        EXPECT_LT(swung(), swing + 3.0f);
        EXPECT_GT(swung(), swing - 3.0f);
        EXPECT_LT(turned(), kTwistLimit + 3.0f);
        EXPECT_LT(glm::length(arm.transform().transformPoint({0, 0.5f, 0})), 0.01f) << "the pivot moved";
        engine.destroy(arm.gameObject());
        frames(1);
    }
}

TEST_F(JointTest, AFixedJointHoldsTwoOverlappingBodiesTogetherThroughAFall) {
    GameObject& ground = engine.createObject("Ground");
    ground.addComponent<BoxCollider>()->setSize({20, 1, 20});
    RigidBody& a = block("A", {0, 3, 0}, {1, 1, 1}, true);
    RigidBody& b = block("B", {0.6f, 3.2f, 0}, {1, 1, 1}, true);
    b.gameObject().addComponent<FixedJoint>()->setConnectedBody(&a);
    b.setAngularVelocity({0, 0, 3});
    const glm::vec3 offset =
        glm::inverse(a.transform().rotation()) * (b.transform().position() - a.transform().position());
    frames(150);
    EXPECT_LT(a.transform().position().y, 1.5f) << "they should lie on the ground";
    const glm::vec3 now =
        glm::inverse(a.transform().rotation()) * (b.transform().position() - a.transform().position());
    EXPECT_LT(glm::length(now - offset), 0.01f) << "they came apart or pushed each other away";
    EXPECT_LT(glm::length(a.velocity()), 0.1f);
}

TEST_F(JointTest, AJointActsOnlyWhileOneOfItsBodiesIsDynamicAndKeepsItsFirstPose) {
    RigidBody& parent = block("Parent", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    RigidBody& child = block("Child", {0, -1, 0}, {0.5f, 0.5f, 0.5f});
    parent.setIsKinematic(true);
    child.setIsKinematic(true);
    auto* joint = child.gameObject().addComponent<FixedJoint>();
    joint->setConnectedBody(&parent);
    frames(2);
    EXPECT_FALSE(joint->isActing()) << "two kinematic bodies need no solving";
    EXPECT_EQ(physics.actingJointCount(), 0);

    // Moved apart while kinematic, then let go: the joint pulls them back into the pose it was made in.
    child.transform().setPosition({0, -2, 0});
    joint->setEnabled(false);
    joint->setEnabled(true);
    child.setIsKinematic(false);
    frames(60);
    EXPECT_TRUE(joint->isActing());
    EXPECT_NEAR(child.transform().position().y, -1.0f, 0.02f);

    // A connected body that is gone holds nothing: the child drifts free, and nothing breaks.
    engine.destroy(parent.gameObject());
    frames(1);
    child.setVelocity({0, 0, -2});
    frames(25);
    EXPECT_FALSE(joint->isActing());
    EXPECT_LT(child.transform().position().z, -0.5f);
}

TEST_F(JointTest, BadJointValuesAreRefusedWithALogLine) {
    RigidBody& body = block("Body", {0, 0, 0}, {1, 1, 1});
    auto* hinge = body.gameObject().addComponent<HingeJoint>();
    LogCapture log;
    hinge->setAxis({0, 0, 0});
    hinge->setMinAngle(10.0f);
    hinge->setMaxAngle(-5.0f);
    hinge->setAnchor({std::nanf(""), 0, 0});
    hinge->setConnectedBody(&body);
    EXPECT_EQ(log.count(LogLevel::Error), 5) << log.all();
    EXPECT_EQ(hinge->axis(), glm::vec3(1, 0, 0));
    EXPECT_EQ(hinge->minAngle(), -90.0f);
    EXPECT_EQ(hinge->anchor(), glm::vec3(0.0f));
    EXPECT_EQ(hinge->connectedBody(), nullptr);

    // A joint on an object without a body says so once and holds nothing.
    GameObject& lone = engine.createObject("Lone");
    lone.addComponent<FixedJoint>();
    frames(3);
    EXPECT_TRUE(log.contains("Lone")) << log.all();
    EXPECT_EQ(log.count(LogLevel::Error), 6) << log.all();
}

TEST_F(JointTest, BodiesToldToIgnoreEachOtherPassThroughWhileOthersStillCollide) {
    RigidBody& floor = block("Floor", {0, 0, 0}, {10, 1, 10});
    floor.setIsKinematic(true);
    RigidBody& ghost = block("Ghost", {-2, 2, 0}, {1, 1, 1}, true);
    RigidBody& crate = block("Crate", {2, 2, 0}, {1, 1, 1}, true);
    physics.ignoreCollision(ghost, floor);
    EXPECT_TRUE(physics.collisionIgnored(floor, ghost));
    // Switching the floor off and on does not forget it.
    floor.setEnabled(false);
    floor.setEnabled(true);
    frames(50);
    EXPECT_LT(ghost.transform().position().y, -1.0f) << "the ghost should fall through the floor";
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f) << "the crate should rest on it";

    // Told to collide again while inside, the pair meets again from the next touch on.
    physics.ignoreCollision(ghost, floor, false);
    EXPECT_FALSE(physics.collisionIgnored(ghost, floor));
}

TEST_F(JointTest, AKinematicBodyLetGoKeepsTheVelocityOfItsLastMove) {
    GameObject& carrier = engine.createObject("Carrier");
    RigidBody& rider = block("Rider", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, true);
    rider.setIsKinematic(true);
    rider.gameObject().setParent(&carrier);
    for (int i = 1; i <= 20; ++i) {
        carrier.transform().setPosition({0, 0, -0.1f * static_cast<float>(i)});  // 5 m/s forward
        frames(1);
    }
    rider.gameObject().setParent(nullptr);
    rider.setIsKinematic(false);
    EXPECT_NEAR(rider.velocity().z, -5.0f, 0.05f);
    frames(10);
    EXPECT_NEAR(rider.transform().position().z, -2.0f - 5.0f * 0.2f, 0.05f) << "it should fly on";
}

}  // namespace
}  // namespace moto::test
