// The privacy-policy and more-games buttons: both pages are the host's.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class GameObject;
class Registry;

class MoreAndYs final : public Component {
public:
    /// Set in the scene; nothing reads it.
    Handle<GameObject> privacyPanel;

    /// The host's privacy policy ("Hide").
    void showYs();
    /// The host's more-games page ("MoreGame").
    void more();

    static void registerType(Registry& registry);
};

}  // namespace moto
