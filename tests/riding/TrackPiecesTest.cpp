// The reactive track pieces on small fixtures: speed zones, lift, swing, spin, obstacle starter, tyre,
// barrel.
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderTypes.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/VehicleTypes.h"
#include "riding/BarrelsExplosion.h"
#include "riding/BoostCarSpeed.h"
#include "riding/CarLifter.h"
#include "riding/Limit_rotation.h"
#include "riding/MoveObjectStart.h"
#include "riding/RidingTypes.h"
#include "riding/RotateObject.h"
#include "riding/SpeedCheckPoint.h"
#include "riding/Tyre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace moto {
namespace {

/// Stands in for the animation layer's animator where none is registered: the obstacle starter
/// finds the pendulum's animator by its registered name only.
class StandInAnimator final : public Component {};

// fmod keeps the sign of its first argument, so a negative angle needs one more turn added: -10
// stays -10 and becomes 350, while 370 gives 10 directly.
float wrap360(float degrees) {
    const float w = std::fmod(degrees, 360.0f);
    return w < 0.0f ? w + 360.0f : w;
}

/// How far apart two angles are, the short way round.
float gap(float a, float b) {
    // remainder takes the nearest multiple of 360 away and so leaves -180 to 180: for 350 and 10
    // the difference 340 becomes -20, a gap of 20, and 350 and -10 come out as equal.
    return std::abs(std::remainder(a - b, 360.0f));
}

// Fixture with an engine, physics, recorded audio and a preference store, but no scene: the tests
// build the objects they need and advance time only through frame, frames and seconds. Contacts
// and triggers take effect during those ticks, so a test that moves something must step before it
// checks, unless it calls a component directly.
class TrackPieces : public testing::Test {
protected:
    TrackPieces() : engine(std::string(MOTO_SOURCE_DIR) + "/assets"), physics(engine) {
        Registry& r = Registry::global();
        registerAudioTypes(r);
        registerPhysicsTypes(r);
        registerRenderTypes(r);
        registerVehicleTypes(r);
        registerRidingTypes(r);
        auto device = std::make_unique<RecordingAudioDevice>();
        // The raw pointer has to be taken before the move below hands the device to the audio
        // system; it stays usable only as long as that system lives.
        recorder = device.get();
        audio = std::make_unique<AudioSystem>(engine, std::move(device));
        // The shared store is this fixture's own member, set here so that the code under test
        // reads the "sound" value written below and nothing left by another test.
        PreferenceStore::setShared(&store);
        store.setInt("sound", 1);
    }
    ~TrackPieces() override {
        // Shutting down in the destructor body happens while physics, audio and the store still
        // exist, because members are destroyed only after it. The shared pointer is then cleared,
        // as the store it names is about to go.
        engine.shutdown();
        PreferenceStore::setShared(nullptr);
    }

    void frame(float dt = kDt) { engine.tick(dt); }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Rounds instead of cutting off, so that a quotient a hair under a whole number, say 59.99 for
    // one second, still gives 60 frames.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kDt))); }

    /// A floating bike: its main collider on the controller's object and a wheel collider tagged
    /// "Player" on a child, 3 m ahead, so the wheel can be somewhere the bike is not.
    GameObject& bike(glm::vec3 at, GameObject* parent = nullptr) {
        GameObject& b = engine.createObject("Bike", parent);
        b.setTag("Player");
        b.transform().setPosition(at);
        // Without gravity the bike stays where teleport puts it, so a test can park it in the air
        // or inside a zone for as many frames as it likes.
        b.addComponent<RigidBody>()->setUseGravity(false);
        b.addComponent<BoxCollider>()->setSize({0.4f, 0.4f, 1.5f});
        b.addComponent<MotorbikeController>();
        GameObject& wheel = engine.createObject("Wheel", &b);
        wheel.setTag("Player");
        // Ahead is along negative z here: a bike at z = 4 has its wheel at z = 1.
        wheel.transform().setLocalPosition({0.0f, 0.0f, -3.0f});
        wheel.addComponent<SphereCollider>()->setRadius(0.3f);
        return b;
    }
    GameObject& volume(const std::string& name, glm::vec3 at, glm::vec3 size, GameObject* parent = nullptr) {
        GameObject& v = engine.createObject(name, parent);
        // The position is relative to the parent, unlike the one given to bike, which is in world
        // space; without a parent the two mean the same.
        v.transform().setLocalPosition(at);
        auto* box = v.addComponent<BoxCollider>();
        box->setSize(size);
        box->setIsTrigger(true);
        return v;
    }
    /// Puts a body somewhere at once, at rest, and lets the physics see it there.
    void teleport(GameObject& object, glm::vec3 to) {
        auto* body = object.getComponent<RigidBody>();
        // Moves the body and not the transform, so the object must have a RigidBody. Clearing the
        // velocity keeps it from drifting off during the two frames, which are there for the enter
        // and exit events to arrive before the caller checks.
        body->setPosition(to);
        body->setVelocity(glm::vec3(0.0f));
        frames(2);
    }
    /// The inactive copy of the explosion template that a scene keeps for its barrels.
    GameObject& explosionTemplate() {
        GameObject& shelf = engine.createObject("Templates");
        // An inactive parent makes the template inactive in the hierarchy, which is what keeps
        // explosions() from counting it along with its copies.
        shelf.setActive(false);
        GameObject* effect = engine.instantiate("Prefab/Effects/Explosion", &shelf);
        EXPECT_NE(effect, nullptr);
        // The copies are looked up by this name, both in explosions() and in the barrel test.
        effect->setName("ExpParticles");
        return *effect;
    }
    /// Copies of the explosion effect standing in the scene.
    int explosions() const {
        int n = 0;
        for (GameObject* o : engine.findAllByName("ExpParticles")) n += o->activeInHierarchy() ? 1 : 0;
        return n;
    }

