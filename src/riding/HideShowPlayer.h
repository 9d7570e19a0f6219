// Hides and shows every visible part of an object, with a blink routine.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace moto {

class MeshRenderer;
class Registry;

class HideShowPlayer final : public Component {
public:
    /// The mesh renderers under the object that were active when it started.
    std::vector<Handle<MeshRenderer>> Parts;

    void onStarted() override;
    void IsShow(bool value);
    /// Waits time + 0.5 s, then seven waits of `time` alternately hidden and shown; ends shown.
    Routine ShowHidePlayer(float time);

    static void registerType(Registry& registry);
};

}  // namespace moto
