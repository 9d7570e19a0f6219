// The sky material a Skybox component names.
#include "platform/render/Skybox.h"

#include "platform/core/GameObject.h"

namespace moto {

Material* Skybox::resolved() const {
    if (Material* m = material.get()) return m;
    return gameObject().getComponent<Material>();
}

}  // namespace moto
