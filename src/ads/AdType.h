// The kinds of the publisher's ad placements, as scene markers name them.
#pragma once

#include <cstdint>

namespace moto {

enum class AdType : std::int32_t {
    MainBanner = 0,
    StartGame = 1,
    NewScene = 2,
    Pause = 3,
    EndGame = 4,
};

}  // namespace moto
