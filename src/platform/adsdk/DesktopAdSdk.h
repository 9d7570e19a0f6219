// The advertising SDK on the desktop: a labelled placeholder where the banner would be.
#pragma once

#include "platform/adsdk/AdSdk.h"

namespace moto {

/// Banners are interface objects of their own (kept across scene loads, drawn above the game), so
/// a developer sees where and when the real banner would show.
class DesktopAdSdk final : public AdSdk {
public:
    void initialize(const std::string& appId) override;
    std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, int x, int y) override;
};

}  // namespace moto
