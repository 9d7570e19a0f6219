// The six tracks of the real ride scene: they load cleanly, their moving pieces are wired to the
// bike, the catch volume takes footballs, barrels go off, and the rider bot rides the same way twice.
#include "RideSession.h"
#include "RiderBot.h"
#include "TrackRoute.h"
#include "gameplay/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/RideVehicle.h"
#include "riding/BarrelsExplosion.h"
#include "riding/CarLifter.h"
#include "riding/RotateObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace moto::test {
namespace {

// Runs the shipped ride scene track by track through a RideSession, with the same fixed step
// throughout. The fixture loads a track with a chosen bike, moves that bike by writing to its
// rigid body and steps frames, so that triggers and physics respond as in play; tests that cover
// several tracks call start() again for each. Things expected to disappear are held through a
// Handle, which reads null once its object is destroyed. The last test leaves the fixture aside
// and compares two complete bot rides.
constexpr float kDt = 1.0f / 60.0f;
const std::string kAssets = std::string(MOTO_SOURCE_DIR) + "/assets";

class Tracks : public testing::Test {
protected:
    void start(int track, int bike = 0) {
        std::string error;
        ASSERT_TRUE(session.start(track, bike, error)) << error;
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session.frame(kDt);
    }
    // Rounded to the nearest frame, so that 0.9 s is 54 frames even if the division comes out
    // slightly under.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kDt))); }
    // A missing path fails the test but still has to return a reference, so the GameManager's
    // object stands in and the remaining checks can run.
    GameObject& object(const std::string& path) {
        GameObject* o = session.engine.findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : *session.engine.findByPath("GameManager");
    }
    /// The ridden bike, of either controller.
    RideVehicle& bike() { return *session.vehicle(); }
    // For rides on a bike that carries a MotorbikeController, such as the default bike 0. Bike 3
    // has the other controller; bike() serves both.
    MotorbikeController& firstBike() { return *session.bike(); }
    /// Puts the ridden bike at rest where an object stands (or `offset` from it in the object's own
    /// axes); the next physics step finds it there.
    void bikeTo(const std::string& path, glm::vec3 offset = glm::vec3(0.0f)) {
        const Transform& at = object(path).transform();
        RigidBody& body = *bike().rideBody();
        body.setPosition(at.transformPoint(offset));
        body.setRotation(at.rotation());
        // Both velocities are cleared, or the bike would carry its old motion on from the new
        // place.
        body.setVelocity(glm::vec3(0.0f));
        body.setAngularVelocity(glm::vec3(0.0f));
    }

