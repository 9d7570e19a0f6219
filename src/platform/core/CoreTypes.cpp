// The fields and operations that scene files, buttons and scenarios reach on every object.
#include "platform/core/CoreTypes.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace moto {

// Gives the registry a by-name view of Component and GameObject, so that data can read and write
// their fields and call operations without knowing the C++ types. Each entry forwards to the
// ordinary public getters and setters, so a change made by name has the same effects as one made
// in code.
void registerCoreTypes(Registry& registry) {
    // Writing "enabled" runs setEnabled() and with it the hooks. Engine::instantiate() copies the
    // switch directly and therefore skips the field of this name.
    registry.add<Component>("Component").property("enabled", &Component::enabled, &Component::setEnabled);

    // "activeInHierarchy" has a getter alone because it follows from the object's own switch and
    // its parents; "activeSelf" is the one to write. "SetActive" declares a Bool argument, so
    // Engine::callOperation() turns a text such as "1" into true before the lambda sees it.
    registry.add<GameObject>("GameObject")
        .computed<std::string>(
            "name", [](GameObject& o) { return o.name(); },
            [](GameObject& o, const std::string& v) { o.setName(v); })
        .computed<std::string>(
            "tag", [](GameObject& o) { return o.tag(); },
            [](GameObject& o, const std::string& v) { o.setTag(v); })
        .computed<int>(
            "layer", [](GameObject& o) { return o.layer(); },
            [](GameObject& o, const int& v) { o.setLayer(v); })
        .computed<bool>(
            "activeSelf", [](GameObject& o) { return o.activeSelf(); },
            [](GameObject& o, const bool& v) { o.setActive(v); })
        .computed<bool>("activeInHierarchy", [](GameObject& o) { return o.activeInHierarchy(); })
        .computed<glm::vec3>(
            "localPosition", [](GameObject& o) { return o.transform().localPosition(); },
            [](GameObject& o, const glm::vec3& v) { o.transform().setLocalPosition(v); })
        .computed<glm::vec3>(
            "localEulerAngles", [](GameObject& o) { return o.transform().localEulerAngles(); },
            [](GameObject& o, const glm::vec3& v) { o.transform().setLocalEulerAngles(v); })
        .computed<glm::vec3>(
            "localScale", [](GameObject& o) { return o.transform().localScale(); },
            [](GameObject& o, const glm::vec3& v) { o.transform().setLocalScale(v); })
        .computed<glm::vec3>(
            "position", [](GameObject& o) { return o.transform().position(); },
            [](GameObject& o, const glm::vec3& v) { o.transform().setPosition(v); })
        .computed<glm::vec3>(
            "eulerAngles", [](GameObject& o) { return o.transform().eulerAngles(); },
            [](GameObject& o, const glm::vec3& v) { o.transform().setEulerAngles(v); })
        .op(
            "SetActive", [](GameObject& o, const Value& v) { o.setActive(v.asBool()); }, Value::Kind::Bool);
}

}  // namespace moto
