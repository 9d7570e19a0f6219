// Unset scene references, read through the registry.
#include "platform/core/SceneReferences.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

#include <algorithm>

namespace moto {

// Walks a component's registered fields through their getters and collects the names of the
// object-kind ones that read as none or null. The reporting function below turns that list into
// one error line per name and returns the count. A component without type information gives an
// empty list, so nothing is reported for it.
std::vector<std::string> unsetReferences(const Component& component,
                                         std::initializer_list<std::string_view> optional) {
    std::vector<std::string> out;
    const TypeInfo* type = component.type();
    if (!type) return out;
    auto& self = const_cast<Component&>(component);  // getters take a mutable object; none changes it
    for (const FieldInfo* f : type->allFields()) {
        // A field without a getter cannot be read, so it is passed over rather than reported.
        if (f->kind != Value::Kind::Object || f->isStatic || !f->get) continue;
        if (std::find(optional.begin(), optional.end(), f->name) != optional.end()) continue;
        const Value v = f->get(self);
        if (v.isNone() || v.asObject() == nullptr) out.push_back(f->name);
    }
    return out;
}

int reportUnsetReferences(const Component& component, std::initializer_list<std::string_view> optional) {
    const std::vector<std::string> missing = unsetReferences(component, optional);
    for (const std::string& name : missing) {
        Log::error(component.typeName(), " on ", component.gameObject().path(), ": the scene sets no ", name,
                   "; what needs it is skipped");
    }
    return static_cast<int>(missing.size());
}

}  // namespace moto
