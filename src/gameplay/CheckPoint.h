// A checkpoint: opens the way ahead when the bike passes and, at a save point, stores the saved pose.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class GameObject;
class Registry;

class CheckPoint final : public Component {
public:
    bool IsSavePostion = false;
    bool IsShowSavePostionPopUp = false;
    /// Optional: a direction arrow that turns half a turn at each passage.
    Handle<GameObject> ArrowPathOject;
    /// Optional: a barrier shown until the checkpoint is passed.
    Handle<GameObject> BlockObject;
    /// Optional: a stretch hidden until the checkpoint is passed.
    Handle<GameObject> WayObject;

    void onStarted() override;
    void onTriggerEnter(Collider& other) override;
    Routine HideObject(float T);

    static void registerType(Registry& registry);
};

}  // namespace moto
