// Every component type of the game, registered by name for scene files, buttons and scenarios.
#pragma once

namespace moto {

class Registry;

void registerGameTypes(Registry& registry);

}  // namespace moto
