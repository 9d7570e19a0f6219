// The privacy consent: asked once; accepted, the start scene follows two seconds later.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

/// The object's second child (index 1) is the consent dialog.
class YinSi final : public Component {
public:
    void onCreated() override;
    void onStarted() override;

    /// Hides the dialog, stores "YinSi" 1 and runs Next after 2 s of game time.
    void Accept();
    /// Loads build index 1, the start scene.
    void Next();
    /// Changes nothing: the dialog stays until the player accepts.
    void Refuse();

    static void registerType(Registry& registry);
};

}  // namespace moto
