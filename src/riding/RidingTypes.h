// Registers the riding components (controls and cameras) by name.
#pragma once

namespace moto {

class Registry;

void registerRidingTypes(Registry& registry);

}  // namespace moto
