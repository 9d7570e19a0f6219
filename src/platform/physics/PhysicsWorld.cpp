// The physics world's service: bodies, colliders and joints, the fixed step, ray and shape casts.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstraintTable.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/RayCaster.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/ShapeCaster.h"

#include <cmath>

namespace moto {

// The world's parts, each in its own file: the Bullet objects, the records of bodies and colliders,
// the joints' constraints and the pairs that give events.
struct PhysicsWorld::Impl {
    BulletWorld bullet;
    BodyTable bodies{bullet};
    ConstraintTable joints{bullet};
    ContactTracker contacts;
    // Bumped by every registration, setting change and move request; with the transforms' latest
    // stamp it tells a query that nothing has changed since the last sync, as between the rays of one
    // wheel's cast, and the walk over every collider and joint is skipped.
    std::uint64_t changes = 1;
    std::uint64_t syncedChanges = 0;
    std::uint64_t syncedStamp = 0;
    // The last sync was a query's and left bodies without shapes where they were.
    bool posesDeferred = false;

    void sync(bool forQuery = false) {
        const std::uint64_t stamp = Transform::latestStamp();
        if (changes == syncedChanges && stamp == syncedStamp && (forQuery || !posesDeferred)) return;
        posesDeferred = bodies.sync(forQuery);
        // A joint depends on which bodies are registered and how, never on where they are: moves
        // alone leave the joints as they are.
        if (changes != syncedChanges) joints.sync(bodies);
        syncedChanges = changes;
        syncedStamp = Transform::latestStamp();
    }
};

// Three passes over the same list, since a collider or joint may stand before its body in it. By
// the time joints are added, the enabled bodies and colliders have been taken in.
PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    engine_.setService<PhysicsWorld>(this);
    engine_.addModule(*this);
    for (Component* c : engine_.components()) {
        if (auto* b = dynamic_cast<RigidBody*>(c); b && b->isActiveAndEnabled()) addBody(*b);
    }
    for (Component* c : engine_.components()) {
        if (auto* col = dynamic_cast<Collider*>(c); col && col->isActiveAndEnabled()) addCollider(*col);
    }
    for (Component* c : engine_.components()) {
        if (auto* j = dynamic_cast<Joint*>(c); j && j->isActiveAndEnabled()) addJoint(*j);
    }
}

PhysicsWorld::~PhysicsWorld() {
    engine_.removeModule(*this);
    // Another world may have taken over the service since; only an entry that still points here is
    // cleared.
    if (engine_.service<PhysicsWorld>() == this) engine_.setService<PhysicsWorld>(nullptr);
    Impl& w = *impl_;
    // Constraints first: they hold on to the bodies.
    w.joints.clear();
    // Components can outlive the world. Their back pointers are cleared so that a later destructor
    // or setter, which tests world_ or record_, does not call into a world that is gone.
    for (Component* c : engine_.components()) {
        if (auto* j = dynamic_cast<Joint*>(c); j && j->world_ == this) {
            j->record_ = nullptr;
            j->world_ = nullptr;
        }
    }
    for (auto& b : w.bodies.bodies()) {
        b->body->record_ = nullptr;
        b->body->world_ = nullptr;
    }
    for (auto& r : w.bodies.colliders()) {
        r->collider->record_ = nullptr;
        r->collider->world_ = nullptr;
    }
    w.contacts.clear();
    w.bodies.clear();
    impl_.reset();
}

PhysicsWorld* PhysicsWorld::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<PhysicsWorld>() : nullptr;
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(impl_->bullet.world().getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    if (!finite(gravity)) {
        Log::error("physics: gravity must be a finite vector; it stays as it was");
        return;
    }
    impl_->bullet.world().setGravity(toBt(gravity));
    ++impl_->changes;
    for (auto& b : impl_->bodies.bodies()) impl_->bodies.applySettings(*b);
}

