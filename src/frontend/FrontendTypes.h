// Registration of the front end's component types.
#pragma once

namespace moto {

class Registry;

void registerFrontendTypes(Registry& registry);

}  // namespace moto
