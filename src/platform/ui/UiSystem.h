// The interface layer's service: the canvases, their layout in draw order, hit tests and drawing.
#pragma once

#include "platform/core/EngineModule.h"
#include "platform/core/Handle.h"
#include "platform/render/Overlay.h"
#include "platform/ui/UiElement.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace moto {

class Canvas;
class Engine;
class GameObject;
class GlyphAtlas;
class UiPainter;

/// Installs itself as the engine's UiSystem service; the application adds it to the renderer as
/// the overlay pass (Renderer::addOverlay) where there is one. Works headless: layout, text
/// measuring and hit tests need no renderer. Draw order is canvas sortingOrder, then the hierarchy depth
/// first, later siblings on top; the topmost raycast target under a point is the last one in that order that
/// contains it.
class UiSystem final : public OverlayPass, public EngineModule {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem* current();

    /// Called by canvases as they are enabled and disabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    /// Lays out every active canvas now and returns its elements in draw order.
    const std::vector<UiElement>& layout();
    /// The elements of the last layout; valid until the next layout or a change of the scene.
    const std::vector<UiElement>& elements() const { return elements_; }
    /// The topmost element under the point that takes pointers, from the last layout; null when
    /// there is none (no raycast target there, or canvas groups let the pointer through).
    const UiElement* raycast(glm::vec2 screenPoint) const;

    void drawOverlay(OverlayCanvas& canvas) override;
    void canvasLost() override;
    /// Low memory: the glyph atlas and the pictures' textures go; they are made again when next drawn.
    void appEvent(Engine& engine, AppEvent event) override;
    /// The glyphs of the canvas drawn on last; null before the first draw.
    GlyphAtlas* glyphAtlas();

private:
    struct Clip {
        glm::vec4 rect{0.0f};
        bool on = false;
    };
    void visit(GameObject& object, const RectPlacement& placement, float alpha, bool blocks, Clip clip);

    Engine& engine_;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<UiElement> elements_;
    std::vector<Canvas*> roots_;  // kept for its memory
    OverlayCanvas* paintedOn_ = nullptr;
    std::unique_ptr<UiPainter> painter_;
};

}  // namespace moto
