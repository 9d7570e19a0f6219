// One place that lists the registration of each game subsystem.
#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "frontend/FrontendTypes.h"
#include "gameplay/GameplayTypes.h"
#include "platform/core/Registry.h"
#include "riding/RidingTypes.h"

namespace moto {

void registerGameTypes(Registry& registry) {
    registerAdsTypes(registry);
    registerFrontendTypes(registry);
    registerGameplayTypes(registry);
    registerRidingTypes(registry);
}

}  // namespace moto
