// The whole game against the floor Bullet sets: the rider bot rides the busiest track for a minute of
// game time through the whole game headless, then Bullet alone steps the same world with the same
// inputs. Under callgrind (bench/run) the two parts are dumped as "game" and "raw" for their
// instruction counts; run alone it prints their wall times and the ratio.
#include "Figures.h"
#include "RideSession.h"
#include "RiderBot.h"
#include "TrackRoute.h"
#include "gameplay/GameManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/MotorbikeController.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace moto {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRideSeconds = 60.0f;
constexpr int kFrames = static_cast<int>(kRideSeconds / kFrame);
// The track with the most moving pieces: pendulums, the see-saw, the lift, swinging gates.
constexpr int kBusiestTrack = 6;
constexpr int kBike = 0;
// Rays of unlimited length stop this far away, as the engine's do.
constexpr float kFarRay = 1e5f;

using Clock = std::chrono::steady_clock;

const TrackRoute* busiestRoute() {
    static const std::vector<TrackRoute> routes = [] {
        std::string error;
        auto r = TrackRoute::load(MOTO_ROUTES_FILE, error);
        if (!r) std::fprintf(stderr, "%s\n", error.c_str());
        return r ? *r : std::vector<TrackRoute>{};
    }();
    for (const TrackRoute& r : routes) {
        if (r.track == kBusiestTrack) return &r;
    }
    return nullptr;
}

/// What the game handed Bullet for one body before a step: its pose, velocities and the forces the
/// controllers applied (gravity included).
struct BodyInput {
    int body;  // index among the world's moving bodies at the start
    btTransform pose;
    btVector3 linear, angular, force, torque;
    int activation;
};

struct StepInput {
    std::vector<BodyInput> bodies;
    std::vector<RayQuery> rays;  // cast by the game since the step before
};

/// The world's bodies that are not static, in the world's order: the same at the start of two
/// sessions loaded the same way.
std::vector<btRigidBody*> movingBodies(btDiscreteDynamicsWorld& world) {
    std::vector<btRigidBody*> out;
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btRigidBody* rb = btRigidBody::upcast(objects[i]);
        if (rb && !rb->isStaticObject()) out.push_back(rb);
    }
    return out;
}

/// One ride of the bot: its session, the bot and what it does each frame.
struct BotRideSession {
    RideSession session{MOTO_ASSETS_DIR};
    std::unique_ptr<RiderBot> bot;

    bool start(std::string& error) {
        const TrackRoute* route = busiestRoute();
        if (!route) {
            error = "no route for the busiest track";
            return false;
        }
        if (!session.start(kBusiestTrack, kBike, error)) return false;
        session.frame(kFrame);  // the created and started hooks of the whole scene
        bot = std::make_unique<RiderBot>(session, *route);
        return true;
    }
    /// The player's hands, which are not the game's work: the bot rides until the finish.
    void hands() {
        if (!session.game()->IsLevelComplete) bot->drive();
    }
    glm::vec3 bikePosition() const {
        MotorbikeController* b = session.bike();
        return b ? b->transform().position() : glm::vec3(0.0f);
    }
};

/// Records, at the start of each of Bullet's internal steps, what the game set up for it.
struct Recorder {
    std::unordered_map<const btRigidBody*, int> index;
    std::vector<StepInput> steps;
    std::vector<RayQuery> rays;
    int mostObjects = 0;
    int mostMoving = 0;

    static void preTick(btDynamicsWorld* world, btScalar) {
        auto* self = static_cast<Recorder*>(world->getWorldUserInfo());
        StepInput& step = self->steps.emplace_back();
        step.rays.swap(self->rays);
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        self->mostObjects = std::max(self->mostObjects, objects.size());
        int moving = 0;
        for (int i = 0; i < objects.size(); ++i) {
            const btRigidBody* rb = btRigidBody::upcast(objects[i]);
            if (!rb || rb->isStaticObject()) continue;
            ++moving;
            auto it = self->index.find(rb);
            if (it == self->index.end()) continue;  // added during the ride: not in the raw world
            step.bodies.push_back({it->second, rb->getWorldTransform(), rb->getLinearVelocity(),
                                   rb->getAngularVelocity(), rb->getTotalForce(), rb->getTotalTorque(),
                                   rb->getActivationState()});
        }
        self->mostMoving = std::max(self->mostMoving, moving);
    }
};

/// Bullet alone on the world of a fresh session: each step gets the recorded inputs, then the
/// recorded rays are cast and the world steps once, as the engine steps it.
struct RawReplay {
    std::vector<btRigidBody*> bodies;
    const StepInput* current = nullptr;
    // The bike's chassis among `bodies`, and the farthest Bullet alone carried it in one step from
    // where the game's own step had it: how alike the two worlds' work is.
    int chassis = -1;
    bool stepped = false;
    float drift = 0.0f;

    static void preTick(btDynamicsWorld* world, btScalar) {
        auto* self = static_cast<RawReplay*>(world->getWorldUserInfo());
        for (const BodyInput& in : self->current->bodies) {
            btRigidBody& rb = *self->bodies[static_cast<std::size_t>(in.body)];
            if (in.body == self->chassis && self->stepped)
                self->drift = std::max(self->drift, (rb.getWorldTransform().getOrigin() - in.pose.getOrigin()).length());
            rb.setWorldTransform(in.pose);
            rb.setLinearVelocity(in.linear);
            rb.setAngularVelocity(in.angular);
            rb.clearForces();
            rb.applyCentralForce(in.force);
            rb.applyTorque(in.torque);
            rb.forceActivationState(in.activation);
        }
    }

