// The rider bot: route progress, the speed to keep, the point to aim at and the buttons to hold.
#include "RiderBot.h"

#include "RideSession.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/BikeFraming.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/RideVehicle.h"
#include "riding/BarrelsExplosion.h"
#include "riding/InputEvents.h"
#include "riding/Limit_rotation.h"
#include "riding/RotateObject.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace moto {
namespace {

constexpr const char* kButtonPaths[] = {
    "Canvas/GamePlayPanel/GasInput",       "Canvas/GamePlayPanel/BackInput",
    "Canvas/GamePlayPanel/LeftSteerInput", "Canvas/GamePlayPanel/RightSteerInput",
    "Canvas/GamePlayPanel/Shift",
};

/// Metres per second to the speed reading and back.
constexpr float kReading = MotorbikeController::kSpeedFactor;
/// The ridden bike's speed in the reading's unit, whichever controller it has.
float reading(const RideVehicle& bike) {
    return bike.rideSpeedKmh() / 3.6f * kReading;
}
/// The braking the bot plans with (m/s^2): well within what the ramping brake button gives.
constexpr float kPlannedBraking = 3.0f;
/// How far ahead the bot looks for slower stretches (m).
constexpr float kSpeedHorizon = 160.0f;
/// Wheel base of the bikes, for the steering angle a bend needs (m).
constexpr float kWheelBase = 1.5f;

/// Whether a solid collider belongs to something a careful rider keeps clear of: a hurdle, a barrel,
/// a pendulum, a spinning beam or a swinging gate (the see-saw swings too, but it is ridden on).
bool isObstacle(const Collider& collider) {
    if (collider.isTrigger()) return false;
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent()) {
        if (o->compareTag("Hurdle") || o->compareTag("pendolum") || o->getComponent<BarrelsExplosion>())
            return true;
        if (o->getComponent<RotateObject>() && !o->compareTag("tyre")) return true;
        if (const Limit_rotation* swing = o->getComponent<Limit_rotation>(); swing && swing->Y) return true;
    }
    return false;
}

/// How far the bike's frame is from the nearest obstacle still standing: from the obstacle's box or
/// ball to the bike's centre, less half the frame's length.
float clearance(const RideVehicle& bike, const std::vector<const Collider*>& obstacles,
                const Collider*& which) {
    constexpr float kHalfFrame = 0.75f;
    float nearest = 1e9f;
    const glm::vec3 at = bike.rideComponent().transform().position();
    for (const Collider* c : obstacles) {
        if (!c->gameObject().activeInHierarchy()) continue;
        const glm::vec3 local = c->transform().inverseTransformPoint(at) - c->center();
        float gap = 0.0f;
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            gap = glm::length(glm::max(glm::abs(local) - box->size() * 0.5f, glm::vec3(0.0f)));
        } else if (const auto* ball = dynamic_cast<const SphereCollider*>(c)) {
            gap = std::max(0.0f, glm::length(local) - ball->radius());
        } else {
            continue;
        }
        if (gap - kHalfFrame < nearest) {
            nearest = gap - kHalfFrame;
            which = c;
        }
    }
    return nearest;
}

/// Counts the frame against the view shown when the bike is not wholly in its safe area, or when its
/// camera stands inside the bike or a piece.
void watch(const RideVehicle& bike, const std::vector<Handle<Collider>>& solids,
           const RideButtonPanel* panel, BotRide& result, double at) {
    const Camera* shown = BikeFraming::shownCamera(bike.rideObject());
    const auto note = [&](std::string& first) {
        if (!first.empty()) return;
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, " at %.2f s", at);
        first = (shown ? shown->gameObject().path() : std::string("no camera")) + stamp;
    };
    const std::vector<glm::vec4> blocked = panel ? BikeFraming::buttonRects(*panel) : std::vector<glm::vec4>{};
    if (!shown || !BikeFraming::bikeInSafeArea(*shown, bike, blocked)) {
        ++result.outOfFrameFrames;
        note(result.firstOutOfFrame);
    }
    if (shown && BikeFraming::insideGeometry(bike, solids, shown->transform().position())) {
        ++result.insideGeometryFrames;
        note(result.firstInsideGeometry);
    }
}

}  // namespace

