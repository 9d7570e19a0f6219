// The bike controller on a flat ground: speed, steering, brakes, crash, speed limit, reverse, repeatability.
#include "platform/core/Log.h"
#include "platform/vehicles/StuntMotorcycleController.h"
#include "vehicles/RideFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace moto {
namespace {

// The bike is created at 0.8 m and gets 150 steps of 0.02 s to drop and settle. The bounds leave
// room for what is left of that motion; only the gear has to be exact.
TEST(MotorbikeController, StandsStillAndUprightWithoutInput) {
    Ride ride;
    ride.seconds(3.0f);
    EXPECT_TRUE(ride.bike().grounded());
    EXPECT_LT(ride.bike().speed(), 0.5f);
    EXPECT_LT(ride.tilt(), 3.0f);
    EXPECT_EQ(ride.bike().currentGear(), 0);
}

// The half second first lets the bike settle, so the five seconds of throttle begin with wheels on
// the ground. The 50 is in units of speed(), which is metres per second times kSpeedFactor, not
// plain metres per second.
TEST(MotorbikeController, HeldThrottleOnTheFlatPassesFiftyWithinFiveSeconds) {
    Ride ride;
    ride.seconds(0.5f);
    ride.bike().forwardAmount = 1.0f;
    ride.seconds(5.0f);
    EXPECT_GT(ride.bike().speed(), 50.0f);
    EXPECT_TRUE(ride.bike().grounded());
    EXPECT_LT(ride.tilt(), 30.0f);
    EXPECT_GE(ride.bike().currentGear(), 2);
    EXPECT_LT(ride.position().z, -30.0f);  // forward is -Z
}

TEST(MotorbikeController, SteeringTurnsTheBikeAndLeansItIntoTheTurn) {
    struct Case {
        float steer;
        float sign;
    };
    // Multiplying by sign lets both directions share one set of bounds: a left turn leaning -8
    // degrees gives -8 * -1 = 8, which passes the check for more than 5.
    for (auto [steer, sign] : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}}) {
        SCOPED_TRACE(testing::Message() << "steer " << steer);
        Ride ride;
        // Three seconds of part throttle come first, because the lean and the sideways travel both
        // need a bike that is already moving.
        ride.bike().forwardAmount = 0.6f;
        ride.seconds(3.0f);
        ride.bike().steerAmount = steer;
        ride.seconds(1.0f);
        EXPECT_GT(ride.lean() * sign, 5.0f);
        EXPECT_NEAR(ride.bike().steer(), steer, 0.01f);
        ride.seconds(1.5f);
        // Turning right from -Z heads towards +X.
        EXPECT_GT(ride.position().x * sign, 3.0f);
        EXPECT_TRUE(ride.bike().grounded());
        ride.bike().steerAmount = 0.0f;
        ride.seconds(2.0f);
        // Once the bars are released the bike has to right itself. tilt() has no sign and counts
        // pitch as well as roll, so falling over either way would show.
        EXPECT_LT(ride.tilt(), 10.0f);
    }
}

TEST(MotorbikeController, HandBrakeStopsTheBike) {
    Ride ride;
    ride.bike().forwardAmount = 1.0f;
    ride.seconds(4.0f);
    // An ASSERT, because a bike that never got going would pass the stopping check below without
    // braking at all.
    ASSERT_GT(ride.bike().speed(), 40.0f);
    ride.bike().forwardAmount = 0.0f;
    ride.bike().handBrake = true;
    ride.seconds(4.0f);
    EXPECT_LT(ride.bike().speed(), 1.0f);
    EXPECT_LT(ride.tilt(), 15.0f);
}

TEST(MotorbikeController, CrashLetsTheBikeFallAndIgnoresThrottle) {
    Ride ride;
    ride.seconds(0.5f);
    ride.bike().crash = true;
    ride.bike().forwardAmount = 1.0f;
    ride.bike().steerAmount = 1.0f;
    // The bike faces -Z, so an impulse about Z rolls it onto its side. The crash has to let that
    // roll grow past 45 degrees instead of balancing it out.
    ride.body->addTorque({0.0f, 0.0f, 30.0f}, ForceMode::Impulse);
    ride.seconds(4.0f);
    EXPECT_GT(ride.tilt(), 45.0f);
    EXPECT_LT(ride.bike().speed(), 5.0f);
    // Compared exactly: steerAmount stays at 1 for the whole crash, and none of it may reach the
    // steering.
    EXPECT_EQ(ride.bike().steer(), 0.0f);
}

