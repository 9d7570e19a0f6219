// The gameplay controller on the fixture ride: pause, exits, timer, fades, settings and references.
#include "gameplay/RideFixture.h"
#include "frontend/MenuManager.h"
#include "platform/core/Log.h"
#include "platform/core/RecordingUrlOpener.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessing.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/vehicles/MotorbikeController.h"

namespace moto::test {
namespace {

using GameManagerTest = RideFixture;

TEST_F(GameManagerTest, SceneStartBindsTheShownBikeAndResetsTheRun) {
    // The two statics and the time scale get wrong values first, so the checks below prove that
    // starting the scene resets them: 0, true and 0 must turn into 1, false and 1.
    GameManager::Chance = 0;
    GameManager::isTrigger = true;
    engine.time().setTimeScale(0.0f);
    start();
    EXPECT_EQ(game().PlayerTransform.get(), engine.findByPath("Bikes/Bike0"));
    EXPECT_NE(game().PlyScript.get(), nullptr);
    EXPECT_EQ(game().PlayerCamera.get(), engine.findByPath("Main Camera"));
    EXPECT_EQ(GameManager::Chance, 1);
    EXPECT_FALSE(GameManager::isTrigger);
    // With no reward pending this holds the word "null" as text, so code comparing it must not
    // test for an empty string.
    EXPECT_EQ(game().RewardType, "null");
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("Canvas/SavePositionPopUp"));
    // The frame step keeps the interface camera on the whole screen and the blank camera off.
    EXPECT_EQ(game().UIcam->rect, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(game().Blankcamera->enabled());
}

TEST_F(GameManagerTest, PauseFreezesTheRideAndResumeGivesItBack) {
    start();
    // Raised by hand so that the next check shows the pause itself clearing the flag.
    GameManager::isTrigger = true;
    game().OnButtonPause();
    EXPECT_FALSE(GameManager::isTrigger);
    EXPECT_TRUE(game().IsGamePause);
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_FALSE(shown("Canvas/GamePlayPanel"));
    EXPECT_FALSE(game().MainCam->enabled());
    EXPECT_FALSE(game().PlyScript->engineSoundOn());
    const float timer = game().HiddenTimer;
    seconds(2.0f);
    // An exact comparison is right here: a paused ride must add nothing to the timer, not even one
    // frame's delta.
    EXPECT_EQ(game().HiddenTimer, timer);

    game().OnButtonResume();
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_TRUE(shown("Canvas/GamePlayPanel"));
    EXPECT_TRUE(game().MainCam->enabled());
    EXPECT_TRUE(game().PlyScript->engineSoundOn());
    seconds(1.0f);
    // The timer goes on from the value it was paused at. The tolerance of 0.02 s is a little more
    // than one frame at 60 fps, about 0.017 s.
    EXPECT_NEAR(game().HiddenTimer, timer + 1.0f, 0.02f);
}

TEST_F(GameManagerTest, LeavingForTheBackgroundPausesOnlyARideInProgress) {
    enum class Moment { Riding, Falling, Finished };
    struct Case {
        Moment moment;
        bool paused;
    };
    for (auto [moment, paused] :
         {Case{Moment::Riding, true}, Case{Moment::Falling, false}, Case{Moment::Finished, false}}) {
        SCOPED_TRACE(static_cast<int>(moment));
        start();
        seconds(0.5f);
        // Each moment is staged with flags alone: Riding raises neither, Falling raises isTrigger
        // and Finished raises IsLevelComplete.
        GameManager::isTrigger = moment == Moment::Falling;
        game().IsLevelComplete = moment == Moment::Finished;
        engine.appEvent(AppEvent::WillEnterBackground);
        engine.appEvent(AppEvent::DidEnterBackground);
        EXPECT_EQ(game().IsGamePause, paused);
        EXPECT_EQ(shown("Canvas/PausePanel"), paused);
        EXPECT_EQ(engine.time().timeScale(), paused ? 0.0f : 1.0f);
        // OnButtonPause clears isTrigger, so a pause slipped into a fall would show up here as a
        // lost flag.
        EXPECT_EQ(GameManager::isTrigger, moment == Moment::Falling) << "a fall being handled goes on";
        engine.appEvent(AppEvent::WillEnterForeground);
        engine.appEvent(AppEvent::DidEnterForeground);
        // Coming back does not resume the ride by itself; the panel has to wait for the player.
        EXPECT_EQ(shown("Canvas/PausePanel"), paused) << "the pause menu is up on return";
    }
}

TEST_F(GameManagerTest, PausingInTheMiddleOfAFadeFreezesItAndResumeLetsItFinish) {
    start();
    game().startRoutine("OnlyFadeIn", game().OnlyFadeIn());
    // The fade-length test below lets 0.5 s pass and then measures about 1 s of climb, so 0.9 s
    // lands near 0.4, well inside the bounds checked next.
    seconds(0.9f);
    const float level = fadeLevel();
    EXPECT_GT(level, 0.2f);
    EXPECT_LT(level, 0.6f);
    game().OnButtonPause();
    seconds(3.0f);
    // Three seconds would be plenty for the fade to finish if it ran on during the pause, so an
    // unchanged level means it really stood still.
    EXPECT_EQ(fadeLevel(), level);
    EXPECT_FALSE(shown("Canvas/RevivalPanel"));
    game().OnButtonResume();
    // About 0.6 s of the climb is left, so one second carries the level past 1 and on to the
    // revival offer.
    seconds(1.0f);
    EXPECT_GT(fadeLevel(), 1.0f);
    EXPECT_TRUE(shown("Canvas/RevivalPanel"));
}

TEST_F(GameManagerTest, FadeLengthsFollowTheFrameRate) {
    struct Case {
        // The expected lengths are in game seconds, for frames of dt seconds each.
        float dt, fadeIn, fadeOut;
    };
    // Steps move by the frame's delta, one step per wait: at 60 fps the 0.02 s wait of a fade-out
    // spans two frames; with frames longer than both waits either fade takes about a second.
    for (auto [dt, fadeIn, fadeOut] : {Case{1.0f / 60.0f, 1.0f, 2.0f}, Case{0.05f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "dt " << dt);
        start();
        game().startRoutine(game().OnlyFadeIn());
        // This first half second is left out of the measured time; only the climb after it counts.
        seconds(0.5f, dt);
        float taken = 0.0f;
        // The climb ends when the level goes above 1, not when it reaches it. The 5 s cap turns a
        // fade that never ends into a failed check instead of an endless loop.
        while (fadeLevel() <= 1.0f && taken < 5.0f) {
            frame(dt);
            taken += dt;
        }
        EXPECT_NEAR(taken, fadeIn, 0.1f);
        game().AfterVideoComplete();
        seconds(1.0f, dt);
        taken = 0.0f;
        // The fade-out is over when its panel is switched off, so the panel is watched here and
        // not the level.
        while (shown("Canvas/FadePanel") && taken < 5.0f) {
            frame(dt);
            taken += dt;
        }
        // At 60 fps a whole unit takes 60 steps of two frames, 120 frames or 2 s. At 0.05 s a
        // frame it takes 20 steps of one frame, 1 s.
        EXPECT_NEAR(taken, fadeOut, 0.15f);
    }
}

TEST_F(GameManagerTest, AFadeOutThatStartsBelowZeroGoesStraightToItsEnd) {
    start();
    GameManager::isTrigger = true;
    // The screen is put by hand into the state a finished fade-in leaves: fade panel up, riding
    // panel hidden, isTrigger raised. The routine's end has to undo all three.
    object("Canvas/FadePanel").setActive(true);
    object("Canvas/GamePlayPanel").setActive(false);
    game().FadePanelColor.a = -0.5f;
    game().startRoutine(game().OnlyFadeOut());
    seconds(1.0f);
    frame();
    EXPECT_FALSE(shown("Canvas/FadePanel"));
    EXPECT_TRUE(shown("Canvas/GamePlayPanel"));
    EXPECT_FALSE(GameManager::isTrigger);
    // The level is untouched, which shows that no fading step ran and that the end does not reset
    // the colour.
    EXPECT_FLOAT_EQ(game().FadePanelColor.a, -0.5f);
}

TEST_F(GameManagerTest, TheRideTimerStopsForGoodAtTheEnds) {
    for (const char* end : {"complete", "fail"}) {
        SCOPED_TRACE(end);
        start();
        seconds(1.0f);
        // The conversion to std::string matters: comparing two char pointers would compare
        // addresses, not letters.
        if (std::string(end) == "complete") {
            game().IsLevelComplete = true;
        } else {
            game().LevelFail();
        }
        // Read after the end has been set, so the two seconds that follow must leave exactly this
        // value.
        const float timer = game().HiddenTimer;
        seconds(2.0f);
        EXPECT_EQ(game().HiddenTimer, timer);
    }
}

TEST_F(GameManagerTest, TheExitsSaveThePlayTimeAndLeadWhereTheyShould) {
    struct Case {
        const char* exit;
        const char* scene;
        bool isNext;
    };
    for (auto [exit, scene, isNext] : {Case{"OnButtonHome", "menu", true}, Case{"OnButtonNext", "menu", true},
                                       Case{"OnButtonRestart", "GamePlay", false}}) {
        SCOPED_TRACE(exit);
        // isNext is static and outlives the scene. Without this reset the Next case could pass on
        // the true left behind by the Home case.
        MenuManager::isNext = false;
        store.setFloat("totalTimePlayed", 10.0f);
        store.setInt("levelNumber", 3);
        start();
        seconds(2.0f);
        game().OnButtonPause();
        // The exit is called by its name in the table, so renaming the method means changing the
        // string too. The scene is checked one frame later.
        engine.callOperation(game().gameObject(), exit);
        frame();
        EXPECT_EQ(engine.scenes().activeSceneName(), scene);
        EXPECT_EQ(MenuManager::isNext, isNext);
        // The ride's time is added to the stored total, not written over it: 10 s stored and 2 s
        // ridden make 12 s.
        EXPECT_NEAR(store.getFloat("totalTimePlayed"), 12.0f, 0.05f);
        // Leaving in mid-ride, even through Next, must not move the player to another level.
        EXPECT_EQ(store.getInt("levelNumber"), 3);
    }
}

TEST_F(GameManagerTest, TheSoundSwitchClicksUnderTheOldSetting) {
    struct Case {
        int soundBefore;
        bool state;
        int clicks;
    };
    for (auto [before, state, expectedClicks] : {Case{0, true, 0}, Case{1, false, 1}}) {
        SCOPED_TRACE(testing::Message() << "sound " << before << " -> " << state);
        store.setInt("sound", before);
        start();
        // The count runs on from case to case, so the difference is compared and not the total.
        const int clicksBefore = clicks();
        game().ChangeSound(state);
        // The click obeys the setting from before the change: switching on from 0 stays silent,
        // while switching off from 1 is still heard once.
        EXPECT_EQ(clicks() - clicksBefore, expectedClicks);
        EXPECT_EQ(store.getInt("sound"), state ? 1 : 0);
        // One switch writes both settings, so sound and music end up equal.
        EXPECT_EQ(store.getInt("music"), state ? 1 : 0);
        EXPECT_EQ(shown("Canvas/soundOn"), state);
        EXPECT_EQ(shown("Canvas/soundOff"), !state);
    }
}

TEST_F(GameManagerTest, ThePauseMenusSoundIndicatorsShowTheStoredSetting) {
    for (int sound : {0, 1}) {
        // Stored before the start, because the indicators must be right without ChangeSound ever
        // being called.
        store.setInt("sound", sound);
        start();
        EXPECT_EQ(shown("Canvas/soundOn"), sound == 1) << sound;
        EXPECT_EQ(shown("Canvas/soundOff"), sound == 0) << sound;
    }
}

TEST_F(GameManagerTest, TheTiltChoiceIsTiltOnlyOnAndroid) {
    struct Case {
        PlatformKind platform;
        const char* stored;
        ControlMode mode;
    };
    for (auto [platform, stored, mode] : {Case{PlatformKind::Desktop, "buttons", ControlMode::Touch},
                                          Case{PlatformKind::Android, "tilt", ControlMode::Tilt}}) {
        SCOPED_TRACE(stored);
        input.setPlatform(platform);
        // Both cases begin with buttons, so Android has to change the stored choice and the
        // desktop has to refuse the same request.
        store.setString("control", "buttons");
        start();
        game().TilltControl_button();
        EXPECT_EQ(store.getString("control"), stored);
        EXPECT_EQ(game().PlyScript->controlMode, mode);
        EXPECT_EQ(shown("Canvas/tiltControl"), mode == ControlMode::Tilt);
        EXPECT_EQ(shown("Canvas/ButtonControl"), mode == ControlMode::Touch);
        game().OnButtonPause();  // the pause menu shows the stored choice again
        EXPECT_EQ(shown("Canvas/tiltControl"), mode == ControlMode::Tilt);
    }
}

TEST_F(GameManagerTest, NitroStepsStayWithinZeroAndOne) {
    start();
    CanvasGroup& blur = *game().BlurImage;
    // A step is 0.1, so ten would reach the end and five more push against the limit. Without the
    // limit alpha would stand at 1.5, and the single step back would give 1.4 instead of 0.9.
    for (int i = 0; i < 15; ++i) game().OnNos();
    EXPECT_FLOAT_EQ(blur.alpha, 1.0f);
    game().OffNos();
    EXPECT_NEAR(blur.alpha, 0.9f, 1e-5f);
    for (int i = 0; i < 15; ++i) game().OffNos();
    EXPECT_FLOAT_EQ(blur.alpha, 0.0f);
}

TEST_F(GameManagerTest, RateUsOpensTheStorePageAndTheGradeSwitchFlipsTheColourGrade) {
    // Nothing hands this object to the game; it only has to exist before the button is pressed to
    // receive the address.
    RecordingUrlOpener opener;
    start();
    game().RateUs_button();
    // Fatal on purpose: front() on an empty vector is undefined.
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened.front(), "market://details?id=" + GameManager::ApplicationId);

    auto* grade = engine.findObjectOfType<PostProcessing>(true);
    ASSERT_NE(grade, nullptr);
    EXPECT_FALSE(grade->enabled());
    game().TestOnButtonPostProcessing();
    EXPECT_TRUE(grade->enabled());
    game().TestOnButtonPostProcessing();
    EXPECT_FALSE(grade->enabled());
}

TEST_F(GameManagerTest, AMissingSceneReferenceIsOneLineNamingItAndNoCrash) {
    // The scene is loaded directly instead of through start(), so that the references can be
    // cleared before the frame that reports them.
    ASSERT_TRUE(engine.scenes().loadNow("GamePlay").ok);
    GameManager* g = engine.findObjectOfType<GameManager>();
    ASSERT_NE(g, nullptr);
    g->PausePanel.reset();
    g->FadePanel.reset();
    LogCapture log;
    frame();
    // One error for each cleared reference, and no further ones in that frame.
    EXPECT_EQ(log.count(LogLevel::Error), 2) << log.all();
    EXPECT_TRUE(log.contains("GameManager on GameController: the scene sets no PausePanel")) << log.all();
    EXPECT_TRUE(log.contains("FadePanel")) << log.all();
    // Pause, resume and fade would use the two cleared panels. They must pass over them and still
    // lead to the revival offer.
    g->OnButtonPause();
    g->OnButtonResume();
    g->OnButtonFade();
    seconds(3.0f);
    EXPECT_TRUE(shown("Canvas/RevivalPanel"));
}

}  // namespace
}  // namespace moto::test
