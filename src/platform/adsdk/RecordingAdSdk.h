// An SDK for tests: records start-ups and every banner's life, and can be told to fail.
#pragma once

#include "platform/adsdk/AdSdk.h"

#include <string>
#include <vector>

namespace moto {

class RecordingAdSdk final : public AdSdk {
public:
    struct Banner {
        std::string unitId;
        AdSize size;
        int x = 0;
        int y = 0;
        int loads = 0;
        bool visible = true;
        bool destroyed = false;
    };

    void initialize(const std::string& appId) override;
    std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, int x, int y) override;

    std::vector<std::string> initializedWith;
    /// Every banner ever created, oldest first, with its current state.
    std::vector<Banner> banners;
    /// When set, the next SDK call throws an AdSdkError with this text (once).
    std::string failNextCall;
    /// When set, loaded banners report loaded (true) or failed (false) at once.
    bool reportLoads = false;
    bool loadsSucceed = true;

private:
    friend class RecordingBanner;
    void maybeFail();
};

}  // namespace moto
