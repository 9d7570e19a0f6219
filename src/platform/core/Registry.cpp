// Type look-ups of the registry and the value conversions that need more than a header.
#include "platform/core/Registry.h"

#include "platform/core/CoreTypes.h"
#include "platform/core/Transform.h"

namespace moto {

// Answers questions about registered types: it finds them by name or C++ type, walks their base
// chains for fields and operations, and makes components from them. byName_ owns the TypeInfo
// objects and byType_ only points at them; none is removed, and registering again overwrites one
// in place, so TypeInfo pointers stay good. Pointers to a FieldInfo or OperationInfo are shorter
// lived, since they point into vectors that change when the type is registered again or extended.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == fieldName) return &f;
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view operationName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const OperationInfo& op : t->operations) {
            if (op.name == operationName) return &op;
        }
    }
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        // Types are compared by address, which works because a name keeps the same TypeInfo for
        // good. A type counts as being itself.
        if (t == &other) return true;
    }
    return false;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    // Each base goes in at the front: for C deriving from B deriving from A the chain ends as A,
    // B, C. A name used by both A and C is listed twice, though field() finds only C's.
    for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
    std::vector<const FieldInfo*> out;
    for (const TypeInfo* t : chain) {
        for (const FieldInfo& f : t->fields) out.push_back(&f);
    }
    return out;
}

Registry& Registry::global() {
    // Never destroyed: static handles may outlive it. The engine's own types come first, so a
    // component type registered before any engine exists still finds its Component base.
    static Registry* registry = [] {
        auto* r = new Registry;
        // Takes the new registry directly because the static is still being initialized here;
        // calling global() from inside, as TypeBuilder::base() does, would re-enter that
        // initialization.
        registerCoreTypes(*r);
        return r;
    }();
    return *registry;
}

TypeInfo& Registry::slot(const std::string& name, std::type_index type) {
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        it = byName_.emplace(name, std::make_unique<TypeInfo>()).first;
        it->second->name = name;
    } else {
        // Registering again starts the type afresh, so registration functions may run twice.
        const TypeInfo* base = it->second->base;
        *it->second = TypeInfo{};
        it->second->name = name;
        // The base is carried over because add() fills in a default only when there is none.
        it->second->base = base;
    }
    byType_[type] = it->second.get();
    return *it->second;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::typeOf(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::typeOf(const Object& object) const {
    // typeid gives the object's exact dynamic type, so an unregistered subclass misses here and
    // falls back on the type its component carries.
    if (const TypeInfo* t = typeOf(typeid(object))) return t;
    if (auto* c = dynamic_cast<const Component*>(&object)) return c->type();
    return nullptr;
}

std::vector<std::string> Registry::typeNames() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : byName_) out.push_back(name);
    return out;
}

std::unique_ptr<Component> createComponent(std::string_view typeName) {
    const TypeInfo* info = Registry::global().find(typeName);
    if (!info || !info->create) return nullptr;
    std::unique_ptr<Component> c = info->create();
    // Recorded only after construction, so the component's constructor cannot rely on it.
    c->type_ = info;
    return c;
}

namespace detail {

std::string expected(Value::Kind want, const Value& got) {
    return std::string("expected ") + Value::kindName(want) + ", got " + Value::kindName(got.kind());
}

GameObject* objectOf(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    // A component stands for the object it sits on. A null input fails both casts and gives null.
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    return nullptr;
}

}  // namespace detail

std::string ValueCodec<glm::quat>::from(const Value& v, glm::quat& out) {
    if (v.kind() == Value::Kind::Quat) {
        out = v.asQuat();
        return {};
    }
    if (auto e = v.numbers(3)) {
        out = Transform::fromEuler(glm::vec3(*e));
        return {};
    }
    if (auto q = v.numbers(4)) {
        // The list has w last but the constructor takes it first: [0, 0, 0, 2] becomes w = 2 and
        // normalizes to the identity. Only this form is normalized; a Quat value is taken as it
        // is.
        out = glm::normalize(glm::quat((*q).w, (*q).x, (*q).y, (*q).z));
        return {};
    }
    return "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got " +
           std::string(Value::kindName(v.kind()));
}

}  // namespace moto
