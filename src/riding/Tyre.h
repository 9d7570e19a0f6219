// A carrying tyre: the bike rides along with the tyre's parent while it is inside the volume.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

class Tyre final : public Component {
public:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void registerType(Registry& registry);
};

}  // namespace moto