RiderBot::RiderBot(RideSession& session, const TrackRoute& route, std::optional<HumanLimits> human)
    : session_(session), route_(route), waited_(route.points.size(), false), human_(human),
      random_(human ? human->seed : 1u) {
    for (int b = 0; b < kButtons; ++b)
        buttons_[b] = Handle<GameObject>(session_.engine.findByPath(kButtonPaths[b]));
    if (human_) reaction_ = std::max(0.0f, human_->reaction + human_->reactionSpread * (2.0f * uniform() - 1.0f));
}

float RiderBot::uniform() {
    // The top 24 bits: the same numbers from one seed with any standard library.
    return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

RiderBot::Seen RiderBot::look(const Seen& now) {
    if (!human_) return now;
    seen_.push_back(now);
    while (seen_.size() > 1 && seen_[1].time <= now.time - reaction_) seen_.pop_front();
    Seen then = seen_.front();
    if (now.time >= misjudgedUntil_) {
        misjudged_ = human_->speedError * (2.0f * uniform() - 1.0f);
        misjudgedUntil_ = now.time + 2.0 + 3.0 * uniform();
    }
    then.speed *= 1.0f + misjudged_;
    return then;
}

void RiderBot::resume() {
    for (int b = 0; b < kButtons; ++b) {
        set(static_cast<Button>(b), false);
        down_[b] = false;
    }
    seen_.clear();
    nextTap_ = -1.0;
    brakeDrawn_ = false;
    stoppedSince_ = backUntil_ = -1.0;
    blindRidden_ = -1.0f;
    // Put back at a save point behind where it fell: the nearest stretch of the route so far.
    const auto& p = route_.points;
    const RideVehicle* bike = session_.vehicle();
    if (!bike || p.size() < 2) return;
    const glm::vec3 at3 = bike->rideComponent().transform().position();
    const glm::vec2 at(at3.x, at3.z);
    std::size_t best = 0;
    float nearest = 1e30f;
    for (std::size_t i = 0; i + 1 < p.size() && i <= segment_; ++i) {
        const glm::vec2 a = p[i].at, b = p[i + 1].at;
        const float length2 = glm::dot(b - a, b - a);
        const float t = length2 > 1e-6f ? std::clamp(glm::dot(at - a, b - a) / length2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(a + (b - a) * t - at);
        if (d < nearest) {
            nearest = d;
            best = i;
        }
    }
    segment_ = best;
    for (std::size_t j = best + 1; j < waited_.size(); ++j) waited_[j] = false;
}

void RiderBot::set(Button button, bool down) {
    if (down_[button] == down) return;
    GameObject* object = buttons_[button].get();
    if (!object) return;
    const std::string refused = down ? session_.events.hold(*object) : session_.events.release(*object);
    down_[button] = refused.empty() ? down : false;
}

float RiderBot::input(Button button) const {
    GameObject* object = buttons_[button].get();
    const InputEvents* events = object ? object->getComponent<InputEvents>() : nullptr;
    return events ? events->input : 0.0f;
}

bool RiderBot::waiting(std::size_t point) const {
    return point < route_.points.size() && !route_.points[point].waitFor.empty() && !waited_[point];
}

void RiderBot::advance(glm::vec2 position) {
    const auto& p = route_.points;
    while (segment_ + 1 < p.size() && !waiting(segment_ + 1)) {
        const glm::vec2 a = p[segment_].at, b = p[segment_ + 1].at;
        const glm::vec2 along = b - a;
        const float length2 = glm::dot(along, along);
        const float t = length2 > 1e-6f ? glm::dot(position - a, along) / length2 : 1.0f;
        if (t < 1.0f) break;
        ++segment_;
        if (p[segment_].blind > 0.0f) {
            blindFrom_ = segment_;
            blindRidden_ = 0.0f;
            return;
        }
    }
}

float RiderBot::targetSpeed(glm::vec2 position) const {
    const auto& p = route_.points;
    // Round a loop: its speed all the way.
    if (blindRidden_ >= 0.0f) return p[blindFrom_].speed;
    float target = p[segment_].speed;
    if (segment_ + 1 >= p.size() || p[segment_].keep) return target;
    // Along the route: past a stop's point the room to it is none.
    const glm::vec2 a = p[segment_].at, b = p[segment_ + 1].at;
    const float length = glm::length(b - a);
    float distance = length > 1e-3f ? glm::dot(b - position, (b - a) / length) : 0.0f;
    for (std::size_t j = segment_ + 1; j < p.size() && distance < kSpeedHorizon; ++j) {
        const float there = waiting(j) ? 0.0f : p[j].speed / kReading;
        // A stop is planned short of its point: the brake button takes a while to bite.
        const float room = std::max(0.0f, distance - (waiting(j) ? 2.5f : 0.0f));
        target = std::min(target, kReading * std::sqrt(there * there + 2.0f * kPlannedBraking * room));
        // Nothing after a kicker can be braked for before it.
        if (waiting(j) || p[j].keep) break;
        // A loop's way out lies beside its way in, but the ride between them is the loop's length.
        if (j + 1 < p.size()) distance += std::max(glm::length(p[j + 1].at - p[j].at), p[j].blind);
    }
    return target;
}

glm::vec2 RiderBot::aimPoint(glm::vec2 position, float ahead) const {
    const auto& p = route_.points;
    if (segment_ + 1 >= p.size()) return p.back().at;
    const glm::vec2 a = p[segment_].at, b = p[segment_ + 1].at;
    const float length2 = glm::dot(b - a, b - a);
    const float t = length2 > 1e-6f ? std::clamp(glm::dot(position - a, b - a) / length2, 0.0f, 1.0f) : 1.0f;
    glm::vec2 from = a + (b - a) * t;
    glm::vec2 direction = length2 > 1e-6f ? glm::normalize(b - a) : glm::vec2(0.0f, -1.0f);
    for (std::size_t j = segment_ + 1; j < p.size(); ++j) {
        // Through a loop the route is no line on the ground: aim straight on through its way in.
        if (p[j].blind > 0.0f) return from + direction * ahead;
        const float left = glm::length(p[j].at - from);
        if (left >= ahead) return from + (p[j].at - from) * (ahead / left);
        ahead -= left;
        if (left > 1e-3f) direction = (p[j].at - from) / left;
        from = p[j].at;
    }
    return from;
}

void RiderBot::steer(float wanted, float steering) {
    constexpr float kDead = 0.02f;
    if (wanted > kDead) {
        // Right: hold right; a press of left takes the steering toward nothing while it is held (left
        // wins), so pressing left whenever the bike steers more than wanted trims the right button's
        // ramped value down. A long press of left would start to steer left: it is pressed afresh.
        set(Right, true);
        const bool trim = steering > wanted + 0.02f;
        if (down_[Left] && (!trim || input(Left) < -0.05f)) {
            set(Left, false);
        } else if (!down_[Left] && trim) {
            set(Left, true);
        }
    } else if (wanted < -kDead) {
        // Left wins over right while held: hold left while its ramp is short of what is wanted, and
        // let go (back to nothing) when it has gone past.
        set(Right, false);
        if (down_[Left]) {
            if (input(Left) < 2.0f * wanted - 0.03f) set(Left, false);
        } else {
            set(Left, true);
        }
    } else {
        set(Left, false);
        set(Right, false);
    }
}

void RiderBot::drive() {
    RideVehicle* bike = session_.vehicle();
    const auto& p = route_.points;
    if (!bike || p.empty()) return;
    const Transform& t = bike->rideComponent().transform();
    const glm::vec3 at = t.position();
    const glm::vec3 forward3 = t.forward();
    Seen real;
    // A human's clock runs in real seconds: a slowed stunt gives it more time to react.
    real.time = session_.engine.time().unscaledTime();
    real.position = {at.x, at.z};
    real.height = at.y;
    glm::vec2 flat(forward3.x, forward3.z);
    real.heading = glm::length(flat) > 1e-3f ? glm::normalize(flat) : glm::vec2(0.0f, -1.0f);
    real.speed = reading(*bike);
    real.grounded = bike->rideGrounded();
    const Seen seen = look(real);
    position_ = seen.position;
    height_ = seen.height;
    const glm::vec2 forward = seen.heading;
    heading_ = forward;
    speed_ = seen.speed;
    grounded_ = seen.grounded;
    const float metresPerSecond = speed_ / kReading;

    if (blindRidden_ >= 0.0f) {
        blindRidden_ += metresPerSecond * session_.engine.time().deltaTime();
        if (blindRidden_ >= p[blindFrom_].blind) {
            blindRidden_ = -1.0f;
            segment_ = std::min(blindFrom_ + 1, p.size() - 1);
        }
    }
    if (blindRidden_ < 0.0f) advance(position_);
    for (std::size_t j = segment_ + 1; j < p.size() && j <= segment_ + 2; ++j) {
        if (!waiting(j)) continue;
        const GameObject* object = session_.engine.findByPath(p[j].waitFor);
        if (object && object->transform().localPosition().y >= p[j].waitHeight) waited_[j] = true;
    }

    if (human_) {
        // Stopped against a kerb or a wall with the gas on, a human lets go and backs off with the brake
        // button (which reverses at a standstill), steering so that the nose swings toward the road
        // ahead, then rides on.
        constexpr double kStoppedFor = 3.0, kBackFor = 2.0;
        if (real.time < backUntil_) {
            for (Button b : {Gas, Nitro}) set(b, false);
            set(Brake, true);
            set(Left, backLeft_);
            set(Right, !backLeft_);
            return;
        }
        if (real.speed < 2.0f && !waiting(segment_ + 1)) {
            if (stoppedSince_ < 0.0) stoppedSince_ = real.time;
        } else {
            stoppedSince_ = -1.0;
        }
        if (stoppedSince_ >= 0.0 && real.time - stoppedSince_ > kStoppedFor && segment_ + 1 < p.size()) {
            stoppedSince_ = -1.0;
            backUntil_ = real.time + kBackFor;
            // Backing, the nose swings the other way from the steering.
            const glm::vec2 along = p[segment_ + 1].at - p[segment_].at;
            backLeft_ = glm::dot(along, glm::vec2(-real.heading.y, real.heading.x)) > 0.0f;
            return;
        }
    }
    // Speed: gas below the target, coast around it, brake well above it (but never so slow that the
    // brake button would reverse).
    target_ = targetSpeed(position_);
    const float over = speed_ - target_;
    const bool gas = down_[Gas] ? over < 1.0f : over < -2.0f;
    // No braking on a kicker, in the air or on a landing: the bike would pitch or slide.
    // A standstill is felt at once, however late or wrong the speed is judged.
    const bool rolling = metresPerSecond > 1.3f && real.speed / kReading > 1.3f;
    bool brake = !gas && !p[segment_].keep && rolling && (down_[Brake] ? over > 2.0f : over > 5.0f);
    if (human_) {
        // Now and then a human sees the need to brake a moment late.
        if (!brake) {
            brakeDrawn_ = false;
        } else if (!down_[Brake]) {
            if (!brakeDrawn_) {
                brakeDrawn_ = true;
                brakeFrom_ = real.time + (uniform() < human_->lateBrakeChance ? human_->lateBrake : 0.0);
            }
            if (real.time < brakeFrom_) brake = false;
        }
    }
    set(Gas, gas);
    set(Brake, brake);
    set(Nitro, gas && grounded_ && p[segment_].nitro);

    // Steering: only with wheels on the ground, never in the air or round a loop.
    const bool handsOff = blindRidden_ >= 0.0f || !grounded_ || p[segment_].air;
    if (handsOff) {
        wantedSteer_ = 0.0f;
    } else {
        // A human, slower to answer, looks further ahead, which keeps a late hand from weaving.
        const float ahead = std::clamp(4.0f + 0.6f * metresPerSecond, 6.0f, 24.0f) * (human_ ? 1.5f : 1.0f);
        const glm::vec2 to = aimPoint(position_, ahead) - position_;
        const float distance = std::max(glm::length(to), 1.0f);
        const glm::vec2 right(-forward.y, forward.x);
        const float alpha = std::atan2(glm::dot(to, right), glm::dot(to, forward));
        // Turned right round (after a spin): full lock toward the route, not the nothing that sin gives.
        const float bend =
            std::abs(alpha) > glm::radians(60.0f) ? std::copysign(1.0f, alpha) : std::sin(alpha);
        const float curvature = 2.0f * bend / distance;
        const float wheel = glm::degrees(std::atan(kWheelBase * curvature));
        const BikeHandling& h = bike->rideHandling();
        const float most =
            glm::mix(h.maxSteerAngle, h.highSpeedSteerAngle, std::clamp(speed_ / 100.0f, 0.0f, 1.0f));
        wantedSteer_ = std::clamp(wheel / std::max(most, 1.0f), -1.0f, 1.0f);
    }
    if (!human_) {
        steer(wantedSteer_, bike->rideSteer());
    } else if (real.time >= nextTap_) {
        // A human steers in taps: a press or a let-go lasts a while, however little was wanted.
        const bool left = down_[Left], right = down_[Right];
        steer(wantedSteer_, bike->rideSteer());
        if (down_[Left] != left || down_[Right] != right)
            nextTap_ = real.time + human_->tap * (0.8f + 0.6f * uniform());
    }
}

std::string RiderBot::describe() const {
    // Where the bike is against its segment of the route: metres to the right, degrees off its heading.
    float off = 0.0f, yaw = 0.0f;
    const auto& p = route_.points;
    if (segment_ + 1 < p.size()) {
        const glm::vec2 a = p[segment_].at, b = p[segment_ + 1].at;
        const glm::vec2 along = glm::length(b - a) > 1e-3f ? glm::normalize(b - a) : glm::vec2(0.0f, -1.0f);
        const glm::vec2 right(-along.y, along.x);
        off = glm::dot(position_ - a, right);
        yaw = glm::degrees(std::atan2(glm::dot(heading_, right), glm::dot(heading_, along)));
    }
    char line[240];
    std::snprintf(
        line, sizeof line,
        "at (%7.1f %5.1f %7.1f) way %3zu off %+5.1f yaw %+5.1f speed %5.1f target %5.1f steer %+.2f "
        "%s%s%s%s%s%s",
        position_.x, height_, position_.y, segment_, off, yaw, speed_, target_, wantedSteer_,
        down_[Gas] ? "G" : "-", down_[Brake] ? "B" : "-", down_[Left] ? "L" : "-", down_[Right] ? "R" : "-",
        down_[Nitro] ? "N" : "-", grounded_ ? "" : " air");
    return line;
}

BotRide RiderBot::rideAsHuman(const std::string& assetsDir, const TrackRoute& route, int bike, float dt,
                              const HumanLimits& human, std::ostream* trace) {
    RideSession session(assetsDir);
    BotRide result;
    if (!session.start(route.track, bike, result.why)) return result;
    session.frame(dt);
    RiderBot bot(session, route, human);
    const auto wallStart = std::chrono::steady_clock::now();
    const auto shown = [&](const char* path) {
        const GameObject* o = session.engine.findByPath(path);
        return o && o->activeInHierarchy();
    };
    const auto fading = [&] {
        const GameObject* o = session.engine.findByPath("Canvas/FadePanel");
        const Image* image = o && o->activeInHierarchy() ? o->getComponent<Image>() : nullptr;
        return image && image->color.a > 0.01f;
    };
    // Counted in frames: the revival offer stops the game's clock.
    long frame = 0;
    double slowSince = 0.0, lastTrace = -1.0, fellAt = 0.0;
    bool down = false;
    // Put back at a save point, a ride takes longer than a careful rider's.
    const double limit = 2.0 * route.limit;
    for (;; ++frame) {
        const double now = static_cast<double>(frame) * dt;
        result.seconds = now;
        const GameManager* game = session.game();
        if (game->IsLevelComplete) {
            result.finished = true;
            result.why.clear();
            break;
        }
        const auto fell = [&] {
            ++result.falls;
            if (const RideVehicle* b = session.vehicle()) {
                const glm::vec3 at = b->rideComponent().transform().position();
                result.fallPlaces.emplace_back(at.x, at.z);
            }
        };
        if (game->IsLevelFail) {
            // The second fall fails the ride at once, with no offer.
            if (!down) fell();
            result.why = "failed";
            break;
        }
        if (now > limit) {
            result.why = "out of time";
            break;
        }
        const bool handling = GameManager::isTrigger || shown("Canvas/RevivalPanel") || fading();
        if (handling && !down) {
            down = true;
            fell();
            fellAt = now;
            result.why = "fell";
        }
        if (down) {
            slowSince = now;
            // The offer is read for a moment, then taken.
            if (shown("Canvas/RevivalPanel") && now - fellAt > 1.0) {
                if (GameObject* revive = session.engine.findByPath("Canvas/RevivalPanel/onchanceReviveBtn"))
                    (void)session.events.tap(*revive);
            }
            if (!handling && shown("Canvas/GamePlayPanel")) {
                down = false;
                bot.resume();
            } else if (now - fellAt > 30.0) {
                result.why = "no revival";
                break;
            }
        } else {
            const RideVehicle* b = session.vehicle();
            if (!b || reading(*b) > 3.0f || bot.waiting(bot.progress() + 1)) slowSince = now;
            if (now - slowSince > 10.0) {
                result.why = "stuck";
                break;
            }
            bot.drive();
        }
        if (trace && now - lastTrace >= 0.1) {
            lastTrace = now;
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "%6.2f ", now);
            *trace << stamp << (down ? "down " : "") << bot.describe() << '\n';
        }
        session.frame(dt);
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

BotRide RiderBot::ride(const std::string& assetsDir, const TrackRoute& route, int bike, float dt,
                       std::ostream* trace, bool watchCamera) {
    RideSession session(assetsDir);
    return ride(session, route, bike, dt, {}, trace, watchCamera);
}

BotRide RiderBot::ride(RideSession& session, const TrackRoute& route, int bike, float dt,
                       const std::function<void()>& afterFrame, std::ostream* trace, bool watchCamera) {
    BotRide result;
    if (!session.start(route.track, bike, result.why)) return result;
    session.frame(dt);  // the created and started hooks of the whole scene
    RiderBot bot(session, route);
    const auto wallStart = std::chrono::steady_clock::now();
    const auto wallSoFar = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };
    std::vector<const Collider*> obstacles;
    for (const Collider* c : session.engine.findObjectsOfType<Collider>()) {
        if (isObstacle(*c)) obstacles.push_back(c);
    }
    const RideVehicle* ridden = session.vehicle();
    const std::vector<Handle<Collider>> solids = ridden && watchCamera
                                                     ? BikeFraming::solidsBesides(session.engine, *ridden)
                                                     : std::vector<Handle<Collider>>{};
    const RideButtonPanel* panel = session.engine.findObjectOfType<RideButtonPanel>();
    const double start = session.engine.time().time();
    double slowSince = start, lastTrace = -1.0;
    for (;;) {
        const double now = session.engine.time().time();
        result.seconds = now - start;
        const GameManager* game = session.game();
        if (game->IsLevelComplete) {
            result.finished = true;
            result.wallSeconds = wallSoFar();
            return result;
        }
        if (GameManager::isTrigger || GameManager::Chance != 1) {
            result.why = "fell";
            result.wallSeconds = wallSoFar();
            return result;
        }
        if (game->IsLevelFail) {
            result.why = "failed";
            result.wallSeconds = wallSoFar();
            return result;
        }
        if (result.seconds > route.limit) {
            result.why = "out of time";
            result.wallSeconds = wallSoFar();
            return result;
        }
        const RideVehicle* b = session.vehicle();
        const bool waitingHere = bot.waiting(bot.progress() + 1);
        if (!b || reading(*b) > 3.0f || waitingHere) slowSince = now;
        if (now - slowSince > 10.0) {
            result.why = "stuck";
            result.wallSeconds = wallSoFar();
            return result;
        }
        if (b) {
            const Collider* near = nullptr;
            const float gap = clearance(*b, obstacles, near);
            if (gap < result.closestObstacle && near) {
                result.closestObstacle = gap;
                result.closestObstacleName = near->gameObject().path();
            }
        }
        bot.drive();
        if (trace && now - lastTrace >= 0.1) {
            lastTrace = now;
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "%6.2f ", result.seconds);
            *trace << stamp << bot.describe() << '\n';
        }
        session.frame(dt);
        if (afterFrame) afterFrame();
        if (b && watchCamera) watch(*b, solids, panel, result, session.engine.time().time() - start);
    }
}

}  // namespace moto
