// A scene marker that fires one ad placement when its object is shown or hidden.
#pragma once

#include "ads/AdType.h"
#include "platform/core/Component.h"

namespace moto {

class Registry;

/// "Shown" is the enabled hook: it also runs when the scene that holds an active marker starts,
/// so a marker with isEnable fires at scene start. "Hidden" is the disabled hook of a deactivation
/// or of disabling the marker; being destroyed (a scene unload, the engine shutting down) is not
/// hiding and fires nothing.
class ShowAd final : public Component {
public:
    AdType adType = AdType::MainBanner;
    bool isEnable = false;
    bool isDisable = false;

    void onEnabled() override;
    void onDisabled() override;

    /// Fires the placement of `adType`; an unknown kind does nothing.
    void showAd();

    static void registerType(Registry& registry);
};

}  // namespace moto
