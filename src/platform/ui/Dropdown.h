// A drop-down list: options, a chosen index kept in range, a caption and change bindings.
#pragma once

#include "platform/core/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

#include <functional>
#include <string>
#include <vector>

namespace moto {

class GameObject;
class Image;
class Text;

/// The value is an index into options, always in range (0 when there are none): setting 20 with
/// 13 options reads back 12. Every change through setValue runs onValueChanged with the index; a
/// scene file setting `value` does not. A click opens the list on top of the canvas (objects
/// "DropdownList/Item<i>" under the canvas, with a full-screen blocker below it that closes it);
/// clicking an item chooses it.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    /// A picture beside each option in the list (asset paths by option index); empty for none.
    std::vector<std::string> optionSprites;
    /// Shows the chosen option.
    Handle<Text> captionText;
    /// Shows the chosen option's picture.
    Handle<Image> captionImage;
    float itemHeight = 40.0f;
    int itemFontSize = 24;
    std::vector<UiBinding> onValueChanged;

    int value() const;
    void setValue(int value);
    void setValueWithoutNotify(int value);
    void addValueListener(std::function<void(int)> listener) { listeners_.push_back(std::move(listener)); }

    bool isOpen() const { return static_cast<bool>(list_); }
    void show();
    void hide();
    /// The open list's object, or null.
    GameObject* list() const { return list_.get(); }

    void onPointerClick(const PointerEvent& event) override;
    void onFrameStep() override;
    void onDisabled() override;
    void onDestroyed() override;

private:
    int clamped(int v) const;
    void updateCaption();

    int value_ = 0;
    Handle<GameObject> list_;
    Handle<GameObject> blocker_;
    std::vector<std::function<void(int)>> listeners_;
};

}  // namespace moto
