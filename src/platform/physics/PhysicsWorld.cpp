// The Bullet world behind the physics layer: shapes, bodies, the fixed step, pairs and their events, rays.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/RigidBody.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace moto {
namespace {

// Broadphase groups: which kinds of collision object may pair at all.
constexpr int kStaticGroup = 1;  // static colliders and static trigger volumes
constexpr int kBodyGroup = 2;    // the solid shape of a dynamic or kinematic body
constexpr int kRiderGroup = 4;   // trigger colliders that ride on a body
constexpr int kStaticMask = kBodyGroup | kRiderGroup;
constexpr int kBodyMask = kStaticGroup | kBodyGroup | kRiderGroup;

// A touch begins once the shapes are this close; it ends when Bullet drops the last point of the
// pair (past its breaking threshold), so resting contacts do not flicker in and out.
constexpr float kEnterDistance = 1e-3f;
// Rays of unlimited length stop this far away, well beyond any track.
constexpr float kFarRay = 1e5f;

ColliderRecord* colliderAt(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kColliderRecord) return static_cast<ColliderRecord*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyRecord) return nullptr;
    auto* b = static_cast<BodyRecord*>(o->getUserPointer());
    if (b->compound) {
        return childIndex >= 0 && childIndex < static_cast<int>(b->solids.size()) ? b->solids[childIndex]
                                                                                  : nullptr;
    }
    return b->solids.empty() ? nullptr : b->solids[0];
}

const BodyRecord* ownerBody(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kBodyRecord) return static_cast<const BodyRecord*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderRecord)
        return static_cast<const ColliderRecord*>(o->getUserPointer())->body;
    return nullptr;
}

// Group and mask as usual, and never a pair of two parts of the same body.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        const BodyRecord* b0 = ownerBody(p0);
        return b0 == nullptr || b0 != ownerBody(p1);
    }
};

// Two touching colliders use the mean of their friction and bounce values. Runs inside the step:
// it only reads the colliders' settings.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const ColliderRecord* a = colliderAt(w0->getCollisionObject(), index0);
    const ColliderRecord* b = colliderAt(w1->getCollisionObject(), index1);
    if (a && b) {
        cp.m_combinedFriction = 0.5f * (a->collider->friction() + b->collider->friction());
        cp.m_combinedRestitution = 0.5f * (a->collider->bounciness() + b->collider->bounciness());
    }
    return false;
}

