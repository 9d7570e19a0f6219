// Every component type of the ads subsystem.
#include "ads/AdsTypes.h"

#include "ads/AdManager.h"
#include "ads/AdManager1.h"
#include "ads/AdsManager.h"
#include "ads/AndroidTool.h"
#include "ads/CheckTouch.h"
#include "ads/Info.h"
#include "ads/MainBanner.h"
#include "ads/MoreAndYs.h"
#include "ads/ShowAd.h"
#include "ads/ShowToast.h"
#include "ads/Tip.h"
#include "ads/YinSi.h"
#include "ads/bannerCheck.h"

namespace moto {

// Passes the one registry to the registerType of each ad component class, where the class adds its
// own name along with its fields and operations. A new ad component needs its header included
// above and a line here, or this function will not make its name known to the registry.
void registerAdsTypes(Registry& registry) {
    AdsManager::registerType(registry);
    AndroidTool::registerType(registry);
    AdManager::registerType(registry);
    CheckTouch::registerType(registry);
    Info::registerType(registry);
    MainBanner::registerType(registry);
    ShowAd::registerType(registry);
    bannerCheck::registerType(registry);
    AdManager1::registerType(registry);
    YinSi::registerType(registry);
    Tip::registerType(registry);
    MoreAndYs::registerType(registry);
    ShowToast::registerType(registry);
}

}  // namespace moto
