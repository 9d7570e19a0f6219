// A scene marker for the main banner placement; it also lifts the frame-rate cap.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class Registry;

/// Sets the target frame rate to 0 when it starts. On the desktop a target of 0 or less puts no
/// cap on the loop, which then runs as fast as vsync allows; it never stalls.
class MainBanner final : public Component {
public:
    void onStarted() override;
    /// Each showing fires the main banner placement.
    void onEnabled() override;

    static void registerType(Registry& registry);
};

}  // namespace moto
