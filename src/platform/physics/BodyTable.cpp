// Registered bodies and colliders: Bullet shapes and bodies built from them, synced before and after steps.
#include "platform/physics/BodyTable.h"

#include "platform/core/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

// The result is Bullet's d, a fraction of velocity lost per second, not the drag itself. With drag
// 2 and a step of 0.02, 1.04^-50 is about 0.141, so d is about 0.859; Bullet's (1 - d)^0.02 then
// gives 1 / 1.04 for the step. The early return also keeps a zero step out of the division.
float dampingFor(float drag, float step) {
    if (drag <= 0.0f || step <= 0.0f) return 0.0f;
    // Bullet scales velocity by (1 - d)^step; this makes one step scale it by 1 / (1 + drag * step).
    return std::clamp(1.0f - std::pow(1.0f + drag * step, -1.0f / step), 0.0f, 1.0f);
}

// Origins match when closer than 1e-5 units, the root of 1e-10. The inner abs is there because q
// and -q are the same rotation, so a dot product near -1 counts as equal as well.
bool sameTransform(const btTransform& a, const btTransform& b) {
    const btVector3 d = a.getOrigin() - b.getOrigin();
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    return d.length2() < 1e-10f && std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

bool isIdentity(const btTransform& t) {
    return sameTransform(t, btTransform::getIdentity());
}

// Only dereferences an object after finding it as the parent of the one before.
bool chainHolds(const ColliderRecord& r) {
    if (r.chain.empty() || r.chain[0] != r.object) return false;
    for (std::size_t i = 0; i + 1 < r.chain.size(); ++i) {
        if (r.chain[i]->parent() != r.chain[i + 1]) return false;
    }
    // A chain that ended at a body may have further parents above it. One that found no body ran
    // up to the root, so if its last object has gained a parent there may now be a body further
    // up.
    return r.body || r.chain.back()->parent() == nullptr;
}

}  // namespace

BodyTable::~BodyTable() {
    clear();
}

// Bullet's world keeps raw pointers to these objects, so they leave it before their records are
// destroyed. Body records go before collider records because a body's shape is, or is built from,
// shapes the collider records own.
void BodyTable::clear() {
    for (auto& b : bodies_) removeFromWorld(*b);
    for (auto& r : colliders_) removeOwnObject(*r);
    bodies_.clear();
    colliders_.clear();
    bodyByObject_.clear();
}

// ---- registration ----

ColliderRecord& BodyTable::addCollider(Collider& collider) {
    // The record lives on the heap, so the returned reference stays good when the vector grows. No
    // shape is built here: topologyDirty_ makes the next sync look for a body above the collider.
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &collider;
    r->object = &collider.gameObject();
    r->id = nextId_++;
    ColliderRecord& record = *r;
    colliders_.push_back(std::move(r));
    topologyDirty_ = true;
    return record;
}

// Hands the record over to the caller, or null when the collider was not registered. Moving the
// pointer out leaves an empty slot in the vector, which the erase_if then drops.
std::unique_ptr<ColliderRecord> BodyTable::removeCollider(Collider& collider) {
    std::unique_ptr<ColliderRecord> owned;
    for (auto& p : colliders_) {
        if (p->collider == &collider) {
            owned = std::move(p);
            break;
        }
    }
    if (!owned) return nullptr;
    std::erase_if(colliders_, [](const std::unique_ptr<ColliderRecord>& p) { return !p; });
    ColliderRecord& r = *owned;
    if (r.body) {
        // The body's shape holds this collider's shape: take it out now, rebuild it before next use.
        removeFromWorld(*r.body);
        std::erase(r.body->colliders, &r);
        // Both lists hold raw pointers that may include the departing record. They are emptied
        // whole, and the body stays out of the world until sync runs rebuildBody, which fills them
        // again from the remaining colliders.
        r.body->solids.clear();
        r.body->riders.clear();
        r.body->shapeDirty = true;
    }
    removeOwnObject(r);
    return owned;
}

// The record's own flag serves a collider without a body, which sync rebuilds as a static object;
// one under a body needs the whole body's shape rebuilt instead.
void BodyTable::colliderChanged(ColliderRecord& r) {
    r.dirty = true;
    if (r.body) r.body->shapeDirty = true;
}

