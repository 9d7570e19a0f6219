// Runs a list of bindings once, when it starts: operations a scene wants called at its start.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UiBinding.h"

#include <vector>

namespace moto {

/// Placed after the objects whose operations it calls, so they have started first.
class StartBindings final : public Component {
public:
    std::vector<UiBinding> onStart;

    void onStarted() override;
};

}  // namespace moto
