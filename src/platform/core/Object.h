// The common base of scene objects and components: a slot in the live-object table.
#pragma once

#include <cstdint>

namespace moto {

/// Index and generation of a live-object slot; index 0 is never used, so a zero id is none.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

/// One slot of the live-object table.
struct ObjectSlot {
    class Object* object = nullptr;
    std::uint32_t generation = 1;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    /// The live object in that slot, or null once it has been destroyed.
    static Object* lookup(ObjectId id) {
        if (id.index == 0 || id.index >= slotCount_) return nullptr;
        const ObjectSlot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    /// Number of objects alive in the process; tests use it to see leaks across scene loads.
    static std::size_t liveCount();

private:
    // The table's slots as of its last growth: every handle's read looks here, without a call.
    static inline const ObjectSlot* slots_ = nullptr;
    static inline std::uint32_t slotCount_ = 0;

    ObjectId id_;
};

}  // namespace moto