    static constexpr float kDt = 1.0f / 60.0f;

    // The order of these members matters. They are destroyed from last to first, so the audio
    // system and the physics world, both built on the engine, go before it, and the store goes
    // last.
    PreferenceStore store;
    Engine engine;
    PhysicsWorld physics;
    RecordingAudioDevice* recorder = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(TrackPieces, SpeedZonesRaiseTheLimitOnlyWhileTheBikeItselfIsInsideAndAddUp) {
    GameObject& rider = bike({-20.0f, 0.0f, 0.0f});
    auto& controller = *rider.getComponent<MotorbikeController>();
    // Read before any zone is touched, so each stop can be checked as this limit plus the zones
    // the bike is in. A raise that was added twice or not taken back shows up at the next stop.
    const float base = controller.settings.limitForwardSpeed;
    volume("Boost", {0.0f, 0.0f, 0.0f}, glm::vec3(4.0f))
        .addComponent<BoostCarSpeed>()
        ->EngineTorqueIncrementValue = 10.0f;
    volume("Checkpoint", {3.0f, 0.0f, 0.0f}, glm::vec3(4.0f))
        .addComponent<SpeedCheckPoint>()
        ->SpeedIncrement = 5.0f;
    frame();

    struct Stop {
        const char* what;
        glm::vec3 at;
        float raise;
    };
    // The zones overlap between x = 1 and 2; the wheel sits 3 m ahead of the bike.
    for (auto [what, at, raise] : {
             Stop{"only the wheel in the boost zone", {0.0f, 0.0f, 4.0f}, 0.0f},
             Stop{"in the boost zone", {-1.0f, 0.0f, 0.0f}, 10.0f},
             Stop{"in both", {1.5f, 0.0f, 0.0f}, 15.0f},
             Stop{"in the checkpoint zone", {4.0f, 0.0f, 0.0f}, 5.0f},
             Stop{"through and out", {20.0f, 0.0f, 0.0f}, 0.0f},
             Stop{"back in both", {1.5f, 0.0f, 0.0f}, 15.0f},
             Stop{"out of both at once", {-20.0f, 0.0f, 0.0f}, 0.0f},
         }) {
        // The stops form one journey, each starting where the last ended. Along x the boost zone
        // covers -2 to 2 and the checkpoint 1 to 5, so at 1.5 the bike is in both and gets 10 + 5
        // = 15. At the first stop its box covers z from 3.25 to 4.75, clear of the zone that ends
        // at 2, while the wheel at z = 1 is inside.
        SCOPED_TRACE(what);
        teleport(rider, at);
        EXPECT_FLOAT_EQ(controller.settings.limitForwardSpeed, base + raise);
    }
}

TEST_F(TrackPieces, ALiftTurnsHalfAUnitShortOfItsEndsTowardZero) {
    struct Case {
        const char* what;
        float min, max;
        bool up;
        std::vector<float> turns;
        float settles;
        bool upAtEnd;
    };
    // Speed 1 in frames of 0.25 s: every height on the way is exact.
    for (const Case& c : {
             Case{"below and above zero", -2.0f, 3.0f, true, {2.5f, -1.5f, 2.5f, -1.5f}, -1.0f, true},
             Case{"a floor of zero is never reached as a turn", 0.0f, 3.0f, true, {2.5f}, 0.0f, false},
             Case{"a negative top is never reached as a turn", -3.0f, -1.0f, false, {-2.5f}, -1.0f, true},
         }) {
        SCOPED_TRACE(c.what);
        GameObject& platform = engine.createObject("Lift");
        // The lift starts at height 0 with x and z away from zero, so the final position check
        // also shows that only the height was written.
        platform.transform().setLocalPosition({4.0f, 0.0f, -7.0f});
        auto& lift = *platform.addComponent<CarLifter>();
        lift.Speed = 1.0f;
        lift.Min = c.min;
        lift.Max = c.max;
        lift.IsUp = c.up;
        std::vector<float> turns;
        // Sixty frames move the lift at most 15 units. In the first row it climbs to 2.5 in 10
        // frames, then needs 16 for each 4-unit leg, which puts the turns at frames 10, 26, 42 and
        // 58; the two frames left take it from -1.5 up to -1.
        for (int i = 0; i < 60; ++i) {
            // A turn is seen as a flip of IsUp within one frame, and the height noted is the one
            // after that frame. The lists can be compared exactly because multiples of 0.25 have
            // no rounding error in a float.
            const bool before = lift.IsUp;
            frame(0.25f);
            if (lift.IsUp != before) turns.push_back(platform.transform().localPosition().y);
        }
        EXPECT_EQ(turns, c.turns);
        // In the second row the lift comes down to 0 and stays there, still marked as going down.
        // In the third, half a unit from the top of -1 toward zero would be -0.5, above the top
        // itself, so it is expected to stand at -1, still marked as going up.
        EXPECT_EQ(platform.transform().localPosition(), glm::vec3(4.0f, c.settles, -7.0f));
        EXPECT_EQ(lift.IsUp, c.upAtEnd);
        engine.destroy(platform);
        frame(0.25f);
    }
}

TEST_F(TrackPieces, ASwingTurnsBackPastItsMarginAndWritesOnlyAnglesInsideItsEnds) {
    struct Case {
        const char* what;
        float wait, startAngle;
        bool turnsBack;
    };
    for (auto [what, wait, startAngle, turnsBack] : {
             Case{"from the middle", 2.0f, 0.0f, true},
             Case{"with no margin", 0.0f, 0.0f, false},
             // The platform reports -10 as 350, which lies outside the ends until the swing comes in.
             Case{"from -10 degrees", 2.0f, -10.0f, true},
         }) {
        SCOPED_TRACE(what);
        GameObject& piece = engine.createObject("Pendulum");
        piece.transform().setLocalEulerAngles({0.0f, 0.0f, startAngle});
        auto& swing = *piece.addComponent<Limit_rotation>();
        swing.Z = true;
        swing.MinRotationValue = -30.0f;
        swing.MaxRotationValue = 30.0f;
        swing.SpeedValue = 2.0f;  // a tenth of the way per frame of 0.05 s
        swing.wait = wait;
        swing.isRotateRight = true;  // the start resets it
        frame(0.05f);
        // The first frame must already head for the upper end, which shows that the start cleared
        // isRotateRight. From 0 the value becomes 30 - 30 * 0.9 = 3; from -10, read as 350, it
        // becomes 30 + 320 * 0.9 = 318.
        ASSERT_NEAR(swing.tempZValue, 30.0f - (30.0f - wrap360(startAngle)) * 0.9f, 1e-3f);
        int upTurns = 0, downTurns = 0, unwritten = 0;
        // With a margin of 2 the swing turns beyond 28 and -28. A leg starts about 58 degrees from
        // its target and shrinks that by a tenth each frame, so it takes some 32 frames to come
        // within 2, and 400 frames hold about a dozen legs.
        for (int i = 0; i < 400; ++i) {
            const bool towardMin = swing.isRotateRight;
            const float value = swing.tempZValue;
            // Kept from before the frame, because a value outside the ends must leave the piece
            // exactly as it was.
            const float angleBefore = piece.transform().localEulerAngles().z;
            frame(0.05f);
            const float result = swing.tempZValue;
            if (swing.isRotateRight != towardMin) {
                // It turns in the first frame past the margin, never later.
                if (towardMin) {
                    ++upTurns;
                    EXPECT_TRUE(value >= -28.0f && result < -28.0f) << value << " -> " << result;
                } else {
                    ++downTurns;
                    EXPECT_TRUE(value <= 28.0f && result > 28.0f) << value << " -> " << result;
                }
            }
            const float angle = piece.transform().localEulerAngles().z;
            // The ends themselves count as outside. Inside them the angle has to follow the value,
            // compared through gap because a value of -10 may be read back from the transform as
            // 350.
            if (result > -30.0f && result < 30.0f) {
                EXPECT_LT(gap(angle, result), 1e-3f) << "frame " << i;
            } else {
                EXPECT_LT(gap(angle, angleBefore), 1e-3f)
                    << "frame " << i << ": " << result << " was written";
                ++unwritten;
            }
        }
        // Without a margin the value only creeps up to 30 and never passes it, so no turn comes
        // and both counts stay at zero.
        EXPECT_EQ(upTurns > 1 && downTurns > 1, turnsBack) << upTurns << " up, " << downTurns << " down";
        if (turnsBack) {
            // From the middle the value stays between the ends and every frame is written. From
            // -10 degrees it comes down from 318, and the frames until it drops below 30 must
            // leave the piece untouched.
            EXPECT_EQ(unwritten > 0, startAngle < 0.0f);
        } else {
            EXPECT_FALSE(swing.isRotateRight);
        }
        // The next row makes another piece of the same name, so the old one is removed and a frame
        // run before it.
        engine.destroy(piece);
        frame(0.05f);
    }
}

TEST_F(TrackPieces, ASwingStartsFromTheLastOfItsEnabledAxes) {
    GameObject& piece = engine.createObject("Pendulum");
    // The two enabled axes start at different angles, so the result tells which one was used: 20
    // is the angle of Y, the later one, where X would have given 10. Both enabled axes are then
    // expected to carry that one value.
    piece.transform().setLocalEulerAngles({10.0f, 20.0f, 0.0f});
    auto& swing = *piece.addComponent<Limit_rotation>();
    swing.X = swing.Y = true;
    swing.MinRotationValue = -30.0f;
    swing.MaxRotationValue = 30.0f;
    frame(0.05f);  // SpeedValue 0: the angle stays where it started
    EXPECT_NEAR(swing.tempZValue, 20.0f, 1e-3f);
    EXPECT_NEAR(piece.transform().localEulerAngles().x, 20.0f, 1e-3f);
    EXPECT_NEAR(piece.transform().localEulerAngles().y, 20.0f, 1e-3f);
}

TEST_F(TrackPieces, ASpinningPieceTurnsInFramesPhysicsStepsOrBothAxisAfterAxis) {
    // Physics steps of half a frame give the stepping case twice as many, smaller turns, yet the
    // same 90 degrees a second: 64 steps of 1/64 s make one second just as 32 frames do.
    engine.time().setFixedDeltaTime(1.0f / 64.0f);  // two steps in every frame of 1/32 s
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const auto turn = [](float degrees, glm::vec3 axis) {
        return glm::angleAxis(glm::radians(degrees), axis);
    };
    struct Case {
        const char* what;
        bool xAxis, yAxis, zAxis, inUpdate, inPhysics;
        glm::quat expected;
    };
    // 90 degrees a second for one second.
    for (auto [what, xAxis, yAxis, zAxis, inUpdate, inPhysics, expected] : {
             // With both flags set the two ways of turning add up, 90 degrees from the frames and
             // 90 from the steps, hence the 180 in the third row. With neither set the enabled
             // axes have no effect.
             Case{"in frames", false, true, false, true, false, turn(90.0f, y)},
             Case{"in physics steps", false, true, false, false, true, turn(90.0f, y)},
             Case{"in both", false, true, false, true, true, turn(180.0f, y)},
             Case{"in neither", true, true, true, false, false, glm::quat(1, 0, 0, 0)},
         }) {
        SCOPED_TRACE(what);
        GameObject& piece = engine.createObject("Beam");
        auto& spin = *piece.addComponent<RotateObject>();
        spin.Xaxis = xAxis;
        spin.Yaxis = yAxis;
        spin.Zaxis = zAxis;
        spin.IsInUpdate = inUpdate;
        spin.IsInPhysicsStep = inPhysics;
        spin.speed = 90.0f;
        frames(32, 1.0f / 32.0f);
        // A quaternion and its negative stand for the same rotation, so the absolute dot product
        // is compared; it is 1 only when the rotations match.
        EXPECT_NEAR(std::abs(glm::dot(piece.transform().localRotation(), expected)), 1.0f, 1e-5f);
        engine.destroy(piece);
        frame(1.0f / 32.0f);
    }
    // One big step shows the order: x first, then z about the axis x left behind.
    GameObject& piece = engine.createObject("Cross");
    auto& spin = *piece.addComponent<RotateObject>();
    spin.Xaxis = spin.Zaxis = true;
    spin.IsInUpdate = true;
    spin.speed = 270.0f;
    // One frame of a third of a second at 270 degrees a second turns 90 degrees about each axis.
    // At that size the order is plain: turning about z first would bring the dot product below
    // down to 0.5.
    frame(1.0f / 3.0f);
    EXPECT_NEAR(std::abs(glm::dot(piece.transform().localRotation(), turn(90.0f, x) * turn(90.0f, z))), 1.0f,
                1e-4f);
}

TEST_F(TrackPieces, TheObstacleStarterSwitchesEachKindWhileAnyPlayerColliderIsInside) {
    Registry& registry = Registry::global();
    if (!registry.find("Animator")) registry.add<StandInAnimator>("Animator");
    struct Case {
        const char* tag;
        const char* motion;
        float x;
    };
    const std::vector<Case> cases = {
        {"tyre", "RotateObject", 0.0f}, {"pendolum", "Animator", 20.0f}, {"lifter", "CarLifter", 40.0f}};
    std::vector<Component*> motions;
    for (const auto& [tag, motion, x] : cases) {
        GameObject& obstacle = engine.createObject(std::string("Obstacle-") + tag);
        obstacle.setTag(tag);
        Component* made = obstacle.addComponent(createComponent(motion));
        // Each motion starts switched off, so one that is found enabled later can only have been
        // switched on by a starter.
        made->setEnabled(false);
        motions.push_back(made);
        volume(std::string("Start-") + tag, {x, 0.0f, 0.0f}, glm::vec3(4.0f))
            .addComponent<MoveObjectStart>()
            ->MovingObject = &obstacle;
    }
    // The bike waits 30 m above the first zone and the crate 30 m below it, so neither touches a
    // starter before the loop moves it there.
    GameObject& rider = bike({0.0f, 30.0f, 0.0f});
    GameObject& crate = engine.createObject("Crate");
    crate.addComponent<RigidBody>()->setUseGravity(false);
    crate.addComponent<SphereCollider>()->setRadius(0.5f);
    crate.transform().setPosition({0.0f, -30.0f, 0.0f});
    LogCapture log;
    frame();
    // A clean start shows that each tag is matched with the motion its starter looks for; a
    // mismatch would be logged as an error here.
    EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].tag);
        const float x = cases[i].x;
        teleport(crate, {x, 0.0f, 0.0f});  // not the bike: nothing starts
        EXPECT_FALSE(motions[i]->enabled());
        teleport(rider, {x, 0.0f, 1.5f});  // body and wheel
        // Checks all three motions and not just the current one: a starter may switch its own
        // obstacle only. The zones are 4 m wide and 20 m apart, so the bike is never in two of
        // them.
        for (std::size_t j = 0; j < cases.size(); ++j) EXPECT_EQ(motions[j]->enabled(), i == j);
        // The body leaves alone: its exit switches off though the wheel is still inside.
        teleport(rider, {x, 0.0f, 4.0f});
        // At z = 4 the box of the bike begins at 3.25, beyond the zone's edge at 2, and the wheel
        // is at z = 1.
        EXPECT_FALSE(motions[i]->enabled());
        // Now the wheel leaves as well, and this second exit must not switch the motion back on.
        teleport(rider, {x, 30.0f, 0.0f});
        EXPECT_FALSE(motions[i]->enabled());
        teleport(crate, {x, -30.0f, 0.0f});
    }
}