TEST(MotorbikeController, ForwardSpeedLimitCapsTheSpeedAndRaisingItGoesFaster) {
    Ride ride;
    ride.bike().settings.limitForwardSpeed = 30.0f;
    ride.bike().forwardAmount = 1.0f;
    ride.seconds(8.0f);
    const float capped = ride.bike().speed();
    EXPECT_GT(capped, 25.0f);
    EXPECT_LT(capped, 33.0f);
    // The new limit is set in the middle of the ride, with no reload, and has to take effect from
    // there. If the bike was capped at 30, it must now pass 50 and still stay under 64.
    ride.bike().settings.limitForwardSpeed = 60.0f;
    ride.seconds(5.0f);
    EXPECT_GT(ride.bike().speed(), capped + 20.0f);
    EXPECT_LT(ride.bike().speed(), 64.0f);
}

TEST(MotorbikeController, BackAmountBrakesThenReverses) {
    Ride ride;
    ride.bike().forwardAmount = 1.0f;
    ride.seconds(3.0f);
    ride.bike().forwardAmount = 0.0f;
    // backAmount pulls with negative values, and -1 is the full pull. After 0.3 s, or 15 steps,
    // the bike must still be slowing in a forward gear; reverse comes later.
    ride.bike().backAmount = -1.0f;
    ride.seconds(0.3f);
    EXPECT_FALSE(ride.bike().reversing());  // still braking
    EXPECT_GT(ride.bike().currentGear(), 0);
    ride.seconds(6.0f);
    EXPECT_TRUE(ride.bike().reversing());
    EXPECT_LE(ride.bike().currentGear(), 0);
    const glm::vec3 v = ride.body->velocity();
    // speed() is not enough to show direction, so the velocity is projected onto the bike's
    // backward axis. This bound is in metres per second, while the one on speed() below is in its
    // own units.
    EXPECT_GT(glm::dot(v, ride.bike().transform().forward() * -1.0f), 1.0f);  // moving backwards
    EXPECT_LT(ride.bike().speed(), 16.0f);
    // Forward again leaves reverse at once.
    ride.bike().backAmount = 0.0f;
    ride.bike().forwardAmount = 1.0f;
    // Five steps are enough for the state to change. The velocity is not checked here, since the
    // bike may still be rolling backwards.
    ride.seconds(0.1f);
    EXPECT_FALSE(ride.bike().reversing());
}

TEST(MotorbikeController, ForwardAmountWinsOverBackAmount) {
    Ride ride;
    ride.bike().forwardAmount = 1.0f;
    ride.bike().backAmount = -1.0f;
    ride.seconds(3.0f);
    EXPECT_GT(ride.bike().speed(), 20.0f);
    EXPECT_FALSE(ride.bike().reversing());
}

TEST(MotorbikeController, TiltModeSteersFromTheSidewaysReadingAndIgnoresTheButtons) {
    Ride ride;
    ride.bike().controlMode = ControlMode::Tilt;
    ride.bike().forwardAmount = 0.6f;
    // The button value asks for full left while the sensor reads right, so the sign of steer()
    // tells which of the two was used. A sideways reading of 0.5 must already give full steering.
    ride.bike().steerAmount = -1.0f;
    ride.input.setAcceleration({0.5f, -0.85f, 0.0f});
    ride.seconds(3.0f);
    EXPECT_NEAR(ride.bike().steer(), 1.0f, 0.01f);
    EXPECT_GT(ride.position().x, 2.0f);
}

/// A scripted ride with throttle, steering, nitro and brakes; the final pose, to the last bit.
std::vector<float> scriptedRide() {
    // A fresh Ride on each call gives each run its own engine, physics and bike. The script lasts
    // 100 + 75 + 50 + 100 = 325 steps.
    Ride ride;
    MotorbikeController& bike = ride.bike();
    bike.forwardAmount = 1.0f;
    ride.seconds(2.0f);
    bike.steerAmount = 0.7f;
    bike.nitro = true;
    ride.seconds(1.5f);
    bike.steerAmount = -0.4f;
    bike.nitro = false;
    ride.seconds(1.0f);
    bike.forwardAmount = 0.0f;
    bike.backAmount = -1.0f;
    ride.seconds(2.0f);
    const glm::vec3 p = ride.position();
    const glm::quat q = ride.body->rotation();
    return {p.x, p.y, p.z,          q.w,          q.x,
            q.y, q.z, bike.speed(), bike.steer(), static_cast<float>(bike.currentGear())};
}

TEST(MotorbikeController, TheSameScriptedRideTwiceEndsInTheSameState) {
    const std::vector<float> first = scriptedRide();
    const std::vector<float> second = scriptedRide();
    // Vector equality compares the floats exactly, with no tolerance, so the smallest drift in
    // pose, speed, steering or gear fails the test.
    EXPECT_EQ(first, second);
}

