// Walks from a canvas down to an element, composing each level's 2D map.
#include "platform/ui/UiLayout.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

#include <typeinfo>
#include <vector>

namespace moto {
namespace {

/// Rotation about z and the x/y scale of the object's transform, as a 2x2 linear map.
glm::mat2 rotationAndScale(const Transform& t) {
    const glm::mat3 r = glm::mat3_cast(t.localRotation());
    const glm::vec3 s = t.localScale();
    // Only the x and y parts of the rotated axes are kept, so a turn about y flattens onto the
    // plane: at 60 degrees the width halves, at 180 degrees the element is mirrored.
    return glm::mat2(glm::vec2(r[0]) * s.x, glm::vec2(r[1]) * s.y);
}

}  // namespace

RectPlacement UiLayout::place(GameObject& child, const RectPlacement& parent) {
    Transform& t = child.transform();
    RectPlacement p;
    glm::vec2 pivotPosition;
    if (auto* rt = child.getComponent<RectTransform>()) {
        rt->layOut(parent.min, parent.size, pivotPosition, p.min, p.size);
    } else {
        pivotPosition = glm::vec2(t.localPosition());
        p.min = parent.min;
        p.size = parent.size;
    }
    const glm::mat2 m = rotationAndScale(t);
    // The last column moves the element's origin to the pivot position in the parent's units, so
    // rotation and scale act about that point.
    const glm::mat3 local(glm::vec3(m[0], 0.0f), glm::vec3(m[1], 0.0f), glm::vec3(pivotPosition, 1.0f));
    // The order matters: a point goes through the element's own map first, then through the
    // parent's to the screen.
    p.toScreen = parent.toScreen * local;
    return p;
}

Canvas* UiLayout::rootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    // Asked for every element each frame: an exact type test (the class is final) instead of a cast.
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            const Component& component = *c;
            if (typeid(component) != typeid(Canvas)) continue;
            if (auto* canvas = static_cast<Canvas*>(c.get()); canvas->enabled()) root = canvas;
        }
    }
    return root;
}

std::optional<RectPlacement> UiLayout::placementOf(GameObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    Canvas* canvas = rootCanvasOf(object);
    if (!canvas) return std::nullopt;
    std::vector<GameObject*> chain;
    // Ends at the canvas's object, which rootCanvasOf found on this same parent chain. That object
    // is left out because rootPlacement already describes it.
    for (GameObject* o = &object; o != &canvas->gameObject(); o = o->parent()) chain.push_back(o);
    RectPlacement p = canvas->rootPlacement();
    // The chain was gathered from the leaf up, but a child needs its parent's placement first. For
    // Canvas/Panel/Label it holds Label, Panel and is placed as Panel, Label.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = place(**it, p);
    return p;
}

}  // namespace moto