TEST_F(TrackPieces, ATyreCarriesTheBikeWithItsParentAndLetsItGoWhereItIs) {
    GameObject& carrier = engine.createObject("Wheel of tyres");
    volume("Tyre", {0.0f, 0.0f, 0.0f}, glm::vec3(4.0f), &carrier).addComponent<Tyre>();
    GameObject& bikes = engine.createObject("Bikes");
    // The bike starts under a parent of its own, so that its release can be told apart from a
    // return to where it came from: after the tyre it is expected to have no parent at all.
    GameObject& rider = bike({0.0f, 20.0f, 0.0f}, &bikes);
    frame();

    teleport(rider, {1.0f, 0.5f, 0.0f});
    // The bike is hung on the tyre's parent and not on the tyre itself, and the next check makes
    // sure that the change of parent did not move it in the world.
    ASSERT_EQ(rider.parent(), &carrier);
    EXPECT_NEAR(glm::length(rider.transform().position() - glm::vec3(1.0f, 0.5f, 0.0f)), 0.0f, 1e-3f);
    carrier.transform().setPosition({10.0f, 2.0f, 0.0f});
    carrier.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    frames(3);
    // The quarter turn takes (1, 0.5, 0) to (0, 0.5, -1), and the shift by (10, 2, 0) makes that
    // (10, 2.5, -1). The body's own position is compared, so physics has to follow the parent and
    // not just the transform.
    const glm::vec3 carried = carrier.transform().transformPoint({1.0f, 0.5f, 0.0f});
    EXPECT_NEAR(glm::length(rider.getComponent<RigidBody>()->position() - carried), 0.0f, 1e-3f);

    // Twenty metres along z is well outside the tyre's trigger, which reaches 2 m from its centre.
    const glm::vec3 away = carried + glm::vec3(0.0f, 0.0f, 20.0f);
    teleport(rider, away);
    EXPECT_EQ(rider.parent(), nullptr);
    EXPECT_NEAR(glm::length(rider.transform().position() - away), 0.0f, 1e-3f);
    // Moving the carrier once more proves the link is cut: a bike still attached would be dragged
    // along.
    carrier.transform().setPosition({-10.0f, 0.0f, 0.0f});
    frames(3);
    EXPECT_NEAR(glm::length(rider.transform().position() - away), 0.0f, 1e-3f);
}

