// The desktop host's overlays: one at a time, the others waiting in order, videos timed in real time.
#include "platform/host/HostOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace moto {

// Holds one current request and a queue behind it. The update, finish and close calls all end an
// overlay through end(), which also brings up the next one, and the caller has to act on the
// returned outcome. A length that is not finite and positive becomes 5 seconds, which keeps
// progress() from dividing by zero.
HostOverlay::HostOverlay(double videoSeconds)
    : videoSeconds_(std::isfinite(videoSeconds) && videoSeconds > 0.0 ? videoSeconds : 5.0) {}

bool OverlayRequest::operator==(const OverlayRequest&) const = default;

bool HostOverlay::show(OverlayRequest request, double now) {
    if (request.kind == OverlayKind::None) return false;
    now_ = now;
    if (current_) {
        // As an ad network does: a request already showing or in line is one request, and past a
        // short line a new one is turned away, so a game that keeps asking cannot pile them up.
        if (*current_ == request || waiting_.size() >= kMaxWaiting ||
            std::find(waiting_.begin(), waiting_.end(), request) != waiting_.end()) {
            return false;
        }
        waiting_.push_back(std::move(request));
        return true;
    }
    current_ = std::move(request);
    shownAt_ = now_;
    return true;
}

std::optional<OverlayEnd> HostOverlay::update(double now) {
    now_ = now;
    // With a length of 5 and a start at 12, the video ends on the first update at 17 or later.
    if (current_ && current_->kind == OverlayKind::RewardedVideo && now_ - shownAt_ >= videoSeconds_) {
        return end(OverlayOutcome::RewardEarned);
    }
    return std::nullopt;
}

std::optional<OverlayEnd> HostOverlay::finish() {
    if (!current_) return std::nullopt;
    switch (current_->kind) {
        case OverlayKind::RewardedVideo:
            return end(OverlayOutcome::RewardEarned);
        case OverlayKind::ExitPage:
            return end(OverlayOutcome::LeaveGame);
        default:
            return end(OverlayOutcome::Nothing);
    }
}

std::optional<OverlayEnd> HostOverlay::close() {
    if (!current_) return std::nullopt;
    return end(OverlayOutcome::Nothing);
}

float HostOverlay::progress() const {
    if (!current_ || current_->kind != OverlayKind::RewardedVideo) return 0.0f;
    return static_cast<float>(std::clamp((now_ - shownAt_) / videoSeconds_, 0.0, 1.0));
}

OverlayEnd HostOverlay::end(OverlayOutcome outcome) {
    OverlayEnd out{std::move(*current_), outcome};
    current_.reset();
    if (!waiting_.empty()) {
        current_ = std::move(waiting_.front());
        waiting_.pop_front();
        // The next overlay starts at the latest time known here, so its wait in the queue does not
        // count as played.
        shownAt_ = now_;
    }
    return out;
}

}  // namespace moto
