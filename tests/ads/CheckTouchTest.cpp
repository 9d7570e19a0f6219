// The chest-tapping popup: taps against the draining bar, its two marks, closing, re-showing, the template.
#include "ads/AdsFixture.h"
#include "ads/CheckTouch.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

namespace moto::test {
namespace {

using CheckTouchTest = AdsFixture;

// First in this file: the engine caches templates by path for the whole process, so this runs
// before any test here has loaded the real one (ctest also runs each test in its own process).
TEST(CheckTouchWithoutAssets, AMissingTemplateIsOneErrorAndTheStartStillGoesOn) {
    // A local engine stands in for the fixture, whose real asset path would load the template. The
    // types and the static flag therefore have to be set up by hand.
    Engine engine("/nonexistent-assets");
    registerUiTypes(Registry::global());
    registerAdsTypes(Registry::global());
    GameAdManager::isRuning = false;
    // The bridge starts out shielded; ads are let through here so that the start is tested with
    // them on.
    AndroidTool::single().ShieldAddress = false;
    LogCapture log;
    EXPECT_FALSE(CheckTouch::Show({}));
    int started = 0;
    // With no popup to wait for, the start action must run inside this call, and isRuning must not
    // stay set, or the flag would carry over into later starts.
    GameAdManager::StartGame([&] { ++started; });
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(GameAdManager::isRuning);
    EXPECT_GE(log.count(LogLevel::Error), 1);
    engine.shutdown();
}

TEST_F(CheckTouchTest, TapsFillAgainstTheDrainAndSixtyPercentClosesOneSecondLater) {
    struct Case {
        bool shielded;
        std::vector<std::string> atTheMark, oneSecondLater;
    };
    for (const auto& [shielded, atTheMark, oneSecondLater] :
         {Case{false, {"GameVideo1"}, {"GameVideo1", "ChaPing", "ShowBanner"}}, Case{true, {}, {}}}) {
        SCOPED_TRACE(shielded ? "shielded" : "not shielded");
        shieldAds(shielded);
        // The log outlives a round, so the calls of the first case would otherwise count in the
        // second.
        clearCalls();
        int closed = 0;
        ASSERT_TRUE(CheckTouch::Show([&] { ++closed; }));
        ASSERT_TRUE(popupShown());
        EXPECT_FLOAT_EQ(bar(), 0.0f);

        tapTimes(1);
        EXPECT_NEAR(bar(), 0.1f, 1e-6);
        // Six frames are 0.12 s and drain 0.04, which leaves 0.06 of the 0.1 from the tap.
        frames(6);
        EXPECT_NEAR(bar(), 0.06f, 1e-5);  // 1/3 per second
        seconds(1.0f);
        EXPECT_FLOAT_EQ(bar(), 0.0f);  // and never below 0

        // Six taps of 0.1 with no frame between reach 0.6 and pass both marks: 0.2 sets isAd and
        // 0.6 sets isGet.
        tapTimes(6);
        EXPECT_TRUE(popup()->isAd);
        EXPECT_TRUE(popup()->isGet);
        EXPECT_EQ(methods(), atTheMark);
        tapTimes(10);  // after the mark taps change nothing of the close
        EXPECT_FLOAT_EQ(bar(), 1.0f);
        // The close is due 50 frames after the mark was reached. The ten extra taps neither delay
        // it nor schedule a second one.
        frames(49);
        EXPECT_TRUE(popupShown());
        EXPECT_EQ(closed, 0);
        frames(1);
        EXPECT_FALSE(popupShown());
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(methods(), oneSecondLater);
        // The extra time would reveal an action that runs twice.
        seconds(3.0f);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(CheckTouchTest, WithoutTapsItNeverClosesAndAsksForNothing) {
    shieldAds(false);
    clearCalls();
    bool closed = false;
    CheckTouch::Show([&] { closed = true; });
    // Far longer than the one-second close, which shows that the close hangs on the mark and not
    // on time since the showing.
    seconds(20.0f);
    EXPECT_TRUE(popupShown());
    EXPECT_FALSE(closed);
    EXPECT_FLOAT_EQ(bar(), 0.0f);
    EXPECT_TRUE(methods().empty());
}

TEST_F(CheckTouchTest, TheInterstitialIsAskedOncePerShowing) {
    shieldAds(false);
    clearCalls();
    CheckTouch::Show({});
    tapTimes(2);
    // 15 frames drain 0.1, so the bar falls from 0.2 to 0.1 and the next two taps cross the mark a
    // second time. isAd is still set and holds back another request.
    seconds(0.3f);  // back below 0.2
    EXPECT_LT(bar(), 0.2f);
    tapTimes(2);
    EXPECT_GE(bar(), 0.2f);
    // The request reaches the host one game second after the mark, so the count is taken after 2
    // s.
    seconds(2.0f);
    EXPECT_EQ(calls("ChaPing"), 1);

    // Showing again clears isAd, which allows one more request. The log is not cleared, so the
    // count goes on to 2.
    CheckTouch::Show({});
    EXPECT_FALSE(popup()->isAd);
    tapTimes(2);
    seconds(2.0f);
    EXPECT_EQ(calls("ChaPing"), 2);
}

TEST_F(CheckTouchTest, ASecondShowRearmsEmptiesAndReplacesTheAction) {
    std::string ran;
    CheckTouch::Show([&] { ran += "a"; });
    CheckTouch* first = popup();
    tapTimes(6);
    ASSERT_TRUE(first->isGet);
    frames(10);

    // The first close still has 0.8 s to run. Showing again must cancel it, or it would shut the
    // new showing early; the replaced action is dropped without being run.
    CheckTouch::Show([&] { ran += "b"; });
    EXPECT_EQ(popup(), first);  // one popup, reused
    EXPECT_FLOAT_EQ(bar(), 0.0f);
    EXPECT_FALSE(popup()->isGet);
    EXPECT_FALSE(popup()->isAd);
    // The close that the first showing had scheduled went with it.
    seconds(2.0f);
    EXPECT_TRUE(popupShown());
    EXPECT_EQ(ran, "");

    tapTimes(6);
    seconds(1.0f);
    EXPECT_EQ(ran, "b");
    EXPECT_FALSE(popupShown());
}

TEST_F(CheckTouchTest, AnActionThatOpensThePopupAgainLeavesItOpen) {
    int shows = 0;
    std::function<void()> again = [&] {
        // The action runs during the close, so the popup has to be hidden before it is called.
        // Hiding afterwards would shut the popup this call has just opened.
        if (++shows < 2) CheckTouch::Show(again);
    };
    CheckTouch::Show(again);
    tapTimes(6);
    seconds(1.0f);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(popupShown());
    EXPECT_FLOAT_EQ(bar(), 0.0f);
    tapTimes(6);
    seconds(1.0f);
    EXPECT_EQ(shows, 2);
    EXPECT_FALSE(popupShown());
}

TEST_F(CheckTouchTest, TheTemplateIsKeptAndAPersonFillsItWithTheTapButton) {
    ASSERT_TRUE(CheckTouch::Show({}));
    CheckTouch* chest = popup();
    GameObject& root = chest->gameObject();
    EXPECT_EQ(root.sceneId(), 0);  // survives scene loads
    frames(1);
    EXPECT_EQ(popup(), chest);
    ASSERT_TRUE(chest->box && chest->boxBg && chest->slider);
    EXPECT_FLOAT_EQ(chest->origin, 100.0f);
    EXPECT_EQ(chest->touchID, -1);

    GameObject* button = root.find("TapButton");
    ASSERT_NE(button, nullptr);
    GameObject* barObject = root.find("Bar");
    // Taps are resolved against the laid-out rectangles, so the layout must be current first.
    // tap() returns an empty text when the tap is taken.
    ui.layout();
    EXPECT_NE(events.tap(*barObject), "") << "the bar is not a handle the player can drag";
    for (int i = 0; i < 6; ++i) ASSERT_EQ(events.tap(*button), "");
    EXPECT_TRUE(chest->isGet);

    // The chest bobs between 0.7 and 1.3 of its height, the background turns.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 49; ++i) {
        frames(1);
        const float y = chest->box->transform().localPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_GE(low, 0.7f * 100.0f - 1e-3f);
    EXPECT_LE(high, 1.3f * 100.0f + 1e-3f);
    EXPECT_GT(high - low, 40.0f);
    // The background turns -0.15 degrees a frame. One frame ran before the taps and 49 after them,
    // so 50 frames give -7.5 degrees.
    const glm::quat turned = Transform::fromEuler({0.0f, 0.0f, -0.15f * 50.0f});
    // The absolute value is taken because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(chest->boxBg->transform().localRotation(), turned)), 1.0f, 1e-5f);
    frames(1);
    EXPECT_FALSE(popupShown());

    CheckTouch::Show({});
    EXPECT_EQ(popup(), chest);
    // Once the kept popup is destroyed, Instance turns empty and the next showing has to build a
    // new one. root and chest dangle after the frame.
    engine.destroy(root);
    frames(1);
    EXPECT_EQ(popup(), nullptr);
    ASSERT_TRUE(CheckTouch::Show({}));
    EXPECT_NE(popup(), nullptr);
}

}  // namespace
}  // namespace moto::test
