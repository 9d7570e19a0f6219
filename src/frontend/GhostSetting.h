// The settings' ghost switch: race the best ride's ghost or ride alone.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class GameObject;
class Registry;

class GhostSetting final : public Component {
public:
    /// The bars under the on and off buttons; the stored choice's bar shows.
    Handle<GameObject> ghostOn;
    Handle<GameObject> ghostOff;

    void onEnabled() override;
    void GhostOn();
    void GhostOff();

    static void registerType(Registry& registry);

private:
    void show();
};

}  // namespace moto
