// Registers the host layer's component types by name.
#pragma once

namespace moto {

class Registry;

void registerHostTypes(Registry& registry);

}  // namespace moto
