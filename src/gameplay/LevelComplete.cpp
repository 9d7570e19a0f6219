// The finish line's trigger: the run ends at the crossing, the fireworks one frame later.
#include "gameplay/LevelComplete.h"

#include "gamedata/PrefKeys.h"
#include "gamedata/Progress.h"
#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneReferences.h"
#include "platform/physics/Collider.h"
#include "platform/store/PreferenceStore.h"

namespace moto {

// Ends the run when an object tagged Player enters the trigger: the level is marked complete and
// the riding panel hidden at once, then a routine shows the fireworks and switches the player's
// camera rig off. The flag lives on the game manager, where the ride recorder reads it too, and it
// keeps a second contact from starting the sequence again.
void LevelComplete::onStarted() {
    reportUnsetReferences(*this);
}

void LevelComplete::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    GameManager* game = GameManager::_instance.get();
    if (!game || game->IsLevelComplete) return;
    game->IsLevelComplete = true;
    // Owed from the crossing, paid at the skip: a stop during the fireworks keeps it, as it keeps
    // the best time the recorder writes in this same frame.
    Progress::oweTrackReward(PreferenceStore::shared(), PreferenceStore::shared().getInt(keys::levelNumber));
    if (GameObject* hud = game->GamePlayPanel.get()) hud->setActive(false);
    startRoutine("callLevelComplete", callLevelComplete(0.0f));
}

Routine LevelComplete::callLevelComplete(float time) {
    co_await waitSeconds(time);
    ShowFireWorks();
}

void LevelComplete::ShowFireWorks() {
    GameManager* game = GameManager::_instance.get();
    // The fireworks come on even without a game manager; the overlay and the camera change need
    // one.
    if (GameObject* fireworks = FireWorksAndCamere.get()) fireworks->setActive(true);
    if (!game) return;
    game->FireWorksObj = FireWorksAndCamere;
    if (GameObject* overlay = game->FireworksPanel.get()) overlay->setActive(true);
    if (GameObject* rig = game->PlayerCamera.get()) rig->setActive(false);
}

void LevelComplete::registerType(Registry& registry) {
    registry.add<LevelComplete>("LevelComplete")
        .field("FireWorksAndCamere", &LevelComplete::FireWorksAndCamere)
        .op("ShowFireWorks", &LevelComplete::ShowFireWorks);
}

}  // namespace moto
