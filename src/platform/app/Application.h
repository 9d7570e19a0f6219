// The game program: options, the store, the engine, the first scene, the main loop or a scenario.
#pragma once

#include <functional>

namespace moto {

class Registry;

/// What the game adds to the engine: its component types.
struct GameSetup {
    std::function<void(Registry&)> registerTypes;
};

/// The whole program; returns the process exit code.
int runApplication(int argc, char** argv, const GameSetup& setup);

}  // namespace moto