// The ignored pair is kept by body and not by record, so it can be set while either body is out of
// the world. Only dropping a contact that already exists needs both records.
void PhysicsWorld::ignoreCollision(RigidBody& a, RigidBody& b, bool ignore) {
    if (&a == &b) return;
    impl_->bullet.setIgnored(a, b, ignore);
    if (!ignore) return;
    BodyRecord* ra = impl_->bodies.recordOf(a);
    BodyRecord* rb = impl_->bodies.recordOf(b);
    if (ra && rb) impl_->bullet.dropPairs(*ra, *rb);
}

bool PhysicsWorld::collisionIgnored(const RigidBody& a, const RigidBody& b) const {
    return impl_->bullet.ignored(&a, &b);
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.bodies().size());
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->bodies.colliders().size());
}

int PhysicsWorld::actingJointCount() const {
    return impl_->joints.actingCount();
}

bool PhysicsWorld::jointActing(const Joint& joint) const {
    // A registered joint has a record even while its constraint is not acting, so both tests are
    // needed.
    return joint.record_ && joint.record_->inWorld;
}

float PhysicsWorld::hingeAngle(const HingeJoint& joint) const {
    return impl_->joints.hingeAngle(joint);
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return impl_->bullet.world();
}

void PhysicsWorld::syncTransforms() {
    impl_->sync();
}

void PhysicsWorld::physicsStep(Engine&, float step) {
    Impl& w = *impl_;
    // Written as a negated comparison so that NaN is turned away too; infinity falls to the second
    // test.
    if (!(step > 0.0f) || !std::isfinite(step)) return;
    w.sync();
    w.bodies.setStep(step);
    // The state before the step has to be taken after the sync and ahead of the simulation, which
    // overwrites it.
    w.bodies.rememberBeforeStep();
    w.bullet.setJointsActing(w.joints.actingCount() > 0);
    // Exactly one sub-step of the engine's fixed step: the same motion at any frame rate.
    w.bullet.world().stepSimulation(step, 0, step);
    // Poses are written back before events go out, so handlers find the objects where the step
    // left them. Pairs are collected in full before the first handler runs, as a handler may
    // remove bodies or colliders.
    w.bodies.writeBack();
    w.contacts.collect(w.bullet.dispatcher());
    w.contacts.dispatch();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const RayQuery& query) {
    const float length = glm::length(query.direction);
    if (!finite(query.origin) || !std::isfinite(length) || length < 1e-6f) {
        Log::error("physics: a ray needs a finite origin and a direction that is not zero; nothing was cast");
        return std::nullopt;
    }
    if (std::isnan(query.maxDistance) || query.maxDistance <= 0.0f) {
        Log::error("physics: a ray needs a length above 0, got ", query.maxDistance, "; nothing was cast");
        return std::nullopt;
    }
    if (rayLog_) rayLog_->push_back(query);
    Impl& w = *impl_;
    w.sync(true);
    w.bodies.refreshBounds(query.lookPast);
    return RayCaster::cast(w.bullet.world(), query);
}

