// Registers the riding components (controls, cameras, set-up and track pieces) by name.
#pragma once

namespace moto {

class Registry;

void registerRidingTypes(Registry& registry);

}  // namespace moto
