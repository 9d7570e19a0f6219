// Inside the physics layer only: touching pairs of colliders, and the trigger and contact events they give.
#pragma once

#include "platform/core/Handle.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsRecords.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace moto {

class Collider;

/// Reads Bullet's contact manifolds after each step, notices touches that begin and end, and
/// sends the events after the step, never from inside it.
class ContactTracker {
public:
    ContactTracker();

    /// After a step: which pairs touch now; the touches that began become events.
    void collect(btCollisionDispatcher& dispatcher);
    /// Sends the collected events to both sides, skipping those that an earlier handler undid.
    void dispatch();
    /// Forgets every pair of a collider that leaves; the trigger volumes it was inside of get their
    /// exit at once, while it still exists.
    void dropPairs(ColliderRecord& record);
    void clear() {
        pairs_.clear();
        spare_.clear();
    }

private:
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

    using PairMap = std::unordered_map<std::uint64_t, Pair>;

    Pair* pairFor(ColliderRecord* a, ColliderRecord* b);
    /// Forgets a pair; a trigger pair that had entered leaves its exit event behind, in `out` or,
    /// without it, among the step's events.
    PairMap::iterator erasePair(PairMap::iterator it, std::vector<Event>* out);
    bool stillValid(const Event& e) const;
    void send(Event& e);
    static bool registered(const Collider* c, std::uint32_t id);
    static void deliver(GameObject& target, Collider& self, Collider& other, EventKind kind,
                        const Contact* contact);

    /// The next event slot; slots are reused so that their contact points keep their room.
    Event& addEvent(EventKind kind, const Pair& p);

    PairMap pairs_;
    // Nodes of ended pairs, reused for new ones: touches begin and end all through a ride.
    std::vector<PairMap::node_type> spare_;
    std::vector<Event> events_;
    std::size_t eventCount_ = 0;
    // Each side's copy of a contact event, reused from event to event.
    Contact forA_;
    Contact forB_;
    std::uint64_t stepIndex_ = 0;
};

}  // namespace moto
