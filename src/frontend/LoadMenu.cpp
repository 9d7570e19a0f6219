// Loads the menu scene on a delayed call.
#include "frontend/LoadMenu.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace moto {

void LoadMenu::onStarted() {
    invoke("loadmenu", 3.0f);
}

void LoadMenu::loadmenu() {
    engine().scenes().loadScene("menu");
}

void LoadMenu::registerType(Registry& registry) {
    registry.add<LoadMenu>("LoadMenu").op("loadmenu", &LoadMenu::loadmenu);
}

}  // namespace moto
