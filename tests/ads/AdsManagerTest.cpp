// The AdMob manager: one instance, its banner's life through the SDK, sizes and log lines.
#include "ads/AdsManager.h"
#include "platform/adsdk/RecordingAdSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace moto {
namespace {

class AdsManagerTest : public testing::Test {
protected:
    AdsManagerTest() {
        AdSdk::setCurrent(&sdk);
        engine.screen().setSize(1080, 1920);
    }
    ~AdsManagerTest() override {
        // The stand-in manager outlives the test; its banner must not outlive the test's SDK.
        engine.shutdown();
        AdsManager::current().bannerView.reset();
        AdSdk::setCurrent(nullptr);
    }

    // Fields are set before the object becomes active, as a scene file does.
    AdsManager& makeManager(bool hideAds = false, bool debugLog = false) {
        GameObject& o = engine.createObject("AdsManager");
        // Adding the component to an active object would start it with the default fields: the SDK
        // would be initialised without app-1, and isHideAds would be read too early.
        o.setActive(false);
        AdsManager& m = *o.addComponent<AdsManager>();
        m.adMobUnitId = "unit-1";
        m.AdmobAppId = "app-1";
        m.isHideAds = hideAds;
        m.isDebugLog = debugLog;
        o.setActive(true);
        return m;
    }

    RecordingAdSdk sdk;
    Engine engine;
};

TEST_F(AdsManagerTest, TheBannerIsCreatedHiddenAtStartWithItsSizeAndPosition) {
    AdsManager& m = makeManager();
    EXPECT_EQ(AdsManager::instance.get(), &m);
    EXPECT_EQ(sdk.initializedWith, std::vector<std::string>{"app-1"});
    // Activation has already initialised the SDK; the banner waits for this first tick.
    engine.tick(0.02f);
    ASSERT_EQ(sdk.banners.size(), 1u);
    const auto& b = sdk.banners[0];
    EXPECT_EQ(b.unitId, "unit-1");
    EXPECT_EQ(b.size.width, 240);
    EXPECT_EQ(b.size.height, 200);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.y, 37);  // 1080 / 2 * 0.07, the fraction cut off
    EXPECT_EQ(b.loads, 1);
    EXPECT_FALSE(b.visible);
}

TEST_F(AdsManagerTest, ShowAndHideFollowTheBannerRules) {
    AdsManager& m = makeManager();
    m.ShowAdMobBanner();  // no view yet: created visible
    ASSERT_EQ(sdk.banners.size(), 1u);
    EXPECT_TRUE(sdk.banners[0].visible);
    m.HideAdMobBanner();
    EXPECT_FALSE(sdk.banners[0].visible);
    m.ShowAdMobBanner();
    EXPECT_TRUE(sdk.banners[0].visible);
    // The recorder keeps destroyed banners in its list, so the replacement is found at index 1. A
    // plain request creates its banner hidden, unlike ShowAdMobBanner() without a view.
    m.RequestAdMobBanner();  // at most one view: the old one goes
    ASSERT_EQ(sdk.banners.size(), 2u);
    EXPECT_TRUE(sdk.banners[0].destroyed);
    EXPECT_FALSE(sdk.banners[1].visible);
}

TEST_F(AdsManagerTest, HiddenAdsStartNoSdkAndShowNothingButHideStillHides) {
    AdsManager& m = makeManager(true);
    engine.tick(0.02f);
    m.ShowAdMobBanner();
    m.HideAdMobBanner();
    EXPECT_TRUE(sdk.initializedWith.empty());
    EXPECT_TRUE(sdk.banners.empty());

    m.isHideAds = false;
    // This request creates a banner that is visible at once, which gives the hide call below
    // something to act on after ads are switched off again.
    m.RequestAdMobBanner2();
    m.isHideAds = true;
    m.ShowAdMobBanner();
    EXPECT_TRUE(sdk.banners[0].visible);  // shown by the request, not by ShowAdMobBanner
    m.HideAdMobBanner();
    EXPECT_FALSE(sdk.banners[0].visible);
}

TEST_F(AdsManagerTest, ASecondManagerIsDestroyedAndTheFirstStaysInstance) {
    AdsManager& first = makeManager();
    engine.tick(0.02f);
    // A handle is used because the object dies in the next tick: the handle then turns empty,
    // where a reference would dangle.
    Handle<AdsManager> second(&makeManager());
    engine.tick(0.02f);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdsManager::instance.get(), &first);
    EXPECT_EQ(first.gameObject().sceneId(), 0);  // kept across scene loads
    EXPECT_EQ(sdk.banners.size(), 1u);           // the second never started
}

