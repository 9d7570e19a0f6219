// Scene markers for the placements: fire on show and on hide.
#include "ads/ShowAd.h"

#include "ads/GameAdManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace moto {

// Turns an object's enable and disable hooks into calls on GameAdManager. Each hook tests its own
// flag, and both end in showAd, which picks the call from adType. Scenes can also run showAd
// through its registered operation, which skips the flags.
void ShowAd::onEnabled() {
    if (isEnable) showAd();
}

void ShowAd::onDisabled() {
    // Destruction runs this hook too, so the flag alone would let a scene unload fire the
    // placement.
    if (isDisable && !gameObject().isDestroying()) showAd();
}

void ShowAd::showAd() {
    switch (adType) {
        case AdType::MainBanner:
            GameAdManager::MainBanner();
            break;
        case AdType::StartGame:
            GameAdManager::StartGame([] {});
            break;
        case AdType::NewScene:
            GameAdManager::NewScene();
            break;
        case AdType::Pause:
            GameAdManager::Pause();
            break;
        case AdType::EndGame:
            GameAdManager::EndGame(engine().findObjectOfType<Component>(), [] {});
            break;
    }
}

void ShowAd::registerType(Registry& registry) {
    registry.add<ShowAd>("ShowAd")
        .field("adType", &ShowAd::adType)
        .field("isEnable", &ShowAd::isEnable)
        .field("isDisable", &ShowAd::isDisable)
        .op("showAd", &ShowAd::showAd);
}

}  // namespace moto