BodyRecord* BodyTable::addBody(RigidBody& body) {
    GameObject& object = body.gameObject();
    if (bodyByObject_.count(&object)) {
        Log::error("RigidBody on ", object.path(),
                   ": the object already has a rigid body; this one is left out");
        return nullptr;
    }
    auto b = std::make_unique<BodyRecord>();
    b->body = &body;
    b->object = &object;
    // The null is the motion state: Bullet neither fetches nor reports poses itself, so sync
    // pushes them in and writeBack copies them out.
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, b->empty.get());
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setUserPointer(b.get());
    b->rb->setUserIndex(kBodyRecord);
    const btTransform pose = poseOf(object);
    b->rb->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between this pose and the
    // world pose. Starting both equal keeps the first step from seeing a jump from the origin.
    b->rb->setInterpolationWorldTransform(pose);
    b->stamp = object.transform().changeStamp();
    // Must come before the velocities below: it sets the linear and angular factors they are
    // multiplied by, so a body added with a frozen axis starts with no speed along it.
    applySettings(*b);
    if (!body.isKinematic()) {
        b->rb->setLinearVelocity(toBt(body.velocity_) * b->rb->getLinearFactor());
        b->rb->setAngularVelocity(toBt(body.angularVelocity_) * b->rb->getAngularFactor());
    }
    BodyRecord* record = b.get();
    bodyByObject_[&object] = record;
    bodies_.push_back(std::move(b));
    topologyDirty_ = true;
    return record;
}

void BodyTable::removeBody(BodyRecord& b) {
    RigidBody& body = *b.body;
    // The velocities go back into the component because the Bullet body is about to be destroyed;
    // addBody starts from these fields if the component is registered again.
    body.velocity_ = toGlm(b.rb->getLinearVelocity());
    body.angularVelocity_ = toGlm(b.rb->getAngularVelocity());
    removeFromWorld(b);
    // The colliders outlive the body. Each is detached and marked dirty, and the next sync either
    // finds another body further up for it or rebuilds it as a static object.
    for (ColliderRecord* r : b.colliders) {
        removeOwnObject(*r);
        r->body = nullptr;
        r->dirty = true;
    }
    bodyByObject_.erase(b.object);
    std::erase_if(bodies_, [&b](const std::unique_ptr<BodyRecord>& p) { return p.get() == &b; });
    topologyDirty_ = true;
}

BodyRecord* BodyTable::recordOf(const RigidBody& body) const {
    auto it = bodyByObject_.find(&body.gameObject());
    // The map is keyed by object, and addBody may have turned away a second RigidBody on the same
    // one. Comparing the component keeps that second one from being given the first one's record.
    return it != bodyByObject_.end() && it->second->body == &body ? it->second : nullptr;
}

void BodyTable::refreshBounds(const GameObject* lookPast) {
    if (!aabbsStale_) return;
    // Only the bodies that moved: a static collider's bounds are set when it is added or moved, a
    // kinematic body's when it is placed, and refreshing every one of them would cost more than the
    // ray casts that need it.
    // A ray that looks past an object cannot hit its bodies, so theirs wait for the step or a later
    // ray (a rider's bones move every frame).
    btDiscreteDynamicsWorld& world = bullet_.world();
    // Remembers that a skipped body still has old bounds, so aabbsStale_ stays set and a later
    // call does not return early.
    bool leftStale = false;
    for (auto& b : bodies_) {
        if (!b->boundsStale) continue;
        if (lookPast && (b->object == lookPast || b->object->isChildOf(*lookPast))) {
            leftStale = true;
            continue;
        }
        b->boundsStale = false;
        if (!b->inWorld) continue;
        // Without a solid collider its box stays where it is (PoseOnlyShape).
        if (!b->solids.empty()) world.updateSingleAabb(b->rb.get());
        for (ColliderRecord* r : b->riders) {
            if (r->inWorld) world.updateSingleAabb(r->object3d.get());
        }
    }
    aabbsStale_ = leftStale;
}

