// Drop-down values and the list it opens over the canvas.
#include "platform/ui/Dropdown.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

// The list's parts answer clicks on behalf of their drop-down.
class DropdownOption final : public Component, public PointerHandler {
public:
    Handle<Dropdown> owner;
    int index = 0;
    void onPointerClick(const PointerEvent&) override {
        if (Dropdown* d = owner.get()) {
            // Closed before the value is set, because the listeners that setValue runs may destroy
            // the drop-down or open its list again.
            d->hide();
            d->setValue(index);
        }
    }
};

// Catches clicks beside the list, which close it and leave the value as it was.
class DropdownBlocker final : public Component, public PointerHandler {
public:
    Handle<Dropdown> owner;
    void onPointerClick(const PointerEvent&) override {
        if (Dropdown* d = owner.get()) d->hide();
    }
};

// Goes from the element's local space to the screen and back through the inverse of the canvas
// matrix, so the result is in the canvas's own units.
glm::vec2 toCanvas(const RectPlacement& canvas, const RectPlacement& element, glm::vec2 local) {
    return glm::vec2(glm::inverse(canvas.toScreen) * glm::vec3(element.toScreenPoint(local), 1.0f));
}

}  // namespace

// With three options, 7 becomes 2 and -1 becomes 0; with none the result is 0, which is then no
// valid index.
int Dropdown::clamped(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

// Clamped again on reading, since the options may have shrunk after value_ was stored.
int Dropdown::value() const {
    return clamped(value_);
}

void Dropdown::setValueWithoutNotify(int v) {
    value_ = clamped(v);
    updateCaption();
}

void Dropdown::setValue(int v) {
    const int before = value();
    setValueWithoutNotify(v);
    const int now = value();
    // Both sides are clamped: with three options and the last one chosen, setValue(9) is no change
    // and notifies nobody.
    if (now == before) return;
    // A binding may destroy this drop-down, so the handle is checked before listeners_ is touched.
    // The loop then runs on a copy, which a listener can't alter by adding or removing listeners.
    const Handle<Dropdown> self(this);
    runBindings(*this, onValueChanged, Value(now), "onValueChanged");
    if (!self) return;
    const auto listeners = listeners_;
    for (const auto& l : listeners) {
        if (l) l(now);
    }
}

void Dropdown::updateCaption() {
    // Assigned in place each frame: a temporary copy of the option would be a new string every frame.
    if (Text* caption = captionText.get()) {
        if (options.empty()) {
            caption->text.clear();
        } else {
            caption->text = options[static_cast<std::size_t>(value())];
        }
    }
    if (Image* picture = captionImage.get()) {
        const auto i = static_cast<std::size_t>(value());
        if (i < optionSprites.size()) {
            picture->sprite = optionSprites[i];
        } else {
            picture->sprite.clear();
        }
    }
}

void Dropdown::onFrameStep() {
    Selectable::onFrameStep();
    updateCaption();
}

void Dropdown::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    if (isOpen()) {
        hide();
    } else {
        show();
    }
}

