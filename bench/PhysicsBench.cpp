// 300 bodies falling through 50 trigger volumes onto a 20,000-triangle ground: raw Bullet against the
// engine's step.
#include "Figures.h"
#include "platform/core/Engine.h"
#include "platform/geometry/MeshData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace moto {
namespace {

// Times one falling-body scene twice, with Bullet called directly and through the engine, to show
// what the engine adds to a step. The ground, spawn and volume functions give both worlds the same
// input, and the raw world sets by hand the friction and drag meant to match the engine's. The
// benchmark builds each world before starting the clock, steps it kSteps times and stores the
// results as counters. The figures at the end read those counters back by benchmark name.
constexpr int kSteps = 150;  // 3 s of game time per run, from the same start
constexpr float kStep = 0.02f;
constexpr int kBodies = 300;
constexpr int kVolumes = 50;

// A 100 x 100 grid of quads (20,000 triangles), 200 m across, gently rolling.
std::shared_ptr<MeshData> makeGround() {
    auto mesh = std::make_shared<MeshData>();
    constexpr int n = 100;
    constexpr float cell = 2.0f;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            // Centres the grid on the origin: 101 points a side run from (0 - 50) * 2 = -100 m to
            // +100 m. The height stays within 0.3 m of zero.
            const float px = (static_cast<float>(x) - n / 2.0f) * cell;
            const float pz = (static_cast<float>(z) - n / 2.0f) * cell;
            mesh->positions.emplace_back(px, 0.3f * std::sin(px * 0.2f) * std::cos(pz * 0.15f), pz);
        }
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // Vertices lie in rows of 101, so the neighbour at the next z is 101 further on. The
            // first cell gives triangles 0, 101, 1 and 1, 101, 102, both wound so that their
            // normals point up.
            const auto i = static_cast<std::uint32_t>(z * (n + 1) + x);
            const auto below = i + static_cast<std::uint32_t>(n + 1);
            mesh->indices.insert(mesh->indices.end(), {i, below, i + 1, i + 1, below, below + 1});
        }
    }
    return mesh;
}

struct Spawn {
    glm::vec3 position;
    glm::vec3 velocity;
    bool sphere;
};

// Depends on the index alone, with no random source, so both worlds get the same bodies. They form
// 15 rows of 20, 2.5 m apart, at heights from 3.0 to 7.2 m. Body 47 is a box at x = 7 * 2.5 - 24 =
// -6.5, y = 3 + 5 * 0.7 = 6.5, z = 2 * 2.5 - 18 = -13.
std::vector<Spawn> spawns() {
    std::vector<Spawn> out;
    for (int i = 0; i < kBodies; ++i) {
        const float x = static_cast<float>(i % 20) * 2.5f - 24.0f;
        const float z = static_cast<float>(i / 20) * 2.5f - 18.0f;
        const float y = 3.0f + static_cast<float>(i % 7) * 0.7f;
        const glm::vec3 v(std::sin(static_cast<float>(i)) * 2.0f, 0.0f,
                          std::cos(static_cast<float>(i) * 1.3f) * 2.0f);
        out.push_back({{x, y, z}, v, i % 2 == 0});
    }
    return out;
}

// Five rows of ten. Volume 23 is centred at x = 3 * 5 - 22.5 = -7.5, z = 2 * 8 - 16 = 0. Being 1 m
// tall around y = 1.5, the volumes end at 2.0, below the lowest spawned body's underside at 2.5,
// so each body starts outside them.
glm::vec3 volumeAt(int i) {
    return {static_cast<float>(i % 10) * 5.0f - 22.5f, 1.5f, static_cast<float>(i / 10) * 8.0f - 16.0f};
}
constexpr float kVolumeSize = 4.0f;

// ---- raw Bullet ----