void BodyTable::setStep(float step) {
    // Damping depends on the step length, so a new length means new settings for each body.
    // Returning on an unchanged one also matters because applySettings wakes dynamic bodies, which
    // would otherwise never get to sleep.
    if (step == dampingStep_) return;
    dampingStep_ = step;
    for (auto& b : bodies_) applySettings(*b);
}

void BodyTable::rememberBeforeStep() {
    for (auto& b : bodies_) {
        // The step measures every awake body before it moves the dynamic ones (and, after it, the
        // riders with them): only those are stale afterwards.
        b->boundsStale = !b->body->isKinematic() && b->rb->isActive();
        b->preLinear = b->rb->getLinearVelocity();
        b->preAngular = b->rb->getAngularVelocity();
        // writeBack puts frozen axes back to these values after the step, so they have to be taken
        // before Bullet moves the body.
        if (b->body->constraints() != FreezeNone) {
            b->prePosition = b->rb->getWorldTransform().getOrigin();
            b->preRotation = b->rb->getWorldTransform().getRotation();
        }
    }
    aabbsStale_ = true;
}

// ---- shapes ----

void BodyTable::removeOwnObject(ColliderRecord& r) {
    if (r.object3d && r.inWorld) bullet_.world().removeCollisionObject(r.object3d.get());
    r.inWorld = false;
    r.object3d.reset();
}

void BodyTable::rebuildStatic(ColliderRecord& r) {
    removeOwnObject(r);
    if (!ShapeBuilder::build(r, false)) return;
    r.object3d = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object3d;
    o.setCollisionShape(r.shape.get());
    o.setUserPointer(&r);
    o.setUserIndex(kColliderRecord);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    flags |= r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                       : btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    o.setCollisionFlags(flags);
    o.setFriction(r.collider->friction());
    o.setWorldTransform(ShapeBuilder::leafWorld(r));
    bullet_.world().addCollisionObject(&o, kStaticGroup, kStaticMask);
    r.inWorld = true;
    // Records which pose the object was placed at; sync compares this stamp to tell whether the
    // collider has moved since.
    r.stamp = r.object->transform().changeStamp();
    aabbsStale_ = true;
}

// ---- bodies ----

void BodyTable::removeFromWorld(BodyRecord& b) {
    if (b.inWorld) bullet_.world().removeRigidBody(b.rb.get());
    b.inWorld = false;
    for (ColliderRecord* r : b.riders) removeOwnObject(*r);
}

void BodyTable::addToWorld(BodyRecord& b) {
    // A body without solid colliders is still simulated, but the zero mask keeps it from colliding
    // with anything.
    const int mask = b.solids.empty() ? 0 : kBodyMask;
    bullet_.world().addRigidBody(b.rb.get(), kBodyGroup, mask);
    b.inWorld = true;
    b.kinematicInWorld = b.body->isKinematic();
    // Bullet does not work out a kinematic body's velocity while it sleeps, so it is kept from
    // falling asleep.
    if (b.kinematicInWorld) b.rb->forceActivationState(DISABLE_DEACTIVATION);
    const btTransform& pose = b.rb->getWorldTransform();
    for (ColliderRecord* r : b.riders) {
        r->object3d->setWorldTransform(pose * r->local);
        bullet_.world().addCollisionObject(r->object3d.get(), kRiderGroup, kBodyMask);
        r->inWorld = true;
    }
    aabbsStale_ = true;
}

btVector3 BodyTable::inertiaOf(const BodyRecord& b, float mass) const {
    const btCollisionShape* shape = b.rb->getCollisionShape();
    if (!shape || shape == b.empty.get()) return btVector3(0.1f, 0.1f, 0.1f) * mass;
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    return inertia;
}

