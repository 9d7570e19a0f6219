// Keeps the interface camera's viewport clear of an AdMob banner at the bottom of the screen.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class Camera;
class Registry;

/// Every frame: the viewport of UICam is 0, 0.14, 1, 1 while the AdMob manager reports its banner
/// as shown, otherwise 0, 0, 1, 1.
class bannerCheck final : public Component {
public:
    Handle<Camera> UICam;

    void onFrameStep() override;

    static void registerType(Registry& registry);

private:
    bool reportedMissing_ = false;
};

}  // namespace moto
