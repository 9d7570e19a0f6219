// The touch layout editor: the riding buttons dragged and resized with one or two fingers or the mouse.
#pragma once

#include "gamedata/TouchLayout.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerHandler.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace moto {

class GameObject;
class Registry;

/// On the editor's full-screen panel, whose stand-ins of the six riding buttons (in the layout's
/// order: gas, brake, left, right, hand brake, nitro) take no pointers of their own. One finger
/// or the mouse drags a button; a second finger pinches the held one larger or smaller; Bigger
/// and Smaller do that for the mouse. Every change is stored for the screen's shape at once and
/// the ride places its buttons from it.
class TouchLayoutEditor final : public Component, public PointerHandler {
public:
    std::vector<Handle<GameObject>> buttons;
    /// The chosen button's colour; the others keep the colour the scene gave them.
    glm::vec4 highlight{1.0f, 0.82f, 0.2f, 0.9f};
    /// The button chosen last, -1 before any.
    int selected = -1;

    void PresetDefault() { usePreset(TouchLayout::Preset::Default); }
    void PresetLeftHanded() { usePreset(TouchLayout::Preset::LeftHanded); }
    void PresetOneThumb() { usePreset(TouchLayout::Preset::OneThumb); }
    /// Back to the layout as it was when the editor opened.
    void ResetLayout();
    /// The chosen button a step larger or smaller.
    void Bigger() { scaleSelected(1.15f); }
    void Smaller() { scaleSelected(1.0f / 1.15f); }

    const TouchLayout& layout() const { return layout_; }

    void onEnabled() override;
    void onFrameStep() override;
    void onPointerDown(const PointerEvent& event) override;
    void onPointerDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

    static void registerType(Registry& registry);

private:
    struct Finger {
        int id = 0;
        glm::vec2 at{0.0f};
    };

    glm::vec2 canvasSize() const;
    glm::vec2 toCanvas(glm::vec2 screen) const;
    void usePreset(TouchLayout::Preset preset);
    void scaleSelected(float factor);
    void store();
    void showLayout();

    TouchLayout layout_;
    TouchLayout atOpen_;
    std::vector<glm::vec4> colours_;
    /// The finger (or mouse) dragging the selected button, and a second one pinching it.
    std::optional<Finger> drag_;
    std::optional<Finger> pinch_;
    glm::vec2 grab_{0.0f};
    float pinchStartDistance_ = 1.0f;
    glm::vec2 pinchStartSize_{0.0f};
    bool changed_ = false;
};

}  // namespace moto