void BodyTable::applySettings(BodyRecord& b) {
    RigidBody& c = *b.body;
    btRigidBody& rb = *b.rb;
    const bool kinematic = c.isKinematic();
    const bool readd = b.inWorld && kinematic != b.kinematicInWorld;
    if (readd) removeFromWorld(b);
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    if (kinematic) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setMassProps(c.mass(), inertiaOf(b, c.mass()));
        // A body that was kinematic still carries DISABLE_DEACTIVATION and would never sleep. It
        // has to be forced out of it, since the plain activate below does not override that state.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.updateInertiaTensor();
    if (c.useGravity() && !kinematic) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(bullet_.world().getGravity());
    } else {
        // Setting gravity to zero is not enough: addRigidBody gives a dynamic body the world's
        // gravity again unless this flag is set.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setDamping(dampingFor(c.drag(), dampingStep_), dampingFor(c.angularDrag(), dampingStep_));
    const int k = c.constraints();
    // A factor of 0 blocks an axis and 1 leaves it free: freezing X and Z gives (0, 1, 0).
    rb.setLinearFactor(btVector3((k & FreezePositionX) ? 0.0f : 1.0f, (k & FreezePositionY) ? 0.0f : 1.0f,
                                 (k & FreezePositionZ) ? 0.0f : 1.0f));
    rb.setAngularFactor(btVector3((k & FreezeRotationX) ? 0.0f : 1.0f, (k & FreezeRotationY) ? 0.0f : 1.0f,
                                  (k & FreezeRotationZ) ? 0.0f : 1.0f));
    if (k != FreezeNone) {
        // The factors act on forces and impulses still to come, not on speed the body already has,
        // so that part is removed here.
        rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
        rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    }
    if (readd) addToWorld(b);
}

void BodyTable::rebuildBody(BodyRecord& b) {
    removeFromWorld(b);
    // Points the body at its empty shape first, because the compound is freed next and
    // ShapeBuilder may replace the collider shapes the body was using.
    b.rb->setCollisionShape(b.empty.get());
    b.compound.reset();
    b.solids.clear();
    b.riders.clear();
    const btTransform bodyPose = b.rb->getWorldTransform();
    // Collider poses come from the game objects, so they are made relative to the object's pose
    // rather than to the Bullet body's. The resulting local pose is then applied to whichever pose
    // the body has.
    const btTransform toBody = poseOf(*b.object).inverse();
    for (ColliderRecord* r : b.colliders) {
        removeOwnObject(*r);
        // A collider whose shape cannot be built is left out of both lists but stays in
        // b.colliders, so a later rebuild tries it again.
        if (!ShapeBuilder::build(*r, true)) continue;
        r->local = toBody * ShapeBuilder::leafWorld(*r);
        r->stamp = r->object->transform().changeStamp();
        // A trigger becomes an object of its own that follows the body, since contact response is
        // switched off per collision object and not per child of a compound.
        if (r->trigger) {
            r->object3d = std::make_unique<btCollisionObject>();
            btCollisionObject& o = *r->object3d;
            o.setCollisionShape(r->shape.get());
            o.setUserPointer(r);
            o.setUserIndex(kColliderRecord);
            o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o.forceActivationState(DISABLE_DEACTIVATION);
            o.setWorldTransform(bodyPose * r->local);
            b.riders.push_back(r);
        } else {
            b.solids.push_back(r);
        }
    }
    // One solid collider sitting exactly on the body needs no compound around it. Any offset or
    // second collider does, because a bare shape cannot carry a local pose.
    if (b.solids.size() == 1 && isIdentity(b.solids[0]->local)) {
        b.rb->setCollisionShape(b.solids[0]->shape.get());
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (ColliderRecord* r : b.solids) b.compound->addChildShape(r->local, r->shape.get());
        b.rb->setCollisionShape(b.compound.get());
    }
    // Fast bodies sweep a sphere inside their shape so they do not pass through thin track.
    if (!b.solids.empty()) {
        btVector3 centre;
        btScalar radius = 0.0f;
        b.rb->getCollisionShape()->getBoundingSphere(centre, radius);
        // With a bounding radius of 0.5, a body moving more than 0.25 in one step is swept with a
        // sphere of radius 0.2; slower ones get the ordinary contact test.
        b.rb->setCcdMotionThreshold(0.5f * radius);
        b.rb->setCcdSweptSphereRadius(0.4f * radius);
    }
    b.shapeDirty = false;
    b.kinematicInWorld = b.body->isKinematic();
    // Runs after the shape is chosen, since the inertia is computed from it, and before the body
    // is added, since Bullet reads the gravity flag on adding.
    applySettings(b);
    addToWorld(b);
}

