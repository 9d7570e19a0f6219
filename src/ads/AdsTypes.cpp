// Every component type of the ads subsystem.
#include "ads/AdsTypes.h"

#include "ads/AdsManager.h"

namespace moto {

void registerAdsTypes(Registry& registry) { AdsManager::registerType(registry); }

}  // namespace moto
