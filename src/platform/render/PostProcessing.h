// A full-screen colour grade over the 3D scene, on while the component is enabled.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace moto {

/// While enabled on an active object, the renderer draws the cameras into an offscreen picture and
/// grades it onto the window before the interface, so the interface keeps its own colours. The
/// first such component in the scene is used; with none the frame is drawn straight to the window.
/// Headless it only holds its settings.
class PostProcessing final : public Component {
public:
    /// 0 is grey, 1 leaves colours as drawn.
    float saturation = 1.15f;
    /// Spread around middle grey; 1 leaves it as drawn.
    float contrast = 1.08f;
    /// Multiplies the light before the other steps.
    float exposure = 1.0f;
    /// How much the corners darken, 0..1.
    float vignette = 0.25f;
    /// Multiplies the graded colour.
    glm::vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};

    void onEnabled() override;
    void onDisabled() override;
    ~PostProcessing() override;
};

}  // namespace moto