std::optional<glm::vec3> PhysicsWorld::clearSpotAbove(const RigidBody& body, const glm::vec3& position,
                                                      const glm::quat& rotation, float maxRise) {
    // Resting on a lift's top leaves a few millimetres of contact that is not in the way.
    constexpr float kSlop = 0.01f;
    // The climb's step: finer than any body the bike could be put inside of.
    constexpr float kRiseStep = 0.25f;
    // Put down this far above what the cast met, so the first step starts without contact.
    constexpr float kGap = 0.02f;
    if (!finite(position) || !std::isfinite(maxRise)) {
        Log::error("physics: a clear spot needs a finite position and rise; the position stays as given");
        // Bad input gives the position back instead of an empty result, which is kept for the case
        // that no room was found.
        return position;
    }
    Impl& w = *impl_;
    w.sync();
    w.bodies.refreshBounds();
    const BodyRecord* record = w.bodies.recordOf(body);
    // Without a record or solid colliders there is nothing that could sink into another body.
    if (!record || record->solids.empty()) return position;
    const btQuaternion turn = toBt(glm::normalize(rotation));
    const auto at = [&](float rise) {
        return btTransform(turn, toBt(position + glm::vec3(0.0f, rise, 0.0f)));
    };
    if (!ShapeCaster::overlaps(w.bullet, *record, at(0.0f), kSlop)) return position;
    // The highest rise known to overlap. It starts at 0 because the test above has just failed
    // there, and it becomes the lower end of the downward sweep.
    float blocked = 0.0f;
    // The small tolerance keeps rounding from dropping the last step. With maxRise 12 the rises
    // tested are 0.25, 0.5 and so on up to 12 itself; with 0.6 they end at 0.5.
    for (float rise = kRiseStep; rise <= maxRise + 1e-4f; rise += kRiseStep) {
        if (ShapeCaster::overlaps(w.bullet, *record, at(rise), kSlop)) {
            blocked = rise;
            continue;
        }
        // Clear here: come down onto the top of whatever was in the way.
        float landing = rise;
        if (auto touch = ShapeCaster::sweep(w.bullet, *record, at(rise), at(blocked))) {
            // The touch is a fraction of the way from rise down to blocked. With rise 0.75,
            // blocked 0.5 and a touch at 0.4, the candidate is 0.75 - 0.4 * 0.25 + 0.02 = 0.67.
            const float candidate = rise - *touch * (rise - blocked) + kGap;
            // The gap can lift the candidate past the start: a touch at 0.04 gives 0.76, above
            // 0.75. Then, or when the candidate still overlaps, the rise already found clear is
            // used.
            if (candidate < rise && !ShapeCaster::overlaps(w.bullet, *record, at(candidate), kSlop))
                landing = candidate;
        }
        return position + glm::vec3(0.0f, landing, 0.0f);
    }
    return std::nullopt;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, bool hitTriggers) {
    // The layer mask keeps its default, so this overload leaves out layer 2.
    RayQuery q;
    q.origin = origin;
    q.direction = direction;
    q.maxDistance = maxDistance;
    q.hitTriggers = hitTriggers;
    return raycast(q);
}

// ---- registration by the components ----

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.record_) return;
    ++impl_->changes;
    collider.record_ = &impl_->bodies.addCollider(collider);
    collider.world_ = this;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (!collider.record_) return;
    ++impl_->changes;
    std::unique_ptr<ColliderRecord> record = impl_->bodies.removeCollider(collider);
    collider.record_ = nullptr;
    collider.world_ = nullptr;
    if (record) impl_->contacts.dropPairs(*record);
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    ColliderRecord* r = collider.record_;
    if (!r) return;
    ++impl_->changes;
    if (r->trigger != collider.isTrigger() && r->pairCount > 0) {
        // Becoming a trigger or a solid ends what it was inside of, as if it had left.
        removeCollider(collider);
        addCollider(collider);
        return;
    }
    impl_->bodies.colliderChanged(*r);
}

void PhysicsWorld::addBody(RigidBody& body) {
    if (body.record_) return;
    ++impl_->changes;
    BodyRecord* record = impl_->bodies.addBody(body);
    if (!record) return;
    body.record_ = record;
    body.world_ = this;
}

void PhysicsWorld::removeBody(RigidBody& body) {
    BodyRecord* b = body.record_;
    if (!b) return;
    ++impl_->changes;
    impl_->joints.bodyLeaving(*b);
    impl_->bodies.removeBody(*b);
    body.record_ = nullptr;
    body.world_ = nullptr;
}

void PhysicsWorld::bodyChanged(RigidBody& body) {
    ++impl_->changes;
    if (BodyRecord* b = body.record_) impl_->bodies.applySettings(*b);
}

void PhysicsWorld::moveRequested() {
    ++impl_->changes;
}

void PhysicsWorld::addJoint(Joint& joint) {
    if (joint.record_) return;
    ++impl_->changes;
    joint.record_ = &impl_->joints.add(joint);
    joint.world_ = this;
}

void PhysicsWorld::removeJoint(Joint& joint) {
    if (!joint.record_) return;
    ++impl_->changes;
    impl_->joints.remove(joint);
    joint.record_ = nullptr;
    joint.world_ = nullptr;
}

void PhysicsWorld::jointChanged(Joint& joint) {
    ++impl_->changes;
    if (JointRecord* r = joint.record_) impl_->joints.changed(*r);
}

}  // namespace moto
