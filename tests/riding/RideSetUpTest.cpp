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

// Joins the names of the root's direct children that are switched on, in child order with commas,
// so a second one left on gives "Bike0,Bike2" and fails a comparison with a single name. The root
// must exist, since the lookup is dereferenced unchecked.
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
             // Each number falls back on its own and costs one warning: 3 and 6 both lack an
             // entry, so two warnings, while -1 with track 3 replaces only the bike and warns
             // once.
             Case{2, 5, "Bike2", "Track5", "Weather5", 0},
             Case{0, 1, "Bike0", "Track1", "Weather1", 0},
             Case{1, 0, "Bike1", "Track1", "Weather1", 1},
             Case{3, 6, "Bike0", "Track1", "Weather1", 2},
             Case{-1, 3, "Bike0", "Track3", "Weather3", 1},
         }) {
        SCOPED_TRACE(testing::Message() << "bike " << bike << " track " << track);
        store.setInt("BikeNumber", bike);
        store.setInt("levelNumber", track);
        // Capturing has to begin before the ride starts, or the set-up's warnings would be missed;
        // a new capture per case keeps the counts apart.
        LogCapture log;
        start();
        EXPECT_EQ(shownChildren(engine, "Bikes"), bikes);
        EXPECT_EQ(shownChildren(engine, "Tracks"), tracks);
        EXPECT_EQ(shownChildren(engine, "Weather"), weather);
        EXPECT_EQ(log.count(LogLevel::Warn), warnings) << log.all();
        EXPECT_EQ(game().PlayerTransform->name(), bikes);
    }
}

TEST_F(RideSetUp, TheDevelopmentButtonsWrapBikesFromZeroAndTracksFromOne) {
    using C = ChangePlayerInGamePlayTest;
    store.setInt("BikeNumber", 0);
    store.setInt("levelNumber", 1);
    start();
    const C& setUp = *C::_instance;
    // Copied out as plain numbers because the set-up object they come from is replaced by the
    // first reload.
    const int bikes = static_cast<int>(setUp.Players.size()), tracks = static_cast<int>(setUp.Levels.size());
    // The cases below start from bike 2 and track 3, so there must be at least three of each.
    ASSERT_GT(bikes, 2);
    ASSERT_GT(tracks, 2);
    struct Case {
        const char* name;
        void (C::*button)();
        int* number;
        int from, to;
    };
    // Bikes count from 0 to bikes - 1 but tracks from 1 to tracks, so the last track's number
    // equals the size of its list.
    for (auto [name, button, number, from, to] : {
             Case{"next bike", &C::OnButtonNext, &C::PlayerNumber, 0, 1},
             Case{"next past the last bike", &C::OnButtonNext, &C::PlayerNumber, bikes - 1, 0},
             Case{"previous below bike 0", &C::OnButtonPrev, &C::PlayerNumber, 0, bikes - 1},
             Case{"previous bike", &C::OnButtonPrev, &C::PlayerNumber, 2, 1},
             Case{"next track", &C::OnButtonNextLevel, &C::LevelNumber, 1, 2},
             // Past the last track comes track 1: 0 would be no track at all.
             Case{"next past the last track", &C::OnButtonNextLevel, &C::LevelNumber, tracks, 1},
             Case{"previous below track 1", &C::OnButtonPrevLevel, &C::LevelNumber, 1, tracks},
             Case{"previous track", &C::OnButtonPrevLevel, &C::LevelNumber, 3, 2},
         }) {
        SCOPED_TRACE(name);
        // Fetched anew for each case, as the previous button press reloaded the scene.
        ASSERT_NE(C::_instance.get(), nullptr);
        *number = from;
        (C::_instance.get()->*button)();
        // Checked before any frame runs, because the reload puts the stored number back over it.
        EXPECT_EQ(*number, to);
        // The reload reads the store's choice again; the new set-up registers on its first frame.
        frame();
        frame();
        EXPECT_EQ(C::PlayerNumber, 0);
        EXPECT_EQ(C::LevelNumber, 1);
    }
}

TEST_F(RideSetUp, TheSkyTurnsOneDegreeASecondOfGameTime) {
    start();
    EXPECT_EQ(RenderSettings::skybox(), engine.findByPath("Sky")->getComponent<Material>());
    seconds(60.0f, 0.1f);
    game().OnButtonPause();
    seconds(5.0f, 0.1f);
    game().OnButtonResume();
    seconds(30.0f, 0.1f);
    // 60 s and 30 s of riding make 90 degrees; had the 5 s pause counted, it would be 95. The
    // tolerance allows about one 0.1 s step.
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
    // Switched off before the blink's first frame, when it gathers its parts.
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
        // Counts only the change from shown to hidden, not every hidden frame.
        if (wasShown && !body->enabled()) ++hides;
        wasShown = body->enabled();
        if (!wasShown) hiddenFor += kDt;
    }
    EXPECT_EQ(hides, 4);
    // With steps of 0.2 s it hides at 0.7, 1.1, 1.5 and 1.9 s, so the loop's end at 2.05 s falls
    // in the last hidden stretch and the next 0.1 s passes its end at 2.1 s.
    EXPECT_FALSE(body->enabled());
    seconds(0.1f);
    EXPECT_TRUE(body->enabled());
    EXPECT_TRUE(arm.getComponent<MeshRenderer>()->enabled());
    // Four hidden stretches of 0.2 s, measured in whole frames, hence the tolerance.
    EXPECT_NEAR(hiddenFor, 0.8f, 0.05f);
}

}  // namespace
}  // namespace moto::test
