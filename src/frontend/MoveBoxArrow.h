// Scrolls its object's texture along y: arrows running up a box.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class Material;
class Registry;

class MoveBoxArrow final : public Component {
public:
    /// Texture heights per second.
    float speed = 0.0f;
    /// The object's own copy of its renderer's material, taken at start.
    Handle<Material> mat;

    void onStarted() override;
    void onFrameStep() override;

    static void registerType(Registry& registry);
};

}  // namespace moto
