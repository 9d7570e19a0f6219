// Writes the player's name on the completion and failure panels.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class GameObject;
class Registry;
class Text;

class CompFailSet final : public Component {
public:
    static Handle<CompFailSet> instance;

    Handle<Text> playerNameFd;
    Handle<Text> playerNameCd;
    /// Picture frames with a raw image, filled with the player's picture by the profile holder.
    Handle<GameObject> compDlgPic;
    Handle<GameObject> failDlgPic;

    void onStarted() override;

    static void registerType(Registry& registry);
};

}  // namespace moto
