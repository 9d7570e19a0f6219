// The installed SDK, with a silent stand-in for runs that install none.
#include "platform/adsdk/AdSdk.h"

namespace moto {
namespace {

// Keeps one program-wide SDK pointer and substitutes a do-nothing SDK while it is null, so callers
// of current() need no null check.
class SilentBanner final : public BannerView {
public:
    SilentBanner(std::string unitId, AdSize size, int x, int y) : BannerView(std::move(unitId), size, x, y) {}
    void loadAd(const AdRequest&) override {}
};

class SilentSdk final : public AdSdk {
public:
    void initialize(const std::string&) override {}
    std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, int x, int y) override {
        return std::make_unique<SilentBanner>(unitId, size, x, y);
    }
};

AdSdk* installed = nullptr;

}  // namespace

AdSdk& AdSdk::current() {
    static SilentSdk silent;
    return installed ? *installed : silent;
}

// Stores the pointer without owning it: the SDK must outlive its use here, and null brings the
// silent one back.
void AdSdk::setCurrent(AdSdk* sdk) {
    installed = sdk;
}

}  // namespace moto