btTransform poseOf(const GameObject& o) {
    return btTransform(toBt(o.transform().rotation()), toBt(o.transform().position()));
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool sameTransform(const btTransform& a, const btTransform& b) {
    const btVector3 d = a.getOrigin() - b.getOrigin();
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    return d.length2() < 1e-10f && std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

bool isIdentity(const btTransform& t) {
    return sameTransform(t, btTransform::getIdentity());
}

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

}  // namespace

struct PhysicsWorld::Impl {
    enum class EventKind { TriggerEnter, TriggerExit, ContactEnter };

    struct Pair {
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        std::uint64_t seen = 0;
        float minDistance = 0.0f;
        bool eligible = false;  // gives events at all
        bool trigger = false;
        bool entered = false;
        std::vector<ContactPoint> points;  // on a's side, gathered until the touch begins
        // The fastest approach seen while the shapes were near: the solver may already have
        // stopped them in the step before they touch.
        glm::vec3 impact{0.0f};
        float impactSpeed = -1.0f;
    };

    struct Event {
        EventKind kind;
        Handle<Collider> a;
        Handle<Collider> b;
        std::uint32_t idA;
        std::uint32_t idB;
        Contact contact;  // a's side, for contact events
    };

    explicit Impl(Engine& e) : engine(e) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    }

    struct Write {
        int depth;
        BodyRecord* body;
    };

    Engine& engine;
    PairFilter filter;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::unordered_map<const GameObject*, BodyRecord*> bodyByObject;
    std::unordered_map<std::uint64_t, Pair> pairs;
    std::vector<Event> events;
    std::vector<Write> writes;
    std::uint32_t nextId = 1;
    std::uint64_t stepIndex = 0;
    bool topologyDirty = false;
    bool aabbsStale = false;
    float dampingStep = 0.02f;

    // ---- shapes ----

    bool buildLeaf(ColliderRecord& r, bool forBody) {
        r.shape.reset();
        r.triangles.reset();
        r.mesh.reset();
        r.valid = false;
        r.dirty = false;
        r.trigger = r.collider->isTrigger();
        const ColliderShape s = r.collider->shape();
        r.scale = r.object->transform().lossyScale();
        const glm::vec3 scale = glm::abs(r.scale);
        const std::string where = r.collider->typeName() + " on " + r.object->path();
        if (!finite(scale) || scale.x < 1e-6f || scale.y < 1e-6f || scale.z < 1e-6f) {
            Log::error(where, ": the object's scale is zero or not a number; the collider is left out");
            return false;
        }
        switch (s.kind) {
            case ColliderShape::Kind::Box: {
                const glm::vec3 half = s.size * 0.5f * scale;
                if (!finite(half) || half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f) {
                    Log::error(where, ": the box has no volume; the collider is left out");
                    return false;
                }
                auto box = std::make_unique<btBoxShape>(toBt(half));
                const float smallest = std::min({half.x, half.y, half.z});
                if (smallest < 2.0f * box->getMargin()) box->setMargin(0.25f * smallest);
                r.shape = std::move(box);
                break;
            }
            case ColliderShape::Kind::Sphere: {
                const float radius = s.radius * std::max({scale.x, scale.y, scale.z});
                if (!std::isfinite(radius) || radius <= 0.0f) {
                    Log::error(where, ": the sphere has no radius; the collider is left out");
                    return false;
                }
                r.shape = std::make_unique<btSphereShape>(radius);
                break;
            }
            case ColliderShape::Kind::Capsule: {
                const int axis = std::clamp(s.direction, 0, 2);
                const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
                const float radius = s.radius * radial;
                const float height = s.height * scale[axis];
                if (!std::isfinite(radius) || !std::isfinite(height) || radius <= 0.0f) {
                    Log::error(where, ": the capsule has no radius; the collider is left out");
                    return false;
                }
                const float cylinder = std::max(0.0f, height - 2.0f * radius);
                if (axis == 0) {
                    r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
                } else if (axis == 1) {
                    r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
                } else {
                    r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
                }
                break;
            }
            case ColliderShape::Kind::ConvexMesh:
            case ColliderShape::Kind::TriangleMesh: {
                if (!s.mesh || !s.mesh->isValid() || s.mesh->triangleCount() == 0) {
                    Log::error(where, ": no valid mesh with triangles; the collider is left out");
                    return false;
                }
                const bool convex = s.kind == ColliderShape::Kind::ConvexMesh || forBody;
                if (!convex) {
                    r.mesh = s.mesh;
                    btIndexedMesh part;
                    part.m_numTriangles = static_cast<int>(s.mesh->triangleCount());
                    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.mesh->indices.data());
                    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(std::uint32_t));
                    part.m_numVertices = static_cast<int>(s.mesh->positions.size());
                    part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.mesh->positions.data());
                    part.m_vertexStride = static_cast<int>(sizeof(glm::vec3));
                    part.m_indexType = PHY_INTEGER;
                    part.m_vertexType = PHY_FLOAT;
                    r.triangles = std::make_unique<btTriangleIndexVertexArray>();
                    r.triangles->addIndexedMesh(part, PHY_INTEGER);
                    r.triangles->setScaling(toBt(scale));
                    r.shape = std::make_unique<btBvhTriangleMeshShape>(r.triangles.get(), true, true);
                } else {
                    if (s.kind == ColliderShape::Kind::TriangleMesh) {
                        Log::warn(
                            where,
                            ": a rigid body cannot collide with its triangles; it uses their convex hull");
                    }
                    auto hull = std::make_unique<btConvexHullShape>();
                    for (const glm::vec3& p : s.mesh->positions) hull->addPoint(toBt(p * scale), false);
                    hull->recalcLocalAabb();
                    r.shape = std::move(hull);
                }
                break;
            }
        }
        r.valid = true;
        return true;
    }

    btTransform leafWorld(const ColliderRecord& r) const {
        const btTransform pose = poseOf(*r.object);
        const glm::vec3 offset = r.collider->center() * r.object->transform().lossyScale();
        return pose * btTransform(btQuaternion::getIdentity(), toBt(offset));
    }

    void removeOwnObject(ColliderRecord& r) {
        if (r.object3d && r.inWorld) world.removeCollisionObject(r.object3d.get());
        r.inWorld = false;
        r.object3d.reset();
    }

    void rebuildStatic(ColliderRecord& r) {
        removeOwnObject(r);
        if (!buildLeaf(r, false)) return;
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
        o.setWorldTransform(leafWorld(r));
        world.addCollisionObject(&o, kStaticGroup, kStaticMask);
        r.inWorld = true;
        r.stamp = r.object->transform().changeStamp();
        aabbsStale = true;
    }

    // ---- bodies ----

    void removeFromWorld(BodyRecord& b) {
        if (b.inWorld) world.removeRigidBody(b.rb.get());
        b.inWorld = false;
        for (ColliderRecord* r : b.riders) removeOwnObject(*r);
    }

    void addToWorld(BodyRecord& b) {
        const int mask = b.solids.empty() ? 0 : kBodyMask;
        world.addRigidBody(b.rb.get(), kBodyGroup, mask);
        b.inWorld = true;
        b.kinematicInWorld = b.body->isKinematic();
        if (b.kinematicInWorld) b.rb->forceActivationState(DISABLE_DEACTIVATION);
        const btTransform& pose = b.rb->getWorldTransform();
        for (ColliderRecord* r : b.riders) {
            r->object3d->setWorldTransform(pose * r->local);
            world.addCollisionObject(r->object3d.get(), kRiderGroup, kBodyMask);
            r->inWorld = true;
        }
        aabbsStale = true;
    }

    btVector3 inertiaOf(const BodyRecord& b, float mass) const {
        const btCollisionShape* shape = b.rb->getCollisionShape();
        if (!shape || shape == b.empty.get()) return btVector3(0.1f, 0.1f, 0.1f) * mass;
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        return inertia;
    }

    static float dampingFor(float drag, float step) {
        if (drag <= 0.0f || step <= 0.0f) return 0.0f;
        // Bullet scales velocity by (1 - d)^step; this makes one step scale it by 1 / (1 + drag * step).
        return std::clamp(1.0f - std::pow(1.0f + drag * step, -1.0f / step), 0.0f, 1.0f);
    }

    // Mass, kinematic switch, gravity, drag and constraints onto the Bullet body.
    void applySettings(BodyRecord& b) {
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
            if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        rb.updateInertiaTensor();
        if (c.useGravity() && !kinematic) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world.getGravity());
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        rb.setDamping(dampingFor(c.drag(), dampingStep), dampingFor(c.angularDrag(), dampingStep));
        const int k = c.constraints();
        rb.setLinearFactor(btVector3((k & FreezePositionX) ? 0.0f : 1.0f, (k & FreezePositionY) ? 0.0f : 1.0f,
                                     (k & FreezePositionZ) ? 0.0f : 1.0f));
        rb.setAngularFactor(btVector3((k & FreezeRotationX) ? 0.0f : 1.0f,
                                      (k & FreezeRotationY) ? 0.0f : 1.0f,
                                      (k & FreezeRotationZ) ? 0.0f : 1.0f));
        if (k != FreezeNone) {
            rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
            rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
        }
        if (readd) addToWorld(b);
    }

    void rebuildBody(BodyRecord& b) {
        removeFromWorld(b);
        b.rb->setCollisionShape(b.empty.get());
        b.compound.reset();
        b.solids.clear();
        b.riders.clear();
        const btTransform bodyPose = b.rb->getWorldTransform();
        const btTransform toBody = poseOf(*b.object).inverse();
        for (ColliderRecord* r : b.colliders) {
            removeOwnObject(*r);
            if (!buildLeaf(*r, true)) continue;
            r->local = toBody * leafWorld(*r);
            r->stamp = r->object->transform().changeStamp();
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
            b.rb->setCcdMotionThreshold(0.5f * radius);
            b.rb->setCcdSweptSphereRadius(0.4f * radius);
        }
        b.shapeDirty = false;
        b.kinematicInWorld = b.body->isKinematic();
        applySettings(b);
        addToWorld(b);
    }

    void teleport(BodyRecord& b, const btTransform& pose) {
        b.rb->setWorldTransform(pose);
        if (!b.body->isKinematic()) {
            // A kinematic body keeps its last pose here so the step gives it the velocity of the move.
            b.rb->setInterpolationWorldTransform(pose);
            b.rb->activate(true);
        }
        for (ColliderRecord* r : b.riders) r->object3d->setWorldTransform(pose * r->local);
        aabbsStale = true;
    }

    // ---- attachment of colliders to bodies ----

    BodyRecord* findBody(GameObject* o, std::vector<GameObject*>& chain) const {
        chain.clear();
        for (GameObject* p = o; p; p = p->parent()) {
            chain.push_back(p);
            if (auto it = bodyByObject.find(p); it != bodyByObject.end()) return it->second;
        }
        return nullptr;
    }

    // Only dereferences an object after finding it as the parent of the one before.
    static bool chainHolds(const ColliderRecord& r) {
        if (r.chain.empty() || r.chain[0] != r.object) return false;
        for (std::size_t i = 0; i + 1 < r.chain.size(); ++i) {
            if (r.chain[i]->parent() != r.chain[i + 1]) return false;
        }
        return r.body || r.chain.back()->parent() == nullptr;
    }

    void attach(ColliderRecord& r) {
        std::vector<GameObject*> chain;
        BodyRecord* body = findBody(r.object, chain);
        r.chain = std::move(chain);
        if (body == r.body) return;
        if (r.body) {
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

    void sync() {
        if (topologyDirty) {
            topologyDirty = false;
            for (auto& r : colliders) attach(*r);
        } else {
            for (auto& r : colliders) {
                if (r->object->transform().changeStamp() != r->stamp && !chainHolds(*r)) attach(*r);
            }
        }
        for (auto& r : colliders) {
            if (!r->body && r->dirty) rebuildStatic(*r);
        }
        for (auto& b : bodies) {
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
            if (stamp != body.stamp) {
                body.stamp = stamp;
                teleport(body, poseOf(*body.object));
                // A collider on a child object may have moved or scaled relative to the body.
                if (!body.shapeDirty) {
                    const btTransform toBody = poseOf(*body.object).inverse();
                    for (ColliderRecord* r : body.colliders) {
                        if (r->object->transform().changeStamp() == r->stamp || !r->valid) continue;
                        r->stamp = r->object->transform().changeStamp();
                        if (r->object->transform().lossyScale() != r->scale ||
                            !sameTransform(r->local, toBody * leafWorld(*r))) {
                            body.shapeDirty = true;
                            break;
                        }
                    }
                }
            }
            if (body.shapeDirty) rebuildBody(body);
            RigidBody& c = *body.body;
            if (c.hasMovePosition_ || c.hasMoveRotation_) {
                btTransform pose = body.rb->getWorldTransform();
                if (c.hasMovePosition_) pose.setOrigin(toBt(c.movePosition_));
                if (c.hasMoveRotation_) pose.setRotation(toBt(c.moveRotation_));
                c.hasMovePosition_ = c.hasMoveRotation_ = false;
                teleport(body, pose);
                body.writeBack = true;
            }
        }
        for (auto& r : colliders) {
            if (r->body || !r->inWorld) continue;
            const std::uint64_t stamp = r->object->transform().changeStamp();
            if (stamp == r->stamp) continue;
            if (r->object->transform().lossyScale() != r->scale) {
                rebuildStatic(*r);
                continue;
            }
            r->stamp = stamp;
            r->object3d->setWorldTransform(leafWorld(*r));
            world.updateSingleAabb(r->object3d.get());
        }
    }

    // ---- after the step ----

    void writeBack() {
        writes.clear();
        bool sorted = true;
        for (auto& b : bodies) {
            BodyRecord& body = *b;
            if (!body.inWorld) continue;
            const bool dynamic = !body.body->isKinematic();
            if (!(dynamic && body.rb->isActive()) && !body.writeBack) continue;
            int depth = 0;
            for (const GameObject* p = body.object->parent(); p; p = p->parent()) ++depth;
            if (!writes.empty() && depth < writes.back().depth) sorted = false;
            writes.push_back({depth, &body});
        }
        // Parents first, so a body under another body is written after the one it hangs from.
        if (!sorted)
            std::stable_sort(writes.begin(), writes.end(),
                             [](const Write& x, const Write& y) { return x.depth < y.depth; });
        for (const Write& w : writes) {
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
                if ((k & FreezeRotation) == FreezeRotation) t.setRotation(body.preRotation);
                rb.setWorldTransform(t);
                rb.setInterpolationWorldTransform(t);
                rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
                rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
            }
            const btTransform& t = rb.getWorldTransform();
            body.object->transform().setPositionAndRotation(toGlm(t.getOrigin()), toGlm(t.getRotation()));
            body.stamp = body.object->transform().changeStamp();
            for (ColliderRecord* r : body.colliders) r->stamp = r->object->transform().changeStamp();
            for (ColliderRecord* r : body.riders) r->object3d->setWorldTransform(t * r->local);
        }
    }

    static bool dynamicSide(const ColliderRecord& r) { return r.body && !r.body->body->isKinematic(); }

    Pair* pairFor(ColliderRecord* a, ColliderRecord* b) {
        auto [it, added] = pairs.try_emplace(pairKey(a->id, b->id));
        Pair& p = it->second;
        if (added) {
            p.a = a;
            p.b = b;
            p.trigger = a->trigger || b->trigger;
            p.eligible = p.trigger ? (a->body || b->body) : (dynamicSide(*a) || dynamicSide(*b));
            ++a->pairCount;
            ++b->pairCount;
        }
        return &p;
    }

    static glm::vec3 velocityAt(const ColliderRecord& r, const btVector3& point) {
        if (!r.body) return glm::vec3(0.0f);
        const BodyRecord& b = *r.body;
        const btVector3 arm = point - b.rb->getCenterOfMassPosition();
        return toGlm(b.preLinear + b.preAngular.cross(arm));
    }

    void collectPairs() {
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int count = m->getNumContacts();
            if (count == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            ColliderRecord* lastA = nullptr;
            ColliderRecord* lastB = nullptr;
            Pair* pair = nullptr;
            for (int j = 0; j < count; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderRecord* ra = colliderAt(o0, pt.m_index0);
                ColliderRecord* rb = colliderAt(o1, pt.m_index1);
                if (!ra || !rb || ra == rb) continue;
                if (ra != lastA || rb != lastB) {
                    pair = pairFor(ra, rb);
                    lastA = ra;
                    lastB = rb;
                }
                const float distance = pt.getDistance();
                if (pair->seen != stepIndex) {
                    pair->seen = stepIndex;
                    pair->minDistance = distance;
                    pair->points.clear();
                    if (pair->eligible && !pair->trigger && !pair->entered) {
                        const btVector3 at = pt.getPositionWorldOnB();
                        const glm::vec3 v = velocityAt(*pair->b, at) - velocityAt(*pair->a, at);
                        const float speed = glm::dot(v, v);
                        if (speed > pair->impactSpeed) {
                            pair->impactSpeed = speed;
                            pair->impact = v;
                        }
                    }
                } else {
                    pair->minDistance = std::min(pair->minDistance, distance);
                }
                if (pair->eligible && !pair->trigger && !pair->entered && distance <= kEnterDistance) {
                    const bool aFirst = pair->a == ra;
                    const btVector3 mid = 0.5f * (pt.getPositionWorldOnA() + pt.getPositionWorldOnB());
                    // Bullet's normal points from B toward A.
                    const btVector3 normal = aFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
                    pair->points.push_back({toGlm(mid), toGlm(normal), distance});
                }
            }
        }
        for (auto it = pairs.begin(); it != pairs.end();) {
            Pair& p = it->second;
            if (p.seen == stepIndex) {
                if (p.eligible && !p.entered && p.minDistance <= kEnterDistance) {
                    p.entered = true;
                    Event e{p.trigger ? EventKind::TriggerEnter : EventKind::ContactEnter,
                            Handle<Collider>(p.a->collider),
                            Handle<Collider>(p.b->collider),
                            p.a->id,
                            p.b->id,
                            {}};
                    if (!p.trigger && !p.points.empty()) {
                        e.contact.points = std::move(p.points);
                        e.contact.point = e.contact.points[0].point;
                        e.contact.normal = e.contact.points[0].normal;
                        e.contact.relativeVelocity = p.impact;
                    }
                    p.points.clear();
                    events.push_back(std::move(e));
                }
                ++it;
            } else {
                it = erasePair(it, events);
            }
        }
    }

    // ---- events ----

    static bool registered(const Collider* c, std::uint32_t id);

    static void deliver(GameObject& target, Collider& self, Collider& other, EventKind kind,
                        const Contact* contact) {
        if (target.isDestroying() || !target.activeInHierarchy()) return;
        std::vector<Handle<Component>> receivers;
        receivers.reserve(target.components().size());
        for (const auto& c : target.components()) receivers.emplace_back(c.get());
        const Handle<Collider> otherHandle(&other);
        const Handle<Collider> selfHandle(&self);
        for (const Handle<Component>& h : receivers) {
            Component* c = h.get();
            if (!c || !otherHandle || !selfHandle || &c->gameObject() != &target ||
                !c->isActiveAndEnabled() || target.isDestroying()) {
                continue;
            }
            switch (kind) {
                case EventKind::TriggerEnter:
                    runGuarded(*c, "trigger enter", [&] { c->onTriggerEnter(other); });
                    break;
                case EventKind::TriggerExit:
                    runGuarded(*c, "trigger exit", [&] { c->onTriggerExit(other); });
                    break;
                case EventKind::ContactEnter:
                    runGuarded(*c, "contact enter", [&] { c->onContactEnter(*contact); });
                    break;
            }
        }
    }

    bool stillValid(const Event& e) const {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!registered(a, e.idA) || !registered(b, e.idB)) return false;
        if (e.kind == EventKind::TriggerExit) return true;
        auto it = pairs.find(pairKey(e.idA, e.idB));
        return it != pairs.end() && it->second.entered;
    }

    // Both sides, each with the other collider; the other side only if nothing has undone the event.
    void dispatch(Event& e) {
        if (!stillValid(e)) return;
        Collider& a = *e.a.get();
        Collider& b = *e.b.get();
        if (e.kind == EventKind::ContactEnter) {
            Contact forA = e.contact;
            forA.thisCollider = &a;
            forA.otherCollider = &b;
            forA.otherRigidBody = b.record_ && b.record_->body ? b.record_->body->body : nullptr;
            Contact forB = e.contact;
            forB.thisCollider = &b;
            forB.otherCollider = &a;
            forB.otherRigidBody = a.record_ && a.record_->body ? a.record_->body->body : nullptr;
            forB.normal = -forB.normal;
            forB.relativeVelocity = -forB.relativeVelocity;
            for (ContactPoint& p : forB.points) p.normal = -p.normal;
            deliver(a.gameObject(), a, b, e.kind, &forA);
            if (stillValid(e)) deliver(b.gameObject(), b, a, e.kind, &forB);
            return;
        }
        deliver(a.gameObject(), a, b, e.kind, nullptr);
        if (stillValid(e)) deliver(b.gameObject(), b, a, e.kind, nullptr);
    }

    void dispatchEvents() {
        std::vector<Event> batch;
        batch.swap(events);
        for (Event& e : batch) dispatch(e);
    }

    // Drops every pair of a collider that is leaving; the trigger pairs it was inside of end with
    // an exit, sent now while the collider still exists.
    /// Forgets a pair; a trigger pair that had entered leaves its exit event behind.
    std::unordered_map<std::uint64_t, Pair>::iterator erasePair(
        std::unordered_map<std::uint64_t, Pair>::iterator it, std::vector<Event>& out) {
        Pair& p = it->second;
        if (p.eligible && p.entered && p.trigger) {
            out.push_back({EventKind::TriggerExit,
                           Handle<Collider>(p.a->collider),
                           Handle<Collider>(p.b->collider),
                           p.a->id,
                           p.b->id,
                           {}});
        }
        --p.a->pairCount;
        --p.b->pairCount;
        return pairs.erase(it);
    }

    void dropPairs(ColliderRecord& r) {
        if (r.pairCount == 0) return;
        std::vector<Event> exits;
        for (auto it = pairs.begin(); it != pairs.end();) {
            Pair& p = it->second;
            if (p.a != &r && p.b != &r) {
                ++it;
                continue;
            }
            it = erasePair(it, exits);
        }
        // The leaving collider is no longer registered, so deliver straight to both sides.
        for (Event& e : exits) {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!a || !b) continue;
            deliver(a->gameObject(), *a, *b, EventKind::TriggerExit, nullptr);
            if (e.a.get() && e.b.get()) deliver(b->gameObject(), *b, *a, EventKind::TriggerExit, nullptr);
        }
    }
};

