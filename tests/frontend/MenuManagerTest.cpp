// The menu controller on a fixture menu: first run, offer rotation, back key, coins and settings.
#include "frontend/MenuRun.h"
#include "frontend/MusicController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

#include <gtest/gtest.h>

namespace moto {
namespace {

// Launches the menu on a fixture scene through MenuRun and checks what the menu controller leaves
// behind in the store, in the active panels and in the recorded click sounds. The PreferenceStore
// is declared before the run that uses it, so it outlives the engine and carries its values from
// one launch to the next. Tests about a later launch finish a first run inside an inner block,
// because ending a run clears the shared store pointer that the next run has to set. Values that a
// launch should find are written before start(), which loads the scene and ticks one frame.
TEST(MenuManager, TheFirstRunFillsTheStoreAndLandsOnTheMainMenuAfterTwoClicks) {
    PreferenceStore store;
    MenuRun run(store);
    run.start();
    EXPECT_EQ(store.getString("Bike0"), "Purchased");
    EXPECT_EQ(store.getInt("music"), 1);
    EXPECT_EQ(store.getInt("sound"), 1);
    EXPECT_TRUE(store.hasKey("TotalCash"));
    EXPECT_EQ(store.getInt("LevelPlayed"), 0);
    EXPECT_EQ(store.getInt("AppOpenCount"), 0);
    EXPECT_EQ(store.getString("control"), "buttons");
    EXPECT_EQ(store.getInt("firsttime"), 1);
    EXPECT_EQ(run.shownPanel(), "MainMenu_Panel");
    EXPECT_EQ(run.menu().CurrentMenu, "main");
    EXPECT_EQ(run.clicks(), 2);
}

TEST(MenuManager, TheOfferRotationStepsThroughThreeRunsAndWraps) {
    PreferenceStore store;
    {
        MenuRun first(store);
        first.start();
    }
    struct Case {
        int appOpenCountBefore;
        int clicks;  // each shown step clicks twice (UpdateUI and the rotation), each return once more
        int appOpenCountAfter;
    };
    // Run 2: three bikes missing, three suppressed steps; run 3: "LevelPlayed" 5 gives the main
    // menu directly; run 4 wraps.
    for (auto [before, clicks, after] : {Case{0, 3 * 3 + 1 + 1, 1}, Case{1, 2 + 1, 2}, Case{2, 2 + 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "AppOpenCount " << before);
        // Written before the run is built, so the launch finds it. The value stays in the store
        // for the third case too, where the counter wraps from 2 back to 0.
        if (before == 1) store.setInt("LevelPlayed", 5);
        EXPECT_EQ(store.getInt("AppOpenCount"), before);
        MenuRun run(store);
        run.start();
        // With the frame inside start() this makes three frames before the panel and the clicks
        // are checked. In the first case all three suppressed steps have to open and close within
        // them, giving 3 * 3 + 1 + 1 = 11 clicks.
        run.frames(2);
        EXPECT_EQ(run.shownPanel(), "MainMenu_Panel");
        EXPECT_EQ(store.getInt("AppOpenCount"), after);
        // On a mismatch the recorder's description is printed, which helps to find the step that
        // clicked too often or too seldom.
        EXPECT_EQ(run.clicks(), clicks) << run.recorder->describe();
    }
}

TEST(MenuManager, AnAppOpenCountMissingBesideAStoredLevelPlayedIsWrittenByTheFirstFrame) {
    PreferenceStore store;
    // Together with "firsttime" this makes the launch look like a later one, while the counter key
    // is left out on purpose.
    store.setInt("LevelPlayed", 2);
    store.setInt("firsttime", 1);
    MenuRun run(store);
    // The scene is loaded directly because start() would also tick a frame, and the key has to be
    // seen missing between the load and that frame.
    ASSERT_TRUE(run.engine.scenes().loadNow("menu").ok);
    EXPECT_FALSE(store.hasKey("AppOpenCount"));
    run.frames(1);
    EXPECT_TRUE(store.hasKey("AppOpenCount"));
}

TEST(MenuManager, CloseButtonsStayHiddenForThreeSecondsOnALaterRun) {
    PreferenceStore store;
    {
        MenuRun first(store);
        first.start();
    }
    MenuRun run(store);
    run.start();
    // The object is looked up once while it is still hidden, and the pointer is kept for both
    // checks.
    GameObject* cross = run.engine.findByPath("Canvas/Setting_Panel/Cross");
    // 2.9 s is 145 frames, 146 with the one in start(), or 2.92 s. The 10 frames of the next wait
    // bring the total to 3.12 s, so the two checks lie on either side of the three seconds.
    run.seconds(2.9f);
    EXPECT_FALSE(cross->activeSelf());
    run.seconds(0.2f);
    EXPECT_TRUE(cross->activeSelf());
}

TEST(MenuManager, ComingBackFromARideOpensTheTrackListWithoutTheRotation) {
    PreferenceStore store;
    {
        MenuRun first(store);
        first.start();
    }
    // The finished first run leaves 0 here. An ordinary second launch would raise it to 1, so an
    // unchanged value shows that the rotation was skipped.
    const int countBefore = store.getInt("AppOpenCount");
    MenuRun run(store);
    // Set after the run is built, because the constructor resets this flag, and before start(),
    // because the launch reads it there.
    MenuManager::isNext = true;
    run.start();
    // The flag works for one launch only: the menu clears it while starting, so the next visit
    // takes the ordinary path.
    EXPECT_FALSE(MenuManager::isNext);
    EXPECT_EQ(run.shownPanel(), "Loading_Panel");
    // 3.1 s is 155 frames, enough for the loading panel to give way to the track list.
    run.seconds(3.1f);
    EXPECT_EQ(run.shownPanel(), "LevelSelection_Panel");
    EXPECT_EQ(run.menu().CurrentMenu, "level");
    EXPECT_EQ(store.getInt("AppOpenCount"), countBefore);
    EXPECT_TRUE(run.shown("LevelSelection_Panel/UnlockAll"));
    // Only the first track is open at "LevelPlayed" 0.
    auto& levels = run.menu().Levels;
    EXPECT_TRUE(levels[0]->interactable);
    EXPECT_FALSE(levels[1]->interactable);
    EXPECT_TRUE(run.shown("LevelSelection_Panel/Content/Level2/Lock"));
}

TEST(MenuManager, TheBackKeyTogglesOnlyBetweenTheMainMenuAndItself) {
    PreferenceStore store;
    MenuRun run(store);
    run.start();
    run.frames(2);
    struct Case {
        const char* operation;  // the screen to be on when the back key comes
        const char* expected;
    };
    for (auto [operation, expected] :
         {Case{"ControlCross_button", "MainMenu_Panel"}, Case{"Setting_button", "Setting_Panel"},
          Case{"SoundControl_button", "SoundControl_panle"}, Case{"Control_button", "ControlSelection_Panel"},
          Case{"LoadingScreen", "Loading_Panel"}}) {
        SCOPED_TRACE(operation);
        // The assertion ends the test if the call fails. Going on would press the back key on the
        // screen that the previous case left up, since all cases share one run.
        ASSERT_TRUE(run.engine.callOperation(run.menu(), operation));
        // Pressing and releasing takes two frames, so the menu has already handled the key when
        // the panel is read.
        run.back();
        run.frames(1);
        EXPECT_EQ(run.shownPanel(), expected);
        // Checked in each case, since a back key that quit the game would still leave the expected
        // panel showing.
        EXPECT_FALSE(run.engine.quitRequested());
    }
}

TEST(MenuManager, EveryCoinDisplayShowsAChangeByTheNextFrame) {
    PreferenceStore store;
    MenuRun run(store);
    run.start();
    // Written straight to the store without telling the menu, so the displays can only be right if
    // the menu reads the store again in its frame.
    store.setInt("TotalCash", 2500);
    run.frames(1);
    // The class-wide copy was reset to 0 when the run was built, so 2500 must have come from the
    // store.
    EXPECT_EQ(MenuManager::TotalCash, 2500);
    for (const char* path :
         {"MainMenu_Panel/Cash", "LevelSelection_Panel/Cash", "BikeSelection_Panle/Cash"}) {
        EXPECT_EQ(run.engine.findByPath(std::string("Canvas/") + path)->getComponent<Text>()->text, "2500")
            << path;
    }
    EXPECT_TRUE(
        run.engine.findByPath("Canvas/MainMenu_Panel/AdcashBtn1")->getComponent<Button>()->interactable);
}

TEST(MenuManager, TurningSoundOnClicksTwiceAndOffClicksNever) {
    PreferenceStore store;
    MenuRun run(store);
    run.start();
    // The launch makes clicks of its own. These frames let them happen before the count is taken
    // as the baseline, so the later differences belong to sound() alone.
    run.frames(2);
    int before = run.clicks();
    run.menu().sound(false);
    EXPECT_EQ(store.getInt("sound"), 0);
    EXPECT_FALSE(run.menu().Audio_Source->enabled());
    EXPECT_TRUE(run.shown("SoundControl_panle/soundOff"));
    EXPECT_FALSE(run.shown("Setting_Panel/soundOn2"));
    // Switching off must be silent, so the count still equals the baseline. Switching on again
    // then adds exactly two.
    EXPECT_EQ(run.clicks(), before);
    run.menu().sound(true);
    EXPECT_EQ(store.getInt("sound"), 1);
    EXPECT_EQ(run.clicks(), before + 2);
    EXPECT_TRUE(run.shown("SoundControl_panle/soundOn"));
}

TEST(MenuManager, StoredMusicOffSilencesTheMusicFromTheStart) {
    PreferenceStore store;
    // Stored before the launch on an otherwise empty store. The first-run defaults would give 1
    // here, so this also checks that they leave an existing choice alone.
    store.setInt("music", 0);
    MenuRun run(store);
    run.start();
    AudioSource& music = *run.engine.findByPath("Music")->getComponent<AudioSource>();
    EXPECT_FALSE(music.enabled());
    EXPECT_FALSE(music.isPlaying());
    // The emptiness test comes first because front() may not be called on an empty list. Other
    // sounds may play, as long as the first one is not the music.
    EXPECT_TRUE(run.recorder->playing().empty() || run.recorder->playing().front().clip != "music");
    EXPECT_TRUE(run.shown("SoundControl_panle/musicOff"));
    run.menu().music(true);
    EXPECT_EQ(store.getInt("music"), 1);
    EXPECT_TRUE(music.isPlaying());
}

TEST(MenuManager, AWebPlayerKeepsTheButtonsControl) {
    PreferenceStore store;
    // A value the web player does not keep: the launch itself has to replace it, before any button
    // is used.
    store.setString("control", "tilt");
    MenuRun run(store, PlatformKind::WebPlayer);
    run.start();
    EXPECT_EQ(store.getString("control"), "buttons");
    run.menu().TilltControl_button();
    EXPECT_EQ(store.getString("control"), "buttons");

    PreferenceStore desktopStore;
    // Building this run moves the shared store pointer to desktopStore while the first run is
    // still alive, so nothing below may go through the first run.
    MenuRun desktop(desktopStore);
    desktop.start();
    desktop.menu().TilltControl_button();
    EXPECT_EQ(desktopStore.getString("control"), "tilt");
    desktop.menu().ButtonControl_button();
    EXPECT_EQ(desktopStore.getString("control"), "buttons");
}

TEST(MenuManager, QuitYesEndsTheApplication) {
    PreferenceStore store;
    MenuRun run(store);
    run.start();
    run.menu().QuitYes_button();
    EXPECT_TRUE(run.engine.quitRequested());
}

}  // namespace
}  // namespace moto
