// The rider on the second controller's bike: the crash at a hurdle, the steering the other way round, and
// the bike put back at the saved pose when he gets up.
#include "RiderFixture.h"
#include "gameplay/GameManager.h"
#include "platform/vehicles/StuntMotorcycleController.h"
#include "riding/MotorcycleRiderAnimation.h"

namespace moto::test {
namespace {

// Drives the rider of the stuntbike scene through whole frames: each test sets the bike's pace or
// input, steps the fixture, then reads the outcome from the rider's parent object, the bike's
// controller and the animator. Being seated means being a child of the bike, so a crash shows as a
// change of parent. SetUp has to run first, since it finds the rider by a path that holds only
// while he sits under the bike.
class StuntRiderTest : public RiderFixture {
protected:
    void SetUp() override {
        load("stuntbike");
        riderObject = &object("Bike/Rider");
        frames(2);
    }
    MotorcycleRiderAnimation& rig() { return the<MotorcycleRiderAnimation>(); }
    StuntMotorcycleController& bike() { return the<StuntMotorcycleController>(); }
    Animator& rider() { return *riderObject->getComponent<Animator>(); }
    bool seated() { return riderObject->parent() == &object("Bike"); }
    void crashAt(float kmh) {
        // One frame lets the pace take hold before the hurdle appears, and the hurdle stays for a
        // single frame, so it cannot cause another crash later in the test.
        the<Pacer>().velocity = paceFor(kmh, 3.6f);
        frames(1);
        object("Hurdle").setActive(true);
        frames(1);
        object("Hurdle").setActive(false);
    }

    GameObject* riderObject = nullptr;
};

TEST_F(StuntRiderTest, OnlyAHurdleAboveFiftyKilometresAnHourThrowsTheRiderOff) {
    for (auto [kmh, crash] : {std::pair{50.0f, false}, std::pair{50.01f, true}}) {
        SCOPED_TRACE(kmh);
        // Loads the scene again for each row, so no crash or timer carries over.
        SetUp();
        crashAt(kmh);
        EXPECT_EQ(!seated(), crash);
        EXPECT_EQ(bike().crashed, crash);
        EXPECT_FLOAT_EQ(rig().timer, crash ? 5.0f : 0.0f);
    }
}

TEST_F(StuntRiderTest, SteeringRightLeansThisRiderTheOtherWay) {
    bike().steerInput = 1.0f;
    frames(1);
    // The animator gets the input times -2: 1 gives -2, and -0.5 gives 1.
    EXPECT_EQ(rider().getFloat("right"), -2.0f);
    bike().steerInput = -0.5f;
    frames(1);
    EXPECT_EQ(rider().getFloat("right"), 1.0f);
}

TEST_F(StuntRiderTest, CrashedTheBikeTakesNoInputAndComesBackAtTheSavedPoseUprightWithoutAPush) {
    GameManager& game = *GameManager::_instance;
    ASSERT_EQ(game.PlayerTransform.get(), &object("Bike")) << "the gameplay controller rides this bike";
    game.TempPlayerPosition = {3.0f, 0.65f, -4.0f};
    game.TempPlayerRotation = {0.0f, 90.0f, 0.0f};
    crashAt(70.0f);
    ASSERT_TRUE(bike().crashed);
    the<Pacer>().hold = false;
    object("Ground").setActive(false);
    RigidBody& frame = the<RigidBody>();
    frame.setVelocity(glm::vec3(0.0f));
    // Yaw 40 and roll 30 differ from the saved 90 and 0, so a leftover rotation cannot pass the
    // checks below.
    frame.setRotation(Transform::fromEuler({0.0f, 40.0f, 30.0f}));
    bike().throttleInput = 1.0f;
    bike().steerInput = 1.0f;
    frames(1);
    EXPECT_EQ(bike().throttleInput, 0.0f) << "no throttle while crashed, whatever the buttons say";
    EXPECT_EQ(bike().steerInput, 0.0f);
    frames(249);
    EXPECT_TRUE(seated());
    EXPECT_FALSE(bike().crashed);
    const Transform& t = object("Bike").transform();
    EXPECT_LT(glm::length(t.position() - game.TempPlayerPosition), 1e-4f);
    EXPECT_NEAR(t.eulerAngles().x, 0.0f, 0.01f);
    EXPECT_NEAR(t.eulerAngles().z, 0.0f, 0.01f);
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 0.01f) << "facing the saved pose's heading";
    frames(1);
    EXPECT_NEAR(frame.velocity().y, 0.0f, 1e-4f) << "no upward push for this bike";
    frames(1);
    EXPECT_EQ(frame.constraints(), FreezeNone) << "the controller lets go of the freeze";
}

}  // namespace
}  // namespace moto::test
