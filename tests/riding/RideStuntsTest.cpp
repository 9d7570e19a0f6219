// The ride scene's stunt gates and logs: on three tracks, a gate slows the game with its camera, which
// keeps the upright bike in the screen's safe area throughout, and a log throws the rider off,
// whichever bike rides into them at speed.
#include "RiderFixture.h"
#include "platform/render/Camera.h"
#include "platform/vehicles/BikeFraming.h"
#include "platform/vehicles/MotorbikeController.h"
#include "riding/BikeAnimation.h"

namespace moto::test {
namespace {

class RideStuntsTest : public RiderFixture {
protected:
    /// Track `track` with bike `bike`, the bike put down 10 m before `piece` at 30 m/s along its lane.
    void rideInto(int track, int bike, const std::string& piece) {
        store.setInt("levelNumber", track);
        store.setInt("BikeNumber", bike);
        engine.scenes().readBuildList();
        load("GamePlay");
        frames(3);
        const std::string name = "Bike" + std::to_string(bike);
        body = object(name).getComponent<RigidBody>();
        rig = object(name).getComponent<BikeAnimation>();
        const glm::vec3 at = object("Track" + std::to_string(track) + "/" + piece).transform().position();
        body->setPosition({at.x, at.y + 0.6f, at.z + 10.0f});
        body->setVelocity({0.0f, 0.0f, -30.0f});
    }

    RigidBody* body = nullptr;
    BikeAnimation* rig = nullptr;
};

TEST_F(RideStuntsTest, OnThreeTracksAGateSlowsTheGameAndALogThrowsTheRiderOff) {
    for (int track = 1; track <= 3; ++track) {
        const int bike = track - 1;
        SCOPED_TRACE(testing::Message() << "track " << track << " bike " << bike);
        rideInto(track, bike, "StuntGate");
        bool slowed = false;
        bool stuntCamera = false;
        for (int i = 0; i < 40 && !slowed; ++i) {
            frames(1);
            slowed = engine.time().timeScale() == 0.5f;
            stuntCamera = the<Camera>("Track" + std::to_string(track) + "/StuntGate/StuntCam").enabled();
        }
        EXPECT_TRUE(slowed) << "the gate did not start a stunt";
        EXPECT_TRUE(stuntCamera);
        EXPECT_FALSE(the<Camera>("MainCam").enabled());
        EXPECT_EQ(rig->timer, 0.0f) << "a stunt is no crash";

        // Through the whole slowed stunt the stunt camera is the view shown, the bike and its rider
        // stay inside the screen clear of the riding buttons, and the bike stays on its wheels.
        const auto& bikeNow = *object("Bike" + std::to_string(bike)).getComponent<MotorbikeController>();
        const GameObject& bodyNow = object("Bike" + std::to_string(bike) + "/Body");
        const std::vector<glm::vec4> buttons = BikeFraming::buttonRects(*engine.findObjectOfType<RideButtonPanel>());
        ASSERT_GE(buttons.size(), 4u);
        int stuntFrames = 0, outOfFrame = 0, tipped = 0;
        float lowestUp = 1.0f;
        for (; stuntFrames < 400 && engine.time().timeScale() == 0.5f; ++stuntFrames) {
            const Camera* shown = BikeFraming::shownCamera(bikeNow.gameObject());
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(&shown->gameObject(), &object("Track" + std::to_string(track) + "/StuntGate/StuntCam"));
            if (!BikeFraming::bikeInSafeArea(*shown, bikeNow, buttons)) ++outOfFrame;
            lowestUp = std::min(lowestUp, bodyNow.transform().up().y);
            if (bodyNow.transform().up().y < 0.5f) ++tipped;
            frames(1);
        }
        EXPECT_GT(stuntFrames, 60) << "two real seconds of stunt at half speed";
        EXPECT_EQ(outOfFrame, 0) << "frames of the stunt with the bike off the safe area";
        EXPECT_EQ(tipped, 0) << "frames of the stunt with the bike past 60 degrees; most upright " << lowestUp;

        rideInto(track, bike, "Log");
        bool crashed = false;
        for (int i = 0; i < 40 && !crashed; ++i) {
            frames(1);
            crashed = rig->timer > 0.0f;
        }
        EXPECT_TRUE(crashed) << "the log did not throw the rider off";
        EXPECT_EQ(engine.time().timeScale(), 1.0f);
    }
}

}  // namespace
}  // namespace moto::test
