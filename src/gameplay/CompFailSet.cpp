// The player's name on both end panels, read once when the ride starts.
#include "gameplay/CompFailSet.h"

#include "gamedata/PrefKeys.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneReferences.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace moto {

// Copies the stored player name into two text labels when the component starts, and publishes the
// component through a static handle. The name is read once, so a later change in the store does
// not reach the labels.
Handle<CompFailSet> CompFailSet::instance;

void CompFailSet::onStarted() {
    reportUnsetReferences(*this);
    instance = this;
    const std::string name = PreferenceStore::shared().getString(keys::playerNamee);
    // An unset label is skipped, so the other one still gets the name.
    for (const Handle<Text>& label : {playerNameFd, playerNameCd}) {
        if (Text* t = label.get()) t->text = name;
    }
}

void CompFailSet::registerType(Registry& registry) {
    registry.add<CompFailSet>("CompFailSet")
        .field("instance", &CompFailSet::instance)
        .field("playerNameFd", &CompFailSet::playerNameFd)
        .field("playerNameCd", &CompFailSet::playerNameCd)
        .field("compDlgPic", &CompFailSet::compDlgPic)
        .field("failDlgPic", &CompFailSet::failDlgPic);
}

}  // namespace moto
