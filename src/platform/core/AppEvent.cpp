// The life-cycle events' names, for log lines.
#include "platform/core/AppEvent.h"

namespace moto {

// Maps each life-cycle event to a fixed text, which Engine::appEvent logs; a value outside the
// named cases falls out of the switch to "unknown". The views point at literals, so they never
// dangle.
std::string_view appEventName(AppEvent event) {
    switch (event) {
        case AppEvent::WillEnterBackground:
            return "will enter background";
        case AppEvent::DidEnterBackground:
            return "did enter background";
        case AppEvent::WillEnterForeground:
            return "will enter foreground";
        case AppEvent::DidEnterForeground:
            return "did enter foreground";
        case AppEvent::LowMemory:
            return "low memory";
        case AppEvent::Terminating:
            return "terminating";
    }
    return "unknown";
}

}  // namespace moto
