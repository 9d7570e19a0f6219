// Pairs of colliders that touch after each step, and the enter, exit and contact events sent after it.
#include "platform/physics/ContactTracker.h"

#include "platform/core/Component.h"
#include "platform/core/HookGuard.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace moto {
namespace {

// A touch begins once the shapes are this close; it ends when Bullet drops the last point of the
// pair (past its breaking threshold), so resting contacts do not flicker in and out.
constexpr float kEnterDistance = 1e-3f;

// The smaller id goes in the high half, so ids 7 and 2 give 0x0000000200000007 in either order and
// a pair has one key whichever side Bullet names first.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// False for a static collider and for one on a kinematic body.
bool dynamicSide(const ColliderRecord& r) {
    return r.body && !r.body->body->isKinematic();
}

// Velocity of a body's point is linear plus angular cross arm: turning at (0, 0, 2) with an arm of
// (1, 0, 0) adds (0, 2, 0). It reads the velocities stored in the record, not the ones the solver
// left in the Bullet body; a collider without a body counts as still.
glm::vec3 velocityAt(const ColliderRecord& r, const btVector3& point) {
    if (!r.body) return glm::vec3(0.0f);
    const BodyRecord& b = *r.body;
    const btVector3 arm = point - b.rb->getCenterOfMassPosition();
    return toGlm(b.preLinear + b.preAngular.cross(arm));
}

}  // namespace

ContactTracker::ContactTracker() {
    // Room for the pairs and events of a busy ride from the start, and a stock of pair nodes: touches
    // begin all through a ride, and a new one then takes a node instead of allocating.
    constexpr std::uint64_t kStock = 64;
    pairs_.reserve(256);
    spare_.reserve(256);
    events_.reserve(32);
    // Keys 0 to 63 only serve to make the nodes; pairFor overwrites the key when it takes a node
    // from the stock.
    for (std::uint64_t key = 0; key < kStock; ++key) pairs_.try_emplace(key);
    while (!pairs_.empty()) spare_.push_back(pairs_.extract(pairs_.begin()));
}

// Comparing ids as well as the record rejects a collider whose present record is not the one the
// event was made for.
bool ContactTracker::registered(const Collider* c, std::uint32_t id) {
    return c && c->record_ && c->record_->id == id;
}

// Finds the pair of two colliders or starts one. The pointer stays good while further pairs are
// inserted, since an unordered_map does not move its elements on a rehash; it ends when erasePair
// extracts the node.
ContactTracker::Pair* ContactTracker::pairFor(ColliderRecord* a, ColliderRecord* b) {
    const std::uint64_t key = pairKey(a->id, b->id);
    auto it = pairs_.find(key);
    const bool added = it == pairs_.end();
    if (added) {
        if (spare_.empty()) {
            it = pairs_.try_emplace(key).first;
        } else {
            PairMap::node_type node = std::move(spare_.back());
            spare_.pop_back();
            // A key may be changed only while its node is outside the map.
            node.key() = key;
            Pair& reused = node.mapped();
            // The point vector is taken out before the reset and put back after it, because
            // assigning a fresh Pair would give up its allocated room.
            std::vector<ContactPoint> room = std::move(reused.points);
            room.clear();
            reused = Pair{};
            reused.points = std::move(room);
            it = pairs_.insert(std::move(node)).position;
        }
    }
    Pair& p = it->second;
    if (added) {
        p.a = a;
        p.b = b;
        p.trigger = a->trigger || b->trigger;
        // Settled once, when the pair starts. A trigger needs a body on either side, and a
        // kinematic one will do; two solid colliders need a dynamic body, so a kinematic body
        // against a static collider gives no contact event.
        p.eligible = p.trigger ? (a->body || b->body) : (dynamicSide(*a) || dynamicSide(*b));
        // Counted on both records so that dropPairs can return without walking the map; erasePair
        // takes the counts back.
        ++a->pairCount;
        ++b->pairCount;
    }
    return &p;
}

