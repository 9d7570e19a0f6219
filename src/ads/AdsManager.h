// The AdMob manager: one banner through the advertising SDK; the other ad kinds are present and idle.
#pragma once

#include "platform/adsdk/AdSdk.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace moto {

class Registry;

class AdsManager final : public Component {
public:
    /// The manager in use; empty until the first one in a scene is created.
    static Handle<AdsManager> instance;
    /// `instance`, or the stand-in with the default settings while there is none.
    static AdsManager& current();

    std::string adMobUnitId;
    std::unique_ptr<BannerView> bannerView;
    std::string AdmobAppId = "Admob App ID";
    std::string Note;
    std::string AppLovinKey = "Your AppLovin SDK key";
    bool isTestAds = false;
    bool isHideAds = false;
    bool isDebugLog = false;
    std::map<std::string, bool> _adUnitToLoadedMapping;
    float InterstitialShownDelay = 60.0f;
    float Delay = 0.0f;

    void onCreated() override;
    void onStarted() override;

    // Banner.
    void RequestAdMobBanner();
    void RequestAdMobBanner2();
    void ShowAdMobBanner();
    void HideAdMobBanner();
    bool isBannerAdShown() const { return false; }
    bool isBannerAdShown(int /*index*/) const { return false; }

    // Load bookkeeping.
    void AdLoaded(const std::string& adUnit);
    void AdFailed(const std::string& adUnit);
    void AdDismissed(const std::string& adUnit);
    void BannerLoaded(const std::string& adUnitId, float height);
    static bool IsAdUnitArrayNullOrEmpty(const std::vector<std::string>* adUnitArray);
    void RequestBanner(const std::string& adUnit);
    void RequestInterstitial(const std::string& adUnit);

    // Size conversions with the density factor (dots per inch / 160, rounded half to even).
    int bannerSizeToPixels(int size) const;
    int pixelsToBannerSize(int size) const;
    static int densityFactor(float dpi);

    // Present so callers can use them; they do nothing.
    void AddAdUnitsToStateMaps() {}
    void ApplovinSdkInitialize() {}
    void SdkInitialized() {}
    void FireBaseInitilization() {}
    /// The analytics sink: accepts every event and records nothing.
    void LogEvent(const std::string& /*name*/) {}
    void LogEvent(const std::string& /*name*/, const std::string& /*parameterName*/,
                  const std::string& /*parameterValue*/) {}
    void ShowBanner() {}
    void ShowBanner(int /*index*/) {}
    void HideBanner() {}
    void ShowInterstitial() {}
    void ShowInterstitial(int /*index*/) {}
    void RequestVideo() {}
    void ShowRewardedVideoAd() {}
    void ShowRewardedVideoAd(int /*index*/) {}
    void onRewardedVideoCompleted() {}
    void HandleAdLoaded() {}
    void HandleAdFailedToLoad() {}
    void HandleAdOpened() {}
    void HandleAdClosed() {}
    void HandleAdLeftApplication() {}
    bool isRewardedVideoAvailable() const { return false; }
    bool isRewardedVideoAvailable(int /*index*/) const { return false; }

    static void registerType(Registry& registry);

private:
    void createBanner(bool hideAfterLoad);
    void debugLog(const std::string& line) const;
};

}  // namespace moto
