// Draws the desktop host's overlay as coloured quads and finds the region a click lands on.
#pragma once

#include "platform/host/HostOverlay.h"
#include "platform/render/Overlay.h"

#include <glm/glm.hpp>

namespace moto {

/// A rectangle in window pixels, origin at the bottom left; an empty one is absent.
struct OverlayBox {
    glm::vec2 origin{0.0f};
    glm::vec2 size{0.0f};

    bool empty() const { return size.x <= 0.0f || size.y <= 0.0f; }
    bool contains(glm::vec2 point) const;
    glm::vec2 center() const { return origin + size * 0.5f; }
};

/// Where each part of an overlay sits on a screen of a given size.
struct OverlayLayout {
    OverlayBox screen;
    OverlayBox panel;
    /// The video's progress bar; empty for the other overlays.
    OverlayBox progressTrack;
    OverlayBox closeBox;
    /// "Watch to the end" on a video, "skip" on an interstitial, "leave" on an exit page; empty on
    /// the other pages.
    OverlayBox action;
};

enum class OverlayRegion { None, Close, Action };

class HostOverlayView final : public OverlayPass {
public:
    explicit HostOverlayView(const HostOverlay& overlay) : overlay_(overlay) {}

    static OverlayLayout layout(OverlayKind kind, glm::vec2 screenSize);
    /// The region of the overlay that shows under `point`; None outside them or when nothing shows.
    OverlayRegion hit(glm::vec2 point, glm::vec2 screenSize) const;

    void drawOverlay(OverlayCanvas& canvas) override;

private:
    const HostOverlay& overlay_;
};

}  // namespace moto
