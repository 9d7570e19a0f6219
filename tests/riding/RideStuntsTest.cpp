// The ride scene's stunt gates and logs: on three tracks, a gate slows the game with its camera and a
// log throws the rider off, whichever bike rides into them at speed.
#include "RiderFixture.h"
#include "platform/render/Camera.h"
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