    void step(btDiscreteDynamicsWorld& world, const StepInput& in, float dt) {
        current = &in;
        for (const RayQuery& q : in.rays) {
            const glm::vec3 to = q.origin + glm::normalize(q.direction) * std::min(q.maxDistance, kFarRay);
            const btVector3 from(q.origin.x, q.origin.y, q.origin.z);
            btCollisionWorld::ClosestRayResultCallback hit(from, btVector3(to.x, to.y, to.z));
            world.rayTest(from, hit.m_rayToWorld, hit);
            benchmark::DoNotOptimize(hit.m_closestHitFraction);
        }
        world.stepSimulation(dt, 0, dt);
        stepped = true;
    }
};

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_GameAgainstRawBullet(benchmark::State& state) {
    const float step = 0.02f;
    for (auto _ : state) {
        // 1. The ride once with a recorder on Bullet's steps; not measured.
        Recorder recorder;
        glm::vec3 recordedEnd(0.0f);
        {
            BotRideSession ride;
            std::string error;
            if (!ride.start(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            btDiscreteDynamicsWorld& world = ride.session.physics.bulletWorld();
            const std::vector<btRigidBody*> start = movingBodies(world);
            for (std::size_t i = 0; i < start.size(); ++i) recorder.index[start[i]] = static_cast<int>(i);
            world.setInternalTickCallback(&Recorder::preTick, &recorder, true);
            ride.session.physics.recordRays(&recorder.rays);
            for (int i = 0; i < kFrames; ++i) {
                ride.hands();
                ride.session.frame(kFrame);
            }
            ride.session.physics.recordRays(nullptr);
            world.setInternalTickCallback(nullptr, nullptr, true);
            recordedEnd = ride.bikePosition();
        }

        // 2. The same ride through the whole game, only the game's frames measured.
        Clock::duration game{};
        glm::vec3 gameEnd(0.0f);
        {
            BotRideSession ride;
            std::string error;
            if (!ride.start(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            for (int i = 0; i < kFrames; ++i) {
                ride.hands();
                const auto t0 = Clock::now();
                CALLGRIND_TOGGLE_COLLECT;
                ride.session.frame(kFrame);
                CALLGRIND_TOGGLE_COLLECT;
                game += Clock::now() - t0;
            }
            CALLGRIND_DUMP_STATS_AT("game");
            gameEnd = ride.bikePosition();
        }

        // 3. Bullet alone: a fresh session's world, never ticked by the engine again.
        Clock::duration raw{};
        glm::vec3 rawEnd(0.0f);
        float rawDrift = 0.0f;
        {
            BotRideSession ride;
            std::string error;
            if (!ride.start(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            btDiscreteDynamicsWorld& world = ride.session.physics.bulletWorld();
            RawReplay replay;
            replay.bodies = movingBodies(world);
            if (replay.bodies.size() != recorder.index.size()) {
                state.SkipWithError("the two sessions did not start with the same bodies");
                return;
            }
            // The bike's chassis, to compare where it ends.
            const glm::vec3 bikeAt = ride.bikePosition();
            btRigidBody* chassis = nullptr;
            float nearest = 1e30f;
            for (std::size_t i = 0; i < replay.bodies.size(); ++i) {
                const btVector3 o = replay.bodies[i]->getWorldTransform().getOrigin();
                const float d = glm::distance(glm::vec3(o.x(), o.y(), o.z()), bikeAt);
                if (d < nearest) {
                    nearest = d;
                    chassis = replay.bodies[i];
                    replay.chassis = static_cast<int>(i);
                }
            }
            world.setInternalTickCallback(&RawReplay::preTick, &replay, true);
            const auto t0 = Clock::now();
            CALLGRIND_TOGGLE_COLLECT;
            for (const StepInput& in : recorder.steps) replay.step(world, in, step);
            CALLGRIND_TOGGLE_COLLECT;
            raw = Clock::now() - t0;
            CALLGRIND_DUMP_STATS_AT("raw");
            world.setInternalTickCallback(nullptr, nullptr, true);
            rawDrift = replay.drift;
            if (chassis) {
                const btVector3 o = chassis->getWorldTransform().getOrigin();
                rawEnd = glm::vec3(o.x(), o.y(), o.z());
            }
        }

        state.counters["game_ms"] = seconds(game) * 1e3;
        state.counters["raw_ms"] = seconds(raw) * 1e3;
        state.counters["ratio"] = seconds(raw) > 0.0 ? seconds(game) / seconds(raw) : 0.0;
        state.counters["steps"] = static_cast<double>(recorder.steps.size());
        state.counters["bodies"] = static_cast<double>(recorder.index.size());
        state.counters["most_bodies"] = recorder.mostMoving;
        state.counters["most_objects"] = recorder.mostObjects;
        // Near 0 when the game rode as recorded. Bullet alone is put back on the recorded poses before
        // each step, so its end says little; its drift is the most one step of its own strayed.
        state.counters["game_drift_m"] = glm::distance(gameEnd, recordedEnd);
        state.counters["raw_end_m"] = glm::distance(rawEnd, recordedEnd);
        state.counters["raw_drift_m"] = rawDrift;
    }
}
BENCHMARK(BM_GameAgainstRawBullet)->Unit(benchmark::kMillisecond)->Iterations(1);

const bool figures = [] {
    const std::string name = "BM_GameAgainstRawBullet/iterations:1";
    bench::figure("game_over_raw_wall", "ratio",
                  [name](const bench::Results& r) { return r.counter(name, "ratio"); });
    return true;
}();

}  // namespace
}  // namespace moto
