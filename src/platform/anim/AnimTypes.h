// Registers the animation components and their fields by name, for scene files and scenarios.
#pragma once

namespace moto {

class Registry;

void registerAnimTypes(Registry& registry);

}  // namespace moto
