// What the desktop host shows over the game: a rewarded video, an interstitial or a page, on real time.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace moto {

enum class OverlayKind { None, RewardedVideo, Interstitial, Page, ExitPage };

struct OverlayRequest {
    OverlayKind kind = OverlayKind::None;
    /// The host method that asked for it ("GameVideo1", "KeFu" ...).
    std::string method;
    /// A rewarded video's code text, sent back unchanged when the reward is earned.
    std::string code;

    bool operator==(const OverlayRequest&) const;
};

/// What closing an overlay asks of the host.
enum class OverlayOutcome { Nothing, RewardEarned, LeaveGame };

struct OverlayEnd {
    OverlayRequest request;
    OverlayOutcome outcome = OverlayOutcome::Nothing;
};

/// The state only; HostOverlayView draws it and finds the regions a click lands on. Times are
/// seconds of real time (the engine's unscaled clock), so a paused game does not stop a video.
class HostOverlay {
public:
    explicit HostOverlay(double videoSeconds = 5.0);

    /// Shows at once when nothing shows; otherwise waits behind the overlays asked for before,
    /// unless the same request already shows or waits, or kMaxWaiting wait: then false.
    bool show(OverlayRequest request, double now);

    static constexpr std::size_t kMaxWaiting = 4;
    /// Moves the clock on; a video that has played its whole length is watched to the end.
    std::optional<OverlayEnd> update(double now);
    /// Watch to the end (a video), skip (an interstitial), confirm (an exit page), close (a page).
    std::optional<OverlayEnd> finish();
    /// Closes what shows; a video closed before its end earns nothing.
    std::optional<OverlayEnd> close();

    bool showing() const { return current_.has_value(); }
    OverlayKind kind() const { return current_ ? current_->kind : OverlayKind::None; }
    /// The request that shows; null when nothing does.
    const OverlayRequest* current() const { return current_ ? &*current_ : nullptr; }
    /// 0 to 1: how much of the video has played; 0 for the other overlays.
    float progress() const;
    std::size_t waiting() const { return waiting_.size(); }
    double videoSeconds() const { return videoSeconds_; }

private:
    OverlayEnd end(OverlayOutcome outcome);

    double videoSeconds_;
    double now_ = 0.0;
    double shownAt_ = 0.0;
    std::optional<OverlayRequest> current_;
    std::deque<OverlayRequest> waiting_;
};

}  // namespace moto
