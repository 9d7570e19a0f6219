// The interface camera's viewport, raised while a banner is shown.
#include "ads/bannerCheck.h"

#include "ads/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"

namespace moto {

namespace {
// Sets the viewport of UICam anew at each frame step from the banner state it asks for there. No
// show or hide event is needed, and a change takes effect at the next step.
constexpr float kBannerHeight = 0.14f;
}  // namespace

void bannerCheck::onFrameStep() {
    Camera* camera = UICam.get();
    if (!camera) {
        if (!reportedMissing_) Log::error("bannerCheck on ", gameObject().path(), " has no UICam");
        // Stays set, so a missing camera costs one error line and not one per frame.
        reportedMissing_ = true;
        return;
    }
    const float y = AdsManager::current().isBannerAdShown() ? kBannerHeight : 0.0f;
    camera->rect = {0.0f, y, 1.0f, 1.0f};
}

void bannerCheck::registerType(Registry& registry) {
    registry.add<bannerCheck>("bannerCheck").field("UICam", &bannerCheck::UICam);
}

}  // namespace moto
