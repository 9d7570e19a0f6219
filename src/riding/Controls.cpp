// Tilt is offered only on phones: elsewhere its button is not interactable and drawn grey.
#include "riding/Controls.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace moto {

void Controls::onCreated() {
    const Input* in = engine().service<Input>();
    const PlatformKind platform = in ? in->platform() : PlatformKind::Desktop;
    if (platform == PlatformKind::Android) return;
    GameObject* button = tilt.get();
    if (!button) return;
    if (auto* s = button->getComponent<Selectable>()) s->interactable = false;
    if (auto* image = button->getComponent<Image>()) image->color = glm::vec4(0.5f, 0.5f, 0.5f, 0.5f);
}

}  // namespace moto
