// What a new player meets first on every track: holding the gas, maybe a steering button, until the bike
// flies off somewhere. Every fall is caught: the fade, the revival offer and, at the second fall, the
// failure follow within seconds, and the bike never drops far below the track with the ride going on.
#include "RideSession.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/RideVehicle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace moto::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const std::string kAssets = std::string(MOTO_SOURCE_DIR) + "/assets";
const std::string kPanel = "Canvas/GamePlayPanel/";

/// Metres under the track's lowest solid piece where no road is: a bike there has left the track.
constexpr float kOffTrack = 1.5f;
/// Game seconds the fall handling may take to start once the bike is under the track, and then to
/// offer the revival or fail the ride.
constexpr float kCatchWithin = 3.0f;
constexpr float kOfferWithin = 5.0f;

/// The lowest of the solid pieces of the track being ridden (the valley far below aside): nothing
/// under it carries the bike.
float lowestPieceOf(Engine& engine, int track) {
    const std::string root = "Track" + std::to_string(track);
    float lowest = 0.0f;
    for (const Collider* c : engine.findObjectsOfType<Collider>()) {
        if (c->isTrigger() || !c->gameObject().activeInHierarchy() || c->gameObject().name() == "Valley")
            continue;
        const GameObject* top = &c->gameObject();
        while (top->parent()) top = top->parent();
        if (top->name() == root) lowest = std::min(lowest, c->transform().position().y);
    }
    return lowest;
}

/// A naive player's ride: the buttons held from the start, pressed again whenever the riding screen
/// comes back, the free revival taken. Records whatever goes wrong with the falls.
class NaiveRide {
public:
    NaiveRide(RideSession& session, int track, std::vector<std::string> held)
        : session_(session), track_(track), held_(std::move(held)) {}

    void ride(float gameSeconds) {
        game_ = session_.game();
        floor_ = lowestPieceOf(session_.engine, track_);
        press();
        const int frames = static_cast<int>(gameSeconds / kDt);
        for (int i = 0; i < frames && !over_; ++i) {
            session_.frame(kDt);
            watch(static_cast<float>(i) * kDt);
        }
    }

    std::string summary() const { return summary_; }

private:
    GameObject* object(const std::string& path) const { return session_.engine.findByPath(path); }
    bool shown(const std::string& path) const {
        const GameObject* o = object(path);
        return o && o->activeInHierarchy();
    }
    float fade() const {
        const GameObject* o = object("Canvas/FadePanel");
        const Image* image = o && o->activeInHierarchy() ? o->getComponent<Image>() : nullptr;
        return image ? image->color.a : 0.0f;
    }
    /// Lays a finger on each held button, lifting any that was on it before (a hidden button forgets
    /// its press).
    void press() {
        for (const std::string& name : held_) {
            if (GameObject* button = object(kPanel + name)) {
                (void)session_.events.release(*button);
                const std::string refused = session_.events.hold(*button);
                EXPECT_TRUE(refused.empty()) << refused;
            }
        }
    }
    void note(const char* what, float t) {
        char line[96];
        std::snprintf(line, sizeof line, "%s%s %.1f s", summary_.empty() ? "" : ", ", what, t);
        summary_ += line;
    }

    void watch(float t) {
        const glm::vec3 at = session_.vehicle()->rideComponent().transform().position();
        const bool handling =
            GameManager::isTrigger || game_->IsLevelFail || shown("Canvas/RevivalPanel") || fade() > 0.01f;
        if (game_->IsLevelComplete) {
            note("finished", t);
            over_ = true;
            return;
        }
        if (game_->IsLevelFail) {
            note("failed", t);
            if (fallAt_) {
                EXPECT_LE(t - *fallAt_, kOfferWithin) << "the failure came late after the second fall";
            }
            over_ = true;
            return;
        }
        // Under the track: the fall handling starts soon, wherever the bike left the road.
        if (at.y < floor_ - kOffTrack && !handling) {
            if (!underSince_) underSince_ = t;
            if (t - *underSince_ > kCatchWithin) {
                ADD_FAILURE() << "the bike fell off the track at " << *underSince_ << " s and is at (" << at.x
                              << ", " << at.y << ", " << at.z << ") " << t
                              << " s into the ride with no fade, "
                              << "the lowest piece of the track lying at " << floor_;
                over_ = true;
            }
            return;
        }
        underSince_.reset();
        if (handling && !fallAt_) {
            fallAt_ = t;
            note("fell", t);
        }
        if (!fallAt_) return;
        if (shown("Canvas/RevivalPanel")) {
            if (!offered_) note("revival offered", t);
            offered_ = true;
            // The player reads the offer for a moment, then takes it.
            if (t - *fallAt_ > 3.0f) {
                if (GameObject* revive = object("Canvas/RevivalPanel/onchanceReviveBtn")) {
                    const std::string refused = session_.events.tap(*revive);
                    EXPECT_TRUE(refused.empty()) << refused;
                }
            }
        } else if (!offered_ && t - *fallAt_ > kOfferWithin) {
            ADD_FAILURE() << "no revival offer " << t - *fallAt_ << " s after the fall at " << *fallAt_
                          << " s";
            over_ = true;
        }
        if (offered_ && !handling && shown("Canvas/GamePlayPanel")) {
            note("riding again", t);
            fallAt_.reset();
            offered_ = false;
            press();
        }
    }

    RideSession& session_;
    int track_;
    std::vector<std::string> held_;
    GameManager* game_ = nullptr;
    float floor_ = 0.0f;
    std::optional<float> underSince_;
    std::optional<float> fallAt_;
    bool offered_ = false;
    bool over_ = false;
    std::string summary_;
};

TEST(Falls, NaiveRidesOnEveryTrackAreAlwaysCaught) {
    struct Inputs {
        const char* name;
        std::vector<std::string> held;
    };
    const Inputs inputs[] = {
        {"gas", {"GasInput"}},
        {"gas and left", {"GasInput", "LeftSteerInput"}},
        {"gas and right", {"GasInput", "RightSteerInput"}},
    };
    for (int track = 1; track <= 6; ++track) {
        for (const Inputs& in : inputs) {
            SCOPED_TRACE(testing::Message() << "track " << track << ", " << in.name);
            RideSession session(kAssets);
            std::string error;
            // The bikes in turn, so that the fastest ones fly off too.
            ASSERT_TRUE(session.start(track, (track - 1) % 4, error)) << error;
            session.frame(kDt);
            NaiveRide ride(session, track, in.held);
            ride.ride(60.0f);
            std::printf("track %d, %s: %s\n", track, in.name, ride.summary().c_str());
        }
    }
}

}  // namespace
}  // namespace moto::test
