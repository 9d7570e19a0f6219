// The ride's set-up on the gameplay fixture: the chosen bike, track and weather, the sky, the blink.
#include "gameplay/RideFixture.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "riding/ChangePlayerInGamePlayTest.h"
#include "riding/HideShowPlayer.h"

namespace moto::test {
namespace {

using RideSetUp = RideFixture;

// The names are joined by commas, so a second visible child gives something like "Track1,Track3"
// and fails a comparison with a single name. Only direct children count, by their own active flag.
// The root must exist, as the result of the search is used unchecked.
std::string shownChildren(Engine& engine, const char* root) {
    std::string out;
    for (GameObject* child : engine.findByPath(root)->children()) {
        if (child->activeSelf()) out += (out.empty() ? "" : ",") + child->name();
    }
    return out;
}

TEST_F(RideSetUp, OnlyTheChosenBikeTrackAndWeatherAreShown) {
    struct Case {
        int bike, track;
        const char *bikes, *tracks, *weather;
        int warnings;
    };
    // Numbers with no entry (no track chosen yet, a damaged store) ride bike 0 on track 1.
    for (auto [bike, track, bikes, tracks, weather, warnings] : {
             // Each number that has to be replaced costs one warning: track 0 alone gives 1, while
             // bike 3 with track 6 falls back on both and gives 2.
             Case{2, 5, "Bike2", "Track5", "Weather5", 0},
             Case{0, 1, "Bike0", "Track1", "Weather1", 0},
             Case{1, 0, "Bike1", "Track1", "Weather1", 1},
             Case{3, 6, "Bike0", "Track1", "Weather1", 2},
             Case{-1, 3, "Bike0", "Track3", "Weather3", 1},
         }) {
        SCOPED_TRACE(testing::Message() << "bike " << bike << " track " << track);
        store.setInt("BikeNumber", bike);
        store.setInt("levelNumber", track);
        // A capture made anew for each case, and before start(), keeps one case's warnings out of
        // the next one's count.
        LogCapture log;
        start();
        EXPECT_EQ(shownChildren(engine, "Bikes"), bikes);
        EXPECT_EQ(shownChildren(engine, "Tracks"), tracks);
        EXPECT_EQ(shownChildren(engine, "Weather"), weather);
        EXPECT_EQ(log.count(LogLevel::Warn), warnings) << log.all();
        EXPECT_EQ(game().PlayerTransform->name(), bikes);
    }
}

TEST_F(RideSetUp, TheSkyTurnsOneDegreeASecondOfGameTime) {
    start();
    EXPECT_EQ(RenderSettings::skybox(), engine.findByPath("Sky")->getComponent<Material>());
    // The sky turns for 60 s, stands still for the 5 s of pause and turns for 30 s more, which
    // makes 90 degrees. Had the pause counted, it would be 95, far outside the tolerance.
    seconds(60.0f, 0.1f);
    game().OnButtonPause();
    seconds(5.0f, 0.1f);
    game().OnButtonResume();
    seconds(30.0f, 0.1f);
    EXPECT_NEAR(RenderSettings::skybox()->getFloat("_Rotation"), 90.0f, 0.15f);
}

TEST_F(RideSetUp, ABlinkHidesFourTimesAndEndsVisible) {
    start();
    GameObject& figure = engine.createObject("Figure");
    figure.addComponent<MeshRenderer>()->setMesh("box");
    GameObject& arm = engine.createObject("Arm", &figure);
    arm.addComponent<MeshRenderer>()->setMesh("box");
    GameObject& hiddenPart = engine.createObject("Spare", &figure);
    hiddenPart.addComponent<MeshRenderer>()->setMesh("box");
    // The spare part is hidden before the blink component is added, so it is not among the parts
    // collected and a blink cannot make it visible.
    hiddenPart.setActive(false);
    auto* blink = figure.addComponent<HideShowPlayer>();
    frame();
    ASSERT_EQ(blink->Parts.size(), 2u);  // only what was visible at the start

    blink->startRoutine(blink->ShowHidePlayer(0.2f));
    auto* body = figure.getComponent<MeshRenderer>();
    int hides = 0;
    bool wasShown = true;
    float hiddenFor = 0.0f;
    // Waits time + 0.5 s, then seven steps of `time`: visible again after 0.7 + 1.4 s.
    for (float t = 0.0f; t < 2.05f; t += kDt) {
        frame();
        // Only the change from shown to hidden is counted, so a hide that lasts many frames counts
        // once.
        if (wasShown && !body->enabled()) ++hides;
        wasShown = body->enabled();
        if (!wasShown) hiddenFor += kDt;
    }
    EXPECT_EQ(hides, 4);
    EXPECT_FALSE(body->enabled());
    seconds(0.1f);
    EXPECT_TRUE(body->enabled());
    EXPECT_TRUE(arm.getComponent<MeshRenderer>()->enabled());
    // Four hides of 0.2 s make 0.8 s. The tolerance allows for whole frames and for the loop
    // ending shortly before the fourth hide does.
    EXPECT_NEAR(hiddenFor, 0.8f, 0.05f);
}

}  // namespace
}  // namespace moto::test
