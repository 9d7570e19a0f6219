// The message panel's registration and its show and hide.
#include "ads/Info.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace moto {

Handle<Info> Info::_instance;

Info* Info::instance() {
    if (!_instance) {
        if (Engine* engine = Engine::currentOrNull()) _instance = engine->findObjectOfType<Info>(true);
    }
    return _instance.get();
}

void Info::onCreated() {
    _instance = this;
    gameObject().setActive(false);
}

void Info::ShowInfoStatic(const std::string& text) {
    if (Info* panel = instance()) panel->ShowInfo(text);
}

void Info::ShowInfo(const std::string& text) {
    if (Text* t = infoText.get()) t->text = text;
    gameObject().setActive(true);
}

void Info::HideInfo() {
    gameObject().setActive(false);
}

void Info::registerType(Registry& registry) {
    registry.add<Info>("Info")
        .field("infoText", &Info::infoText)
        .op("ShowInfo", &Info::ShowInfo)
        .op("HideInfo", &Info::HideInfo);
}

}  // namespace moto
