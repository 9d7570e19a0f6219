// Stores the ghost choice and shows it.
#include "frontend/GhostSetting.h"

#include "gamedata/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"

namespace moto {

// Keeps the ghost choice in the store rather than in a member and draws both bars from it. GhostOn
// and GhostOff write 1 or 0 and then call show, which reads the value back; enabling the object
// calls it too, so the bars match the store whenever it appears.
void GhostSetting::onEnabled() {
    show();
}

void GhostSetting::GhostOn() {
    PreferenceStore::shared().setInt(keys::ghost, 1);
    show();
}

void GhostSetting::GhostOff() {
    PreferenceStore::shared().setInt(keys::ghost, 0);
    show();
}

void GhostSetting::show() {
    // Only 1 counts as on; with nothing stored, the default decides.
    const bool on = PreferenceStore::shared().getInt(keys::ghost, keys::kGhostDefault) == 1;
    if (GameObject* bar = ghostOn.get()) bar->setActive(on);
    if (GameObject* bar = ghostOff.get()) bar->setActive(!on);
}

void GhostSetting::registerType(Registry& registry) {
    registry.add<GhostSetting>("GhostSetting")
        .field("ghostOn", &GhostSetting::ghostOn)
        .field("ghostOff", &GhostSetting::ghostOff)
        .op("GhostOn", &GhostSetting::GhostOn)
        .op("GhostOff", &GhostSetting::GhostOff);
}

}  // namespace moto