TEST_F(TrackPieces, OnlyThePlayersBodyFiresABarrelAndAnyPlayerTouchSpendsIt) {
    GameObject& effect = explosionTemplate();
    struct Case {
        const char* what;
        const char* tag;
        bool hasBody;
        int sound;
        bool fired, spent;
        float volume;
    };
    // Fired covers the effect, the push and the sound, while spent is the isExplode flag alone.
    // The last row separates them: a player collider without a body uses the barrel up but sets
    // nothing off.
    for (auto [what, tag, hasBody, sound, fired, spent, volume] : {
             Case{"the bike", "Player", true, 1, true, true, 1.0f},
             Case{"the bike with sound off", "Player", true, 0, true, true, 0.0f},
             Case{"a loose crate", "Untagged", true, 1, false, false, 0.0f},
             Case{"a player collider with no body", "Player", false, 1, false, true, 0.0f},
         }) {
        SCOPED_TRACE(what);
        store.setInt("sound", sound);
        recorder->clear();
        GameObject& group = engine.createObject("Barrels");
        group.transform().setPosition({5.0f, 0.0f, 2.0f});
        GameObject& barrelObject = engine.createObject("Barrel", &group);
        // This puts the barrel at (6, 0.5, 2) in the world, away from its group at (5, 0, 2), so
        // the position check on the effect can tell which of the two was used. The other object
        // sits 1.5 m straight above the barrel, so a push goes upward.
        barrelObject.transform().setLocalPosition({1.0f, 0.5f, 0.0f});
        barrelObject.addComponent<BoxCollider>();
        auto& barrel = *barrelObject.addComponent<BarrelsExplosion>();
        barrel.Force = 10.0f;
        barrel.Radius = 5.0f;
        barrel.ExpParticles = &effect;
        GameObject& other = engine.createObject("Other");
        other.setTag(tag);
        other.transform().setPosition({6.0f, 2.0f, 2.0f});
        // The pointer stays null in the row without a body and is passed on as such in the
        // contact.
        auto* body = hasBody ? other.addComponent<RigidBody>() : nullptr;
        auto* collider = other.addComponent<SphereCollider>();
        frame();

        // The contact is built by hand and handed to the barrel directly, so each row gets exactly
        // one touch with known colliders, whatever the physics would have made of the shapes.
        Contact touch;
        touch.thisCollider = barrelObject.getComponent<BoxCollider>();
        touch.otherCollider = collider;
        touch.otherRigidBody = body;
        barrel.onContactEnter(touch);
        EXPECT_EQ(barrel.isExplode, spent);
        EXPECT_EQ(explosions(), fired ? 1 : 0);
        if (body) {
            // One frame of gravity can only have given the object a downward speed, so more than 1
            // m/s upward must come from the barrel.
            EXPECT_EQ(body->velocity().y > 1.0f, fired);
        }
        frame();
        EXPECT_EQ(recorder->playCount("crash"), fired ? 1 : 0);
        if (fired) {
            int voices = 0;
            for (const AudioEvent& voice : recorder->playing()) {
                if (voice.clip != "crash") continue;
                ++voices;
                // With sound off the clip is still played, as one voice with volume 0, so the play
                // count is the same in both bike rows and only the volume differs.
                EXPECT_EQ(voice.volume, volume);
            }
            EXPECT_EQ(voices, 1);
            for (GameObject* copy : engine.findAllByName("ExpParticles")) {
                // The template shares the name with the copy but is inactive, and has a parent, so
                // it must be skipped here.
                if (!copy->activeInHierarchy()) continue;
                EXPECT_EQ(copy->parent(), nullptr);
                EXPECT_EQ(copy->transform().position(), glm::vec3(5.0f, 0.0f, 2.0f));
                EXPECT_EQ(copy->transform().rotation(), glm::quat(1, 0, 0, 0));
            }
        }
        seconds(1.0f);
        EXPECT_EQ(engine.findByPath("Barrels") == nullptr, fired);
        seconds(BarrelsExplosion::kEffectLifetime);
        EXPECT_EQ(explosions(), 0);
        // Only a barrel that did not fire leaves its group for the test to remove. After an
        // explosion the group is already gone and the reference to it must not be used.
        if (!fired) engine.destroy(group);
        engine.destroy(other);
        frame();
    }
}

