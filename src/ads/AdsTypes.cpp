// Every component type of the ads subsystem.
#include "ads/AdsTypes.h"

#include "ads/AdsManager.h"
#include "ads/AndroidTool.h"

namespace moto {

void registerAdsTypes(Registry& registry) {
    AdsManager::registerType(registry);
    AndroidTool::registerType(registry);
}

}  // namespace moto
