// The ad placements, their scene markers, the banner room and the publisher configuration.
#include "ads/AdManager.h"
#include "ads/AdsFixture.h"
#include "ads/GameAdManager.h"
#include "ads/MainBanner.h"
#include "ads/ShowAd.h"
#include "ads/bannerCheck.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>

namespace moto::test {
namespace {

using Strings = std::vector<std::string>;

// runner() is public because the table's lambdas reach it through a Placements reference, and C++
// does not let a derived test class use a protected member that way.
class Placements : public AdsFixture {
public:
    /// A component of the scene for the end-of-track popup's wait, made on first use.
    Component& runner() {
        // The handle turns false when its object is destroyed, so a call after that builds a new
        // runner instead of returning a dead one.
        if (!runner_) runner_ = engine.createObject("GameManager").addComponent<ShowAd>();
        return *runner_;
    }

protected:
    Handle<ShowAd> runner_;
};

// Each row fires one placement and compares the host calls that follow. The shield silences a new
// scene and a pause, but the end of a track still asks for the interstitial, without the banner
// call. The main banner sends nothing in either state. The unshielded end opens a popup instead
// and has its own test below.
TEST_F(Placements, EachPlacementAsksOnlyForWhatTheShieldAllows) {
    struct Case {
        const char* name;
        std::function<void(Placements&)> fire;
        bool shielded;
        Strings twoSecondsLater;
    };
    const auto mainBanner = [](Placements&) { GameAdManager::MainBanner(); };
    const auto newScene = [](Placements&) { GameAdManager::NewScene(); };
    const auto pause = [](Placements&) { GameAdManager::Pause(); };
    const auto endGame = [](Placements& t) { GameAdManager::EndGame(&t.runner(), {}); };
    const Strings interstitial = {"ChaPing", "ShowBanner"};
    for (const auto& [name, fire, shielded, expected] :
         {Case{"main banner", mainBanner, true, {}}, Case{"main banner", mainBanner, false, {}},
          Case{"new scene", newScene, true, {}}, Case{"new scene", newScene, false, interstitial},
          Case{"pause", pause, true, {}}, Case{"pause", pause, false, interstitial},
          Case{"end of a track", endGame, true, {"ChaPing"}}}) {
        SCOPED_TRACE(testing::Message() << name << (shielded ? ", shielded" : ", not shielded"));
        shieldAds(shielded);
        clearCalls();
        fire(*this);
        // 49 frames are 0.98 s, one frame short of the delay before a request. The 2 s that follow
        // carry the row well past it, so no request is left over for the next row.
        frames(49);
        EXPECT_TRUE(methods().empty());
        seconds(2.0f);
        EXPECT_EQ(methods(), expected);
        EXPECT_FALSE(popupShown());
    }
}

// No shieldAds call is made here: the test relies on the fixture starting shielded. StartGame then
// runs its action inside the call, builds no popup and leaves isRuning clear.
TEST_F(Placements, ShieldedStartRunsAtOnceAndEndRunsItsActionBeforeTheInterstitial) {
    int started = 0;
    GameAdManager::StartGame([&] { ++started; });
    EXPECT_EQ(started, 1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(GameAdManager::isRuning);

    int ended = 0;
    // The end action also runs inside the call. Only the interstitial waits, so the host has heard
    // nothing yet when the action is done.
    GameAdManager::EndGame(&runner(), [&] { ++ended; });
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(methods().empty());
    seconds(1.0f);
    EXPECT_EQ(methods(), Strings{"ChaPing"});
}

TEST_F(Placements, UnshieldedStartWaitsForTheFilledPopupAndDropsRepeats) {
    shieldAds(false);
    // Time is stopped first so that the next check shows StartGame setting the scale back to 1
    // itself.
    engine.time().setTimeScale(0.0f);
    int started = 0, other = 0;
    GameAdManager::StartGame([&] { ++started; });
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_TRUE(GameAdManager::isRuning);
    ASSERT_TRUE(popupShown());
    // While a start is under way a second one is dropped, not queued: its action has still not run
    // after the first one finishes.
    GameAdManager::StartGame([&] { ++other; });
    // Waiting does not complete the popup. Five seconds without a tap leave the action unrun.
    seconds(5.0f);
    EXPECT_EQ(started, 0);

    tapTimes(6);
    // Six taps fill the popup, but the action runs only a little later. A start in that gap is
    // still a repeat and is dropped.
    GameAdManager::StartGame([&] { ++other; });
    seconds(1.0f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(GameAdManager::isRuning);
    EXPECT_FALSE(popupShown());

    // With the first start finished and isRuning clear, the same call is no longer a repeat and
    // opens the popup again.
    GameAdManager::StartGame([&] { ++other; });
    EXPECT_TRUE(popupShown());
    EXPECT_TRUE(GameAdManager::isRuning);
}

TEST_F(Placements, AStartPopupTakenOverByTheEndPopupDoesNotLockTheStart) {
    shieldAds(false);
    int started = 0;
    GameAdManager::StartGame([&] { ++started; });
    // The popup holds one continuation at a time, so the start's action is lost and does not run
    // when the popup is filled.
    CheckTouch::Show({});  // replaces the start's continuation
    tapTimes(6);
    seconds(1.0f);
    EXPECT_EQ(started, 0);
    LogCapture log;
    // The first start never finished, yet this one must not be taken for a repeat. It logs one
    // warning, opens the popup and runs its own action as usual.
    GameAdManager::StartGame([&] { ++started; });
    EXPECT_EQ(log.count(LogLevel::Warn), 1);
    EXPECT_TRUE(popupShown());
    tapTimes(6);
    seconds(1.0f);
    EXPECT_EQ(started, 1);
}

TEST_F(Placements, ThePauseInterstitialComesOneSecondAfterPlayResumes) {
    shieldAds(false);
    GameAdManager::Pause();
    // Stopping time after the request shows that the wait counts game time. 500 frames would be 10
    // s at normal speed, but the delay begins to run only when the scale returns to 1, and it ends
    // on the 50th frame from there.
    engine.time().setTimeScale(0.0f);
    frames(500);
    EXPECT_TRUE(methods().empty());
    engine.time().setTimeScale(1.0f);
    frames(49);
    EXPECT_TRUE(methods().empty());
    frames(1);
    EXPECT_EQ(methods(), (Strings{"ChaPing", "ShowBanner"}));
}

// The one-second wait belongs to the runner. Destroying the runner ends the wait, so the popup
// never opens and the end action never runs.
TEST_F(Placements, UnshieldedEndOpensThePopupOneSecondLaterUnlessTheRunnerIsGone) {
    shieldAds(false);
    for (bool runnerGone : {false, true}) {
        SCOPED_TRACE(runnerGone ? "runner destroyed" : "runner lives");
        clearCalls();
        // The action captures this local by reference, so it must have run, or be impossible to
        // run, before the loop pass ends. The taps settle that in the first pass and the destroyed
        // runner in the second.
        int ended = 0;
        engine.time().setTimeScale(0.5f);
        GameAdManager::EndGame(&runner(), [&] { ++ended; });
        // EndGame restores full speed before it waits. At the scale of 0.5 set above, the second
        // would take 100 frames instead of 50.
        EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
        if (runnerGone) engine.destroy(runner().gameObject());
        frames(49);
        EXPECT_FALSE(popupShown());
        frames(1);
        EXPECT_EQ(popupShown(), !runnerGone);
        EXPECT_TRUE(methods().empty());
        if (!runnerGone) {
            tapTimes(6);
            seconds(1.0f);
            EXPECT_EQ(ended, 1);
        }
    }
    // Without a runner there is nothing to carry the wait, so a null one is reported with a single
    // error.
    LogCapture log;
    GameAdManager::EndGame(nullptr, {});
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_F(Placements, AMarkerFiresOnTheShowingsAndHidingsItIsSetFor) {
    shieldAds(false);
    struct Case {
        bool isEnable, isDisable;
        int fires;  // of 3 showings, 2 hidings and a destroy, which is no hiding
    };
    for (auto [isEnable, isDisable, fires] :
         {Case{true, true, 5}, Case{true, false, 3}, Case{false, true, 2}, Case{false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "isEnable " << isEnable << " isDisable " << isDisable);
        clearCalls();
        GameObject& panel = engine.createObject("Panel");
        // The panel is hidden before the marker is added, so that adType and the two switches are
        // set before its first showing.
        panel.setActive(false);
        auto* marker = panel.addComponent<ShowAd>();
        marker->adType = AdType::NewScene;
        marker->isEnable = isEnable;
        marker->isDisable = isDisable;
        // The steps below give three showings (active, active again, re-enabled) and two hidings
        // (inactive, disabled). isEnable therefore accounts for 3 requests, isDisable for 2, and
        // both for 5.
        panel.setActive(true);
        panel.setActive(false);
        panel.setActive(true);
        marker->setEnabled(false);
        marker->setEnabled(true);
        engine.destroy(panel);
        // No frame has run since the first firing, so the waits overlap here. They are not merged:
        // each firing still makes its own request.
        seconds(2.0f);
        EXPECT_EQ(calls("ChaPing"), fires);
    }
}

TEST_F(Placements, EachMarkerKindFiresItsPlacement) {
    shieldAds(false);
    struct Case {
        int adType;
        bool popupAtOnce, popupLater;
        int interstitials;
    };
    // Kind 1 opens the popup within the call and kind 4 opens it after the one-second wait. Kinds
    // 2 and 3 request an interstitial. 0 and 7 must do nothing, so a number without a placement is
    // harmless in scene data.
    for (auto [adType, atOnce, later, interstitials] :
         {Case{0, false, false, 0}, Case{1, true, true, 0}, Case{2, false, false, 1},
          Case{3, false, false, 1}, Case{4, false, true, 0}, Case{7, false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "adType " << adType);
        clearCalls();
        // Clears what the row before left. Kind 1 ends with its popup open and isRuning set, which
        // would spoil the popup checks of the rows after it. popup() is null until a popup has
        // first been made.
        GameAdManager::isRuning = false;
        if (popup()) popup()->gameObject().setActive(false);
        auto* marker = engine.createObject("Marker").addComponent<ShowAd>();
        marker->adType = static_cast<AdType>(adType);
        marker->showAd();
        EXPECT_EQ(popupShown(), atOnce);
        seconds(1.0f);
        EXPECT_EQ(popupShown(), later);
        EXPECT_EQ(calls("ChaPing"), interstitials);
        engine.destroy(marker->gameObject());
        frames(1);
    }
}

TEST_F(Placements, SceneMarkersFireAsTheSceneStartsAndTheBannerRoomStaysEmpty) {
    shieldAds(false);
    // A cap is set first, so the 0 read after loading can only come from the scene.
    engine.time().setTargetFrameRate(60);
    const std::string scene = std::string(MOTO_TEST_DIR) + "/fixtures/markers.json";
    ASSERT_TRUE(engine.scenes().loadNow(scene).ok);
    frames(1);
    EXPECT_EQ(engine.time().targetFrameRate(), 0) << "the banner marker lifts the cap";
    Camera* camera = engine.find("UICam")->getComponent<Camera>();
    EXPECT_EQ(camera->rect, glm::vec4(0, 0, 1, 1));
    EXPECT_NE(engine.find("AdManager"), nullptr) << "the main banner reached the ad manager";
    seconds(1.0f);
    EXPECT_EQ(calls("ChaPing"), 1) << "the shown marker, not the one on the hidden panel";

    // The view is shrunk by hand to show that opening the pause panel gives the camera its full
    // rectangle again, not just that it started out full.
    camera->rect = {0.3f, 0.3f, 0.2f, 0.2f};
    engine.findByPath("Pause_Panel")->setActive(true);
    seconds(1.0f);
    EXPECT_EQ(calls("ChaPing"), 2);
    EXPECT_EQ(camera->rect, glm::vec4(0, 0, 1, 1));

    // Leaving the scene is not hiding its markers.
    clearCalls();
    // The reload destroys the pause panel's marker while it is showing. The single call counted
    // below comes from the new scene's own marker, so the teardown added none.
    ASSERT_TRUE(engine.scenes().loadNow(scene).ok);
    seconds(1.0f);
    EXPECT_EQ(calls("ChaPing"), 1);
}

TEST_F(Placements, ABannerCheckWithoutItsCameraSaysSoOnce) {
    LogCapture log;
    engine.createObject("Banner").addComponent<bannerCheck>();
    // Ten frames, so that an error repeated on each update would show up as a count of 10.
    frames(10);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// ---- AdManager ----

TEST_F(Placements, TheAdManagerIsOneKeptObjectAndItsShortcutsCallTheHost) {
    AdManager& manager = AdManager::single();
    EXPECT_EQ(&AdManager::single(), &manager);
    EXPECT_EQ(manager.gameObject().name(), "AdManager");
    EXPECT_EQ(manager.gameObject().sceneId(), 0);

    EXPECT_TRUE(AdManager::CheckNull());
    AdManager::ShowAndroidBanner();
    AdManager::ShowAndroidNative();
    AdManager::ShowAndroidKeFu();
    AdManager::ShowAndroidMoreGame();
    AdManager::ShowAndroidPrivacy();
    AdManager::AndroidQuitGame();
    AdManager::ShowAndroidVideo("1");
    // The calls arrive in the order made, and several host names differ from their shortcuts: the
    // native ad calls ChaPing and privacy calls Hide. The video call is GameVideo1 and also
    // carries "1" as its argument.
    EXPECT_EQ(methods(),
              (Strings{"ShowBanner", "ChaPing", "KeFu", "MoreGame", "Hide", "Quit", "GameVideo1"}));
    EXPECT_EQ(recorder->callLog().calls().back().args, Strings{"1"});

    // CheckNull is false both for a host that reports itself unavailable and for no host at all.
    // In the second case the check and the shortcut log one error between them.
    recorder->setAvailable(false);
    EXPECT_FALSE(AdManager::CheckNull());
    host.reset();
    LogCapture log;
    EXPECT_FALSE(AdManager::CheckNull());
    AdManager::ShowAndroidKeFu();
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_F(Placements, TheAdManagersOwnAdsOnlyLogAndTestModeGrantsVideos) {
    AdManager& manager = AdManager::single();
    shieldAds(false);
    LogCapture log;
    // ShowNative waits 50 frames and then writes its log line. No host call is made, as the last
    // check of this test confirms.
    manager.ShowNative();
    frames(49);
    EXPECT_FALSE(log.contains("弹出原生广告"));
    frames(1);
    EXPECT_TRUE(log.contains("弹出原生广告"));
    int granted = 0;
    manager.ShowVideo([&] { ++granted; });
    EXPECT_EQ(granted, 0);
    // In test mode ShowVideo runs the reward action inside the call; otherwise the action is not
    // run. The switch is static, so it goes back to false at once to keep it from reaching other
    // tests.
    AdManager::TestMode = true;
    manager.ShowVideo([&] { ++granted; });
    AdManager::TestMode = false;
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(log.contains("弹出视频广告"));
    EXPECT_TRUE(methods().empty());
}

// The account values are static and the variables belong to the process, so both outlive a test.
// The constructor saves the values and the destructor restores them and removes the variables,
// even when an assertion ends the test early.
class PublisherSettings : public Placements {
protected:
    // The order here must match the indexes in the destructor: 0 is Company and 5 is BannerId.
    PublisherSettings()
        : saved_{AdManager::Company, AdManager::Email,    AdManager::AppId,
                 AdManager::VideoId, AdManager::CustomId, AdManager::BannerId} {}
    ~PublisherSettings() override {
        for (const char* v : {"MOTO_AD_COMPANY", "MOTO_AD_EMAIL", "MOTO_AD_APP_ID", "MOTO_AD_VIDEO_ID",
                              "MOTO_AD_CUSTOM_ID", "MOTO_AD_BANNER_ID"})
            unsetenv(v);
        AdManager::Company = saved_[0];
        AdManager::Email = saved_[1];
        AdManager::AppId = saved_[2];
        AdManager::VideoId = saved_[3];
        AdManager::CustomId = saved_[4];
        AdManager::BannerId = saved_[5];
    }
    Strings saved_;
};

TEST_F(PublisherSettings, ThePlaceholdersHaveTheAccountsForm) {
    EXPECT_EQ(AdManager::AgeLimit, 12);
    EXPECT_EQ((std::vector<int>{AdManager::Year, AdManager::Month, AdManager::Day, AdManager::Hour}),
              (std::vector<int>{2024, 5, 15, 18}));
    EXPECT_FALSE(AdManager::TestMode);
    EXPECT_FALSE(AdManager::Company.empty());
    EXPECT_TRUE(AdManager::Email.starts_with("客服邮箱："));
    // Only the form is checked, nine digits here and 32 lowercase hex digits below, so other
    // values of the same shape pass too.
    EXPECT_TRUE(std::regex_match(AdManager::AppId, std::regex("[0-9]{9}")));
    for (const std::string& id : {AdManager::VideoId, AdManager::CustomId, AdManager::BannerId})
        EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
}

TEST_F(PublisherSettings, TheEnvironmentOverridesValuesOfTheRightFormOnly) {
    struct Case {
        const char* variable;
        const char* value;
        std::string* field;
        std::string expected;  // empty: refused, the old value stays
    };
    const std::string id = "0123456789abcdef0123456789abcdef";
    // The refused ids each break one rule: 8 digits instead of 9, a letter in the last place,
    // capital hex digits, 16 digits instead of 32. An accepted e-mail address is stored behind its
    // label, not as given.
    for (const auto& [variable, value, field, expected] :
         {Case{"MOTO_AD_APP_ID", "123456789", &AdManager::AppId, "123456789"},
          Case{"MOTO_AD_APP_ID", "12345678", &AdManager::AppId, ""},
          Case{"MOTO_AD_APP_ID", "12345678x", &AdManager::AppId, ""},
          Case{"MOTO_AD_VIDEO_ID", id.c_str(), &AdManager::VideoId, id},
          Case{"MOTO_AD_BANNER_ID", "0123456789ABCDEF0123456789ABCDEF", &AdManager::BannerId, ""},
          Case{"MOTO_AD_CUSTOM_ID", "0123456789abcdef", &AdManager::CustomId, ""},
          Case{"MOTO_AD_EMAIL", "help@publisher.cn", &AdManager::Email, "客服邮箱：help@publisher.cn"},
          Case{"MOTO_AD_EMAIL", "not an address", &AdManager::Email, ""},
          Case{"MOTO_AD_COMPANY", "某某网络科技有限公司", &AdManager::Company, "某某网络科技有限公司"},
          Case{"MOTO_AD_COMPANY", "", &AdManager::Company, ""},
          Case{"MOTO_AD_COMPANY", "line\nbreak", &AdManager::Company, ""}}) {
        SCOPED_TRACE(testing::Message() << variable << "=" << value);
        const std::string before = *field;
        setenv(variable, value, 1);
        LogCapture log;
        AdManager::loadPublisherSettings();
        unsetenv(variable);
        EXPECT_EQ(*field, expected.empty() ? before : expected);
        // The load reads the other variables as well. Those that are not set must stay quiet, or
        // the count would pass 1.
        EXPECT_EQ(log.count(LogLevel::Error), expected.empty() ? 1 : 0);
        // Values of up to three characters are exempt, since text that short can turn up in a log
        // line by chance.
        EXPECT_FALSE(log.contains(value) && expected.empty() && std::string(value).size() > 3)
            << "a refused value is not echoed";
    }
}

TEST_F(PublisherSettings, ASceneCanCarryTheAccountValues) {
    GameObject& object = engine.createObject("Config");
    Component* manager = object.addComponent(createComponent("AdManager"));
    ASSERT_NE(manager, nullptr);
    const FieldInfo* appId = manager->type()->field("AppId");
    ASSERT_NE(appId, nullptr);
    EXPECT_TRUE(appId->isStatic);
    // The field is static, so setting it through this one component changes the account value for
    // the whole program. The fixture's destructor puts the old one back.
    EXPECT_EQ(appId->set(*manager, Value(std::string("987654321"))), "");
    EXPECT_EQ(AdManager::AppId, "987654321");
}

}  // namespace
}  // namespace moto::test
