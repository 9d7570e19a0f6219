// The main banner marker: frame-rate cap off at start, the placement on every showing.
#include "ads/MainBanner.h"

#include "ads/GameAdManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace moto {

void MainBanner::onStarted() {
    engine().time().setTargetFrameRate(0);
}

void MainBanner::onEnabled() {
    GameAdManager::MainBanner();
}

void MainBanner::registerType(Registry& registry) {
    registry.add<MainBanner>("MainBanner");
}

}  // namespace moto
