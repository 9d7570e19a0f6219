// The rider on the first controller's bike: the probe's crash and stunt, the rest time, the animator feed
// and the hands and feet on the bike.
#include "RiderFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/vehicles/MotorbikeController.h"
#include "riding/BikeAnimation.h"

namespace moto::test {
namespace {

// Runs the rider rig in the "pace" scene, where a Pacer holds the bike in place and feeds it a
// chosen velocity, so speed limits are tested without driving. Tests set a speed reading, show or
// hide an object, tick 0.02 s frames and then read the rig, the controller and the animator.
// Components are looked up by path on each call, because some tests call SetUp again between cases
// and so load a new scene. The rider is kept by pointer instead, since a crash takes him out of
// Bike/Body and changes his path.
class RiderTest : public RiderFixture {
protected:
    // Also called by tests between cases for a fresh scene, so the rider pointer has to be taken
    // again after each load. The sound count is noted because the recorder belongs to the fixture
    // and outlives the scene.
    void SetUp() override {
        load("pace");
        riderObject = &object("Bike/Body/Rider");
        soundsBefore = recorder->playCount("crash");
        frames(2);
    }
    BikeAnimation& rig() { return the<BikeAnimation>(); }
    MotorbikeController& bike() { return the<MotorbikeController>(); }
    Pacer& pacer() { return the<Pacer>(); }
    Animator& rider() { return *riderObject->getComponent<Animator>(); }
    // Takes effect at the next physics step, when the Pacer writes the velocity. paceFor rounds
    // down, so a reading of 50 is never a hair above 50 and the strict limits can be tested at
    // their exact value.
    void pace(float reading) { pacer().velocity = paceFor(reading, MotorbikeController::kSpeedFactor); }
    // Compares object identity, so it also turns false when the rider is alive but has been let go
    // to the top of the scene.
    bool seated() { return riderObject->parent() == &object("Bike/Body"); }
    int crashSounds() { return recorder->playCount("crash") - soundsBefore; }
    /// Shows one obstacle for a frame, with the bike at the given reading, then hides it again.
    void meet(const std::string& obstacle, float reading) {
        // The speed gets a frame of its own before the obstacle appears, so the new reading
        // already stands when the obstacle is met.
        pace(reading);
        frames(1);
        object(obstacle).setActive(true);
        frames(1);
        object(obstacle).setActive(false);
    }

