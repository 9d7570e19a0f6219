// A rider that follows a track's route with the on-screen riding buttons only, as a player holds them.
#pragma once

#include "TrackRoute.h"
#include "platform/core/Handle.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <random>
#include <string>

namespace moto {

class GameObject;
class InputEvents;
class RideSession;

/// How one ride ended.
struct BotRide {
    bool finished = false;
    /// Game seconds from the start to the finish line (or to the end of the ride).
    double seconds = 0.0;
    /// Why it did not finish: "fell", "failed", "stuck", "out of time" or a load error.
    std::string why;
    /// Wall-clock seconds the ride took, without loading the scene.
    double wallSeconds = 0.0;
    /// The nearest the bike's frame came to an obstacle: a hurdle, a barrel, a pendulum, a spinning beam
    /// or a swinging gate (metres; large when there is none).
    float closestObstacle = 1e9f;
    std::string closestObstacleName;
    /// When the camera was watched: frames in which the bike's bounds were not all inside the safe area (the screen less the
    /// riding buttons) of the view shown, and frames in which that view's camera stood inside the
    /// bike or a solid piece; the first of each, as "camera at seconds".
    int outOfFrameFrames = 0;
    int insideGeometryFrames = 0;
    std::string firstOutOfFrame;
    std::string firstInsideGeometry;
    /// Falls into the catch volume; after the first the free revival is taken and the ride goes on.
    int falls = 0;
    /// Where the bike was as each fall began (world x, z).
    std::vector<glm::vec2> fallPlaces;
};

/// A human rider's limits, drawn afresh for each ride from `seed`: it reacts to what it saw a moment
/// ago, steers in taps of the buttons rather than trimming them, misjudges its speed and now and then
/// brakes late.
struct HumanLimits {
    std::uint32_t seed = 1;
    /// Seconds from seeing to pressing: each ride draws one within `reaction` ± `reactionSpread`.
    float reaction = 0.25f;
    float reactionSpread = 0.05f;
    /// Seconds a steering press or let-go lasts at least.
    float tap = 0.18f;
    /// The most the speed is misjudged by, as a share of it; the misjudgement is drawn again every
    /// few seconds.
    float speedError = 0.15f;
    /// The share of brakings begun late, and by how many seconds.
    float lateBrakeChance = 0.15f;
    float lateBrake = 0.5f;
};

/// Each frame it reads the bike (place, heading, speed, wheels on the ground) and the route, and
/// holds or lets go of gas, brake, left, right and nitro. Steering aims at a point a little ahead on
/// the route; to the right it holds the right button and taps left to take off some of it (left
/// wins while held), to the left it holds left and lets go when it has too much. Gas and brake keep
/// the route's speed, braking early enough for a slower stretch or a stop ahead.
class RiderBot {
public:
    RiderBot(RideSession& session, const TrackRoute& route, std::optional<HumanLimits> human = std::nullopt);

    /// Presses and releases the buttons for the next frame.
    void drive();
    /// The way point the bike is heading from.
    std::size_t progress() const { return segment_; }
    /// One line of what the bot sees and does, for traces.
    std::string describe() const;

    /// A whole ride at a fixed frame time, headless: on `bike`, following `route`, until the finish,
    /// a fall or the route's time limit; with `trace` a line every tenth of a second; with
    /// `watchCamera` the camera counts of BotRide (which cost a third of the ride's time).
    static BotRide ride(const std::string& assetsDir, const TrackRoute& route, int bike, float dt,
                        std::ostream* trace = nullptr, bool watchCamera = false);
    /// The same in a session made by the caller (one with a window, say), calling `afterFrame` after
    /// each frame.
    static BotRide ride(RideSession& session, const TrackRoute& route, int bike, float dt,
                        const std::function<void()>& afterFrame, std::ostream* trace = nullptr,
                        bool watchCamera = false);
    /// A ride with a human's limits: a fall does not end it; the bot waits for the revival offer,
    /// takes it and rides on from where the bike is put back, until the finish, the failure that a
    /// second fall brings, the time limit or being stuck. `finished` is set when it reaches the
    /// finish line, revived or not.
    static BotRide rideAsHuman(const std::string& assetsDir, const TrackRoute& route, int bike, float dt,
                               const HumanLimits& human, std::ostream* trace = nullptr);
    /// After the bike was put back (a revival): lets go of every button and takes up the route at
    /// the way point nearest the bike.
    void resume();

private:
    enum Button { Gas, Brake, Left, Right, Nitro, kButtons };

    void set(Button button, bool down);
    float input(Button button) const;
    void advance(glm::vec2 position);
    float targetSpeed(glm::vec2 position) const;
    glm::vec2 aimPoint(glm::vec2 position, float ahead) const;
    /// `steering` is the bike's own smoothed steering now.
    void steer(float wanted, float steering);
    bool waiting(std::size_t point) const;
    /// What the rider sees of the bike at one moment.
    struct Seen {
        double time = 0.0;
        glm::vec2 position{0.0f};
        float height = 0.0f;
        glm::vec2 heading{0.0f, -1.0f};
        float speed = 0.0f;
        bool grounded = false;
    };
    /// What the rider goes by now: the bike as it is, or for a human as it was a reaction time ago,
    /// its speed misjudged.
    Seen look(const Seen& now);
    float uniform();

    RideSession& session_;
    const TrackRoute& route_;
    std::array<Handle<GameObject>, kButtons> buttons_;
    std::array<bool, kButtons> down_{};
    std::size_t segment_ = 0;
    // The hands-off stretch being ridden: from which point, and the distance ridden since.
    std::size_t blindFrom_ = 0;
    float blindRidden_ = -1.0f;
    std::vector<bool> waited_;
    float wantedSteer_ = 0.0f;
    float target_ = 0.0f;
    float speed_ = 0.0f;
    bool grounded_ = false;
    glm::vec2 position_{0.0f};
    float height_ = 0.0f;
    glm::vec2 heading_{0.0f, -1.0f};

    std::optional<HumanLimits> human_;
    std::mt19937 random_;
    std::deque<Seen> seen_;
    float reaction_ = 0.0f;
    float misjudged_ = 0.0f;
    double misjudgedUntil_ = -1.0;
    double nextTap_ = -1.0;
    // A braking that starts late: until when it waits, and whether this one was drawn already.
    double brakeFrom_ = -1.0;
    bool brakeDrawn_ = false;
    // Stopped against something: since when, and until when it backs off.
    double stoppedSince_ = -1.0;
    double backUntil_ = -1.0;
    bool backLeft_ = false;
};

}  // namespace moto
