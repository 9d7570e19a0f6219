// Scrolls its object's texture along x: arrows running along a sign.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class Material;
class Registry;

class MoveArrow final : public Component {
public:
    /// Texture widths per second.
    float speed = 0.0f;
    /// The object's own copy of its renderer's material, taken at start.
    Handle<Material> mat;

    void onStarted() override;
    void onFrameStep() override;

    static void registerType(Registry& registry);
};

}  // namespace moto
