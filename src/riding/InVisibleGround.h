// The catch volume under a track: a bike falling in starts the fall handling once.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

class InVisibleGround final : public Component {
public:
    void onTriggerEnter(Collider& other) override;
    void ResetPlayer();

    static void registerType(Registry& registry);
};

}  // namespace moto
