// The finish line: stops the run when the bike crosses it and shows the fireworks.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class GameObject;
class Registry;

class LevelComplete final : public Component {
public:
    /// The fireworks with their own camera; inactive until the finish.
    Handle<GameObject> FireWorksAndCamere;

    void onStarted() override;
    void onTriggerEnter(Collider& other) override;
    Routine callLevelComplete(float time);
    void ShowFireWorks();

    static void registerType(Registry& registry);
};

}  // namespace moto
