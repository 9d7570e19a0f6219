// The live-object table: generation-checked slots, so a stale id finds nothing.
#include "platform/core/Object.h"

#include <vector>

namespace moto {
namespace {

struct Table {
    std::vector<ObjectSlot> slots{1};  // slot 0 stays empty: a zero id is none
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

// Never destroyed: objects held by static fields may outlive any static table.
Table& table() {
    static Table* t = new Table;
    return *t;
}

}  // namespace

Object::Object() {
    Table& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
        slots_ = t.slots.data();
        slotCount_ = static_cast<std::uint32_t>(t.slots.size());
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = table();
    ObjectSlot& slot = t.slots[id_.index];
    slot.object = nullptr;
    ++slot.generation;
    t.free.push_back(id_.index);
    --t.live;
}

std::size_t Object::liveCount() {
    return table().live;
}

}  // namespace moto