struct RawWorld {
    // The world keeps plain pointers to the four members above it, so they must be declared first:
    // they are then built before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Owns the vertex and index buffers that Bullet reads in place. It has to outlive the shape
    // built on them, and its vectors must not be resized after the constructor has taken their
    // addresses.
    std::shared_ptr<MeshData> groundMesh = makeGround();
    btTriangleIndexVertexArray triangles;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphereShape{0.5f};
    btBoxShape volumeShape{btVector3(kVolumeSize / 2, 0.5f, kVolumeSize / 2)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet then refreshes the bounding boxes of active objects only, so the ground and the
        // 50 volumes, which stay put, cost nothing here on each step.
        world.setForceUpdateAllAabbs(false);
        // Bullet multiplies frictions; this gives the engine's 0.6 for two default colliders.
        const float friction = std::sqrt(0.6f);
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(groundMesh->triangleCount());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(groundMesh->indices.data());
        // Twelve bytes are three 32-bit indices, and for the vertices three packed floats. A
        // change of either element type in MeshData has to be followed here.
        part.m_triangleIndexStride = 12;
        part.m_numVertices = static_cast<int>(groundMesh->positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(groundMesh->positions.data());
        part.m_vertexStride = 12;
        triangles.addIndexedMesh(part, PHY_INTEGER);
        // The last argument builds the bounding volume tree at once, so the mesh part must already
        // have been added.
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true, true);
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(groundShape.get());
        ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        ground->setFriction(friction);
        // Static objects are masked out against each other, so no pairs arise between the ground
        // and the volumes.
        world.addCollisionObject(ground.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(ground));
        for (int i = 0; i < kVolumes; ++i) {
            auto volume = std::make_unique<btCollisionObject>();
            volume->setCollisionShape(&volumeShape);
            // Overlaps with a volume are still detected, but the solver does not push the body
            // away, which makes it a trigger.
            volume->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
            const glm::vec3 p = volumeAt(i);
            volume->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addCollisionObject(volume.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            statics.push_back(std::move(volume));
        }
        // The engine's angular drag of 0.05 at its 0.02 s step.
        const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep);
        for (const Spawn& s : spawns()) {
            btCollisionShape* shape = s.sphere ? static_cast<btCollisionShape*>(&sphereShape) : &boxShape;
            btVector3 inertia;
            shape->calculateLocalInertia(1.0f, inertia);
            // There is no motion state, so the pose is set on the body directly and the benchmark
            // later reads it from there.
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                btVector3(s.position.x, s.position.y, s.position.z)));
            body->setLinearVelocity(btVector3(s.velocity.x, s.velocity.y, s.velocity.z));
            body->setDamping(0.0f, angularDamping);
            body->setFriction(friction);
            btVector3 centre;
            btScalar radius;
            shape->getBoundingSphere(centre, radius);
            // A body that moves further than this in one step is swept along its path as a smaller
            // sphere, so that it does not pass through the thin ground.
            body->setCcdMotionThreshold(0.5f * radius);
            body->setCcdSweptSphereRadius(0.4f * radius);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }

    ~RawWorld() {
        // Members die in reverse order, so the bodies, statics and shapes go before the world
        // does. They are taken out first, or the world's destructor would reach freed objects.
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
};

// ---- the same world through the engine ----

struct Counter : Component {
    int enters = 0;
    int exits = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerExit(Collider&) override { ++exits; }
};

struct EngineWorld {
    Engine engine;
    PhysicsWorld physics{engine};
    // Not owned: the components belong to the engine's objects, so these pointers are good only
    // while the engine lives.
    std::vector<Counter*> counters;