    GameObject* riderObject = nullptr;
    int soundsBefore = 0;
};

// Each case breaks one condition at most: 50 is not above the limit while 50.01 is, the fender
// belongs to the bike itself, and the stunt is no hurdle even at 80.
TEST_F(RiderTest, OnlyAHurdleOfAnotherObjectAboveASpeedOf50ThrowsTheRiderOff) {
    struct Case {
        const char* obstacle;
        float reading;
        bool crash;
    };
    for (auto [obstacle, reading, crash] : {Case{"Hurdle", 50.0f, false}, Case{"Hurdle", 50.01f, true},
                                            Case{"Bike/Fender", 60.0f, false}, Case{"Stunt", 80.0f, false}}) {
        SCOPED_TRACE(testing::Message() << obstacle << " at " << reading);
        // A crash leaves the rider off the bike, so each case needs the scene loaded again.
        SetUp();
        meet(obstacle, reading);
        EXPECT_EQ(!seated(), crash);
        EXPECT_EQ(bike().crash, crash);
        EXPECT_EQ(rider().enabled(), !crash) << "the animator hands the rider to physics";
        EXPECT_EQ(crashSounds(), crash ? 1 : 0);
        // The countdown still reads its full 5 s after the frame of the crash; it first drops in
        // the frame after.
        EXPECT_FLOAT_EQ(rig().timer, crash ? 5.0f : 0.0f);
        // The rider's path depends on the outcome: once thrown he is a root object, so his hips
        // are found under "Rider" and no longer under the bike.
        auto* hips = object(crash ? "Rider/Hips" : "Bike/Body/Rider/Hips").getComponent<RigidBody>();
        EXPECT_EQ(hips->isKinematic(), !crash);
        EXPECT_EQ(object(crash ? "Rider/Hips" : "Bike/Body/Rider/Hips").getComponent<Collider>()->enabled(),
                  crash);
    }
}

TEST_F(RiderTest, AHurdleWhileAlreadyOffOnlyRestartsTheCountdown) {
    meet("Hurdle", 70.0f);
    ASSERT_FALSE(seated());
    // The pacer holds the bike, so he drops where he was; he lands well clear of the probe instead.
    std::vector<std::pair<RigidBody*, glm::vec3>> landing;
    // All landing spots are worked out before any bone is moved, so moving a parent bone cannot
    // shift the position read for its child.
    for (RigidBody* bone : riderObject->getComponentsInChildren<RigidBody>()) {
        landing.emplace_back(bone, bone->transform().position() + glm::vec3(5.0f, 0.0f, 0.0f));
    }
    for (auto [bone, to] : landing) bone->setPosition(to);
    const glm::vec3 thrown = riderObject->transform().position();
    frames(50);
    // 50 frames of 0.02 s take 1 s off the 5 s.
    EXPECT_NEAR(rig().timer, 4.0f, 1e-4f);
    meet("Hurdle", 70.0f);
    EXPECT_EQ(rig().timer, 5.0f) << "restarted by the second hurdle";
    EXPECT_EQ(crashSounds(), 1) << "the crash sound plays once";
    EXPECT_EQ(riderObject->parent(), nullptr);
    EXPECT_LT(glm::length(riderObject->transform().position() - thrown), 1e-4f)
        << "the rider's root stays where he was let go";
}

// Traces the whole rest time: the crash starts 5 s, which is 250 frames of 0.02 s, and the checks
// sit on either side of the last one. The local seat pose is saved first because the rider has to
// return to exactly that pose under the bike's body.
TEST_F(RiderTest, AfterExactlyTheRestTimeTheRiderIsBackAndTheBikeIsPushedUpAndUpright) {
    const glm::vec3 seat = riderObject->transform().localPosition();
    const glm::quat seatTurn = riderObject->transform().localRotation();
    meet("Hurdle", 70.0f);
    // Let go in the air while he lies there, standing still, leaning and turned to a heading of 40.
    pacer().hold = false;
    // The pacer has to let go first, or it would write the old pose and velocity back in every
    // physics step and hide both the righting and the push.
    object("Ground").setActive(false);
    RigidBody& frame = the<RigidBody>();
    frame.setVelocity(glm::vec3(0.0f));
    frame.setAngularVelocity(glm::vec3(0.0f));
    // A lean of 30 degrees about z and a heading of 40 about y; the return must clear the first
    // and keep the second.
    frame.setRotation(Transform::fromEuler({0.0f, 40.0f, 30.0f}));
    frames(249);  // 4.98 s of the 5 s
    EXPECT_FALSE(seated());
    EXPECT_TRUE(bike().crash);
    frames(1);
    EXPECT_TRUE(seated()) << "back on the seat at 5 s";
    EXPECT_FALSE(bike().crash);
    EXPECT_TRUE(rider().enabled());
    EXPECT_EQ(riderObject->transform().localPosition(), seat);
    EXPECT_EQ(riderObject->transform().localRotation(), seatTurn);
    const glm::vec3 upright = object("Bike").transform().eulerAngles();
    EXPECT_NEAR(upright.x, 0.0f, 0.01f);
    EXPECT_NEAR(upright.z, 0.0f, 0.01f);
    EXPECT_NEAR(upright.y, 40.0f, 0.01f) << "facing the heading it had";
    // The push is a force, so it shows in the velocity only after a physics step has run: 10000 x
    // 0.02 / 180 is about 1.11 m/s.
    frames(1);
    const float lift = the<RigidBody>().velocity().y;
    EXPECT_NEAR(lift, 10000.0f * 0.02f / 180.0f, 0.01f)
        << "one push of 10000 N over one 0.02 s step on 180 kg";
    frames(10);
    // A second push would add another 1.11 m/s, far beyond this tolerance.
    EXPECT_LE(the<RigidBody>().velocity().y, lift + 1e-4f) << "pushed once only";
    EXPECT_TRUE(the<RigidBody>("Bike/Body/Rider/Hips").isKinematic());
}

// First builds up steering on the ground, then hides the ground and counts the frames until the
// rider's grounded flag drops. After that the rig's own steer value must run down to zero.
TEST_F(RiderTest, OffTheGroundTheFlagHoldsForAFifthOfASecondAndTheSteeringEasesOff) {
    bike().steerAmount = 1.0f;
    frames(60);
    const float steering = bike().steer();
    ASSERT_GT(steering, 0.5f);
    EXPECT_NEAR(rider().getFloat("right"), 2.0f * steering, 1e-5f);
    object("Ground").setActive(false);
    bike().steerAmount = 0.0f;
    int airborneFrames = 0;
    // The limit of 100 frames ends the loop if the flag never drops, so a failure shows up as a
    // wrong count and not as a hang.
    while (rider().getBool("grounded") && airborneFrames < 100) {
        frames(1);
        ++airborneFrames;
    }
    EXPECT_EQ(airborneFrames, 10) << "0.2 s at 0.02 s a frame";
    const float last = rig().steer;
    frames(1);
    // Off the ground the value falls by 10 per second, or 0.2 a frame, and stops at zero: 1.0
    // would become 0.8, and 0.1 would become 0.
    EXPECT_NEAR(rig().steer, std::max(0.0f, last - 10.0f * kDt), 1e-5f);
    frames(100);
    EXPECT_EQ(rig().steer, 0.0f);
    EXPECT_EQ(rider().getFloat("right"), 0.0f);
}

TEST_F(RiderTest, ReversingGivesANegativeSpeedAndKeepsOnlyTheLeftHandOnItsGrip) {
    struct Case {
        // The bike faces along negative z, so a positive z velocity moves it backwards.
        glm::vec3 velocity;
        float back;
        bool reversing;
    };
    for (auto [velocity, back, reversing] :
         {Case{{0, 0, 3.0f}, -1.0f, true}, Case{{0, 0, -3.0f}, 0.0f, false}}) {
        SCOPED_TRACE(reversing ? "reversing" : "forward");
        SetUp();
        pacer().velocity = velocity;
        bike().backAmount = back;
        frames(5);
        // The hand checks below mean nothing unless the controller really is in the expected
        // state, so the test stops here if it is not.
        ASSERT_EQ(bike().reversing(), reversing);
        EXPECT_NEAR(rig().speed, (reversing ? -1.0f : 1.0f) * 3.0f * MotorbikeController::kSpeedFactor,
                    1e-3f);
        EXPECT_LT(glm::length(rider().ikPosition(IKGoal::LeftHand) - at("Bike/Body/LeftGrip")), 1e-4f);
        const float rightHandOff =
            glm::length(rider().ikPosition(IKGoal::RightHand) - at("Bike/Body/RightGrip"));
        const float rightFootOff =
            glm::length(rider().ikPosition(IKGoal::RightFoot) - at("Bike/Body/RightPeg"));
        if (reversing) {
            // The look back turns the chest; the right foot follows its clip, which leaves it on the peg.
            EXPECT_GT(rightHandOff, 0.05f) << "the right hand follows the animation";
        } else {
            EXPECT_LT(rightHandOff, 1e-4f);
            EXPECT_LT(rightFootOff, 1e-4f);
        }
        // The solver put the left hand where its goal is.
        EXPECT_LT(glm::length(at("Bike/Body/Rider/Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand") -
                              at("Bike/Body/LeftGrip")),
                  1e-3f);
    }
}

// The limit is strict, as 30 leaves the foot off and 30.01 puts it on. The right foot is checked
// at the same three readings and has to be on its peg at each.
TEST_F(RiderTest, TheLeftFootIsOnItsPegOnlyAboveASpeedOf30) {
    struct Case {
        float reading;
        bool onPeg;
    };
    for (auto [reading, onPeg] : {Case{30.0f, false}, Case{30.01f, true}, Case{80.0f, true}}) {
        SCOPED_TRACE(reading);
        pace(reading);
        frames(2);
        const glm::vec3 foot = at("Bike/Body/Rider/Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot");
        EXPECT_EQ(glm::length(foot - at("Bike/Body/LeftPeg")) < 1e-3f, onPeg);
        EXPECT_LT(glm::length(at("Bike/Body/Rider/Hips/RightUpperLeg/RightLowerLeg/RightFoot") -
                              at("Bike/Body/RightPeg")),
                  1e-3f);
    }
}

TEST_F(RiderTest, WithIKOffOnlyTheRightHandLetsGo) {
    // These frames run with IK on, so the weights are set before the switch and there is something
    // for the other limbs to keep.
    frames(2);
    rig().ikActive = false;
    frames(2);
    EXPECT_EQ(rider().ikPositionWeight(IKGoal::RightHand), 0.0f);
    EXPECT_EQ(rider().ikRotationWeight(IKGoal::RightHand), 0.0f);
    EXPECT_EQ(rider().ikPositionWeight(IKGoal::LeftHand), 1.0f) << "the other limbs keep their weights";
    EXPECT_EQ(rider().ikPositionWeight(IKGoal::LeftFoot), 1.0f);
}

// One second of game time at half speed lasts two real seconds, or 100 frames. The checks at 94
// and 104 frames after the first sight therefore lie just before and just after the end.
TEST_F(RiderTest, AStuntHalvesTheGameSpeedWithItsCameraAndGivesItBackOneGameSecondLater) {
    Camera& chase = the<Camera>("Main Camera");
    Camera& stuntCam = the<Camera>("Stunt/StuntCam");
    Animator& body = the<Animator>("Bike/Body");
    ASSERT_FALSE(body.enabled()) << "the body's animator is off until a stunt";
    pace(70.0f);
    frames(1);
    // The probe sees the trigger for 0.3 s of game time; the first sight starts the clock.
    object("Stunt").setActive(true);
    frames(1);
    EXPECT_EQ(engine.time().timeScale(), 0.5f);
    EXPECT_FALSE(chase.enabled());
    EXPECT_TRUE(stuntCam.enabled());
    EXPECT_TRUE(body.enabled());
    EXPECT_TRUE(body.getBool("IsStunt"));
    EXPECT_TRUE(seated()) << "a stunt is no crash";
    frames(29);  // 0.3 s of game time at half speed
    object("Stunt").setActive(false);
    frames(64);  // 1.9 s of real time since the first sight
    EXPECT_EQ(engine.time().timeScale(), 0.5f);
    frames(10);  // 2.1 s
    EXPECT_EQ(engine.time().timeScale(), 1.0f) << "the first routine ends the stunt";
    EXPECT_TRUE(chase.enabled());
    EXPECT_FALSE(stuntCam.enabled());
    EXPECT_FALSE(body.enabled());
    EXPECT_FALSE(body.getBool("IsStunt"));
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation, and a full roll can end on either.
    EXPECT_GT(std::abs(glm::dot(object("Bike/Body").transform().localRotation(), glm::quat(1, 0, 0, 0))),
              0.99999f)
        << "the body's roll has come round";
}

TEST_F(RiderTest, TheAnimatorHearsTheBikesSpeedSteeringAndGround) {
    // 40 is above the limit of 30 for the left foot, so all four limbs can be checked against
    // their targets.
    pace(40.0f);
    bike().steerAmount = -1.0f;
    frames(30);
    EXPECT_NEAR(rider().getFloat("speed"), 40.0f, 1e-3f);
    EXPECT_LT(rider().getFloat("right"), -0.5f);
    EXPECT_TRUE(rider().getBool("grounded"));
    // Hands and feet on the bike at speed, the elbows and knees where their poles say.
    struct Limb {
        const char* end;
        const char* target;
    };
    for (auto [end, target] : {Limb{"Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand", "RightGrip"},
                               Limb{"Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand", "LeftGrip"},
                               Limb{"Hips/RightUpperLeg/RightLowerLeg/RightFoot", "RightPeg"},
                               Limb{"Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot", "LeftPeg"}}) {
        SCOPED_TRACE(end);
        EXPECT_LT(
            glm::length(at(std::string("Bike/Body/Rider/") + end) - at(std::string("Bike/Body/") + target)),
            1e-3f);
    }
    // Joints are compared in the bike's own space, where forward is negative z and right is
    // positive x, so its pose in the world does not matter.
    const Transform& bikeT = object("Bike").transform();
    const glm::vec3 knee =
        bikeT.inverseTransformPoint(at("Bike/Body/Rider/Hips/RightUpperLeg/RightLowerLeg"));
    const glm::vec3 hip = bikeT.inverseTransformPoint(at("Bike/Body/Rider/Hips/RightUpperLeg"));
    EXPECT_LT(knee.z, hip.z) << "the knee points forward";
    const glm::vec3 elbow =
        bikeT.inverseTransformPoint(at("Bike/Body/Rider/Hips/Spine/Chest/RightUpperArm/RightLowerArm"));
    EXPECT_GT(elbow.x, 0.2f) << "the elbow points outwards";
}

TEST_F(RiderTest, MissingReferencesAndIKTargetsAreOneLineAndNoCrash) {
    GameObject& lone = engine.createObject("Lone");
    // Has to exist before the component is added and started, or its message would be missed.
    LogCapture log;
    lone.addComponent<BikeAnimation>();
    frames(3);
    EXPECT_TRUE(log.contains("BikeAnimation on Lone")) << log.all();
    // A bike without its left grip target skips that hand.
    rig().IKPoints.leftHand.reset();
    pace(40.0f);
    frames(3);
    EXPECT_TRUE(seated());
    // Three targets go in through the registry's field setter, which wants four and must answer
    // with a log line.
    const std::vector<Handle<GameObject>> three(3);
    Registry::global()
        .find("BikeAnimation")
        ->field("IKPoints")
        ->set(rig(), ValueCodec<std::vector<Handle<GameObject>>>::to(three));
    EXPECT_TRUE(log.contains("IKPoints takes four targets")) << log.all();
}

}  // namespace
}  // namespace moto::test
