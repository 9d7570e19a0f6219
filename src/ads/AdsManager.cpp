// The AdMob banner: created hidden at start, shown in the menu and at the end panels, hidden in play.
#include "ads/AdsManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

#include <cmath>

namespace moto {
namespace {

// Owns one banner view and moves it between hidden and shown, creating it when a caller needs it
// and none exists. The first manager becomes the shared instance and initializes the SDK when
// created; its start hook then requests a hidden banner, so a later show has one ready. Exceptions
// from the SDK are caught and go to the debug log, so a failing ad does not stop the caller. With
// `isHideAds` set, neither the SDK nor a banner is started by these hooks.
const Screen& screen() {
    static const Screen fallback;
    Engine* e = Engine::currentOrNull();
    return e ? e->screen() : fallback;
}

}  // namespace

Handle<AdsManager> AdsManager::instance;

AdsManager& AdsManager::current() {
    // Not on a scene object and never registered as `instance`, so it counts as empty.
    static AdsManager placeholder;
    AdsManager* live = instance.get();
    return live ? *live : placeholder;
}

// Silent unless `isDebugLog` is set, which also covers the caught SDK exceptions: with the flag
// off, a failed banner leaves no line from here.
void AdsManager::debugLog(const std::string& line) const {
    if (isDebugLog) Log::info(line);
}

void AdsManager::onCreated() {
    // The first manager to be created wins; a later one finds the handle filled and has its own
    // object destroyed.
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        engine().destroy(gameObject());
    }
    engine().keepAcrossLoads(gameObject());
    if (!isHideAds) {
        try {
            AdSdk::current().initialize(AdmobAppId);
        } catch (const std::exception& e) {
            debugLog(std::string("Exception  ") + e.what());
        }
    }
}

void AdsManager::onStarted() {
    if (!isHideAds) RequestAdMobBanner();
}

// Replaces any banner already held, so at most one view is owned at a time.
void AdsManager::createBanner(bool hideAfterLoad) {
    try {
        if (bannerView) {
            // The old view is destroyed and released before the new one is requested. If the SDK
            // then throws while creating, `bannerView` stays empty and the next show or hide tries
            // again.
            bannerView->destroy();
            bannerView.reset();
        }
        // Half the screen width (integer division), times 0.07, the fraction cut off.
        const int y = static_cast<int>(static_cast<float>(screen().width() / 2) * 0.07f);
        // For a screen 1080 wide, y comes from 540 * 0.07 = 37.8 and is 37.
        bannerView = AdSdk::current().createBanner(adMobUnitId, AdSize{240, 200}, 0, y);
        // The events get handlers that do nothing, and these are in place before loadAd can report
        // a result.
        bannerView->events = BannerEvents{[] {}, [](const std::string&) {}, [] {}, [] {}, [] {}};
        bannerView->loadAd(AdRequest{});
        if (hideAfterLoad) bannerView->hide();
    } catch (const std::exception& e) {
        debugLog(std::string("Exception  ") + e.what());
    }
}

void AdsManager::RequestAdMobBanner() {
    createBanner(true);
}

void AdsManager::RequestAdMobBanner2() {
    createBanner(false);
}

// With a view held it is shown again without a new request; without one, a visible banner is
// created. When `isHideAds` is set, neither happens.
void AdsManager::ShowAdMobBanner() {
    try {
        if (bannerView) {
            if (!isHideAds) bannerView->show();
        } else if (!isHideAds) {
            RequestAdMobBanner2();
        }
    } catch (const std::exception& e) {
        debugLog(std::string("Exception  ") + e.what());
    }
}

void AdsManager::HideAdMobBanner() {
    try {
        // An existing view is hidden even when `isHideAds` is set, so a banner shown before the
        // flag was turned on can still be taken away. Without a view, one is requested in the
        // hidden state for a later show.
        if (bannerView) {
            bannerView->hide();
        } else if (!isHideAds) {
            RequestAdMobBanner();
        }
    } catch (const std::exception& e) {
        debugLog(std::string("Exception  ") + e.what());
    }
}

void AdsManager::AdLoaded(const std::string& adUnit) {
    // Adds the unit on first sight and overwrites its state afterwards; a failure or dismissal
    // sets the same entry back to false.
    _adUnitToLoadedMapping[adUnit] = true;
    debugLog("Ad Loaded\t" + adUnit);
}

void AdsManager::AdFailed(const std::string& adUnit) {
    // Logged directly, so failures appear even when `isDebugLog` is off.
    Log::info("Fail to Load" + adUnit);
    _adUnitToLoadedMapping[adUnit] = false;
}

