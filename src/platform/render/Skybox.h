// Names the material that is the scene's sky when nothing else was set (see RenderSettings).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Material.h"

namespace moto {

class Skybox final : public Component {
public:
    /// A path to an object with a Material; empty means the Material on this object.
    Handle<Material> material;

    Material* resolved() const;
};

}  // namespace moto
