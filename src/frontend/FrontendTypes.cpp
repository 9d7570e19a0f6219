// Every component type of the front end.
#include "frontend/FrontendTypes.h"

#include "frontend/AudioController.h"
#include "frontend/LoadMenu.h"
#include "frontend/MenuManager.h"
#include "frontend/MusicController.h"
#include "frontend/MyStartGame.h"
#include "frontend/SoundController.h"

namespace moto {

void registerFrontendTypes(Registry& registry) {
    MenuManager::registerType(registry);
    MusicController::registerType(registry);
    SoundController::registerType(registry);
    AudioController::registerType(registry);
    MyStartGame::registerType(registry);
    LoadMenu::registerType(registry);
}

}  // namespace moto
