// The physics layer through the engine: triggers, contacts, rays, constraints, forces, time and hierarchy.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace moto::test {
namespace {

// Writes every event it receives as a line: "enter Ball", "exit Ball", "contact Ground".
struct Recorder : Component {
    std::vector<std::string> lines;
    // Copied in the same order as the "contact" lines, so a test can read contacts[0] after the
    // step that produced it.
    std::vector<Contact> contacts;
    // Optional hook that lets a test act from inside the event. An empty std::function tests
    // false, so recorders without a hook just record.
    std::function<void(Collider&)> onEnter;

    void onTriggerEnter(Collider& other) override {
        // The line is written before the hook runs, so the name is read while the collider is
        // still intact and the event counts even if the hook destroys it.
        lines.push_back("enter " + other.name());
        if (onEnter) onEnter(other);
    }
    void onTriggerExit(Collider& other) override { lines.push_back("exit " + other.name()); }
    void onContactEnter(const Contact& contact) override {
        lines.push_back("contact " + contact.otherCollider->name());
        contacts.push_back(contact);
    }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

// Pushes its body every physics step.
struct Pusher : Component {
    glm::vec3 force{0.0f};
    glm::vec3 torque{0.0f};
    void onPhysicsStep() override {
        // Needs a RigidBody on the same object, since the result is used straight away. Looking it
        // up in the step leaves the order of adding the two components free.
        auto* body = gameObject().getComponent<RigidBody>();
        body->addForce(force);
        body->addTorque(torque);
    }
};

// googletest builds a new fixture for each test, so tests share no engine or world. The global
// type registry is the exception: it outlives them, and the constructor registers into it again
// each time.
class PhysicsTest : public testing::Test {
protected:
    PhysicsTest() : physics(engine) { registerPhysicsTypes(Registry::global()); }

    // With the default dt of 0.02 s, frames(50) is one second of game time at normal time scale.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.tick(dt);
    }

    // The position is in world space even when a parent is given: a "Seat" placed at z = -2 under
    // a bike at z = -5 is hit by a ray from the origin before the bike is.
    GameObject& object(const std::string& name, glm::vec3 position, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }

    BoxCollider& box(GameObject& o, glm::vec3 size, bool trigger = false) {
        auto* c = o.addComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return *c;
    }

    // Returns the body rather than the object; tests reach the object and its collider through
    // gameObject(). With the default radius, a ball resting on a surface at y = 0 has its centre
    // at y = 0.5.
    RigidBody& ball(const std::string& name, glm::vec3 position, float radius = 0.5f) {
        GameObject& o = object(name, position);
        o.addComponent<SphereCollider>()->setRadius(radius);
        return *o.addComponent<RigidBody>();
    }