TEST_F(TrackPieces, ABarrelTouchedTwiceThrowsTheBikeOnceAndItsGroupGoesHalfASecondAfterTheFirstTouch) {
    GameObject& group = engine.createObject("Barrels");
    GameObject& barrelObject = engine.createObject("Barrel", &group);
    barrelObject.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
    barrelObject.addComponent<BoxCollider>();
    auto& barrel = *barrelObject.addComponent<BarrelsExplosion>();
    barrel.Force = 8.0f;
    barrel.Radius = 4.0f;
    barrel.UpForce = 1.0f;
    barrel.ExpParticles = &explosionTemplate();
    // A second barrel makes this a real group, which has to disappear as a whole although just one
    // member was touched.
    engine.createObject("Barrel 2", &group).addComponent<BoxCollider>();

    GameObject& rider = engine.createObject("Bike");
    rider.setTag("Player");
    rider.transform().setPosition({0.0f, 2.0f, 0.0f});
    auto& body = *rider.addComponent<RigidBody>();
    auto& shell = *rider.addComponent<SphereCollider>();
    shell.setRadius(0.3f);
    // Here the bike has gravity and falls onto the barrel through real physics. The limit of 120
    // frames, two seconds, ends the test with a message if no touch ever comes.
    int wait = 0;
    while (!barrel.isExplode && wait++ < 120) frame();
    ASSERT_TRUE(barrel.isExplode) << "the bike never touched the barrel";
    const double touched = engine.time().time();
    // Taken straight after the first touch, for an exact comparison: the second touch may not
    // change the velocity at all.
    const glm::vec3 thrown = body.velocity();
    EXPECT_GT(thrown.y, 4.0f);
    EXPECT_EQ(explosions(), 1);

    Contact again;
    again.thisCollider = barrelObject.getComponent<BoxCollider>();
    again.otherCollider = &shell;
    again.otherRigidBody = &body;
    barrel.onContactEnter(again);
    EXPECT_EQ(body.velocity(), thrown);
    EXPECT_EQ(explosions(), 1);

    while (engine.time().time() < touched + 0.45) frame();
    // The group is looked for on both sides of half a second: still there at 0.45 s, gone one
    // frame after 0.5 s. The spare frame allows for the removal taking effect at a frame boundary.
    EXPECT_NE(engine.findByPath("Barrels"), nullptr);
    while (engine.time().time() < touched + 0.5 + kDt) frame();
    EXPECT_EQ(engine.findByPath("Barrels"), nullptr);
    // The effect outlives the group, which it can do only because it is not a child of it.
    EXPECT_EQ(explosions(), 1);
    frame();
    EXPECT_EQ(recorder->playCount("crash"), 1);
}

