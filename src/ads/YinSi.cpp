// Consent kept in "YinSi", the region lookups the scene starts, and the way on to the start scene.
#include "ads/YinSi.h"

#include "ads/AdManager.h"
#include "ads/AdManager1.h"
#include "gamedata/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"

namespace moto {

// Runs the consent step of its scene. A stored 1 makes onCreated call Accept itself, so a
// returning player passes without a tap; otherwise the dialog waits for one of the registered
// operations. Accept leads to Next through a delayed call.
void YinSi::onCreated() {
    AdManager1::instance().InitData();
    if (PreferenceStore::shared().getInt(keys::YinSi) == 1) Accept();
}

void YinSi::onStarted() {
    AdManager1::instance().InitData();
    engine().time().setTimeScale(1.0f);
}

void YinSi::Accept() {
    const auto& children = gameObject().children();
    if (children.size() > 1) {
        children[1]->setActive(false);
    } else {
        Log::error("YinSi on ", gameObject().path(), " has no consent dialog (child 1) to hide");
    }
    // Scheduled even when no dialog was found, so the player still moves on. The call goes by
    // name, so this text must stay in step with the operation registered below.
    invoke("Next", 2.0f);
    PreferenceStore::shared().setInt(keys::YinSi, 1);
}

void YinSi::Next() {
    engine().scenes().loadScene(1);
}

void YinSi::Refuse() {
    AdManager::Quit();
}

void YinSi::registerType(Registry& registry) {
    registry.add<YinSi>("YinSi")
        .op("Accept", &YinSi::Accept)
        .op("Next", &YinSi::Next)
        .op("Refuse", &YinSi::Refuse);
}

}  // namespace moto
