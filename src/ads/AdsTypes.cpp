// Every component type of the ads subsystem.
#include "ads/AdsTypes.h"

#include "ads/AdManager.h"
#include "ads/AdsManager.h"
#include "ads/AndroidTool.h"
#include "ads/CheckTouch.h"
#include "ads/Info.h"
#include "ads/MainBanner.h"
#include "ads/ShowAd.h"
#include "ads/bannerCheck.h"

namespace moto {

void registerAdsTypes(Registry& registry) {
    AdsManager::registerType(registry);
    AndroidTool::registerType(registry);
    AdManager::registerType(registry);
    CheckTouch::registerType(registry);
    Info::registerType(registry);
    MainBanner::registerType(registry);
    ShowAd::registerType(registry);
    bannerCheck::registerType(registry);
}

}  // namespace moto
