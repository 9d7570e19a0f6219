// Bike 3 in the ride scene: the second controller and its rider, with the gameplay controller,
// the HUD and the chase camera bound to it.
#include "RideSession.h"
#include "gameplay/CheckPoint.h"
#include "gameplay/GameManager.h"
#include "gameplay/RideHud.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/BikeCameraRig.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/StuntMotorcycleController.h"
#include "riding/BikeAnimation.h"
#include "riding/BoostCarSpeed.h"
#include "riding/MotorcycleRiderAnimation.h"
#include "riding/SpeedCheckPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace moto::test {
namespace {

// Loads the real ride on track 1 with bike 3 and checks that the rest of the scene follows the
// second controller as it does the first. The fixture starts the session and looks up the bike,
// its controller and its rider; the tests then set the bike's motion through the rigid body, step
// frames and read the results from the controller, the GameManager and the HUD. The speed zones
// are the exception: their trigger callbacks are called directly, with no frames in between.
constexpr float kDt = 1.0f / 60.0f;
const std::string kAssets = std::string(MOTO_SOURCE_DIR) + "/assets";

// The session owns the engine and its objects; the three pointers only refer to them. They are
// filled in SetUp, whose fatal assertions keep a test body from running, so the tests use them
// without checking again.
class StuntBikeRide : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(session.start(1, 3, error)) << error;
        frames(2);
        bike = session.engine.findByPath("Bike3");
        ASSERT_NE(bike, nullptr);
        controller = bike->getComponent<StuntMotorcycleController>();
        rider = bike->getComponent<MotorcycleRiderAnimation>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(rider, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session.frame(kDt);
    }
    GameManager& game() { return *session.game(); }
    RigidBody& body() { return *controller->rigidBody(); }
    /// The bike at `at`, facing `facing`, moving along its nose at `metresPerSecond`.
    void place(const glm::vec3& at, const glm::quat& facing, float metresPerSecond) {
        body().setPosition(at);
        body().setRotation(facing);
        // The nose points along the local -Z axis, so the forward velocity is negative Z turned by
        // `facing`.
        body().setVelocity(facing * glm::vec3(0.0f, 0.0f, -metresPerSecond));
        body().setAngularVelocity(glm::vec3(0.0f));
    }

    RideSession session{kAssets};
    GameObject* bike = nullptr;
    StuntMotorcycleController* controller = nullptr;
    MotorcycleRiderAnimation* rider = nullptr;
};

TEST_F(StuntBikeRide, CarriesTheSecondControllerAndItsRiderAndTheRideIsBoundToIt) {
    EXPECT_EQ(bike->getComponent<MotorbikeController>(), nullptr);
    EXPECT_EQ(bike->getComponent<BikeAnimation>(), nullptr);
    EXPECT_EQ(game().PlayerTransform.get(), bike);
    EXPECT_EQ(game().ridden(), controller);
    const auto* rig = BikeCameraRig::instance.get();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->vehicle(), controller);
    // The HUD shows this bike's km/h.
    place(bike->transform().position(), bike->transform().rotation(), 10.0f);
    // 10 m/s is 36 km/h. The lower bound of 25 rules out a HUD that shows metres per second, and
    // one that agrees with the controller only because both read nearly zero.
    frames(1);
    const auto* hud = session.engine.findObjectOfType<RideHud>();
    ASSERT_NE(hud, nullptr);
    EXPECT_NEAR(hud->shownSpeed, controller->speed(), 2.0f);
    EXPECT_GT(hud->shownSpeed, 25);
}

