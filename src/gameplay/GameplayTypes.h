// Registers the gameplay components by name.
#pragma once

namespace moto {

class Registry;

void registerGameplayTypes(Registry& registry);

}  // namespace moto