void ContactTracker::collect(btCollisionDispatcher& dispatcher) {
    // Raised before any pair is looked at, so the first step is 1 and a new pair, whose seen is 0,
    // counts as not yet met in this step.
    ++stepIndex_;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // A manifold without points does not mark its pair as seen, so the pair ends below unless
        // another manifold still has a point for it.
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
            // A point is passed over when either side has no collider record or both sides are the
            // same collider.
            if (!ra || !rb || ra == rb) continue;
            // Points of one manifold may belong to different children of a compound body; the map
            // is searched again only when the colliders differ from those of the point before.
            if (ra != lastA || rb != lastB) {
                pair = pairFor(ra, rb);
                lastA = ra;
                lastB = rb;
            }
            const float distance = pt.getDistance();
            // The pair's first point in this step starts the distance and the point list afresh;
            // later points, also from other manifolds, only lower the distance or add to the list.
            if (pair->seen != stepIndex_) {
                pair->seen = stepIndex_;
                pair->minDistance = distance;
                pair->points.clear();
                if (pair->eligible && !pair->trigger && !pair->entered) {
                    const btVector3 at = pt.getPositionWorldOnB();
                    const glm::vec3 v = velocityAt(*pair->b, at) - velocityAt(*pair->a, at);
                    const float speed = glm::dot(v, v);
                    // Speeds are compared squared, which keeps their order. The start value of -1
                    // lets even a speed of 0 be recorded.
                    if (speed > pair->impactSpeed) {
                        pair->impactSpeed = speed;
                        pair->impact = v;
                    }
                }
            } else {
                pair->minDistance = std::min(pair->minDistance, distance);
            }
            if (pair->eligible && !pair->trigger && !pair->entered && distance <= kEnterDistance) {
                // The pair keeps the sides it was created with, while a later manifold may name
                // the same colliders the other way round; the normal is then flipped to stay on
                // a's side.
                const bool aFirst = pair->a == ra;
                const btVector3 mid = 0.5f * (pt.getPositionWorldOnA() + pt.getPositionWorldOnB());
                // Bullet's normal points from B toward A.
                const btVector3 normal = aFirst ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
                pair->points.push_back({toGlm(mid), toGlm(normal), distance});
            }
        }
    }
    // Runs after all manifolds are read, as one pair can have points in several and its smallest
    // distance is not known before.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.seen == stepIndex_) {
            // A smallest distance of 0.0005 begins the touch, while 0.005 leaves the pair waiting.
            // Once entered, it stays so at 0.005 too, until no point is left.
            if (p.eligible && !p.entered && p.minDistance <= kEnterDistance) {
                p.entered = true;
                Event& e = addEvent(p.trigger ? EventKind::TriggerEnter : EventKind::ContactEnter, p);
                if (!p.trigger && !p.points.empty()) {
                    // Copied rather than moved, so both the event slot and the pair keep their
                    // allocated room.
                    e.contact.points.assign(p.points.begin(), p.points.end());
                    e.contact.point = e.contact.points[0].point;
                    e.contact.normal = e.contact.points[0].normal;
                    e.contact.relativeVelocity = p.impact;
                }
                p.points.clear();
            }
            ++it;
        } else {
            // With no list given, a trigger's exit joins this step's events and goes out with
            // dispatch.
            it = erasePair(it, nullptr);
        }
    }
}

// Slots past eventCount_ are left from earlier steps, so the vector grows only when a step has
// more events than any before. The reference holds until the next call, which may move the slots.
ContactTracker::Event& ContactTracker::addEvent(EventKind kind, const Pair& p) {
    if (eventCount_ == events_.size()) events_.emplace_back();
    Event& e = events_[eventCount_++];
    e.kind = kind;
    e.a = Handle<Collider>(p.a->collider);
    e.b = Handle<Collider>(p.b->collider);
    e.idA = p.a->id;
    e.idB = p.b->id;
    std::vector<ContactPoint> room = std::move(e.contact.points);
    room.clear();
    e.contact = Contact{};
    e.contact.points = std::move(room);
    return e;
}

// ---- events ----