    RideSession session{kAssets};
};

TEST_F(Tracks, EveryTrackStartsWithoutAnErrorOrAWarning) {
    for (int track = 1; track <= 6; ++track) {
        SCOPED_TRACE(testing::Message() << "track " << track);
        // Created before start(), so that messages logged while the track loads are counted too,
        // and anew for each track.
        LogCapture log;
        // Gives bikes 1, 2, 3, 0, 1 and 2 to the six tracks, so both controllers are covered
        // without running every pairing.
        start(track, track % 4);
        seconds(1.0f);
        EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
        EXPECT_EQ(log.count(LogLevel::Warn), 0) << log.all();
        EXPECT_TRUE(object("Track" + std::to_string(track)).activeSelf());
        // The bike rests on the start line: the pose a fall before the first save point returns to.
        EXPECT_LT(glm::length(bike().rideComponent().transform().position()), 0.3f);
    }
}

TEST_F(Tracks, TheMovingPiecesStartWhenTheBikeComesToThem) {
    // Each starter switches its piece on; a second later the piece has moved: the lift up, the
    // pendulum away from the side it hangs at, the carrying tyre round.
    struct Case {
        // `motion` picks the component that drives the piece and `pose` reduces its position to
        // one number, so lifts, pendulums and the tyre go through the same steps below.
        int track;
        const char* bikeAt;  // a starter volume
        const char* piece;
        std::function<Component*(GameObject&)> motion;
        std::function<float(GameObject&)> pose;
    };
    const auto height = [](GameObject& o) { return o.transform().localPosition().y; };
    const auto swing = [](GameObject& o) { return o.transform().localEulerAngles().z; };
    const auto turn = [](GameObject& o) { return o.transform().localEulerAngles().y; };
    const auto lifter = [](GameObject& o) -> Component* { return o.getComponent<CarLifter>(); };
    const auto animator = [](GameObject& o) -> Component* { return o.getComponent<Animator>(); };
    const auto spinner = [](GameObject& o) -> Component* { return o.getComponent<RotateObject>(); };
    const Case cases[] = {
        {4, "Track4/LiftStarter", "Track4/LiftPlatform", lifter, height},
        {6, "Track6/LiftStarter", "Track6/LiftPlatform", lifter, height},
        {3, "Track3/LeftPendulumStarter", "Track3/LeftPendulum/Arm", animator, swing},
        {6, "Track6/SecondPendulumStarter", "Track6/SecondPendulum/Arm", animator, swing},
        {5, "Track5/CarryingTyreStarter", "Track5/CarryingTyre", spinner, turn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        start(c.track);
        GameObject& piece = object(c.piece);
        ASSERT_NE(c.motion(piece), nullptr);
        // Checked before the bike is moved; otherwise a piece that had been running from the start
        // would pass as well.
        EXPECT_FALSE(c.motion(piece)->enabled()) << "it moves before the bike comes";
        const float before = c.pose(piece);
        bikeTo(c.bikeAt);
        seconds(1.0f);
        EXPECT_TRUE(c.motion(piece)->enabled());
        // The remainder takes the short way round the circle: from 350 to 5 degrees the difference
        // is -345, which becomes 15. The lift's height passes through unchanged, as its change in
        // metres is far below 180.
        EXPECT_GT(std::abs(std::remainder(c.pose(piece) - before, 360.0f)), 0.5f);
    }
}

TEST_F(Tracks, SeeSawsSwingingGatesAndSpinningBeamsMoveWithoutTheBike) {
    struct Case {
        int track;
        const char* piece;
        int axis;  // of its local Euler angles
    };
    for (auto [track, piece, axis] :
         {Case{4, "Track4/SeeSaw/Plank", 0}, Case{6, "Track6/SeeSaw/Plank", 0},
          Case{3, "Track3/SwingGate/Bar", 1}, Case{3, "Track3/SpinningBeam/Beam", 1},
          Case{6, "Track6/SpinningBeam/Beam", 1}}) {
        // No bikeTo() in this test: the bike stays on the start line, so whatever moves does so by
        // itself.
        SCOPED_TRACE(piece);
        start(track);
        const Transform& t = object(piece).transform();
        const float before = t.localEulerAngles()[axis];
        seconds(1.0f);
        // Wrapped to the short way round, so a beam passing from 359 to 2 degrees counts as 3 and
        // not 357.
        EXPECT_GT(std::abs(std::remainder(t.localEulerAngles()[axis] - before, 360.0f)), 1.0f);
    }
}

TEST_F(Tracks, SpeedZonesRaiseTheTopSpeedOnlyWhileTheBikeIsOnThem) {
    struct Case {
        int track;
        const char* zone;
        float raise;
    };
    for (auto [track, zone, raise] : {Case{2, "Track2/BoostStrip", 25.0f}, Case{3, "Track3/SpeedGate", 20.0f},
                                      Case{5, "Track5/BoostStrip", 30.0f}}) {
        SCOPED_TRACE(zone);
        start(track);
        // Read before the bike enters the zone; both checks below are relative to it, so the
        // bike's own tuning does not matter.
        const float top = firstBike().settings.limitForwardSpeed;
        bikeTo(zone);
        frames(3);
        EXPECT_FLOAT_EQ(firstBike().settings.limitForwardSpeed, top + raise);
        // Leaving is what takes the raise back. The limit must return to the starting value, or
        // each pass would leave the bike faster.
        bikeTo("Track" + std::to_string(track) + "/StartLine");
        frames(3);
        EXPECT_FLOAT_EQ(firstBike().settings.limitForwardSpeed, top);
    }
}

TEST_F(Tracks, AFootballKnockedIntoTheCatchVolumeIsGoneASecondLater) {
    start(1);
    GameObject& ball = object("Track1/Football1");
    // A Handle and not the reference, since it can still be asked once the ball has been
    // destroyed.
    const Handle<GameObject> handle(&ball);
    RigidBody& body = *ball.getComponent<RigidBody>();
    // Placed at the volume's own position, so the delay starts with the first step; 0.9 s and 0.2
    // s then lie on either side of one second.
    body.setPosition(object("Track1/InVisibleGround").transform().position());
    seconds(0.9f);
    EXPECT_NE(handle.get(), nullptr);
    seconds(0.2f);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(session.game()->IsLevelFail, false);
}

TEST_F(Tracks, AQuickTapOnResetPutsTheBikeBackAtTheSavedPoseRollingOrFalling) {
    struct Case {
        const char* what;
        bool falling;
    };
    for (auto [what, falling] : {Case{"rolling", false}, Case{"falling", true}}) {
        SCOPED_TRACE(what);
        start(1);
        GameObject& gas = object("Canvas/GamePlayPanel/GasInput");
        // The session's event calls return an empty string when they succeed and the reason when
        // they do not, which the assertion prints.
        ASSERT_EQ(session.events.hold(gas), "");
        seconds(4.0f);
        ASSERT_EQ(session.events.release(gas), "");
        if (falling) {
            // Thrown off beside the road, high up, on its way down.
            bikeTo("Track1/StartLine", {40.0f, 30.0f, -40.0f});
            seconds(0.5f);
        }
        // Makes sure that the bike really is far away, so that finding it within half a metre of
        // the start proves the reset.
        ASSERT_GT(glm::length(bike().rideComponent().transform().position()), 20.0f);
        // Down and up between two frames, as a quick finger does.
        ASSERT_EQ(session.events.tap(object("Canvas/GamePlayPanel/BikeReset")), "");
        frames(2);
        // The saved pose is still the start, at the origin, so the distance to it is simply the
        // length of the position.
        EXPECT_LT(glm::length(bike().rideComponent().transform().position()), 0.5f);
        EXPECT_FALSE(session.game()->IsLevelFail);
    }
}

TEST_F(Tracks, ABarrelWallGoesOffAndIsGoneWhenTheBikeRunsIntoIt) {
    start(5);
    // The whole wall is watched, not just the barrel that is hit. `barrel` below is a plain
    // pointer into it and must not be read once the wall has gone.
    const Handle<GameObject> wall(&object("Track5/BarrelWall"));
    const auto* barrel = object("Track5/BarrelWall/Barrel1").getComponent<BarrelsExplosion>();
    ASSERT_NE(barrel, nullptr);
    EXPECT_FALSE(barrel->isExplode);
    // Just in front of the barrel, rolling into it.
    bikeTo("Track5/BarrelWall/Barrel1", {0.0f, 0.3f, 1.6f});
    // At 4 m/s the bike covers 0.8 m in the 0.2 s before the check, enough for its front to meet
    // the barrel from 1.6 m away.
    bike().rideBody()->setVelocity(object("Track5/BarrelWall/Barrel1").transform().forward() * 4.0f);
    seconds(0.2f);
    EXPECT_TRUE(barrel->isExplode);
    seconds(0.5f);
    EXPECT_EQ(wall.get(), nullptr);
}

TEST_F(Tracks, HurdlesAndStuntZonesStandWhereTheRiderFindsThem) {
    int tracksWithHurdles = 0;
    for (int track = 1; track <= 6; ++track) {
        SCOPED_TRACE(testing::Message() << "track " << track);
        start(track);
        int hurdles = 0, stunts = 0;
        for (Collider* c : session.engine.findObjectsOfType<Collider>()) {
            // Only solid colliders count; a trigger with the same tag would not stop a bike.
            if (c->gameObject().compareTag("Hurdle") && !c->isTrigger()) ++hurdles;
            if (!c->gameObject().compareTag("rotate")) continue;
            ++stunts;
            // A stunt zone is a trigger with its stunt camera beside it, off until a stunt.
            SCOPED_TRACE(c->gameObject().path());
            EXPECT_TRUE(c->isTrigger());
            const GameObject* group = c->gameObject().parent();
            // A zone without a parent gives a null camera here and fails the assertion below,
            // where it would otherwise crash the test.
            const Camera* camera = group ? group->getComponentInChildren<Camera>() : nullptr;
            ASSERT_NE(camera, nullptr);
            EXPECT_FALSE(camera->enabled());
        }
        // Counts tracks and not hurdles, so one track full of them cannot make up for the others.
        tracksWithHurdles += hurdles > 0 ? 1 : 0;
        EXPECT_GT(stunts, 0) << "every track has a jump or a loop to do tricks over";
    }
    EXPECT_GE(tracksWithHurdles, 3);
}

TEST(TrackBot, RidesTheSameWayTwice) {
    std::string error;
    const auto routes = TrackRoute::load(MOTO_ROUTES_FILE, error);
    ASSERT_TRUE(routes) << error;
    const BotRide first = RiderBot::ride(kAssets, routes->front(), 1, kDt);
    const BotRide second = RiderBot::ride(kAssets, routes->front(), 1, kDt);
    // Two rides that both gave up early could agree as well, so the comparison is only worth
    // making for a finished one.
    ASSERT_TRUE(first.finished) << first.why;
    // Compared exactly, with no tolerance: the same route and step must repeat the same ride, and
    // even a small drift between runs is a failure.
    EXPECT_EQ(first.seconds, second.seconds);
    EXPECT_EQ(first.closestObstacle, second.closestObstacle);
}

}  // namespace
}  // namespace moto::test