TEST_F(AdsManagerTest, CallsBeforeAnyManagerGoToAPlaceholder) {
    EXPECT_FALSE(AdsManager::instance);
    AdsManager& placeholder = AdsManager::current();
    placeholder.ShowAdMobBanner();
    placeholder.LogEvent("scene_1_mainmenu");
    EXPECT_FALSE(AdsManager::instance);
    AdsManager& m = makeManager();
    EXPECT_EQ(&AdsManager::current(), &m);
}

TEST_F(AdsManagerTest, TheDensityFactorRoundsHalvesToEven) {
    struct Case {
        float dpi;
        int factor, pixelsOf50, sizeOf100;
    };
    // The factor is dpi / 160 with halves going to the even neighbour: 240 gives 1.5 and so 2, 400
    // gives 2.5 and also 2, 80 gives 0.5 and so 0. Pixels are the size times the factor, and the
    // way back is a whole division, 100 / 3 = 33. With a factor of 0 the result is 0 rather than a
    // division by zero.
    for (auto [dpi, factor, pixels, size] :
         {Case{240, 2, 100, 50}, Case{400, 2, 100, 50}, Case{160, 1, 50, 100}, Case{480, 3, 150, 33},
          Case{80, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        engine.screen().setDpi(dpi);
        const AdsManager& m = AdsManager::current();
        EXPECT_EQ(AdsManager::densityFactor(dpi), factor);
        EXPECT_EQ(m.bannerSizeToPixels(50), pixels);
        EXPECT_EQ(m.pixelsToBannerSize(100), size);
    }
}

TEST_F(AdsManagerTest, LogLinesAppearAsTheDebugSwitchSays) {
    struct Case {
        bool debug;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{false, {"Fail to Loadunit-9"}},
                          Case{true,
                               {"Ad Loaded\tunit-9", "Fail to Loadunit-9", "Requesting Banner Ad\tunit-9",
                                "Request Interstitial Ad\tunit-9"}}}) {
        SCOPED_TRACE(c.debug ? "debug log" : "quiet");
        AdsManager& m = AdsManager::current();
        m.isDebugLog = c.debug;
        LogCapture log;
        m.AdLoaded("unit-9");
        EXPECT_TRUE(m._adUnitToLoadedMapping["unit-9"]);
        m.AdFailed("unit-9");
        EXPECT_FALSE(m._adUnitToLoadedMapping["unit-9"]);
        m.RequestBanner("unit-9");
        m.RequestInterstitial("unit-9");
        // The exact count also catches extra lines: the quiet case allows just the failure line,
        // although all four calls are made.
        EXPECT_EQ(log.count(LogLevel::Info), static_cast<int>(c.expected.size())) << log.all();
        for (const std::string& line : c.expected) EXPECT_TRUE(log.contains(line)) << line;
        m.isDebugLog = false;
    }
}

TEST_F(AdsManagerTest, SdkErrorsAreCaughtAndLoggedOnlyWithTheDebugSwitch) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        AdsManager& m = AdsManager::current();
        m.isDebugLog = debug;
        LogCapture log;
        sdk.failNextCall = "no network";
        // The SDK's exception must stay inside the manager whether or not it is logged, so a
        // failed ad request does not break the caller.
        EXPECT_NO_THROW(m.RequestAdMobBanner());
        EXPECT_EQ(log.contains("Exception  no network"), debug);
        m.isDebugLog = false;
    }
}

TEST(AdsManagerStatics, AnAdUnitArrayIsEmptyWhenMissingOrWithoutElements) {
    const std::vector<std::string> none;
    const std::vector<std::string> one{"unit"};
    EXPECT_TRUE(AdsManager::IsAdUnitArrayNullOrEmpty(nullptr));
    EXPECT_TRUE(AdsManager::IsAdUnitArrayNullOrEmpty(&none));
    EXPECT_FALSE(AdsManager::IsAdUnitArrayNullOrEmpty(&one));
    EXPECT_FALSE(AdsManager().isBannerAdShown());
    EXPECT_FALSE(AdsManager().isRewardedVideoAvailable(2));
}

}  // namespace
}  // namespace moto
