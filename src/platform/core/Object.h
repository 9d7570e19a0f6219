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

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    /// The live object in that slot, or null once it has been destroyed.
    static Object* lookup(ObjectId id);
    /// Number of objects alive in the process; tests use it to see leaks across scene loads.
    static std::size_t liveCount();

private:
    ObjectId id_;
};

}  // namespace moto
