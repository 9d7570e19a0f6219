// The start button's pulse between its two scales, and the way on to the loading scene.
#include "frontend/MyStartGame.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <utility>

namespace moto {

void MyStartGame::onFrameStep() {
    if (lastTime < animationTime) {
        lastTime += time().unscaledDeltaTime();
        // A zero or negative length jumps straight to the end of the half.
        const float t = animationTime > 0.0f ? std::min(lastTime / animationTime, 1.0f) : 1.0f;
        transform().setLocalScale(glm::mix(from, to, t));
    } else {
        std::swap(from, to);
        lastTime = 0.0f;
    }
}

void MyStartGame::startGame() {
    engine().scenes().loadScene(2);
}

void MyStartGame::registerType(Registry& registry) {
    registry.add<MyStartGame>("MyStartGame")
        .field("lastTime", &MyStartGame::lastTime)
        .field("animationTime", &MyStartGame::animationTime)
        .field("from", &MyStartGame::from)
        .field("to", &MyStartGame::to)
        .op("startGame", &MyStartGame::startGame);
}

}  // namespace moto