bool PhysicsWorld::Impl::registered(const Collider* c, std::uint32_t id) {
    return c && c->record_ && c->record_->id == id;
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(engine)) {
    gContactAddedCallback = &combineMaterials;
    engine_.setService<PhysicsWorld>(this);
    engine_.addModule(*this);
    for (Component* c : engine_.components()) {
        if (auto* b = dynamic_cast<RigidBody*>(c); b && b->isActiveAndEnabled()) addBody(*b);
    }
    for (Component* c : engine_.components()) {
        if (auto* col = dynamic_cast<Collider*>(c); col && col->isActiveAndEnabled()) addCollider(*col);
    }
}

PhysicsWorld::~PhysicsWorld() {
    engine_.removeModule(*this);
    if (engine_.service<PhysicsWorld>() == this) engine_.setService<PhysicsWorld>(nullptr);
    Impl& w = *impl_;
    for (auto& b : w.bodies) {
        w.removeFromWorld(*b);
        b->body->record_ = nullptr;
        b->body->world_ = nullptr;
    }
    for (auto& r : w.colliders) {
        w.removeOwnObject(*r);
        r->collider->record_ = nullptr;
        r->collider->world_ = nullptr;
    }
    w.pairs.clear();
    w.bodies.clear();
    w.colliders.clear();
    impl_.reset();
}