void AdsManager::AdDismissed(const std::string& adUnit) {
    _adUnitToLoadedMapping[adUnit] = false;
}

void AdsManager::BannerLoaded(const std::string& adUnitId, float /*height*/) {
    AdLoaded(adUnitId);
}

bool AdsManager::IsAdUnitArrayNullOrEmpty(const std::vector<std::string>* adUnitArray) {
    return adUnitArray == nullptr || adUnitArray->empty();
}

void AdsManager::RequestBanner(const std::string& adUnit) {
    try {
        debugLog("Requesting Banner Ad\t" + adUnit);
    } catch (const std::exception& e) {
        debugLog(std::string("Exception Generated") + e.what());
    }
}

void AdsManager::RequestInterstitial(const std::string& adUnit) {
    try {
        debugLog("Request Interstitial Ad\t" + adUnit);
    } catch (const std::exception& e) {
        debugLog(std::string("Exception Generated") + e.what());
    }
}

// At 240 dpi the ratio 1.5 gives 2, at 400 dpi 2.5 also gives 2, and at 72 dpi 0.45 gives 0.
int AdsManager::densityFactor(float dpi) {
    // nearbyint rounds halves to the even integer in the default rounding mode.
    return static_cast<int>(std::nearbyint(dpi / 160.0f));
}

int AdsManager::bannerSizeToPixels(int size) const {
    return size * densityFactor(screen().dpi());
}

// The factor is 0 at 80 dpi and below, which would divide by zero, so the result is 0 there. At
// 480 dpi the factor is 3 and 100 pixels give 33, the remainder being cut off.
int AdsManager::pixelsToBannerSize(int size) const {
    const int f = densityFactor(screen().dpi());
    return f == 0 ? 0 : size / f;
}

// The casts pick one overload where a name has several. The banner view and the load map are not
// registered, so they are reached only from C++.
void AdsManager::registerType(Registry& registry) {
    registry.add<AdsManager>("AdsManager")
        .field("adMobUnitId", &AdsManager::adMobUnitId)
        .field("AdmobAppId", &AdsManager::AdmobAppId)
        .field("Note", &AdsManager::Note)
        .field("AppLovinKey", &AdsManager::AppLovinKey)
        .field("isTestAds", &AdsManager::isTestAds)
        .field("isHideAds", &AdsManager::isHideAds)
        .field("isDebugLog", &AdsManager::isDebugLog)
        .field("InterstitialShownDelay", &AdsManager::InterstitialShownDelay)
        .field("Delay", &AdsManager::Delay)
        .op("RequestAdMobBanner", &AdsManager::RequestAdMobBanner)
        .op("RequestAdMobBanner2", &AdsManager::RequestAdMobBanner2)
        .op("ShowAdMobBanner", &AdsManager::ShowAdMobBanner)
        .op("HideAdMobBanner", &AdsManager::HideAdMobBanner)
        .op("AdLoaded", &AdsManager::AdLoaded)
        .op("AdFailed", &AdsManager::AdFailed)
        .op("AdDismissed", &AdsManager::AdDismissed)
        .op("RequestBanner", &AdsManager::RequestBanner)
        .op("RequestInterstitial", &AdsManager::RequestInterstitial)
        .op("AddAdUnitsToStateMaps", &AdsManager::AddAdUnitsToStateMaps)
        .op("ApplovinSdkInitialize", &AdsManager::ApplovinSdkInitialize)
        .op("SdkInitialized", &AdsManager::SdkInitialized)
        .op("FireBaseInitilization", &AdsManager::FireBaseInitilization)
        .op("HideBanner", &AdsManager::HideBanner)
        .op("RequestVideo", &AdsManager::RequestVideo)
        .op("onRewardedVideoCompleted", &AdsManager::onRewardedVideoCompleted)
        .op("HandleAdLoaded", &AdsManager::HandleAdLoaded)
        .op("HandleAdFailedToLoad", &AdsManager::HandleAdFailedToLoad)
        .op("HandleAdOpened", &AdsManager::HandleAdOpened)
        .op("HandleAdClosed", &AdsManager::HandleAdClosed)
        .op("HandleAdLeftApplication", &AdsManager::HandleAdLeftApplication)
        .op("ShowBanner", static_cast<void (AdsManager::*)()>(&AdsManager::ShowBanner))
        .op("ShowInterstitial", static_cast<void (AdsManager::*)()>(&AdsManager::ShowInterstitial))
        .op("ShowRewardedVideoAd", static_cast<void (AdsManager::*)()>(&AdsManager::ShowRewardedVideoAd))
        .op("LogEvent", static_cast<void (AdsManager::*)(const std::string&)>(&AdsManager::LogEvent));
}

}  // namespace moto
