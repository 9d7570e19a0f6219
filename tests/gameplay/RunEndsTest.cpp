// The ends of a run: finish line, completion and its count-up, checkpoints, falls, revival, failure.
#include "gameplay/CheckPoint.h"
#include "gameplay/RideFixture.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/ui/Text.h"

namespace moto::test {
namespace {

using RunEnds = RideFixture;

// Each test starts a ride, puts the bike, a crate or a ball where something should happen or calls
// the GameManager's button handlers, steps frames, and then reads back which objects are shown,
// what the store holds and the GameManager's flags. Values the ride should read go into the store
// before start(). A move takes effect only once frames run, so a check follows at least one frame
// after it. GameManager::isTrigger and GameManager::Chance are static: the first marks a fall
// being handled, the second holds the revival left, and start() gives both back for the next ride.
glm::vec3 finishLine() {
    return {0.0f, 1.0f, -150.0f};
}

TEST_F(RunEnds, OnlyTheBikeEndsTheRunAtTheFinishLineAndOnlyOnce) {
    start();
    // A crate pushed through the line changes nothing.
    engine.findByPath("Crate")->getComponent<RigidBody>()->setPosition(finishLine());
    // More frames than the bike needs below, where the flag is set after one and the fireworks
    // show after two, so a crate that counted would be noticed here.
    frames(3);
    EXPECT_FALSE(game().IsLevelComplete);
    EXPECT_FALSE(shown("Canvas/FireworksPanel"));

    teleportBike(finishLine());
    frame();
    EXPECT_TRUE(game().IsLevelComplete);
    EXPECT_FALSE(shown("Canvas/GamePlayPanel"));
    EXPECT_FALSE(shown("FireWorksAndCamere"));  // one frame later
    frame();
    EXPECT_TRUE(shown("FireWorksAndCamere"));
    EXPECT_TRUE(shown("Canvas/FireworksPanel"));
    EXPECT_FALSE(shown("Main Camera"));
    EXPECT_EQ(game().FireWorksObj.get(), engine.findByPath("FireWorksAndCamere"));

    // Out and back in: the latch holds.
    game().OnButtonSkipFireWorks();
    // Twenty units past the line, with frames of its own, so that the move back is a new entry and
    // not a continued overlap.
    teleportBike({0.0f, 1.0f, -170.0f});
    frames(2);
    teleportBike(finishLine());
    // The first crossing had its fireworks up on the second frame, so two frames are enough to
    // reveal a second ending.
    frames(2);
    EXPECT_FALSE(shown("Canvas/FireworksPanel"));
}

TEST_F(RunEnds, SkippingTheFireworksPaysUnlocksAndShowsTheCompletionPanel) {
    struct Case {
        int track, played, playedAfter;
    };
    // LevelPlayed rises only when the finished track is the next one: track 3 with 2 played gives
    // 3, while track 2 with 2 played is a replay and stays at 2. It stops at 5, so finishing track
    // 6 with 5 played leaves 5.
    for (auto [track, played, after] : {Case{3, 2, 3}, Case{2, 2, 2}, Case{6, 5, 5}, Case{5, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << "track " << track << " played " << played);
        store.setInt("levelNumber", track);
        store.setInt("LevelPlayed", played);
        // Written again for each case, so that 600 at the end means 500 paid by this completion
        // alone, whether or not it unlocked a track.
        store.setInt("TotalCash", 100);
        start();
        teleportBike(finishLine());
        // The first frame marks the level complete and the second brings up the fireworks; the
        // skip needs them on screen.
        frames(2);
        game().OnButtonSkipFireWorks();
        EXPECT_FALSE(shown("FireWorksAndCamere"));
        EXPECT_FALSE(shown("Canvas/FireworksPanel"));
        EXPECT_TRUE(shown("Canvas/CompletePanel"));
        EXPECT_EQ(store.getInt("LevelPlayed"), after);
        EXPECT_EQ(store.getInt("TotalCash"), 600);
        EXPECT_FALSE(game().PlyScript->engineSoundOn());
    }
}

TEST_F(RunEnds, EveryCompletionPaysAgainAndTheCloseButtonsWaitThreeSeconds) {
    store.setInt("TotalCash", 0);
    start();
    // Called directly, these bypass the latch at the finish line, so both pay: 0 + 500 + 500 =
    // 1000.
    game().LevelComplete();
    game().LevelComplete();
    EXPECT_EQ(store.getInt("TotalCash"), 1000);
    EXPECT_FALSE(shown("Canvas/CompletePanel/Cross1"));
    // 2.9 s and then 0.2 s more bracket the three-second wait: still hidden just before it, shown
    // just after.
    seconds(2.9f);
    EXPECT_FALSE(shown("Canvas/CompletePanel/Cross2"));
    seconds(0.2f);
    EXPECT_TRUE(shown("Canvas/CompletePanel/Cross1"));
    EXPECT_TRUE(shown("Canvas/CompletePanel/Cross2"));
}

TEST_F(RunEnds, APlainCheckpointOpensTheWayAndRetires) {
    start();
    EXPECT_TRUE(shown("Barrier"));
    EXPECT_FALSE(shown("Way"));
    teleportBike({0.0f, 1.0f, -60.0f});
    frame();
    EXPECT_FALSE(shown("Barrier"));
    EXPECT_TRUE(shown("Way"));
    EXPECT_NEAR(object("Arrow").transform().localEulerAngles().z, 190.0f, 0.01f);
    // Unlike a save point, a plain checkpoint leaves the stored pose at the start and shows no
    // pop-up.
    EXPECT_EQ(game().TempPlayerPosition, glm::vec3(0.0f));
    EXPECT_FALSE(shown("Canvas/SavePositionPopUp"));
    // The gate outlives the passing for a moment: still there after 0.15 s, gone by 0.25 s.
    seconds(0.15f);
    EXPECT_TRUE(shown("Gate"));
    seconds(0.1f);
    EXPECT_FALSE(shown("Gate"));
}

TEST_F(RunEnds, ASavePointStoresItsOwnPoseAndTheSecondPopUpGoesWithTheFirstTimer) {
    start();
    teleportBike({3.0f, 1.0f, -80.0f});
    frame();
    EXPECT_EQ(game().TempPlayerPosition, glm::vec3(3.0f, 1.0f, -80.0f));
    EXPECT_NEAR(game().TempPlayerRotation.y, 30.0f, 0.01f);
    EXPECT_TRUE(shown("Canvas/SavePositionPopUp"));
    // The first pop-up's timer has about one second left when the second save point shows the
    // panel again. That older timer then hides it, though the second showing is only 1.1 s old.
    seconds(2.0f);
    teleportBike({-3.0f, 1.0f, -100.0f});
    frame();
    EXPECT_EQ(game().TempPlayerPosition, glm::vec3(-3.0f, 1.0f, -100.0f));
    EXPECT_TRUE(shown("Canvas/SavePositionPopUp"));
    seconds(1.1f);  // three seconds after the first save point
    EXPECT_FALSE(shown("Canvas/SavePositionPopUp"));
}

TEST_F(RunEnds, AFallBeforeAnySavePointOffersTheRevivalAtTheStart) {
    start();
    teleportBike({10.0f, 1.0f, -40.0f});
    frame();
    // Taken after the sideways move has been stepped, so the difference counts only what the fall
    // itself causes.
    const int clicksBefore = clicks();
    teleportBike({10.0f, -60.0f, -40.0f});  // three bike colliders enter the catch volume
    frame();
    EXPECT_EQ(clicks() - clicksBefore, 1);
    EXPECT_TRUE(GameManager::isTrigger);
    EXPECT_EQ(GameManager::Chance, 0);
    EXPECT_FALSE(shown("Canvas/RevivalPanel/watchvideoToReviveBtn"));
    EXPECT_TRUE(shown("Canvas/RevivalPanel/onchanceReviveBtn"));
    EXPECT_TRUE(shown("Canvas/RevivalPanel/hidden"));
    // Long enough for the screen to go dark, the panel to come up and the bike to be put back at
    // the start.
    seconds(1.8f);
    EXPECT_TRUE(shown("Canvas/RevivalPanel"));
    EXPECT_FALSE(game().MainCam->enabled());
    EXPECT_LT(glm::length(glm::vec2(bikeBody().position().x, bikeBody().position().z)), 0.1f);
    EXPECT_LT(std::abs(bikeBody().position().y), 0.5f);
    EXPECT_NEAR(glm::length(game().PlayerTransform->transform().eulerAngles()), 0.0f, 0.5f);
    EXPECT_FALSE(shown("Canvas/RevivalPanel/RevivalCrossBtn"));

    // The free revival before the close control appears: it never appears.
    game().AfterVideoComplete();
    EXPECT_TRUE(game().MainCam->enabled());
    EXPECT_FALSE(shown("Canvas/RevivalPanel"));
    // The fade back runs out in this time: its panel goes, the play panel returns and isTrigger
    // clears, so a later fall can count again.
    seconds(4.0f);
    EXPECT_FALSE(shown("Canvas/RevivalPanel/RevivalCrossBtn"));
    EXPECT_FALSE(shown("Canvas/FadePanel"));
    EXPECT_TRUE(shown("Canvas/GamePlayPanel"));
    EXPECT_FALSE(GameManager::isTrigger);
    EXPECT_LT(glm::length(bikeBody().position()), 1.0f);  // the bike stays at the start
}

TEST_F(RunEnds, ABikeThatMissesTheCatchVolumeIsCaughtOnceAsItDropsPastItsTop) {
    // Wide of the box, and straight under it (never touching it): both have left the road.
    for (const glm::vec3 fell : {glm::vec3(900.0f, -58.0f, 0.0f), glm::vec3(10.0f, -400.0f, -40.0f)}) {
        SCOPED_TRACE(testing::Message() << "at " << fell.x << " " << fell.y << " " << fell.z);
        start();
        // One frame at road height above the same spot first, so that the next move is a drop past
        // the volume's top and not a jump from the start.
        teleportBike({fell.x, 1.0f, fell.z});
        frame();
        const int clicksBefore = clicks();
        teleportBike(fell);
        frame();
        EXPECT_TRUE(GameManager::isTrigger);
        EXPECT_EQ(GameManager::Chance, 0);
        seconds(1.8f);
        EXPECT_EQ(clicks() - clicksBefore, 1);
        EXPECT_TRUE(shown("Canvas/RevivalPanel"));
        game().AfterVideoComplete();
        seconds(4.0f);
        // The second fall below counts only if this latch is clear, so going on without it would
        // test nothing.
        ASSERT_FALSE(GameManager::isTrigger);

        // The second time fails the ride, once, however long the bike stays down there.
        teleportBike(fell);
        frame();
        EXPECT_TRUE(game().IsLevelFail);
        // Taken after the failing frame; a click beyond this number would mean the same fall had
        // been counted again.
        const int clicksAtFailure = clicks();
        seconds(2.0f);
        // The latch cleared (as a pause clears it), the bike hidden and shown again where it lay (as
        // the replay does): it is still the one fall.
        GameManager::isTrigger = false;
        game().PlayerTransform->setActive(false);
        frames(2);
        game().PlayerTransform->setActive(true);
        frames(2);
        EXPECT_EQ(clicks(), clicksAtFailure);
    }
}

TEST_F(RunEnds, TheSecondFallFailsAtOnce) {
    start();
    // Starts the revival without a real fall. The chance is gone afterwards, as the failure on the
    // next fall shows.
    game().OnButtonFade();
    seconds(2.0f);
    game().AfterVideoComplete();
    seconds(4.0f);
    ASSERT_FALSE(GameManager::isTrigger);
    teleportBike({0.0f, -60.0f, 0.0f});
    frame();
    EXPECT_TRUE(game().IsLevelFail);
    EXPECT_TRUE(shown("Canvas/FailPanel"));
    EXPECT_FALSE(shown("Canvas/RevivalPanel"));
    EXPECT_FALSE(game().MainCam->enabled());
}

TEST_F(RunEnds, RefusingTheRevivalFadesBackInBehindTheFailurePanelWithTheBikeFree) {
    start();
    game().OnButtonFade();
    seconds(1.8f);
    // The close control comes later than the panel itself, so this wait is on top of the 1.8 s
    // that brought the panel up.
    seconds(5.1f);
    EXPECT_TRUE(shown("Canvas/RevivalPanel/RevivalCrossBtn"));
    game().LevelFail();
    EXPECT_TRUE(shown("Canvas/FailPanel"));
    EXPECT_FALSE(shown("Canvas/RevivalPanel"));
    EXPECT_EQ(bikeBody().constraints(), FreezeNone);
    // The screen is still dark here; the level is compared with itself a second later, so the test
    // does not depend on how black it starts.
    const float black = fadeLevel();
    seconds(1.0f);
    EXPECT_LT(fadeLevel(), black);
    EXPECT_TRUE(game().PlyScript->handBrake);
    seconds(2.0f);
    // The fade runs past zero, yet the panel stays active, whereas after an accepted revival it is
    // hidden and the play panel comes back.
    EXPECT_LT(fadeLevel(), 0.0f);
    EXPECT_TRUE(shown("Canvas/FadePanel"));
    EXPECT_FALSE(shown("Canvas/GamePlayPanel"));
}

TEST_F(RunEnds, AFallAfterTheFinishLineChangesNothing) {
    // With a chance left a fall would offer the revival, with none it would fail the ride; a
    // completed ride must do neither.
    for (int chance : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "chance " << chance);
        start();
        // Set after start(), which gives the chance back and would overwrite an earlier value.
        GameManager::Chance = chance;
        teleportBike(finishLine());
        frames(2);
        teleportBike({0.0f, -60.0f, -150.0f});
        seconds(3.0f);
        EXPECT_FALSE(game().IsLevelFail);
        EXPECT_FALSE(shown("Canvas/FailPanel"));
        EXPECT_FALSE(shown("Canvas/RevivalPanel"));
        EXPECT_FALSE(shown("Canvas/FadePanel"));
        EXPECT_TRUE(shown("Canvas/FireworksPanel"));
    }
}

TEST_F(RunEnds, ALooseBallInTheCatchVolumeIsGoneOneSecondLater) {
    start();
    GameObject& ball = object("Ball");
    ball.getComponent<RigidBody>()->setPosition({-30.0f, -60.0f, 0.0f});
    // The volume has to notice the ball before its one-second delay runs; 0.9 s and 0.2 s then
    // fall on either side of the end.
    frame();
    seconds(0.9f);
    EXPECT_NE(engine.findByPath("Ball"), nullptr);
    seconds(0.2f);
    // Looked up by path again, because the reference `ball` no longer refers to a live object once
    // it has been destroyed.
    EXPECT_EQ(engine.findByPath("Ball"), nullptr);
    EXPECT_FALSE(game().IsLevelFail);
}

TEST_F(RunEnds, ThePlayersNameIsOnBothEndPanels) {
    // Stored before start(), as the panels are read straight after it; the characters take several
    // bytes each in UTF-8, so a name cut or re-encoded on the way would differ.
    store.setString("playerNamee", "小明");
    start();
    EXPECT_EQ(object("Canvas/FailPanel/NameF").getComponent<Text>()->text, "小明");
    EXPECT_EQ(object("Canvas/CompletePanel/NameC").getComponent<Text>()->text, "小明");
}

}  // namespace
}  // namespace moto::test