TEST(MotorbikeController, RidesOverTheKickerAcrossTheGapAndRoundTheLoop) {
    // Ride is not used here because the bike comes from the track's scene file. The services and
    // types are therefore set up by hand before the scene is loaded.
    Engine engine(std::string(MOTO_SOURCE_DIR) + "/assets");
    Input input(engine);
    PhysicsWorld physics(engine);
    registerPhysicsTypes(Registry::global());
    registerVehicleTypes(Registry::global());
    ensureProceduralMeshes();
    ASSERT_TRUE(engine.scenes().loadNow(std::string(MOTO_TEST_DIR) + "/fixtures/track.json").ok);
    auto* bike = engine.findObjectOfType<MotorbikeController>();
    ASSERT_NE(bike, nullptr);
    bike->forwardAmount = 1.0f;
    bool flewOverThePit = false, upsideDownInTheLoop = false, landed = false, outOfTheLoop = false;
    // 450 steps are 9 s of riding at full throttle with no steering. Each flag stays set once its
    // condition has held in a single step, so the checks after the loop don't depend on exact
    // timing.
    for (int i = 0; i < 450; ++i) {
        engine.tick(0.02f);
        const glm::vec3 p = bike->transform().position();
        const float upY = bike->transform().up().y;
        if (p.z < -40.0f && p.z > -50.0f)
            flewOverThePit = flewOverThePit || (!bike->grounded() && p.y > 1.5f);
        if (p.z < -60.0f && p.z > -80.0f && bike->grounded()) landed = landed || upY > 0.95f;
        // An up.y below -0.9 is within about 26 degrees of fully inverted. Requiring grounded() as
        // well tells riding the loop from tumbling through the air.
        if (p.y > 10.0f) upsideDownInTheLoop = upsideDownInTheLoop || (bike->grounded() && upY < -0.9f);
        // Counts only after the top of the loop has been ridden, so a bike that passes beside it
        // cannot pass.
        if (upsideDownInTheLoop && p.z < -95.0f && p.y < 1.0f)
            outOfTheLoop = outOfTheLoop || (bike->grounded() && upY > 0.9f && p.x > 1.5f);
        ASSERT_GT(p.y, -1.0f) << "fell through at step " << i;
    }
    EXPECT_TRUE(flewOverThePit);
    EXPECT_TRUE(landed);
    EXPECT_TRUE(upsideDownInTheLoop);
    EXPECT_TRUE(outOfTheLoop);
    engine.shutdown();
}

TEST(MotorbikeController, MissingHandlingFileLogsOneErrorAndRidesOnDefaults) {
    // Created before the Ride, so an error logged during set-up would also break the count of
    // exactly one.
    LogCapture log;
    Ride ride;
    ride.bike().settings.handling = "no-such-bike";
    ride.bike().reloadHandling();
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("no-such-bike"));
    ride.bike().forwardAmount = 1.0f;
    ride.seconds(4.0f);
    EXPECT_GT(ride.bike().speed(), 40.0f);
}

TEST(MotorbikeController, WithoutARigidBodyItLogsOnceAndDoesNothing) {
    Engine engine;
    PhysicsWorld physics(engine);
    LogCapture log;
    GameObject& bike = engine.createObject("Bare");
    auto* c = bike.addComponent<MotorbikeController>();
    c->forwardAmount = 1.0f;
    // Ten steps with one error expected: the missing body must not be reported again on each step.
    for (int i = 0; i < 10; ++i) engine.tick(0.02f);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_EQ(c->speed(), 0.0f);
    engine.shutdown();
}

}  // namespace
}  // namespace moto

namespace moto {
namespace {

TEST(StuntMotorcycleController, RidesInKilometresPerHourAndItsCrashedFlagZeroesTheInput) {
    Ride ride;
    // Both controllers would otherwise drive the same rigid body.
    ride.bike().setEnabled(false);
    auto* stunt = ride.bike().gameObject().addComponent<StuntMotorcycleController>();
    stunt->throttleInput = 1.0f;
    ride.seconds(4.0f);
    EXPECT_TRUE(stunt->grounded());
    EXPECT_NEAR(stunt->speed(), glm::length(ride.body->velocity()) * 3.6f, 1.0f);  // read one step earlier
    EXPECT_GT(stunt->speed(), 50.0f);
    EXPECT_GE(stunt->currentGear(), 2);
    stunt->crashed = true;
    stunt->steerInput = 1.0f;
    // Rounds to a single step, so the crash flag must clear both input fields in the first step
    // after it is set.
    ride.seconds(0.02f);
    EXPECT_EQ(stunt->throttleInput, 0.0f);
    EXPECT_EQ(stunt->steerInput, 0.0f);
}

}  // namespace
}  // namespace moto
