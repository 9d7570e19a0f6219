// The mobile advertising SDK as the game sees it: start-up, banner views and their five events.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace moto {

/// What an SDK call throws when it fails; callers catch it.
class AdSdkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AdSize {
    int width = 0;
    int height = 0;
};

/// Handlers of a banner view; any may be empty.
struct BannerEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

/// A request for an ad with the default targeting.
struct AdRequest {};

class BannerView {
public:
    virtual ~BannerView() = default;
    const std::string& unitId() const { return unitId_; }
    const AdSize& size() const { return size_; }
    int x() const { return x_; }
    int y() const { return y_; }
    bool visible() const { return visible_; }
    bool destroyed() const { return destroyed_; }

    BannerEvents events;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() { visible_ = true; }
    virtual void hide() { visible_ = false; }
    /// The view is gone; nothing it does is drawn any more.
    virtual void destroy() {
        visible_ = false;
        destroyed_ = true;
    }

protected:
    BannerView(std::string unitId, AdSize size, int x, int y)
        : unitId_(std::move(unitId)), size_(size), x_(x), y_(y) {}

private:
    std::string unitId_;
    AdSize size_;
    int x_;
    int y_;
    bool visible_ = true;
    bool destroyed_ = false;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;

    virtual void initialize(const std::string& appId) = 0;
    /// A banner at (x, y) pixels from the top left of the screen; shown unless hidden.
    virtual std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, int x,
                                                     int y) = 0;

    /// The SDK the game uses; a silent one that does nothing until the application installs one.
    static AdSdk& current();
    static void setCurrent(AdSdk* sdk);
};

}  // namespace moto
