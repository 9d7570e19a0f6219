// A push button: click bindings from the scene and listeners from code.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

#include <functional>
#include <vector>

namespace moto {

class Button : public Selectable {
public:
    /// Run in order on each click, e.g. [["Canvas/Menu", "Play_button"]].
    std::vector<UiBinding> onClick;

    void addClickListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    /// Clicks as a pointer would, if interactable.
    void click();

    void onPointerClick(const PointerEvent& event) override;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace moto
