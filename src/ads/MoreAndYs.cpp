// Hands the privacy-policy and more-games buttons to the bridge.
#include "ads/MoreAndYs.h"

#include "ads/AndroidTool.h"
#include "platform/core/Registry.h"

namespace moto {

void MoreAndYs::showYs() {
    AndroidTool::single().YinSiButton();
}

void MoreAndYs::more() {
    AndroidTool::single().MoreGame();
}

void MoreAndYs::registerType(Registry& registry) {
    registry.add<MoreAndYs>("MoreAndYs")
        .field("privacyPanel", &MoreAndYs::privacyPanel)
        .op("showYs", &MoreAndYs::showYs)
        .op("more", &MoreAndYs::more);
}

}  // namespace moto
