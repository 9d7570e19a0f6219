// Every component type of the gameplay scene's controller and its finish, checkpoints and panels.
#include "gameplay/GameplayTypes.h"

#include "gameplay/CheckPoint.h"
#include "gameplay/CompFailSet.h"
#include "gameplay/GameManager.h"
#include "gameplay/GhostRider.h"
#include "gameplay/RideHud.h"
#include "gameplay/HandleCompleteAnim.h"
#include "gameplay/InstantReplay.h"
#include "gameplay/LevelComplete.h"
#include "gameplay/RideRecorder.h"

namespace moto {

// Passes one registry to the static registerType of each gameplay component in turn, so every
// class keeps the list of its own registered members beside its code. A component type added to
// this group needs its header included above and a call here.
void registerGameplayTypes(Registry& registry) {
    GameManager::registerType(registry);
    LevelComplete::registerType(registry);
    HandleCompleteAnim::registerType(registry);
    CompFailSet::registerType(registry);
    CheckPoint::registerType(registry);
    RideRecorder::registerType(registry);
    GhostRider::registerType(registry);
    RideHud::registerType(registry);
    InstantReplay::registerType(registry);
}

}  // namespace moto
