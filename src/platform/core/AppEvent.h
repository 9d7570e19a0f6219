// What the operating system tells the app about its life: going to the background and back, low
// memory, the end.
#pragma once

#include <optional>
#include <string_view>

namespace moto {

/// In the order a phone sends them; a background trip is WillEnterBackground, DidEnterBackground,
/// then WillEnterForeground, DidEnterForeground.
enum class AppEvent {
    WillEnterBackground,
    DidEnterBackground,
    WillEnterForeground,
    DidEnterForeground,
    /// Whatever can be made again from its source should be let go now.
    LowMemory,
    /// The process ends after this; nothing runs later, so everything is written now.
    Terminating,
};

std::string_view appEventName(AppEvent event);

}  // namespace moto