    // Must stay declared before physics: members are built in this order and destroyed in reverse,
    // so the engine exists when the world is constructed on it and outlives it.
    Engine engine;
    PhysicsWorld physics;
};

// ---- triggers ----

TEST_F(PhysicsTest, ABodyFallingThroughAVolumeEntersOnceAndExitsOnce) {
    GameObject& volume = object("Volume", {0, 0, 0});
    box(volume, {4, 1, 4}, true);
    auto* inVolume = volume.addComponent<Recorder>();
    RigidBody& body = ball("Ball", {0, 3, 0});
    auto* onBall = body.gameObject().addComponent<Recorder>();

    frames(50);
    // The slab spans y = -0.5 to 0.5, so a ball of radius 0.5 overlaps it from centre height 1
    // down to -1. Being below -2 proves the ball has left before the events are compared.
    ASSERT_LT(body.transform().position().y, -2.0f);
    EXPECT_EQ(inVolume->lines, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(onBall->lines, (std::vector<std::string>{"enter Volume", "exit Volume"}));
}

TEST_F(PhysicsTest, EachColliderOfABodyEntersAndExitsOnItsOwn) {
    GameObject& volume = object("Volume", {0, 0, 0});
    box(volume, {6, 1, 6}, true);
    auto* inVolume = volume.addComponent<Recorder>();
    GameObject& bike = object("Bike", {0, 3, 0});
    box(bike, {1, 0.5f, 2});
    object("FrontWheel", {0, 2.6f, -1}, &bike).addComponent<SphereCollider>()->setRadius(0.3f);
    object("RearWheel", {0, 2.6f, 1}, &bike).addComponent<SphereCollider>()->setRadius(0.3f);
    box(object("Sensor", {0, 3.5f, 0}, &bike), {0.5f, 0.5f, 0.5f}, true);  // rides along, solid to nothing
    // The body is added last, after the child colliders exist, so it has to take up colliders from
    // its whole subtree. All four then fall as one body but report separately.
    bike.addComponent<RigidBody>();

    frames(60);
    for (const char* name : {"Bike", "FrontWheel", "RearWheel", "Sensor"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(inVolume->count(std::string("enter ") + name), 1);
        EXPECT_EQ(inVolume->count(std::string("exit ") + name), 1);
    }
    // Four colliders with one enter and one exit each make 8 lines, which rules out an extra event
    // under some other name. The Sensor is a trigger itself, so two triggers meeting count too.
    EXPECT_EQ(inVolume->lines.size(), 8u);
    EXPECT_LT(bike.transform().position().y, -2.0f);
}

TEST_F(PhysicsTest, AColliderThatStopsBeingThereInsideAVolumeExitsOnce) {
    enum class Leave { DisableCollider, DeactivateObject, DestroyObject, DisableBody };
    for (Leave how :
         {Leave::DisableCollider, Leave::DeactivateObject, Leave::DestroyObject, Leave::DisableBody}) {
        SCOPED_TRACE(static_cast<int>(how));
        GameObject& volume = object("Volume", {0, 0, 0});
        box(volume, {10, 10, 10}, true);
        auto* inVolume = volume.addComponent<Recorder>();
        RigidBody& body = ball("Ball", {0, 0, 0});
        // Without gravity the ball rests at the centre of the 10-unit volume, so an exit can come
        // only from the change made below and not from movement.
        body.setUseGravity(false);
        frames(2);
        ASSERT_EQ(inVolume->lines, std::vector<std::string>{"enter Ball"});

        switch (how) {
            case Leave::DisableCollider:
                body.gameObject().getComponent<SphereCollider>()->setEnabled(false);
                break;
            case Leave::DeactivateObject:
                body.gameObject().setActive(false);
                break;
            case Leave::DestroyObject:
                engine.destroy(body.gameObject());
                break;
            case Leave::DisableBody:
                body.setEnabled(false);
                break;  // a static collider in a volume is no event
        }
        // More steps than one exit needs, so that a second exit for the same departure would show
        // up in the list.
        frames(3);
        EXPECT_EQ(inVolume->lines, (std::vector<std::string>{"enter Ball", "exit Ball"}));
        engine.destroy(volume);
        // In the DestroyObject round the ball has already been destroyed and body must not be
        // touched again. The other rounds leave the object alive, and it has to go for the counts
        // after the loop to reach zero.
        if (how != Leave::DestroyObject) engine.destroy(body.gameObject());
        frames(1);
    }
    EXPECT_EQ(physics.bodyCount(), 0);
    EXPECT_EQ(physics.colliderCount(), 0);
}

TEST_F(PhysicsTest, EventHandlersMayDestroyAndDeactivateWhatTheyAreTold) {
    // Two volumes overlap where a three-collider body falls; the first one to see it destroys the
    // body and switches the other volume off, from inside the event.
    GameObject& first = object("First", {0, 0, 0});
    box(first, {6, 1, 6}, true);
    GameObject& second = object("Second", {0, 0, 0});
    box(second, {6, 1, 6}, true);
    auto* seenByFirst = first.addComponent<Recorder>();
    auto* seenBySecond = second.addComponent<Recorder>();
    int handled = 0;
    // Both volumes share this handler because the test does not assume which of them is told
    // first. It captures locals by reference, which works since they live until the frames below
    // have run.
    auto destroyAll = [&](Collider& other) {
        ++handled;
        // The event may name a wheel, so root() is used to take down the whole bike instead of one
        // child.
        engine.destroy(other.root());
        second.setActive(false);
        first.setActive(false);
    };
    seenByFirst->onEnter = destroyAll;
    seenBySecond->onEnter = destroyAll;
    GameObject& bike = object("Bike", {0, 3, 0});
    box(bike, {1, 0.5f, 2});
    object("FrontWheel", {0, 2.6f, -1}, &bike).addComponent<SphereCollider>()->setRadius(0.3f);
    object("RearWheel", {0, 2.6f, 1}, &bike).addComponent<SphereCollider>()->setRadius(0.3f);
    bike.addComponent<RigidBody>();

    frames(60);
    // Three colliders meeting two volumes could give up to six enters. Once the first handler has
    // destroyed the body and switched both volumes off, the events still due must be dropped,
    // including any from the same step.
    EXPECT_EQ(handled, 1);
    // Exits are recorded in the same lists, so a total of 1 also says that the destroyed body
    // sends no exit to a volume that was switched off.
    EXPECT_EQ(seenByFirst->lines.size() + seenBySecond->lines.size(), 1u);
    EXPECT_EQ(physics.bodyCount(), 0);
}

// ---- contacts ----

TEST_F(PhysicsTest, AContactBeginsOncePerTouchOnBothSides) {
    GameObject& ground = object("Ground", {0, -0.5f, 0});
    box(ground, {20, 1, 20});
    auto* onGround = ground.addComponent<Recorder>();
    RigidBody& body = ball("Ball", {0, 2, 0});
    auto* onBall = body.gameObject().addComponent<Recorder>();

    frames(150);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
    ASSERT_EQ(onBall->lines, std::vector<std::string>{"contact Ground"});
    ASSERT_EQ(onGround->lines, std::vector<std::string>{"contact Ball"});
    const Contact& c = onBall->contacts[0];
    EXPECT_EQ(c.otherRigidBody, nullptr);
    // The normal points from the other collider towards the receiver: up for the ball here, down
    // for the ground below. The two sides get mirrored contacts, not the same one.
    EXPECT_GT(glm::dot(c.normal, glm::vec3(0, 1, 0)), 0.99f);
    // The velocity is the other side's minus the receiver's, hence positive y for a falling ball.
    // Its centre drops 1.5, from 2 to 0.5, which at a gravity of about 9.8 gives roughly 5.4,
    // comfortably above 4.
    EXPECT_GT(c.relativeVelocity.y, 4.0f);  // the ground came up at the ball at impact speed
    EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
    EXPECT_EQ(onGround->contacts[0].otherRigidBody, &body);
    EXPECT_LT(onGround->contacts[0].normal.y, -0.99f);

    // Lifting the ball away ends the touch, so the second landing is a new contact. A count of
    // exactly 2 also shows that lying on the ground for many steps reports nothing more.
    body.setPosition({0, 2, 0});
    frames(150);
    EXPECT_EQ(onBall->count("contact Ground"), 2);
    EXPECT_EQ(onGround->count("contact Ball"), 2);
}

TEST_F(PhysicsTest, ABallLandsOnATriangleMeshTrack) {
    auto quad = std::make_shared<MeshData>();
    quad->positions = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Both triangles wind counter-clockwise seen from above, so their right-hand normals point up,
    // to the side the ball and the ray come from. Swapping two indices of a triangle would turn it
    // over.
    quad->indices = {0, 2, 1, 0, 3, 2};
    GameObject& track = object("Track", {0, 0, 0});
    track.addComponent<MeshCollider>()->setMesh(quad);
    RigidBody& body = ball("Ball", {0, 3, 0});
    frames(150);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
    auto hit = physics.raycast({3, 5, 3}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Track");
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
}

// ---- rays ----

TEST_F(PhysicsTest, ARayHitsTheNearerOfASolidAndATrigger) {
    box(object("Solid", {0, 0, -5}), {1, 1, 1});
    box(object("Trigger", {0, 0, -3}), {1, 1, 1}, true);
    struct Case {
        float maxDistance;
        bool hitTriggers;
        const char* expected;  // null: no hit
        float distance;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The near faces lie at z = -2.5 for the trigger and -4.5 for the solid. The limits 2.4 and
    // 4.4 stop just short of the face in question, and 4.6 just reaches the solid, so the cases
    // pin the reach from both sides.
    for (auto [maxDistance, hitTriggers, expected, distance] :
         {Case{inf, true, "Trigger", 2.5f}, Case{inf, false, "Solid", 4.5f}, Case{2.4f, true, nullptr, 0},
          Case{4.4f, false, nullptr, 0}, Case{4.6f, false, "Solid", 4.5f}}) {
        SCOPED_TRACE(testing::Message() << "max " << maxDistance << " triggers " << hitTriggers);
        auto hit = physics.raycast({0, 0, 0}, {0, 0, -1}, maxDistance, hitTriggers);
        if (!expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->name(), expected);
        EXPECT_NEAR(hit->distance, distance, 1e-3f);
        // The ray runs from the origin along -z, so the hit's z is the distance negated.
        EXPECT_NEAR(hit->point.z, -distance, 1e-3f);
        EXPECT_GT(hit->normal.z, 0.99f);
        EXPECT_EQ(hit->rigidBody, nullptr);
    }
}

TEST_F(PhysicsTest, ARayFindsTheTopOfALargeBoxExactly) {
    // A wheel's suspension ray on a big box ground must not bounce by centimetres.
    box(object("Ground", {0, -1, 0}), {2000, 2, 2000});
    // The box reaches 1000 units each way, so these points run from its centre to near its edge,
    // with z at half of x. The error allowed is a millimetre at all of them.
    for (float x : {0.0f, 37.3f, -412.9f, 911.0f}) {
        SCOPED_TRACE(x);
        auto hit = physics.raycast({x, 0.8f, x * 0.5f}, {0, -1, 0}, 5.0f);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, 0.8f, 1e-3f);
        EXPECT_GT(hit->normal.y, 0.999f);
    }
}

TEST_F(PhysicsTest, ARayNamesTheChildColliderOfABodyItHits) {
    GameObject& bike = object("Bike", {0, 0, -5});
    box(bike, {1, 1, 1});
    box(object("Seat", {0, 0, -2}, &bike), {1, 1, 1});
    auto* body = bike.addComponent<RigidBody>();
    body->setUseGravity(false);
    auto hit = physics.raycast({0, 0, 0}, {0, 0, -1});
    ASSERT_TRUE(hit);
    // The Seat's near face is at z = -1.5 and the Bike's at -4.5. The hit names the child collider
    // that was struck, while rigidBody and root() lead to the bike that owns it.
    EXPECT_EQ(hit->collider->name(), "Seat");
    EXPECT_EQ(hit->rigidBody, body);
    EXPECT_EQ(&hit->collider->root(), &bike);
}

TEST_F(PhysicsTest, ARayLookingPastAnObjectMeetsWhatIsBehindItsCollidersAndBodies) {
    box(object("Wall", {0, 0, -12}), {4, 4, 1});
    GameObject& bike = object("Bike", {0, 0, -2});
    box(bike, {1, 1, 1});
    // More own pieces in a row than a cast that starts again past each one would get through.
    for (int i = 0; i < 5; ++i)
        box(object("Part", {0, 0, -3.5f - 1.5f * static_cast<float>(i)}, &bike), {1, 1, 1});
    bike.addComponent<RigidBody>()->setIsKinematic(true);
    // A limb with a body of its own under the bike, as a rider's bones are.
    GameObject& limb = object("Limb", {0, 0, -10.5f}, &bike);
    limb.addComponent<SphereCollider>()->setRadius(0.4f);
    limb.addComponent<RigidBody>()->setIsKinematic(true);
    RayQuery past;
    past.direction = {0, 0, -1};
    // Looking past an object leaves out its whole subtree: its own collider, the child parts on
    // its body, and the limb although that has a separate body.
    past.lookPast = &bike;
    auto hit = physics.raycast(past);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Wall");
    EXPECT_NEAR(hit->distance, 11.5f, 1e-3f);
    // The control: an ordinary ray along the same line stops at the bike, so the first result came
    // from lookPast and not from colliders that rays fail to see.
    auto plain = physics.raycast({0, 0, 0}, {0, 0, -1});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->collider->name(), "Bike");
}

TEST_F(PhysicsTest, ARayAfterOneThatLookedPastAMovedBodyStillSeesItWhereItIsNow) {
    // The look-past ray leaves the moved body's bounds stale; the next ray must still bring them in.
    box(object("Wall", {0, 0, -12}), {4, 4, 1});
    GameObject& crate = object("Crate", {20, 0, -5});
    crate.addComponent<SphereCollider>()->setRadius(0.5f);
    crate.addComponent<RigidBody>()->setIsKinematic(true);
    auto first = physics.raycast({0, 0, 0}, {0, 0, -1});
    ASSERT_TRUE(first);
    ASSERT_EQ(first->collider->name(), "Wall");
    // Moved onto the ray's line with no tick afterwards, so the rays themselves have to notice the
    // new position.
    crate.transform().setPosition({0, 0, -5});
    RayQuery past;
    past.direction = {0, 0, -1};
    past.lookPast = &crate;
    auto looked = physics.raycast(past);
    ASSERT_TRUE(looked);
    EXPECT_EQ(looked->collider->name(), "Wall");
    auto hit = physics.raycast({0, 0, 0}, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Crate");
    // The crate's centre is 5 away and its radius is 0.5, so 4.5 shows it is met at its new place
    // and not at x = 20.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

// Counts the pairs the broadphase offers the world's filter, passing each on to it.
struct PairOffers final : btOverlapFilterCallback {
    // Must be set before this callback is installed, as each offer is passed straight on to it.
    // Forwarding keeps the world's own filtering in force while offers are counted.
    btOverlapFilterCallback* inner = nullptr;
    // Mutable because Bullet declares the callback const, yet it has to count.
    mutable int offers = 0;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        ++offers;
        return inner->needBroadphaseCollision(a, b);
    }
};

TEST_F(PhysicsTest, ABodyWithoutASolidColliderMovesWithoutPairSearchesAndCollidesOnceItHasOne) {
    // A seated rider's bones: kinematic bodies whose colliders are off, moved every frame.
    box(object("Ground", {0, -0.5f, 0}), {40, 1, 40});
    GameObject& bone = object("Bone", {-7.5f, 0.0f, 0});
    RigidBody& body = *bone.addComponent<RigidBody>();
    body.setIsKinematic(true);
    // Lets the newly made objects settle into the broadphase before counting starts, so that pairs
    // offered during setup are not held against the moves.
    frames(2);
    btOverlappingPairCache& pairs = *physics.bulletWorld().getPairCache();
    PairOffers counting;
    counting.inner = pairs.getOverlapFilterCallback();
    pairs.setOverlapFilterCallback(&counting);
    for (int i = 1; i <= 50; ++i) {
        // The bone slides from x = -7.2 to 7.5 along the top face of the ground, where a body in
        // the broadphase would be offered as a pair with it.
        bone.transform().setPosition({-7.5f + 0.3f * static_cast<float>(i), 0.0f, 0});
        // A ray between move and step is part of the test: rays bring moved bodies up to date as
        // well, and that path must not start pair searches either.
        physics.raycast({0, 5, 0}, {0, -1, 0});
        frames(1);
    }
    // The cache holds a plain pointer to a local object, so the world's filter has to be put back
    // before the local goes out of scope, and before the body gets its collider and needs pairs
    // again.
    pairs.setOverlapFilterCallback(counting.inner);
    EXPECT_EQ(counting.offers, 0);

    // Its collider on, it is where its object is: a ray meets it and, released, it lands there.
    box(bone, {0.5f, 0.5f, 0.5f});
    bone.transform().setPosition({7.5f, 2.0f, 0});
    auto hit = physics.raycast({7.5f, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidBody, &body);
    body.setIsKinematic(false);
    frames(100);
    EXPECT_NEAR(bone.transform().position().x, 7.5f, 0.05f);
    // Half of the 0.5 box is 0.25, its resting height on the ground at y = 0. Reaching it shows
    // that the body, left out of pair searches until now, collides normally once it has a shape.
    EXPECT_NEAR(bone.transform().position().y, 0.25f, 0.05f);
}

TEST_F(PhysicsTest, AShapelessKinematicBodyMovedBetweenRaysIsReleasedAtTheSpeedItWasMoved) {
    // A thrown rider's bones fly on at the speed the animation moved them, rays or not.
    GameObject& bone = object("Bone", {0, 5, 0});
    RigidBody& body = *bone.addComponent<RigidBody>();
    body.setIsKinematic(true);
    body.setUseGravity(false);
    frames(1);
    for (int i = 1; i <= 10; ++i) {
        bone.transform().setPosition({0.1f * static_cast<float>(i), 5, 0});  // 5 m/s at 50 steps a second
        // This ray sees the new position before the step does. It must not use up the movement,
        // because the step still needs the distance from the last position to work out the speed.
        physics.raycast({0, 10, 0}, {0, -1, 0});
        frames(1);
    }
    bone.addComponent<SphereCollider>()->setRadius(0.2f);
    body.setIsKinematic(false);
    frames(1);
    EXPECT_NEAR(body.velocity().x, 5.0f, 0.25f);
    // The moves end at x = 1.0, and the one free step at 5 m/s for 0.02 s adds 0.1. A body
    // released at rest would still be at 1.0.
    EXPECT_NEAR(bone.transform().position().x, 1.1f, 0.02f);
}

TEST_F(PhysicsTest, RaysBetweenStepsSeeEveryChangeSinceTheRayBefore) {
    // A ball: a box hit is measured again from the collider itself, which would hide a stale shape.
    GameObject& crate = object("Crate", {0, 0, -5});
    auto* shape = crate.addComponent<SphereCollider>();
    shape->setRadius(0.5f);
    auto* body = crate.addComponent<RigidBody>();
    body->setIsKinematic(true);
    const auto distance = [&] {
        auto hit = physics.raycast({0, 0, 0}, {0, 0, -1}, 50.0f);
        // A miss is reported as -1, which no real hit distance can equal, so the switched-off case
        // fits the same table as the others.
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 4.5f, 1e-3f);
    // Each change with no step in between the rays.
    const struct {
        const char* change;
        std::function<void()> make;
        float expected;
    } cases[] = {
        {"a new radius", [&] { shape->setRadius(2.0f); }, 3.0f},
        {"a new position",
         [&] {
             crate.transform().setPosition({0, 0, -4});
         },
         2.0f},
        {"the collider switched off", [&] { shape->setEnabled(false); }, -1.0f},
    };
    for (const auto& c : cases) {
        c.make();
        EXPECT_NEAR(distance(), c.expected, 2e-3f) << c.change;
    }
}

TEST_F(PhysicsTest, BadRaysAreRefusedWithALogLine) {
    box(object("Solid", {0, 0, -5}), {1, 1, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        glm::vec3 direction;
        float maxDistance;
    };
    // Both a bad direction and a bad length are covered: zero, negative and NaN lengths are
    // refused, while infinity is a valid reach, as the trigger test above uses it. The solid box
    // lies straight ahead, so a ray let through with enough reach would hit.
    for (auto [direction, maxDistance] : {Case{{0, 0, 0}, 10}, Case{{nan, 0, -1}, 10}, Case{{0, 0, -1}, 0},
                                          Case{{0, 0, -1}, -1}, Case{{0, 0, -1}, nan}}) {
        // A new capture for each ray, so the count of 1 belongs to that ray alone.
        LogCapture log;
        EXPECT_FALSE(physics.raycast({0, 0, 0}, direction, maxDistance));
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
}

// ---- bodies ----

TEST_F(PhysicsTest, FrozenAxesHoldUnderForce) {
    RigidBody& body = ball("Ball", {1, 2, 3});
    auto* pusher = body.gameObject().addComponent<Pusher>();
    pusher->force = {10, 10, 10};
    pusher->torque = {5, 5, 5};
    body.setConstraints(FreezePositionX | FreezePositionY | FreezeRotation);
    frames(50);
    const glm::vec3 p = body.transform().position();
    // Compared exactly: a frozen axis may not drift at all, not even by rounding. Along the free z
    // axis, force 10 on the default mass of 1 carries the ball about 5 units in the second, from 3
    // to around 8.
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_GT(p.z, 5.0f);
    EXPECT_EQ(body.transform().rotation(), glm::quat(1, 0, 0, 0));

    body.setConstraints(FreezeAll);
    // Read with no step in between, so freezing has to clear the velocity at once. The pusher
    // keeps acting through the following 50 frames and must still have no effect.
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    const glm::vec3 held = body.transform().position();
    frames(50);
    EXPECT_EQ(body.transform().position(), held);
    EXPECT_EQ(body.transform().rotation(), glm::quat(1, 0, 0, 0));

    body.setConstraints(FreezeNone);
    frames(10);
    EXPECT_GT(body.transform().position().x, held.x);
    EXPECT_NE(body.transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(PhysicsTest, AKinematicBodyFollowsItsObjectPushesAndFallsWhenReleased) {
    GameObject& lift = object("Lift", {0, 0, 0});
    box(lift, {2, 0.5f, 2});
    auto* body = lift.addComponent<RigidBody>();
    body->setIsKinematic(true);
    body->addForce({0, 1000, 0}, ForceMode::Impulse);
    frames(25);
    // The impulse was given to a kinematic body, which forces do not move, so the lift must be
    // exactly where it was.
    EXPECT_EQ(lift.transform().position(), glm::vec3(0.0f));

    lift.transform().setPosition({0, 0, -10});
    auto hit = physics.raycast({0, 5, -10}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidBody, body);

    // Moving it into a resting box pushes the box along.
    RigidBody& crate = ball("Crate", {0, 0, -12});
    crate.setUseGravity(false);
    for (int i = 1; i <= 25; ++i) {
        body->movePosition({0, 0, -10 - 0.1f * static_cast<float>(i)});
        frames(1);
    }
    EXPECT_NEAR(lift.transform().position().z, -12.5f, 1e-4f);
    EXPECT_LT(crate.velocity().z, -1.0f);

    body->setIsKinematic(false);
    frames(25);
    EXPECT_LT(lift.transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, AnExplosionPushesAwayFromItsCentreAndFadesToNothingAtItsRadius) {
    struct Case {
        glm::vec3 at;
        float lift;
        glm::vec3 expected;
    };
    // Force 10, radius 4, centre at the origin, bodies of mass 2: speed = 10 * (1 - d / 4) / 2.
    for (auto [at, lift, expected] : {Case{{1, 0, 0}, 0, {3.75f, 0, 0}}, Case{{0, 0, -2}, 0, {0, 0, -2.5f}},
                                      Case{{3, 0, 0}, 0, {1.25f, 0, 0}}, Case{{5, 0, 0}, 0, {0, 0, 0}},
                                      Case{{2, 0, 0}, 2, glm::vec3(2.5f, 2.5f, 0) / std::sqrt(2.0f)}}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << " " << at.z << " lift " << lift);
        RigidBody& body = ball("Ball", at, 0.2f);
        body.setUseGravity(false);
        body.setMass(2);
        body.addExplosionForce(10, {0, 0, 0}, 4, lift, ForceMode::Impulse);
        // No step is run first, because an impulse changes the velocity at once. Gravity and drag
        // therefore play no part in the numbers.
        const glm::vec3 v = body.velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-4f);
        EXPECT_NEAR(v.y, expected.y, 1e-4f);
        EXPECT_NEAR(v.z, expected.z, 1e-4f);
        engine.destroy(body.gameObject());
        frames(1);
    }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirRules) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step of 0.02 s, mass 2, argument 10
    };
    // Force and Acceleration act over the step: 10 * 0.02 / 2 = 0.1 and 10 * 0.02 = 0.2. Impulse
    // and VelocityChange ignore its length: 10 / 2 = 5 and plain 10. Mass matters only to Force
    // and Impulse.
    for (auto [mode, expected] : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                                  Case{ForceMode::Impulse, 5.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        RigidBody& body = ball("Ball", {0, 0, 0});
        body.setUseGravity(false);
        body.setMass(2);
        frames(1);
        body.addForce({10, 0, 0}, mode);
        frames(1);
        EXPECT_NEAR(body.velocity().x, expected, 1e-4f);
        engine.destroy(body.gameObject());
        frames(1);
    }
}

TEST_F(PhysicsTest, NothingMovesWhileTheTimeScaleIsZero) {
    RigidBody& body = ball("Ball", {0, 10, 0});
    body.setVelocity({1, 0, 0});
    // The ball is already falling and sliding when time stops, so an unchanged position means the
    // motion was held and not that there was none.
    frames(5);
    const glm::vec3 before = body.transform().position();
    engine.time().setTimeScale(0.0f);
    frames(30);
    EXPECT_EQ(body.transform().position(), before);
}

// One engine at a time: these build their own.
TEST(PhysicsFrameRate, TheSameMotionResultsAt30And60FramesPerSecond) {
    // This test does not use the fixture, whose constructor would otherwise register the types.
    registerPhysicsTypes(Registry::global());
    auto ride = [](int fps) {
        Engine engine;
        PhysicsWorld physics(engine);
        GameObject& ground = engine.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>()->setSize({50, 1, 50});
        GameObject& crate = engine.createObject("Crate");
        crate.transform().setPosition({0, 2, 0});
        crate.transform().setEulerAngles({20, 30, 10});
        crate.addComponent<BoxCollider>();
        auto* body = crate.addComponent<RigidBody>();
        body->setVelocity({3, 0, -1});
        // Both rides last two seconds, as 60 or 120 ticks. The crate starts tilted and moving, so
        // it tumbles on landing and small differences in stepping would grow into different poses.
        for (int i = 0; i < 2 * fps; ++i) engine.tick(1.0f / static_cast<float>(fps));
        return std::pair(crate.transform().position(), crate.transform().rotation());
    };
    const auto [p30, q30] = ride(30);
    const auto [p60, q60] = ride(60);
    EXPECT_GT(glm::length(p30 - glm::vec3(0, 2, 0)), 1.0f);
    // Exact equality holds only if the simulation advances in steps that do not depend on frame
    // length. The check above makes sure that two crates that never moved cannot pass.
    EXPECT_EQ(p30, p60);
    EXPECT_EQ(q30, q60);
}

TEST_F(PhysicsTest, ABodyUnderAMovingCarrierMovesWithItAndKeepsItsPoseWhenDetached) {
    GameObject& carrier = object("Carrier", {0, 0, 0});
    box(carrier, {1, 1, 1});
    carrier.addComponent<RigidBody>()->setIsKinematic(true);
    RigidBody& bike = ball("Bike", {0, 3, 0});
    bike.setUseGravity(false);
    // Attached after creation, and the bike keeps its world position: the checks below still
    // expect it at y = 3. It is a dynamic body, so the carrier's motion has to be passed on to the
    // simulated body as well as to the transform.
    bike.gameObject().setParent(&carrier);

    for (int i = 1; i <= 50; ++i) {
        carrier.transform().setPosition({0.02f * static_cast<float>(i), 0, 0});
        carrier.transform().setEulerAngles({0, 0, 0});
        frames(1);
    }
    EXPECT_NEAR(bike.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(bike.transform().position().y, 3.0f, 1e-4f);
    // The body's own position must agree with the transform after 50 moves of 0.02, otherwise the
    // next step would pull the bike back.
    EXPECT_NEAR(bike.position().x, 1.0f, 1e-4f);

    // Turning the carrier swings the bike around it.
    carrier.transform().setEulerAngles({0, 0, 90});
    frames(1);
    // The bike sits 3 above the carrier at x = 1. A quarter turn about z swings that offset to
    // (-3, 0), so it ends at x = 1 - 3 = -2 and y = 0.
    EXPECT_NEAR(bike.transform().position().x, -2.0f, 1e-3f);
    EXPECT_NEAR(bike.transform().position().y, 0.0f, 1e-3f);

    const glm::vec3 world = bike.transform().position();
    bike.gameObject().setParent(nullptr);
    EXPECT_EQ(bike.gameObject().parent(), nullptr);
    EXPECT_NEAR(glm::length(bike.transform().position() - world), 0.0f, 1e-4f);
    // The former parent moves away after the detach, so a link left behind in the physics would
    // drag the bike along during these frames.
    carrier.transform().setPosition({5, 0, 0});
    frames(10);
    EXPECT_NEAR(glm::length(bike.transform().position() - world), 0.0f, 1e-4f);
}

// ---- bad input and registration ----

TEST_F(PhysicsTest, BadValuesAreRefusedWithALogLineAndChangeNothing) {
    RigidBody& body = ball("Ball", {0, 0, 0});
    body.setUseGravity(false);
    auto& crate = box(object("Crate", {5, 0, 0}), {1, 2, 3});
    auto* sphere = body.gameObject().getComponent<SphereCollider>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::function<void()>> bad = {
        [&] { body.setMass(0); },
        [&] { body.setMass(-1); },
        [&] { body.setMass(nan); },
        [&] { body.setDrag(-1); },
        [&] {
            body.addForce({nan, 0, 0});
        },
        [&] {
            body.addForce({0, std::numeric_limits<float>::infinity(), 0}, ForceMode::Impulse);
        },
        [&] {
            body.setVelocity({0, nan, 0});
        },
        [&] {
            body.addExplosionForce(nan, {0, 0, 0}, 2);
        },
        [&] {
            body.addExplosionForce(5, {0, 0, 0}, -2);
        },
        [&] {
            crate.setSize({0, 1, 1});
        },
        [&] {
            crate.setSize({1, -1, 1});
        },
        [&] { sphere->setRadius(0); },
        [&] { sphere->setBounciness(2); },
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        // Captured anew for each call, so a call that logs twice cannot make up for one that stays
        // silent.
        LogCapture log;
        bad[i]();
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
    // The steps give a bad force that was stored instead of refused the chance to spoil the
    // velocity or position before they are read.
    frames(5);
    EXPECT_EQ(body.mass(), 1.0f);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body.transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(crate.size(), glm::vec3(1, 2, 3));
    EXPECT_EQ(sphere->radius(), 0.5f);

    // A flattened object cannot collide: one line, and the world goes on.
    LogCapture log;
    GameObject& flat = object("Flat", {0, -5, 0});
    flat.transform().setLocalScale({1, 0, 1});
    box(flat, {1, 1, 1});
    frames(2);
    // Two frames but one error: the flat box is reported once and not again at each step.
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_FALSE(physics.raycast({0, -3, 0}, {0, -1, 0}, 10));
}

TEST_F(PhysicsTest, SceneFieldsReachTheComponents) {
    GameObject& o = object("Barrel", {0, 0, 0});
    Component* made = o.addComponent(createComponent("CapsuleCollider"));
    ASSERT_NE(made, nullptr);
    const TypeInfo* type = made->type();
    ASSERT_NE(type, nullptr);
    // Setting a field returns an error text, so the empty string means success. The value goes
    // through the component's base type, as it would for a scene that knows fields only by name.
    EXPECT_EQ(type->field("isTrigger")->set(*made, Value(true)), "");
    EXPECT_EQ(type->field("height")->set(*made, Value(3.0f)), "");
    Component* rb = o.addComponent(createComponent("RigidBody"));
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->type()->field("freezeRotationY")->set(*rb, Value(true)), "");
    EXPECT_EQ(rb->type()->field("mass")->set(*rb, Value(4.0f)), "");
    auto* capsule = dynamic_cast<CapsuleCollider*>(made);
    auto* body = dynamic_cast<RigidBody*>(rb);
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_EQ(capsule->height(), 3.0f);
    // The field is a single bool, yet it lands as one bit in the constraint mask and leaves the
    // others clear.
    EXPECT_EQ(body->constraints(), FreezeRotationY);
    EXPECT_EQ(body->mass(), 4.0f);
    // The capsule was added before the body, so the link has to be made when the body arrives, not
    // just when a collider is added.
    EXPECT_EQ(capsule->attachedRigidBody(), body);
    for (const char* name : {"BoxCollider", "SphereCollider", "MeshCollider"}) {
        EXPECT_NE(Registry::global().find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace moto::test
