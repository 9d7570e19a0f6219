// The game binary: the engine's application with the game's component types.
#include "GameTypes.h"
#include "platform/app/Application.h"

int main(int argc, char** argv) {
    return moto::runApplication(argc, argv, {moto::registerGameTypes});
}