    EngineWorld() {
        GameObject& ground = engine.createObject("Ground");
        ground.addComponent<MeshCollider>()->setMesh(makeGround());
        for (int i = 0; i < kVolumes; ++i) {
            GameObject& v = engine.createObject("Volume");
            v.transform().setPosition(volumeAt(i));
            auto* box = v.addComponent<BoxCollider>();
            // Full extents here, where Bullet's box shape takes half extents: 4 x 1 x 4 m on both
            // sides.
            box->setSize({kVolumeSize, 1.0f, kVolumeSize});
            box->setIsTrigger(true);
            counters.push_back(v.addComponent<Counter>());
        }
        for (const Spawn& s : spawns()) {
            GameObject& o = engine.createObject("Body");
            o.transform().setPosition(s.position);
            // The colliders keep their default size and friction. The raw shapes, a 1 m box and a
            // sphere of radius 0.5 m, have to agree with those defaults for the comparison to
            // hold.
            if (s.sphere) {
                o.addComponent<SphereCollider>();
            } else {
                o.addComponent<BoxCollider>();
            }
            o.addComponent<RigidBody>()->setVelocity(s.velocity);
        }
        // Runs in the constructor, hence before the clock starts, so the set-up is not charged to
        // the first timed step.
        engine.tick(0.0f);  // builds the Bullet objects
    }

    int events() const {
        int n = 0;
        for (const Counter* c : counters) n += c->enters + c->exits;
        return n;
    }
};

// Raw and engine runs alternate and each keeps its fastest, so load on the machine from
// elsewhere does not tilt the ratio.
void BM_RawAgainstEngine(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // Larger than any real run, so the first measurement replaces it.
    double raw = 1e300;
    double engine = 1e300;
    double rawHeight = 0.0;
    double engineHeight = 0.0;
    int events = 0;
    for (auto _ : state) {
        {
            auto world = std::make_unique<RawWorld>();
            const auto t0 = Clock::now();
            // With 0 as the maximum of substeps Bullet takes exactly one step of the given length
            // and keeps no remainder, so 150 calls are 150 steps.
            for (int i = 0; i < kSteps; ++i) world->world.stepSimulation(kStep, 0, kStep);
            raw = std::min(raw, std::chrono::duration<double>(Clock::now() - t0).count());
            // Summed after the clock has been read and restarted from zero on each pass, so the
            // last run's heights remain.
            rawHeight = 0.0;
            for (auto& b : world->bodies) rawHeight += b->getWorldTransform().getOrigin().y();
        }
        {
            auto world = std::make_unique<EngineWorld>();
            const auto t0 = Clock::now();
            for (int i = 0; i < kSteps; ++i) world->engine.tick(kStep);
            engine = std::min(engine, std::chrono::duration<double>(Clock::now() - t0).count());
            events = world->events();
            engineHeight = 0.0;
            for (RigidBody* b : world->engine.findObjectsOfType<RigidBody>())
                engineHeight += b->transform().position().y;
        }
    }
    // Seconds per run to microseconds per step: 0.15 s would give 0.15 / 150 * 1e6 = 1000. The
    // benchmark's own time also covers building both worlds, so the figures use these counters
    // instead.
    state.counters["raw_step_us"] = raw / kSteps * 1e6;
    state.counters["engine_step_us"] = engine / kSteps * 1e6;
    state.counters["ratio"] = engine / raw;
    state.counters["trigger_events"] = events;
    // Equal when both worlds moved the same way.
    state.counters["raw_mean_height"] = rawHeight / kBodies;
    state.counters["engine_mean_height"] = engineHeight / kBodies;
}

// The iteration count becomes part of the reported name, "/iterations:6", which the lookups below
// spell out. Change them together.
BENCHMARK(BM_RawAgainstEngine)->Unit(benchmark::kMillisecond)->Iterations(6);

// The initialiser runs before main and exists for its side effect of registering the figures. The
// inner lambdas are called later, with the finished results.
const bool figures = [] {
    bench::figure("physics_raw_step", "us", [](const bench::Results& r) {
        return r.counter("BM_RawAgainstEngine/iterations:6", "raw_step_us");
    });
    bench::figure("physics_engine_step", "us", [](const bench::Results& r) {
        return r.counter("BM_RawAgainstEngine/iterations:6", "engine_step_us");
    });
    bench::figure("physics_overhead", "ratio", [](const bench::Results& r) {
        return r.counter("BM_RawAgainstEngine/iterations:6", "ratio");
    });
    return true;
}();

}  // namespace
}  // namespace moto