TEST_F(TrackPieces, AMissingReferenceIsOneErrorLineAtStartNamingComponentAndField) {
    struct Case {
        const char* what;
        // A null in one of the other two columns also has a meaning: no motion leaves the obstacle
        // without a component, and no expected text means that nothing may be logged.
        const char* tag;  // of the obstacle; null: none set
        const char* motion;
        const char* says;
    };
    for (auto [what, tag, motion, says] : {
             Case{"no obstacle", nullptr, nullptr,
                  "MoveObjectStart on Start: the scene sets no MovingObject"},
             Case{"a tyre that cannot spin", "tyre", nullptr, "is tagged \"tyre\" but has no RotateObject"},
             Case{"an obstacle of no kind", "Untagged", "RotateObject", "names no moving obstacle"},
             Case{"a lift that is one", "lifter", "CarLifter", nullptr},
         }) {
        SCOPED_TRACE(what);
        GameObject& start = volume("Start", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
        auto* starter = start.addComponent<MoveObjectStart>();
        if (tag) {
            // Made a child of the starter's object, so destroying that one at the end of the row
            // removes both.
            GameObject& obstacle = engine.createObject("Obstacle", &start);
            obstacle.setTag(tag);
            if (motion) obstacle.addComponent(createComponent(motion));
            starter->MovingObject = &obstacle;
        }
        LogCapture log;
        // Two frames instead of one, so that an error repeated in every frame would raise the
        // count above one.
        frames(2);
        EXPECT_EQ(log.count(LogLevel::Error), says ? 1 : 0) << log.all();
        if (says) {
            EXPECT_TRUE(log.contains(says)) << log.all();
        }
        engine.destroy(start);
        frame();
    }
    GameObject& barrel = engine.createObject("Barrel");
    barrel.addComponent<BarrelsExplosion>();
    LogCapture log;
    frames(2);
    EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
    EXPECT_TRUE(log.contains("BarrelsExplosion on Barrel: the scene sets no ExpParticles")) << log.all();
}

/// A track file with every piece and every field set, under the names scene files use.
std::string trackFile(const std::string& component) {
    // The text is a valid scene apart from the word COMPONENT in its last object, which the
    // caller's JSON takes the place of. Signed values such as the zone's -5 and the beam's -45 are
    // meant to be accepted.
    std::string file = R"({"objects": [{"name": "Track", "children": [
        {"name": "Boost", "components": [{"BoostCarSpeed": {"IsEngineTorque": true, "EngineTorqueIncrementValue": 20}}]},
        {"name": "Zone", "components": [{"SpeedCheckPoint": {"SpeedIncrement": -5}}]},
        {"name": "Lift", "tag": "lifter", "components": [{"CarLifter": {"Speed": 1.5, "Min": -1, "Max": 4, "IsUp": true}}]},
        {"name": "Start", "components": [{"MoveObjectStart": {"MovingObject": "Track/Lift"}}]},
        {"name": "Beam", "components": [{"RotateObject": {"Xaxis": false, "Yaxis": true, "Zaxis": false,
            "IsInUpdate": true, "speed": -45, "IsInPhysicsStep": false}}]},
        {"name": "Swing", "components": [{"Limit_rotation": {"X": false, "Y": false, "Z": true,
            "MinRotationValue": -40, "MaxRotationValue": 40, "SpeedValue": 0.8, "wait": 3,
            "isRotateRight": false, "tempAngle": [0, 0, 0], "tempZValue": 0}}]},
        {"name": "Tyre", "components": [{"Tyre": {}}]},
        {"name": "Barrels", "children": [{"name": "Barrel", "components": [{"BarrelsExplosion": {
            "Radius": 6, "Force": 900, "UpForce": 1.5, "ExpParticles": "Track/Boost", "isExplode": false}}]}]},
        {"name": "Bad", "components": [COMPONENT]}]}]})";
    // The search is case-sensitive, so the many "components" keys before it are not mistaken for
    // the nine-letter marker.
    file.replace(file.find("COMPONENT"), 9, component);
    return file;
}

