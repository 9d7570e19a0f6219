// The free camera's helper: the quit key and the help text.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class GameObject;
class Text;

class GameControl final : public Component {
public:
    Handle<GameObject> onMobileOnly;
    Handle<Text> infoUI;

    void info();
    void onFrameStep() override;
};

}  // namespace moto
