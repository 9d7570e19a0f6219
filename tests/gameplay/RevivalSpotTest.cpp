// The revival's spot: the saved pose when it is clear, the top of whatever stands there otherwise.
#include "gameplay/RideFixture.h"
#include "platform/physics/BoxCollider.h"

namespace moto::test {
namespace {

class RevivalSpot : public RideFixture {
protected:
    /// Falls and runs frames up to the one where the offer opens, right after the bike was put back.
    void fallUntilTheOffer() {
        game().OnButtonFade();
        for (int i = 0; i < 300 && !shown("Canvas/RevivalPanel"); ++i) frame();
        ASSERT_TRUE(shown("Canvas/RevivalPanel"));
    }
    /// The bottom of the fixture bike (its wheels' balls reach 0.5 below the bike's origin).
    float bikeBottom() { return bikeBody().position().y - 0.5f; }
    float bikeUp() { return (bikeBody().rotation() * glm::vec3(0, 1, 0)).y; }

    const glm::vec3 saved{12.0f, 0.0f, -30.0f};
    const glm::vec3 savedTurn{0.0f, 40.0f, 0.0f};
};

TEST_F(RevivalSpot, ABoxOnTheSavedSpotPutsTheBikeOnTopClearAndUpright) {
    start();
    game().TempPlayerPosition = saved;
    game().TempPlayerRotation = savedTurn;
    // A heavy box on the ground (its top at 0.5), right where the bike is to come back.
    GameObject& box = engine.createObject("Box");
    box.transform().setPosition({saved.x, -0.1f, saved.z});
    box.addComponent<BoxCollider>()->setSize({2.0f, 1.2f, 2.0f});
    box.addComponent<RigidBody>()->setMass(200.0f);
    frames(10);
    const float boxTop = box.transform().position().y + 0.6f;
    fallUntilTheOffer();
    EXPECT_GE(bikeBottom(), boxTop - 0.005f);
    EXPECT_LT(bikeBottom(), boxTop + 0.1f);  // on it, not dropped from high above
    EXPECT_FLOAT_EQ(bikeBody().position().x, saved.x);
    EXPECT_FLOAT_EQ(bikeBody().position().z, saved.z);

    game().AfterVideoComplete();
    seconds(4.0f);
    EXPECT_FALSE(shown("Canvas/FadePanel"));
    EXPECT_GT(bikeUp(), 0.95f);
    EXPECT_GE(bikeBottom(), box.transform().position().y + 0.6f - 0.03f);
    EXPECT_NEAR(glm::length(glm::vec2(bikeBody().position().x - saved.x, bikeBody().position().z - saved.z)),
                0.0f, 0.5f);
}

TEST_F(RevivalSpot, AClearSavedSpotIsExactlyTheSavedPose) {
    start();
    game().TempPlayerPosition = saved;
    game().TempPlayerRotation = savedTurn;
    // Something near, but not on, the spot changes nothing.
    GameObject& box = engine.createObject("Box");
    box.transform().setPosition({saved.x + 2.5f, -0.1f, saved.z});
    box.addComponent<BoxCollider>()->setSize({2.0f, 1.2f, 2.0f});
    box.addComponent<RigidBody>()->setMass(200.0f);
    frames(10);
    fallUntilTheOffer();
    EXPECT_EQ(bikeBody().position(), saved);
    const glm::vec3 turn = game().PlayerTransform->transform().eulerAngles();
    EXPECT_NEAR(turn.x, 0.0f, 1e-3f);
    EXPECT_NEAR(turn.y, savedTurn.y, 1e-3f);
    EXPECT_NEAR(turn.z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace moto::test
