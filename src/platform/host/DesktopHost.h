// The host when the game runs on a desktop: logs every call and plays videos and pages as overlays.
#pragma once

#include "platform/core/Handle.h"
#include "platform/host/HostChannel.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostOverlayView.h"

#include <optional>
#include <string>

namespace moto {

class DesktopHostOverlay;

struct DesktopHostSettings {
    /// Answered to "Version" with "SetVersion".
    std::string channel = "Desktop";
    /// Real seconds a rewarded video plays before it counts as watched.
    double videoSeconds = 5.0;
    /// Puts a "DesktopHostOverlay" object, kept across scene loads, into the scene on the first
    /// frame, so that scenarios can watch or close the overlay by name.
    bool controlObject = true;

    /// The defaults, with MOTO_HOST_CHANNEL and MOTO_HOST_VIDEO_SECONDS over them when set.
    static DesktopHostSettings fromEnvironment();
};

class DesktopHost final : public HostChannel {
public:
    explicit DesktopHost(DesktopHostSettings settings = {});
    ~DesktopHost() override;

    bool available() const override { return true; }
    std::string_view name() const override { return "desktop"; }

    const HostOverlay& overlay() const { return overlay_; }
    /// Watches the video to the end (the reward is sent), skips an interstitial, confirms leaving
    /// the game on an exit page, closes a page.
    void finishOverlay();
    /// Closes what shows; a video closed early sends nothing.
    void closeOverlay();

    /// The video clock, clicks and touches on the overlay, the control object.
    void update(Engine& engine) override;
    OverlayPass* overlayPass() override { return &view_; }

protected:
    bool invoke(std::string_view method, const std::vector<std::string>& args) override;

private:
    void apply(const std::optional<OverlayEnd>& end);

    DesktopHostSettings settings_;
    HostOverlay overlay_;
    HostOverlayView view_;
    double now_ = 0.0;
    Handle<DesktopHostOverlay> controls_;
};

}  // namespace moto
