// The control-choice panel: greys out the tilt choice where there is no tilt sensor to use.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class GameObject;

class Controls final : public Component {
public:
    Handle<GameObject> tilt;
    Handle<GameObject> arrow;

    void onCreated() override;
};

}  // namespace moto