void BodyTable::teleport(BodyRecord& b, const btTransform& pose) {
    b.rb->setWorldTransform(pose);
    if (!b.body->isKinematic()) {
        // A kinematic body keeps its last pose here so the step gives it the velocity of the move.
        b.rb->setInterpolationWorldTransform(pose);
        b.rb->activate(true);
    }
    for (ColliderRecord* r : b.riders) r->object3d->setWorldTransform(pose * r->local);
    b.boundsStale = true;
    aabbsStale_ = true;
}

// ---- attachment of colliders to bodies ----

BodyRecord* BodyTable::findBody(GameObject* o, std::vector<GameObject*>& chain) const {
    chain.clear();
    for (GameObject* p = o; p; p = p->parent()) {
        chain.push_back(p);
        if (auto it = bodyByObject_.find(p); it != bodyByObject_.end()) return it->second;
    }
    return nullptr;
}

void BodyTable::attach(ColliderRecord& r) {
    // Into the record's own chain: its room is kept from one attachment to the next.
    BodyRecord* body = findBody(r.object, r.chain);
    // The chain has been refreshed by now even if the body is the same, so a new path to the same
    // body costs no rebuild here.
    if (body == r.body) return;
    if (r.body) {
        // The old body's shape still contains this collider. It is taken out of the world and
        // marked, and sync rebuilds it in its pass over the bodies, which follows the one over the
        // colliders.
        removeFromWorld(*r.body);
        std::erase(r.body->colliders, &r);
        r.body->solids.clear();
        r.body->riders.clear();
        r.body->shapeDirty = true;
    } else {
        removeOwnObject(r);
    }
    r.body = body;
    r.dirty = true;
    if (body) {
        body->colliders.push_back(&r);
        body->shapeDirty = true;
    }
}

// ---- sync before a step or a query ----

bool BodyTable::sync(bool forQuery) {
    bool deferred = false;
    const bool topology = topologyDirty_;
    topologyDirty_ = false;
    // One pass over the colliders: each is attached to the body above it, then, if it has none,
    // rebuilt or moved. A track holds a hundred colliders and queries sync a few times a frame.
    for (auto& p : colliders_) {
        ColliderRecord& r = *p;
        const std::uint64_t stamp = r.object->transform().changeStamp();
        if (topology || (stamp != r.stamp && !chainHolds(r))) attach(r);
        if (r.body) continue;
        // Scale is part of the built shape, so a changed scale needs a new one, while a plain move
        // further down just sets the transform.
        if (r.dirty || (r.inWorld && stamp != r.stamp && r.object->transform().lossyScale() != r.scale)) {
            rebuildStatic(r);
            continue;
        }
        if (!r.inWorld || stamp == r.stamp) continue;
        r.stamp = stamp;
        r.object3d->setWorldTransform(ShapeBuilder::leafWorld(r));
        bullet_.world().updateSingleAabb(r.object3d.get());
    }
    for (auto& b : bodies_) {
        BodyRecord& body = *b;
        if (!body.shapeDirty) {
            for (ColliderRecord* r : body.colliders) {
                if (r->dirty) {
                    body.shapeDirty = true;
                    break;
                }
            }
        }
        const std::uint64_t stamp = body.object->transform().changeStamp();
        RigidBody& c = *body.body;
        // A seated rider's bones move every frame and have no shape a query could meet; the step
        // still needs their poses (a kinematic body's velocity comes from its move).
        const bool onlyPose = body.solids.empty() && body.riders.empty() && !body.shapeDirty &&
                              !c.hasMovePosition_ && !c.hasMoveRotation_;
        if (stamp != body.stamp && forQuery && onlyPose) {
            deferred = true;
        } else if (stamp != body.stamp) {
            body.stamp = stamp;
            // Read once: an object's world pose walks up its parents.
            const btTransform pose = poseOf(*body.object);
            teleport(body, pose);
            // A collider on a child object may have moved or scaled relative to the body.
            if (!body.shapeDirty) {
                const btTransform toBody = pose.inverse();
                for (ColliderRecord* r : body.colliders) {
                    // A collider's stamp can change just because the whole object moved. Its pose
                    // relative to the body is therefore compared too: a bike driven forward keeps
                    // its shape, while a wheel shifted on the bike causes a rebuild.
                    if (r->object->transform().changeStamp() == r->stamp || !r->valid) continue;
                    r->stamp = r->object->transform().changeStamp();
                    if (r->object->transform().lossyScale() != r->scale ||
                        !sameTransform(r->local, toBody * ShapeBuilder::leafWorld(*r))) {
                        body.shapeDirty = true;
                        break;
                    }
                }
            }
        }
        // Comes after the teleport because rebuildBody places the triggers by the Bullet body's
        // current pose.
        if (body.shapeDirty) rebuildBody(body);
        // A requested move overrides the pose taken from the object, and a part not asked for
        // keeps its current value. The game object is not touched yet: the flag makes writeBack
        // copy the pose to it, even for a kinematic body.
        if (c.hasMovePosition_ || c.hasMoveRotation_) {
            btTransform pose = body.rb->getWorldTransform();
            if (c.hasMovePosition_) pose.setOrigin(toBt(c.movePosition_));
            if (c.hasMoveRotation_) pose.setRotation(toBt(c.moveRotation_));
            c.hasMovePosition_ = c.hasMoveRotation_ = false;
            teleport(body, pose);
            body.writeBack = true;
        }
    }
    return deferred;
}