TEST_F(TrackPieces, ATrackFileWithANonFiniteOrNegativeSizeSpeedOrForceIsRefusedNamingFileObjectAndField) {
    {
        // The same file with a harmless piece in the last object has to load first. Without that,
        // the refusals below could come from some other part of the text.
        SceneBuilder builder(engine);
        std::string error;
        auto roots = builder.buildText(trackFile(R"({"Tyre": {}})"), "track1.json", error);
        ASSERT_TRUE(roots) << error;
        SceneBuilder::discard(engine, *roots);
    }
    struct Case {
        const char* component;
        const char* field;
    };
    for (auto [component, field] : {
             Case{R"({"CarLifter": {"Speed": -1}})", "CarLifter.Speed"},
             Case{R"({"CarLifter": {"Max": 1e39}})", "CarLifter.Max"},
             Case{R"({"BarrelsExplosion": {"Radius": -0.5}})", "BarrelsExplosion.Radius"},
             Case{R"({"BarrelsExplosion": {"Force": -900}})", "BarrelsExplosion.Force"},
             Case{R"({"BarrelsExplosion": {"UpForce": -1e39}})", "BarrelsExplosion.UpForce"},
             Case{R"({"Limit_rotation": {"SpeedValue": -0.1}})", "Limit_rotation.SpeedValue"},
             Case{R"({"Limit_rotation": {"wait": -2}})", "Limit_rotation.wait"},
             Case{R"({"Limit_rotation": {"tempAngle": [0, 1e39, 0]}})", "Limit_rotation.tempAngle"},
             Case{R"({"RotateObject": {"speed": 1e39}})", "RotateObject.speed"},
             Case{R"({"BoostCarSpeed": {"EngineTorqueIncrementValue": 1e39}})",
                  "BoostCarSpeed.EngineTorqueIncrementValue"},
             Case{R"({"SpeedCheckPoint": {"SpeedIncrement": -1e39}})", "SpeedCheckPoint.SpeedIncrement"},
         }) {
        SCOPED_TRACE(field);
        SceneBuilder builder(engine);
        std::string error;
        EXPECT_FALSE(builder.buildText(trackFile(component), "track1.json", error));
        // The whole prefix is matched, so the message must name the file, the path of the object
        // and the field, and not merely contain the field somewhere.
        EXPECT_NE(error.find(std::string("track1.json: Track/Bad: ") + field + ": must be finite"),
                  std::string::npos)
            << error;
    }
    // A NaN from code meets the same check.
    GameObject& platform = engine.createObject("Lift");
    auto& lift = *platform.addComponent<CarLifter>();
    lift.Speed = 2.0f;
    // The setter is reached through the registry, without any file, which allows a NaN to be
    // passed in.
    const FieldInfo* speed = Registry::global().find("CarLifter")->field("Speed");
    EXPECT_NE(speed->set(lift, Value(std::numeric_limits<float>::quiet_NaN())), "");
    // A refused value must leave the old one in place. Zero is then accepted, so for this field
    // the limit lies between 0 and the negative numbers.
    EXPECT_EQ(lift.Speed, 2.0f);
    EXPECT_EQ(speed->set(lift, Value(0.0f)), "");
    EXPECT_EQ(lift.Speed, 0.0f);
}

}  // namespace
}  // namespace moto
