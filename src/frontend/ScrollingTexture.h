// What the two arrow scrollers share: taking the object's own material and moving its offset.
#pragma once

#include <glm/glm.hpp>

namespace moto {

class Component;
class Material;

class ScrollingTexture {
public:
    ScrollingTexture() = delete;

    /// The object's own copy of its renderer's material; null and one error line without a renderer.
    static Material* ownMaterial(Component& owner);
    /// The offset moved by `delta`, kept small: the texture repeats, so whole turns change nothing
    /// on screen but would eat the float's precision over a long session.
    static glm::vec2 scrolled(glm::vec2 offset, glm::vec2 delta);
};

}  // namespace moto