PhysicsWorld* PhysicsWorld::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<PhysicsWorld>() : nullptr;
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    if (!finite(gravity)) {
        Log::error("physics: gravity must be a finite vector; it stays as it was");
        return;
    }
    impl_->world.setGravity(toBt(gravity));
    for (auto& b : impl_->bodies) impl_->applySettings(*b);
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

void PhysicsWorld::syncTransforms() {
    impl_->sync();
}

void PhysicsWorld::physicsStep(Engine&, float step) {
    Impl& w = *impl_;
    if (!(step > 0.0f) || !std::isfinite(step)) return;
    w.sync();
    if (step != w.dampingStep) {
        w.dampingStep = step;
        for (auto& b : w.bodies) w.applySettings(*b);
    }
    for (auto& b : w.bodies) {
        b->preLinear = b->rb->getLinearVelocity();
        b->preAngular = b->rb->getAngularVelocity();
        if (b->body->constraints() != FreezeNone) {
            b->prePosition = b->rb->getWorldTransform().getOrigin();
            b->preRotation = b->rb->getWorldTransform().getRotation();
        }
    }
    // Exactly one sub-step of the engine's fixed step: the same motion at any frame rate.
    w.world.stepSimulation(step, 0, step);
    ++w.stepIndex;
    w.writeBack();
    w.aabbsStale = true;
    w.collectPairs();
    w.dispatchEvents();
}

