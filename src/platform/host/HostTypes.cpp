// The host layer's registered names: the desktop overlay's scenario controls.
#include "platform/host/HostTypes.h"

#include "platform/core/Registry.h"
#include "platform/host/DesktopHostOverlay.h"

namespace moto {

// Registers the overlay component under its name, with three computed values that ask the
// component anew on each read and two operations bound to its methods. The strings are the names
// it is reached by, so they must stay in step with their users.
void registerHostTypes(Registry& registry) {
    registry.add<DesktopHostOverlay>("DesktopHostOverlay")
        .computed<std::string>("showing", [](DesktopHostOverlay& o) { return o.showing(); })
        .computed<float>("progress", [](DesktopHostOverlay& o) { return o.progress(); })
        .computed<int>("waiting", [](DesktopHostOverlay& o) { return o.waiting(); })
        .op("WatchToEnd", &DesktopHostOverlay::WatchToEnd)
        .op("CloseEarly", &DesktopHostOverlay::CloseEarly);
}

}  // namespace moto
