// The message panel's registration, look-up and showing.
#include "ads/Info.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

namespace moto {

Handle<Info> Info::_instance;

Info* Info::instance() {
    if (Info* live = _instance.get()) return live;
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->findObjectOfType<Info>(true) : nullptr;
}

void Info::onCreated() {
    _instance = this;
    // A panel that starts hidden is first created by ShowInfo itself; hiding it then would swallow
    // the very message that showed it.
    if (!showing_) gameObject().setActive(false);
}

void Info::ShowInfoStatic(const std::string& text) {
    if (Info* panel = instance()) panel->ShowInfo(text);
}

void Info::ShowInfo(const std::string& text) {
    if (Text* label = infoText.get()) label->text = text;
    showing_ = true;
    gameObject().setActive(true);
    showing_ = false;
}

void Info::HideInfo() {
    gameObject().setActive(false);
}

void Info::registerType(Registry& registry) {
    auto showStatic = [](Info&, const Value& v) { ShowInfoStatic(v.asString()); };
    registry.add<Info>("Info")
        .field("infoText", &Info::infoText)
        .op("ShowInfo", &Info::ShowInfo)
        .op("ShowInfoStatic", showStatic, Value::Kind::String)
        .op("HideInfo", &Info::HideInfo);
}

}  // namespace moto