// ---- ray casts ----

namespace {

/// Bullet's ray test against convex shapes is iterative and misses the faces of large boxes by
/// centimetres, which makes a wheel's suspension ray bounce; a box hit is measured again exactly
/// (slabs in the box's own frame). Returns false when the ray starts inside or misses the box.
bool exactBoxHit(const BoxCollider& box, const glm::vec3& origin, const glm::vec3& dir, float reach,
                 float& distance, glm::vec3& normal) {
    const Transform& t = box.transform();
    const glm::quat q = t.rotation();
    const glm::vec3 scale = t.lossyScale();
    const glm::vec3 half = 0.5f * box.size() * glm::abs(scale);
    const glm::vec3 centre = t.position() + q * (box.center() * scale);
    const glm::quat inv = glm::inverse(q);
    const glm::vec3 o = inv * (origin - centre);
    const glm::vec3 d = inv * dir;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        const float faceSign = t1 < t2 ? -1.0f : 1.0f;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
            side = faceSign;
        }
        leave = std::min(leave, t2);
    }
    if (axis < 0 || enter < 0.0f || enter > leave || enter > reach) return false;
    glm::vec3 local(0.0f);
    local[axis] = side;
    distance = enter;
    normal = q * local;
    return true;
}

struct ClosestHit final : btCollisionWorld::RayResultCallback {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
    float reach = 0.0f;
    bool hitTriggers = true;
    std::uint32_t layerMask = kDefaultRaycastLayers;
    ColliderRecord* hit = nullptr;
    btVector3 normal{0, 1, 0};

