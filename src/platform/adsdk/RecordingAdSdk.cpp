// The recording SDK's banners write their state back into the SDK's list.
#include "platform/adsdk/RecordingAdSdk.h"

#include <utility>

namespace moto {

// Mirrors each banner's loads, visibility and destruction into the SDK's public list, where they
// can be read after the view itself is gone. A view holds a reference to the SDK and its index in
// that list, so the SDK must outlive its views and entries must not be removed or reordered.
class RecordingBanner final : public BannerView {
public:
    RecordingBanner(RecordingAdSdk& sdk, std::size_t index, const RecordingAdSdk::Banner& b)
        : BannerView(b.unitId, b.size, b.x, b.y), sdk_(sdk), index_(index) {}

    void loadAd(const AdRequest&) override {
        // Comes before the count, so a load that throws is not recorded.
        sdk_.maybeFail();
        ++record().loads;
        if (!sdk_.reportLoads) return;
        if (sdk_.loadsSucceed) {
            if (events.loaded) events.loaded();
        } else if (events.failedToLoad) {
            events.failedToLoad("no fill");
        }
    }
    void show() override {
        sdk_.maybeFail();
        BannerView::show();
        record().visible = true;
    }
    void hide() override {
        sdk_.maybeFail();
        BannerView::hide();
        record().visible = false;
    }
    void destroy() override {
        BannerView::destroy();
        record().visible = false;
        record().destroyed = true;
    }

private:
    // Looked up on each use, because adding a banner can reallocate the vector and leave a stored
    // reference dangling.
    RecordingAdSdk::Banner& record() { return sdk_.banners[index_]; }
    RecordingAdSdk& sdk_;
    std::size_t index_;
};

void RecordingAdSdk::maybeFail() {
    if (failNextCall.empty()) return;
    // Clears the text before throwing, so the following call succeeds.
    const std::string why = std::exchange(failNextCall, {});
    throw AdSdkError(why);
}

void RecordingAdSdk::initialize(const std::string& appId) {
    maybeFail();
    initializedWith.push_back(appId);
}

std::unique_ptr<BannerView> RecordingAdSdk::createBanner(const std::string& unitId, AdSize size, int x,
                                                         int y) {
    maybeFail();
    banners.push_back({unitId, size, x, y, 0, true, false});
    return std::make_unique<RecordingBanner>(*this, banners.size() - 1, banners.back());
}

}  // namespace moto
