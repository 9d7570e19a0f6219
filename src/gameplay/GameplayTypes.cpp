// Every component type of the gameplay scene's controller and its finish, checkpoints and panels.
#include "gameplay/GameplayTypes.h"

#include "gameplay/CheckPoint.h"
#include "gameplay/CompFailSet.h"
#include "gameplay/GameManager.h"
#include "gameplay/HandleCompleteAnim.h"
#include "gameplay/LevelComplete.h"

namespace moto {

void registerGameplayTypes(Registry& registry) {
    GameManager::registerType(registry);
    LevelComplete::registerType(registry);
    HandleCompleteAnim::registerType(registry);
    CompFailSet::registerType(registry);
    CheckPoint::registerType(registry);
}

}  // namespace moto
