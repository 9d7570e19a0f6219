// Collects the laid-out elements of every canvas and draws or hit-tests them in order.
#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StableSort.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>

namespace moto {

// Keeps the enabled canvases, flattens their object trees into one list of elements in draw order,
// and reads that list forwards to draw and backwards to hit-test. Canvases come and go through
// addCanvas and removeCanvas; layout() rebuilds the list and visit() fills it, handing placement,
// alpha, pointer blocking and clip down to the children. Drawing lays out anew each time, while
// raycast uses what the last layout left. The painter is made at the first draw, so layout does
// not depend on it.
UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine_.setService<UiSystem>(this);
    engine_.addModule(*this);
    // Canvases enabled before the system existed (a scene loaded first).
    for (Canvas* c : engine_.findObjectsOfType<Canvas>()) {
        if (c->isActiveAndEnabled()) addCanvas(*c);
    }
}

UiSystem::~UiSystem() {
    engine_.removeModule(*this);
    if (engine_.service<UiSystem>() == this) engine_.setService<UiSystem>(nullptr);
}

UiSystem* UiSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<UiSystem>() : nullptr;
}

void UiSystem::addCanvas(Canvas& canvas) {
    const Handle<Canvas> h(&canvas);
    // A canvas is listed once however often it is added; a second entry would lay out and draw its
    // elements twice.
    if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    const Handle<Canvas> h(&canvas);
    // Handles whose canvas is already gone are dropped in the same pass.
    std::erase_if(canvases_, [&](const Handle<Canvas>& c) { return !c || c == h; });
}

const std::vector<UiElement>& UiSystem::layout() {
    elements_.clear();
    roots_.clear();
    for (const Handle<Canvas>& h : canvases_) {
        Canvas* c = h.get();
        // A canvas inside another is laid out and drawn as part of the outer one.
        if (c && c->isActiveAndEnabled() && UiLayout::rootCanvasOf(c->gameObject()) == c) roots_.push_back(c);
    }
    // A higher sortingOrder lands later in the list, so it draws on top and is hit first.
    stableSortSmall(roots_.begin(), roots_.end(),
                    [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : roots_) {
        // Groups above the canvas enter here through its parent. The canvas's own group is left to
        // visit(), or it would count twice.
        const CanvasGroup::Effect above = c->gameObject().parent()
                                              ? CanvasGroup::effectOn(*c->gameObject().parent())
                                              : CanvasGroup::Effect{};
        visit(c->gameObject(), c->rootPlacement(), above.alpha, above.blocksRaycasts, Clip{});
    }
    return elements_;
}

// Alpha, blocks and clip are copies, so a change made by one object reaches its own graphics and
// its children but not its siblings. Elements are added after the component scan, so a group or
// mask also affects graphics listed before it.
void UiSystem::visit(GameObject& object, const RectPlacement& placement, float alpha, bool blocks,
                     Clip clip) {
    // One pass over the components: the casts are most of the layout's cost.
    Graphic* graphics[8];
    std::size_t graphicCount = 0;
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (dynamic_cast<RectTransform*>(component)) continue;
        if (auto* g = dynamic_cast<Graphic*>(component)) {
            if (g->enabled() && graphicCount < std::size(graphics)) graphics[graphicCount++] = g;
        } else if (auto* group = dynamic_cast<CanvasGroup*>(component); group && group->enabled()) {
            const CanvasGroup::Effect e = group->combine({alpha, true, blocks});
            alpha = e.alpha;
            blocks = e.blocksRaycasts;
        } else if (auto* mask = dynamic_cast<RectMask*>(component); mask && mask->enabled()) {
            const glm::vec4 b = placement.screenBounds();
            glm::vec2 lo(b.x, b.y), hi(b.x + b.z, b.y + b.w);
            if (clip.on) {
                // A nested mask can only narrow the clip. With 0..100 from above and a mask at
                // 80..150 the result is 80..100; a mask at 120..150 gives lo 120 and hi 100, and
                // the max with zero below makes the width 0 instead of -20.
                lo = glm::max(lo, glm::vec2(clip.rect.x, clip.rect.y));
                hi = glm::min(hi, glm::vec2(clip.rect.x + clip.rect.z, clip.rect.y + clip.rect.w));
            }
            clip = Clip{glm::vec4(lo, glm::max(hi - lo, glm::vec2(0.0f))), true};
        }
    }
    if (graphicCount > 0) {
        const float det = glm::determinant(placement.toScreen);
        // A placement scaled to 0 on one axis has determinant 0 and no inverse; the identity then
        // fills fromScreen and the flag marks it as unusable.
        const bool invertible = std::isfinite(det) && std::fabs(det) > 1e-12f;
        const glm::mat3 fromScreen = invertible ? glm::inverse(placement.toScreen) : glm::mat3(1.0f);
        for (std::size_t i = 0; i < graphicCount; ++i) {
            UiElement& e = elements_.emplace_back();
            e.graphic = graphics[i];
            e.object = &object;
            e.placement = placement;
            e.invertible = invertible;
            e.fromScreen = fromScreen;
            e.alpha = alpha;
            e.blocksRaycasts = blocks;
            e.clip = clip.rect;
            e.clipped = clip.on;
        }
    }
    for (GameObject* child : object.children()) {
        if (!child->activeInHierarchy() || child->isDestroying()) continue;
        visit(*child, UiLayout::place(*child, placement), alpha, blocks, clip);
    }
}

const UiElement* UiSystem::raycast(glm::vec2 point) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (!it->blocksRaycasts || !it->graphic->raycastTarget) continue;
        if (it->contains(point)) return &*it;
    }
    return nullptr;
}

GlyphAtlas* UiSystem::glyphAtlas() {
    return painter_ ? &painter_->glyphs() : nullptr;
}

void UiSystem::canvasLost() {
    painter_.reset();
    paintedOn_ = nullptr;
}

void UiSystem::appEvent(Engine&, AppEvent event) {
    if (event != AppEvent::LowMemory || !painter_) return;
    // Dropping the painter alone would lose the picture ids with its map, so the textures are
    // given back first.
    painter_->release();
    painter_.reset();
    paintedOn_ = nullptr;
}

void UiSystem::drawOverlay(OverlayCanvas& canvas) {
    if (paintedOn_ != &canvas || !painter_) {
        painter_ = std::make_unique<UiPainter>(canvas);
        paintedOn_ = &canvas;
    }
    layout();
    painter_->glyphs().beginFrame();
    // Neighbours share their mask's rectangle, so the clip changes only at a mask's edges.
    const UiElement* clipping = nullptr;
    for (const UiElement& e : elements_) {
        // For elements plain, masked, masked alike, plain, this pushes once before the second and
        // pops once before the fourth. One clip at most is pushed at a time, since visit() has
        // already intersected nested masks. The pointer refers into elements_, so the list must
        // not be rebuilt during this loop.
        const bool same = clipping ? e.clipped && e.clip == clipping->clip : !e.clipped;
        if (!same) {
            if (clipping) canvas.popClip();
            clipping = e.clipped ? &e : nullptr;
            if (clipping) canvas.pushClip(e.clip);
        }
        try {
            e.graphic->draw(e, *painter_);
        } catch (const std::exception& ex) {
            Log::error("ui: drawing ", e.object->path(), " failed: ", ex.what());
        }
    }
    if (clipping) canvas.popClip();
    painter_->collectPictures();
}

}  // namespace moto