TEST_F(StuntBikeRide, ASavePointAHurdleAtSpeedAndThePutBackAtTheSavedPose) {
    // Through the first save point: it stores its pose.
    CheckPoint* save = nullptr;
    for (CheckPoint* c : session.engine.findObjectsOfType<CheckPoint>()) {
        // The ride starts at the origin, so the save point nearest to it is taken as the first.
        if (c->IsSavePostion && (!save || glm::length(c->transform().position()) <
                                              glm::length(save->transform().position())))
            save = c;
    }
    ASSERT_NE(save, nullptr) << "track 1 has no save point";
    const glm::vec3 saved = save->transform().position();
    place(saved + glm::vec3(0.0f, 0.5f, 0.0f), save->transform().rotation(), 0.0f);
    frames(3);
    EXPECT_TRUE(save->passed);
    EXPECT_EQ(game().TempPlayerPosition, saved);

    // Into a hurdle at 72 km/h, far from the track: the rider is thrown off and the bike's input cut.
    const glm::vec3 away(0.0f, 200.0f, 0.0f);
    // The slab's top is at y = 200.1 and the hurdle, centred five metres ahead of the bike,
    // reaches up to 200.6. At 20 m/s that distance takes 0.25 s, about 15 frames, so the 30
    // allowed below leave room to spare.
    GameObject& ground = session.engine.createObject("TestGround");
    ground.transform().setPosition(away);
    ground.addComponent<BoxCollider>()->setSize({20.0f, 0.2f, 60.0f});
    GameObject& hurdle = session.engine.createObject("TestHurdle");
    hurdle.setTag("Hurdle");
    const glm::vec3 start = away + glm::vec3(0.0f, 0.75f, 10.0f);
    hurdle.transform().setPosition(start + glm::vec3(0.0f, -0.45f, -5.0f));
    hurdle.addComponent<BoxCollider>()->setSize({6.0f, 0.6f, 0.4f});
    place(start, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 20.0f);
    bool crashed = false;
    for (int f = 0; f < 30 && !crashed; ++f) {
        frames(1);
        crashed = controller->crashed;
    }
    // The checks after this describe a thrown rider and mean nothing without a crash, so the test
    // stops here if there was none.
    ASSERT_TRUE(crashed) << "no crash at the hurdle";
    EXPECT_EQ(session.engine.findByPath("Bike3/Rider"), nullptr) << "the rider stays on the bike";
    EXPECT_EQ(controller->throttleInput, 0.0f);

    // After the rest time the rider is back on and the bike at the saved pose, upright.
    const int rest = static_cast<int>(std::ceil(rider->RestTime / kDt)) + 2;
    frames(rest);
    EXPECT_FALSE(controller->crashed);
    EXPECT_NE(session.engine.findByPath("Bike3/Rider"), nullptr);
    EXPECT_LT(glm::length(body().position() - saved), 0.6f);
    // The bike's up axis has a height of 0.99 or more only within about eight degrees of upright.
    EXPECT_GT((body().rotation() * glm::vec3(0.0f, 1.0f, 0.0f)).y, 0.99f);
}

TEST_F(StuntBikeRide, TheTracksSpeedZonesMoveItsLimitAndGiveItBack) {
    // Passed to the zones' callbacks as the collider that entered, which spares driving the bike
    // through each of them.
    Collider& frame = *bike->getComponent<BoxCollider>();
    // Read once for all zones: a zone that gave back too much or too little would also upset the
    // checks of the ones after it.
    const float limit = controller->limitForwardSpeed;
    int zones = 0;
    // Generic because the two zone types keep their increment under different names; the caller
    // passes it in.
    const auto through = [&](auto& zone, float by) {
        SCOPED_TRACE(zone.gameObject().path());
        ++zones;
        zone.onTriggerEnter(frame);
        EXPECT_FLOAT_EQ(controller->limitForwardSpeed, limit + by);
        zone.onTriggerExit(frame);
        EXPECT_FLOAT_EQ(controller->limitForwardSpeed, limit);
    };
    for (BoostCarSpeed* z : session.engine.findObjectsOfType<BoostCarSpeed>(true))
        through(*z, z->EngineTorqueIncrementValue);
    for (SpeedCheckPoint* z : session.engine.findObjectsOfType<SpeedCheckPoint>(true))
        through(*z, z->SpeedIncrement);
    // With no zones in the scene both loops would pass without checking anything.
    EXPECT_GE(zones, 2);
}

}  // namespace
}  // namespace moto::test
