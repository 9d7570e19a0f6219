// The desktop stand-in for the Android host: what each host method shows, and what the player's clicks send.
#include "platform/host/DesktopHost.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/host/DesktopHostOverlay.h"
#include "platform/host/HostContract.h"
#include "platform/host/HostTypes.h"
#include "platform/input/Input.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace moto {
namespace {

namespace hc = hostcontract;

/// What the desktop does for a host method; `answer` methods send a message and show nothing.
struct MethodRule {
    std::string_view method;
    // The exact number of text arguments; invoke() refuses a call with more or fewer.
    std::size_t arguments;
    OverlayKind kind;
};

// A method missing here is refused by invoke(). Entries of kind None are accepted and logged
// without an overlay, and of these only hc::version gets an answer.
constexpr std::array kMethods{
    MethodRule{hc::rewardedVideo, 1, OverlayKind::RewardedVideo},
    MethodRule{hc::interstitial, 0, OverlayKind::Interstitial},
    MethodRule{hc::buttonInterstitial, 0, OverlayKind::Interstitial},
    MethodRule{hc::customerService, 0, OverlayKind::Page},
    MethodRule{hc::moreGames, 0, OverlayKind::Page},
    MethodRule{hc::privacyPolicy, 0, OverlayKind::Page},
    MethodRule{hc::quitGame, 0, OverlayKind::ExitPage},
    MethodRule{hc::exitAd, 0, OverlayKind::ExitPage},
    MethodRule{hc::quit, 0, OverlayKind::ExitPage},
    MethodRule{hc::banner, 0, OverlayKind::None},
    MethodRule{hc::timedAd, 0, OverlayKind::None},
    MethodRule{hc::deleteAllAds, 0, OverlayKind::None},
    MethodRule{hc::version, 0, OverlayKind::None},
};

// Matches the whole name exactly. The pointer leads into the constant table, so it stays valid;
// null means the method is unknown.
const MethodRule* ruleFor(std::string_view method) {
    for (const MethodRule& r : kMethods) {
        if (r.method == method) return &r;
    }
    return nullptr;
}

// For the log only: method M with arguments a and b reads M("a", "b"), and without arguments M().
std::string describeCall(std::string_view method, const std::vector<std::string>& args) {
    std::string out(method);
    out += "(";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", \"" : "\"") + args[i] + "\"";
    return out + ")";
}

// The first press of this frame: the left mouse button, else a finger that touched down.
std::optional<glm::vec2> pressThisFrame(const Input& input) {
    // The mouse wins when both are pressed in one frame, and further touches are ignored, so one
    // frame gives at most one press.
    if (input.mouseButtonDown(0)) return input.mousePosition();
    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Began) return t.position;
    }
    return std::nullopt;
}

}  // namespace

DesktopHostSettings DesktopHostSettings::fromEnvironment() {
    DesktopHostSettings s;
    // A variable set to nothing counts as unset and keeps the default.
    if (const char* channel = std::getenv("MOTO_HOST_CHANNEL"); channel && *channel) s.channel = channel;
    if (const char* seconds = std::getenv("MOTO_HOST_VIDEO_SECONDS"); seconds && *seconds) {
        char* end = nullptr;
        // strtod sets errno on a range error but never clears it, so an older error would
        // otherwise reject a good number.
        errno = 0;
        const double value = std::strtod(seconds, &end);
        // Each test catches something else: errno a value like 1e999, *end trailing text as in
        // "5s" or text with no number, isfinite the words "inf" and "nan" that strtod accepts. A
        // rejected value leaves the default in place.
        if (errno != 0 || *end != '\0' || !std::isfinite(value) || value <= 0.0) {
            Log::error("MOTO_HOST_VIDEO_SECONDS=\"", seconds,
                       "\" is not a positive number of seconds; videos play ", s.videoSeconds, " s");
        } else {
            s.videoSeconds = value;
        }
    }
    return s;
}

// Members are built in the order the header declares them: overlay_ reads the length from
// settings_, as the parameter has been moved from by then, and view_ needs overlay_.
DesktopHost::DesktopHost(DesktopHostSettings settings)
    : settings_(std::move(settings)), overlay_(settings_.videoSeconds), view_(overlay_) {}

DesktopHost::~DesktopHost() = default;