// ---- after the step ----

void BodyTable::writeBack() {
    writes_.clear();
    bool sorted = true;
    for (auto& b : bodies_) {
        BodyRecord& body = *b;
        if (!body.inWorld) continue;
        const bool dynamic = !body.body->isKinematic();
        // Sleeping and kinematic bodies have nothing new to report unless a requested move set the
        // flag.
        if (!(dynamic && body.rb->isActive()) && !body.writeBack) continue;
        int depth = 0;
        for (const GameObject* p = body.object->parent(); p; p = p->parent()) ++depth;
        // Notes whether depths ever decrease: 0, 1, 1 needs no sorting, 0, 2, 1 does.
        if (!writes_.empty() && depth < writes_.back().depth) sorted = false;
        writes_.push_back({depth, &body});
    }
    // Parents first, so a body under another body is written after the one it hangs from.
    if (!sorted)
        std::stable_sort(writes_.begin(), writes_.end(),
                         [](const Write& x, const Write& y) { return x.depth < y.depth; });
    for (const Write& w : writes_) {
        BodyRecord& body = *w.body;
        btRigidBody& rb = *body.rb;
        body.writeBack = false;
        const int k = body.body->constraints();
        if (k != FreezeNone && !body.body->isKinematic()) {
            // Frozen axes hold exactly, whatever the solver did.
            btTransform t = rb.getWorldTransform();
            btVector3 p = t.getOrigin();
            if (k & FreezePositionX) p.setX(body.prePosition.x());
            if (k & FreezePositionY) p.setY(body.prePosition.y());
            if (k & FreezePositionZ) p.setZ(body.prePosition.z());
            t.setOrigin(p);
            // Rotation is restored only when all three axes are frozen. With one or two frozen,
            // the solver's rotation stands and the angular factor alone limits the turning.
            if ((k & FreezeRotation) == FreezeRotation) t.setRotation(body.preRotation);
            rb.setWorldTransform(t);
            rb.setInterpolationWorldTransform(t);
            rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
            rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
        }
        const btTransform& t = rb.getWorldTransform();
        body.object->transform().setPositionAndRotation(toGlm(t.getOrigin()), toGlm(t.getRotation()));
        // The stamp is read after the write, so the next sync does not mistake this change for a
        // move made by the game and teleport the body. The colliders' stamps are renewed for the
        // same reason.
        body.stamp = body.object->transform().changeStamp();
        for (ColliderRecord* r : body.colliders) r->stamp = r->object->transform().changeStamp();
        for (ColliderRecord* r : body.riders) r->object3d->setWorldTransform(t * r->local);
    }
}

}  // namespace moto
