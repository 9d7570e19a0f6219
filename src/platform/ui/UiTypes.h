// Registers the interface components and their fields by name, for scene files and scenarios.
#pragma once

namespace moto {

class Registry;

void registerUiTypes(Registry& registry);

}  // namespace moto