    bool needsCollision(btBroadphaseProxy*) const override { return true; }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* r = colliderAt(result.m_collisionObject, child);
        if (!r || (r->trigger && !hitTriggers)) return m_closestHitFraction;
        const int layer = r->object->layer();
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) return m_closestHitFraction;
        btScalar fraction = result.m_hitFraction;
        btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                         : result.m_collisionObject->getWorldTransform().getBasis() *
                                               result.m_hitNormalLocal;
        // Boxes are measured exactly before they compete for the nearest hit.
        if (const auto* box = dynamic_cast<const BoxCollider*>(r->collider)) {
            float exact = 0.0f;
            glm::vec3 exactNormal(0.0f);
            if (exactBoxHit(*box, origin, direction, reach, exact, exactNormal)) {
                fraction = exact / reach;
                n = toBt(exactNormal);
            }
        }
        if (hit && fraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = fraction;
        m_collisionObject = result.m_collisionObject;
        hit = r;
        normal = n;
        return fraction;
    }
};

}  // namespace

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
    Impl& w = *impl_;
    w.sync();
    if (w.aabbsStale) {
        w.world.updateAabbs();
        w.aabbsStale = false;
    }
    const glm::vec3 dir = query.direction / length;
    const float reach = std::min(query.maxDistance, kFarRay);
    const btVector3 from = toBt(query.origin);
    const btVector3 to = toBt(query.origin + dir * reach);
    ClosestHit cb;
    cb.origin = query.origin;
    cb.direction = dir;
    cb.reach = reach;
    cb.hitTriggers = query.hitTriggers;
    cb.layerMask = query.layerMask;
    w.world.rayTest(from, to, cb);
    if (!cb.hit) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.hit->collider;
    hit.rigidBody = cb.hit->body ? cb.hit->body->body : nullptr;
    hit.distance = cb.m_closestHitFraction * reach;
    hit.normal = glm::normalize(toGlm(cb.normal));
    hit.point = query.origin + dir * hit.distance;
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, bool hitTriggers) {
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
    Impl& w = *impl_;
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &collider;
    r->object = &collider.gameObject();
    r->id = w.nextId++;
    collider.record_ = r.get();
    collider.world_ = this;
    w.colliders.push_back(std::move(r));
    w.topologyDirty = true;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    ColliderRecord* r = collider.record_;
    if (!r) return;
    Impl& w = *impl_;
    if (r->body) {
        // The body's shape holds this collider's shape: take it out now, rebuild it before next use.
        w.removeFromWorld(*r->body);
        std::erase(r->body->colliders, r);
        r->body->solids.clear();
        r->body->riders.clear();
        r->body->shapeDirty = true;
    }
    w.removeOwnObject(*r);
    collider.record_ = nullptr;
    collider.world_ = nullptr;
    std::unique_ptr<ColliderRecord> owned;
    for (auto& p : w.colliders) {
        if (p.get() == r) {
            owned = std::move(p);
            break;
        }
    }
    std::erase_if(w.colliders, [](const std::unique_ptr<ColliderRecord>& p) { return !p; });
    w.dropPairs(*r);
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    ColliderRecord* r = collider.record_;
    if (!r) return;
    if (r->trigger != collider.isTrigger() && r->pairCount > 0) {
        // Becoming a trigger or a solid ends what it was inside of, as if it had left.
        removeCollider(collider);
        addCollider(collider);
        return;
    }
    r->dirty = true;
    if (r->body) r->body->shapeDirty = true;
}

