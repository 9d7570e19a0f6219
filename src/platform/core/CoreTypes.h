// Registration of the engine's own types: scene objects and the component base.
#pragma once

namespace moto {

class Registry;

/// GameObject (name, tag, layer, activation, transform fields; SetActive) and Component (enabled).
void registerCoreTypes(Registry& registry);

}  // namespace moto
