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
    /// Set at the first passage of the bike; a ride that is continued sets it again.
    bool passed = false;

    void onStarted() override;
    /// The state a passage leaves, without the saved pose or the pop-up: for a continued ride.
    void restorePassed();
    void onTriggerEnter(Collider& other) override;
    Routine HideObject(float T);

    static void registerType(Registry& registry);
};

}  // namespace moto
