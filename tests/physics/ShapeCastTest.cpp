// Finding room for a body: its own shape tested where it is to go and cast down onto what is there.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>

namespace moto::test {
namespace {

class ClearSpot : public testing::Test {
protected:
    ClearSpot() : physics(engine) {
        registerPhysicsTypes(Registry::global());
        // The road: static, so a spot on it or even a little in it is clear.
        solid("Road", {0, -0.5f, 0}, {50, 1, 50}, false);
        // The bike: a box 0.4 high whose object sits 0.1 below the box's centre.
        GameObject& b = engine.createObject("Bike");
        b.transform().setPosition({20, 3, 20});
        auto* frame = b.addComponent<BoxCollider>();
        frame->setSize({0.4f, 0.4f, 1.5f});
        frame->setCenter({0, 0.1f, 0});
        bike = b.addComponent<RigidBody>();
        engine.tick(0.02f);
    }

    /// A box, static or (body) a kinematic body.
    void solid(const std::string& name, glm::vec3 at, glm::vec3 size, bool body) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>()->setSize(size);
        if (body) o.addComponent<RigidBody>()->setIsKinematic(true);
    }

    Engine engine;
    PhysicsWorld physics;
    RigidBody* bike = nullptr;
};

TEST_F(ClearSpot, AClearSpotIsTheSpotItselfEvenTouchingTheRoad) {
    const glm::quat turn = glm::angleAxis(0.7f, glm::vec3(0, 1, 0));
    for (glm::vec3 spot : {glm::vec3(0, 0.5f, 0), glm::vec3(0, 0.05f, 0), glm::vec3(-3.3f, 1.25f, 7.1f)}) {
        const auto found = physics.clearSpotAbove(*bike, spot, turn);
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, spot);  // exactly, not nearly
    }
}

TEST_F(ClearSpot, ABodyInTheWayPutsTheSpotJustOnItsTopAndANearBodyBesideItDoesNot) {
    // A lift's platform whose top is at 1.2; the bike's frame reaches 0.1 below its object.
    solid("Lift", {0, 0.7f, 0}, {3, 1, 3}, true);
    const glm::quat upright(1, 0, 0, 0);
    const auto onTop = physics.clearSpotAbove(*bike, {0.5f, 0.3f, 0}, upright);
    ASSERT_TRUE(onTop);
    EXPECT_FLOAT_EQ(onTop->x, 0.5f);
    EXPECT_FLOAT_EQ(onTop->z, 0.0f);
    EXPECT_NEAR(onTop->y, 1.3f, 0.05f);
    EXPECT_GE(onTop->y, 1.29f);
    // Beside the lift, the same height is clear.
    EXPECT_EQ(physics.clearSpotAbove(*bike, {3.0f, 0.3f, 0}, upright), glm::vec3(3.0f, 0.3f, 0));
    // A tower taller than the reach leaves no room.
    solid("Tower", {10, 10, 0}, {3, 20, 3}, true);
    EXPECT_FALSE(physics.clearSpotAbove(*bike, {10, 1, 0}, upright, 5.0f));
}

TEST_F(ClearSpot, TheBodysOwnShapeAndTheBodiesItNeverCollidesWithTakeNoRoom) {
    const glm::vec3 here = bike->position();
    EXPECT_EQ(physics.clearSpotAbove(*bike, here, bike->rotation()), here);
    // A seated rider's bones overlap the bike's frame but never collide with it.
    solid("Seat", here + glm::vec3(0, 0.3f, 0), {0.3f, 0.4f, 0.3f}, true);
    engine.tick(0.02f);
    RigidBody* seat = engine.find("Seat")->getComponent<RigidBody>();
    EXPECT_NE(physics.clearSpotAbove(*bike, here, bike->rotation()), here);
    physics.ignoreCollision(*bike, *seat);
    EXPECT_EQ(physics.clearSpotAbove(*bike, here, bike->rotation()), here);
}

}  // namespace
}  // namespace moto::test
