// The directional light of a scene with its ambient term; it shines along its object's forward axis.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace moto {

/// Lit materials take the first enabled light; with none, a soft default light from above.
class Light final : public Component {
public:
    glm::vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    glm::vec4 ambientColor{0.36f, 0.40f, 0.47f, 1.0f};

    /// World direction the light travels.
    glm::vec3 direction() const;

    void onEnabled() override;
    void onDisabled() override;
    ~Light() override;
};

}  // namespace moto