void Dropdown::show() {
    // Removes a list that is still open, so two never exist at once; this happens even when the
    // checks below then refuse to open a new one.
    hide();
    Canvas* canvas = UiLayout::rootCanvasOf(gameObject());
    auto placement = UiLayout::placementOf(gameObject());
    if (!canvas || !placement || options.empty()) return;
    const RectPlacement root = canvas->rootPlacement();
    float h = std::isfinite(itemHeight) && itemHeight > 1.0f ? itemHeight : 40.0f;

    GameObject& canvasObject = canvas->gameObject();
    GameObject& blocker = engine().createObject("DropdownBlocker", &canvasObject);
    blocker.setLayer(gameObject().layer());
    blocker.addComponent<RectTransform>()->stretch();
    // Zero alpha keeps it unseen while it covers the canvas to receive clicks.
    blocker.addComponent<Image>()->color = glm::vec4(0.0f);
    blocker.addComponent<DropdownBlocker>()->owner = this;
    blocker_ = &blocker;

    // Under the drop-down, as wide as it; above it where there is no room below; else as low as
    // the screen lets it be. A list taller than the screen gets shorter items.
    const glm::vec2 bottomLeft = toCanvas(root, *placement, placement->min);
    const glm::vec2 bottomRight = toCanvas(root, *placement, {placement->max().x, placement->min.y});
    const float top = toCanvas(root, *placement, {placement->min.x, placement->max().y}).y;
    // Measured between converted corners, so the width is right for a scaled or rotated drop-down
    // too.
    const float width = glm::length(bottomRight - bottomLeft);
    const float count = static_cast<float>(options.size());
    // Thirty items of 40 need 1200; on a canvas 720 high each shrinks to 24.
    if (h * count > root.size.y) h = root.size.y / count;
    const float height = h * count;
    glm::vec2 topLeft = bottomLeft;
    if (bottomLeft.y - height < root.min.y) {
        // y grows upwards. On a canvas from 0 to 720, a drop-down from 100 to 140 with a list 200
        // high has no room below, so the list's top goes to 340 and its bottom rests on 140.
        topLeft.y = top + height <= root.max().y ? top + height : root.min.y + height;
    }
    // Relies on the shrinking above: a list taller than the canvas would put the lower bound over
    // the upper, which std::clamp does not allow.
    topLeft.y = std::clamp(topLeft.y, root.min.y + height, root.max().y);

    GameObject& list = engine().createObject("DropdownList", &canvasObject);
    list.setLayer(gameObject().layer());
    auto* rt = list.addComponent<RectTransform>();
    // With the pivot in the top left corner, the position set below is that corner and the list
    // hangs down from it.
    rt->pivot = {0.0f, 1.0f};
    rt->sizeDelta = {width, height};
    rt->setAnchoredPosition(topLeft);
    list.addComponent<Image>()->color = {0.95f, 0.95f, 0.95f, 1.0f};
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject& item = engine().createObject("Item" + std::to_string(i), &list);
        item.setLayer(gameObject().layer());
        auto* irt = item.addComponent<RectTransform>();
        // Anchored along the list's top edge, so a width delta of 0 means full width; with h at
        // 40, item 2 sits at -80.
        irt->anchorMin = {0.0f, 1.0f};
        irt->anchorMax = {1.0f, 1.0f};
        irt->pivot = {0.5f, 1.0f};
        irt->sizeDelta = {0.0f, h};
        irt->setAnchoredPosition({0.0f, -h * static_cast<float>(i)});
        const bool chosen = static_cast<int>(i) == value();
        item.addComponent<Image>()->color = chosen ? glm::vec4(0.75f, 0.85f, 1.0f, 1.0f) : glm::vec4(1.0f);
        auto* option = item.addComponent<DropdownOption>();
        option->owner = this;
        option->index = static_cast<int>(i);

        // The option's picture sits at the left, as tall as the item and half again as wide.
        float indent = 0.0f;
        if (i < optionSprites.size() && !optionSprites[i].empty()) {
            GameObject& picture = engine().createObject("Picture", &item);
            picture.setLayer(gameObject().layer());
            auto* prt = picture.addComponent<RectTransform>();
            prt->anchorMin = {0.0f, 0.5f};
            prt->anchorMax = {0.0f, 0.5f};
            prt->pivot = {0.0f, 0.5f};
            prt->sizeDelta = {h * 1.2f, h * 0.8f};
            prt->setAnchoredPosition({8.0f, 0.0f});
            auto* image = picture.addComponent<Image>();
            image->sprite = optionSprites[i];
            // Lets the click reach the item behind, which carries the DropdownOption; the label
            // does the same.
            image->raycastTarget = false;
            indent = h * 1.2f + 8.0f;
        }
        GameObject& label = engine().createObject("Label", &item);
        label.setLayer(gameObject().layer());
        auto* lrt = label.addComponent<RectTransform>();
        lrt->stretch();
        // About a centred pivot this leaves 10 units free at each end, after the indent. For h of
        // 40 the indent is 56: the label is 76 narrower and moves 28 to the right.
        lrt->sizeDelta = {-20.0f - indent, 0.0f};
        lrt->setAnchoredPosition({indent / 2.0f, 0.0f});
        auto* text = label.addComponent<Text>();
        text->text = options[i];
        // Keeps the text inside items that were shrunk: at a height of 24 the size is at most 18.
        text->fontSize = std::min(itemFontSize, static_cast<int>(h * 0.75f));
        text->alignment = TextAnchor::MiddleLeft;
        text->raycastTarget = false;
    }
    list_ = &list;
}

void Dropdown::hide() {
    for (Handle<GameObject>* part : {&list_, &blocker_}) {
        if (GameObject* o = part->get()) {
            // Deactivated first, so the part is out of use whenever its destruction takes effect.
            o->setActive(false);
            engine().destroy(*o);
        }
        part->reset();
    }
}

void Dropdown::onDisabled() {
    Selectable::onDisabled();
    // The list and blocker are children of the canvas, not of this object, so they have to be
    // removed explicitly here and in onDestroyed.
    hide();
}

void Dropdown::onDestroyed() {
    hide();
}

}  // namespace moto
