// The loading scene's one job: the menu three seconds after it starts.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

class LoadMenu final : public Component {
public:
    /// Schedules loadmenu by name, 3 s of game time from now.
    void onStarted() override;
    void loadmenu();

    static void registerType(Registry& registry);
};

}  // namespace moto
