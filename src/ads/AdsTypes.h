// Registration of the ads subsystem's component types.
#pragma once

namespace moto {

class Registry;

void registerAdsTypes(Registry& registry);

}  // namespace moto
