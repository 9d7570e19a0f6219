// The names of the states of play; the controller keeps the state in its flags, not in this type.
#pragma once

#include <cstdint>

namespace moto {

enum class Game_Staus : std::int32_t { Play = 0, Pause = 1, Halt = 2, Complete = 3, Fail = 4 };

}  // namespace moto