// True means the call was known and well formed, not that something appeared: an overlay that is
// turned down is logged and still returns true.
bool DesktopHost::invoke(std::string_view method, const std::vector<std::string>& args) {
    const MethodRule* rule = ruleFor(method);
    if (!rule) {
        Log::error("desktop host: no host method ", describeCall(method, args));
        return false;
    }
    // Besides reporting misuse, this makes sure args[0] exists for methods that need it.
    if (args.size() != rule->arguments) {
        Log::error("desktop host: ", method, " takes ", rule->arguments, " text argument(s), not ",
                   args.size());
        return false;
    }
    Log::info("desktop host: ", describeCall(method, args));
    if (method == hc::version) {
        // The answer is queued, not sent from inside the call; Host::frameBegin() delivers it
        // after a later update().
        queueMessage(std::string(hc::messageObject), std::string(hc::setVersion), settings_.channel);
    } else if (rule->kind != OverlayKind::None) {
        // now_ is the time of the latest update(), or 0 before the first one.
        if (!overlay_.show({rule->kind, std::string(method), args.empty() ? std::string() : args[0]}, now_)) {
            Log::info("desktop host: ", method, " is already showing or waiting, or too many wait; not shown");
        }
    }
    return true;
}

// Ending by button, by control object or by the clock goes through apply(), so the outcome is
// handled the same way; it ignores an empty result.
void DesktopHost::finishOverlay() {
    apply(overlay_.finish());
}

void DesktopHost::closeOverlay() {
    apply(overlay_.close());
}

void DesktopHost::update(Engine& engine) {
    // Unscaled time keeps a video running when the game's own time is slowed or stopped. It is
    // stored first because invoke() uses it between updates.
    now_ = engine.time().unscaledTime();
    // A press on the overlay is the overlay's, also the one that closes it.
    Input* input = engine.service<Input>();
    // Must come before overlay_.update() and the hit test: either can end the overlay, and the
    // press of that frame would then reach the game.
    if (input && overlay_.showing()) input->capturePointers();
    apply(overlay_.update(now_));

    // Asked again because the update above may have changed what shows.
    if (input && overlay_.showing()) {
        if (const std::optional<glm::vec2> press = pressThisFrame(*input)) {
            const glm::vec2 screen(static_cast<float>(engine.screen().width()),
                                   static_cast<float>(engine.screen().height()));
            switch (view_.hit(*press, screen)) {
                case OverlayRegion::Close:
                    closeOverlay();
                    break;
                case OverlayRegion::Action:
                    finishOverlay();
                    break;
                case OverlayRegion::None:
                    break;
            }
        }
    }

    // Done here because the constructor has no engine to create the object in; once controls_
    // holds the component, later frames skip this.
    if (settings_.controlObject && !controls_) {
        // Scenarios reach the controls by their registered operations.
        if (!Registry::global().typeOf<DesktopHostOverlay>()) registerHostTypes(Registry::global());
        GameObject& object = engine.createObject("DesktopHostOverlay");
        // Without this a scene load would take the controls away with the old scene.
        engine.keepAcrossLoads(object);
        controls_ = Handle<DesktopHostOverlay>(object.addComponent<DesktopHostOverlay>());
    }
}

void DesktopHost::apply(const std::optional<OverlayEnd>& end) {
    if (!end) return;
    const OverlayRequest& r = end->request;
    switch (end->outcome) {
        case OverlayOutcome::RewardEarned:
            Log::info("desktop host: video ", r.code, " watched to the end");
            // The text sent back is the request's code, which tells the game which reward was
            // earned. When the clock ends the video inside update(), Host::frameBegin() delivers
            // this in the same frame.
            queueMessage(std::string(hc::messageObject), std::string(hc::rewardEarned), r.code);
            break;
        case OverlayOutcome::LeaveGame:
            Log::info("desktop host: leaving the game from ", r.method);
            // Asks the engine to quit rather than ending the process here, and does nothing when
            // no engine is current.
            if (Engine* engine = Engine::currentOrNull()) engine->requestQuit();
            break;
        case OverlayOutcome::Nothing:
            Log::info("desktop host: ", r.method,
                      r.kind == OverlayKind::RewardedVideo ? " closed before the end; no reward" : " closed");
            break;
    }
}

}  // namespace moto