void PhysicsWorld::addBody(RigidBody& body) {
    if (body.record_) return;
    Impl& w = *impl_;
    GameObject& object = body.gameObject();
    if (w.bodyByObject.count(&object)) {
        Log::error("RigidBody on ", object.path(),
                   ": the object already has a rigid body; this one is left out");
        return;
    }
    auto b = std::make_unique<BodyRecord>();
    b->body = &body;
    b->object = &object;
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, b->empty.get());
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setUserPointer(b.get());
    b->rb->setUserIndex(kBodyRecord);
    const btTransform pose = poseOf(object);
    b->rb->setWorldTransform(pose);
    b->rb->setInterpolationWorldTransform(pose);
    b->stamp = object.transform().changeStamp();
    w.applySettings(*b);
    if (!body.isKinematic()) {
        b->rb->setLinearVelocity(toBt(body.velocity_) * b->rb->getLinearFactor());
        b->rb->setAngularVelocity(toBt(body.angularVelocity_) * b->rb->getAngularFactor());
    }
    body.record_ = b.get();
    body.world_ = this;
    w.bodyByObject[&object] = b.get();
    w.bodies.push_back(std::move(b));
    w.topologyDirty = true;
}

void PhysicsWorld::removeBody(RigidBody& body) {
    BodyRecord* b = body.record_;
    if (!b) return;
    Impl& w = *impl_;
    body.velocity_ = toGlm(b->rb->getLinearVelocity());
    body.angularVelocity_ = toGlm(b->rb->getAngularVelocity());
    w.removeFromWorld(*b);
    for (ColliderRecord* r : b->colliders) {
        w.removeOwnObject(*r);
        r->body = nullptr;
        r->dirty = true;
    }
    body.record_ = nullptr;
    body.world_ = nullptr;
    w.bodyByObject.erase(b->object);
    std::erase_if(w.bodies, [b](const std::unique_ptr<BodyRecord>& p) { return p.get() == b; });
    w.topologyDirty = true;
}

void PhysicsWorld::bodyChanged(RigidBody& body) {
    if (BodyRecord* b = body.record_) impl_->applySettings(*b);
}

}  // namespace moto