void ContactTracker::deliver(GameObject& target, Collider& self, Collider& other, EventKind kind,
                             const Contact* contact) {
    if (target.isDestroying() || !target.activeInHierarchy()) return;
    // Handles, as a hook may destroy the others; on the stack for the usual few components (it runs
    // for every touch and may run again from inside a hook).
    constexpr std::size_t kOnStack = 16;
    const std::size_t count = target.components().size();
    std::array<Handle<Component>, kOnStack> onStack;
    std::vector<Handle<Component>> onHeap;
    std::span<Handle<Component>> receivers;
    if (count <= kOnStack) {
        receivers = std::span(onStack.data(), count);
    } else {
        onHeap.resize(count);
        receivers = std::span(onHeap);
    }
    // The list is fixed before the first hook runs, so a component added by a hook does not
    // receive this event.
    for (std::size_t i = 0; i < count; ++i) receivers[i] = Handle<Component>(target.components()[i].get());
    const Handle<Collider> otherHandle(&other);
    const Handle<Collider> selfHandle(&self);
    for (const Handle<Component>& h : receivers) {
        Component* c = h.get();
        // Checked again before each hook, since the one before may have destroyed a collider or
        // component, disabled the receiver or begun destroying the target.
        if (!c || !otherHandle || !selfHandle || &c->gameObject() != &target || !c->isActiveAndEnabled() ||
            target.isDestroying()) {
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

bool ContactTracker::stillValid(const Event& e) const {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!registered(a, e.idA) || !registered(b, e.idB)) return false;
    // The pair of an exit is already erased, so only the registrations can be checked. An enter
    // also needs its pair to be present and still entered.
    if (e.kind == EventKind::TriggerExit) return true;
    auto it = pairs_.find(pairKey(e.idA, e.idB));
    return it != pairs_.end() && it->second.entered;
}

// Both sides, each with the other collider; the other side only if nothing has undone the event.
void ContactTracker::send(Event& e) {
    if (!stillValid(e)) return;
    Collider& a = *e.a.get();
    Collider& b = *e.b.get();
    if (e.kind == EventKind::ContactEnter) {
        Contact& forA = forA_;
        Contact& forB = forB_;
        forA = e.contact;
        forA.thisCollider = &a;
        forA.otherCollider = &b;
        forA.otherRigidBody = b.record_ && b.record_->body ? b.record_->body->body : nullptr;
        // The event is stored from a's side, so b's copy has its normals and velocity negated: a
        // relative velocity of (3, 0, 0) for a is (-3, 0, 0) for b.
        forB = e.contact;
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

void ContactTracker::dispatch() {
    // Nothing adds events while they are sent: only a step's collect does.
    for (std::size_t i = 0; i < eventCount_; ++i) send(events_[i]);
    // Only the count is reset; the slots keep their point storage for the next step.
    eventCount_ = 0;
}

ContactTracker::PairMap::iterator ContactTracker::erasePair(PairMap::iterator it, std::vector<Event>* out) {
    Pair& p = it->second;
    if (p.eligible && p.entered && p.trigger) {
        if (out) {
            out->push_back({EventKind::TriggerExit,
                            Handle<Collider>(p.a->collider),
                            Handle<Collider>(p.b->collider),
                            p.a->id,
                            p.b->id,
                            {}});
        } else {
            addEvent(EventKind::TriggerExit, p);
        }
    }
    --p.a->pairCount;
    --p.b->pairCount;
    // Taken before the extract, which invalidates the iterator to the extracted node.
    const auto next = std::next(it);
    spare_.push_back(pairs_.extract(it));
    return next;
}

// Exits are gathered first and delivered after the walk, so no hook runs while the map is being
// iterated. Enter events still waiting for these pairs fail stillValid, as their pairs are gone.
void ContactTracker::dropPairs(ColliderRecord& r) {
    if (r.pairCount == 0) return;
    std::vector<Event> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (p.a != &r && p.b != &r) {
            ++it;
            continue;
        }
        it = erasePair(it, &exits);
    }
    // The leaving collider is no longer registered, so deliver straight to both sides.
    for (Event& e : exits) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        deliver(a->gameObject(), *a, *b, EventKind::TriggerExit, nullptr);
        // The first side's hook may have destroyed either collider, so both handles are read
        // again.
        if (e.a.get() && e.b.get()) deliver(b->gameObject(), *b, *a, EventKind::TriggerExit, nullptr);
    }
}

}  // namespace moto
