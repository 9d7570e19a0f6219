// The toast operations' names, so that scenes can bind them.
#include "ads/ShowToast.h"

#include "platform/core/Registry.h"

namespace moto {

std::string ShowToast::toastString;

void ShowToast::registerType(Registry& registry) {
    registry.add<ShowToast>("ShowToast")
        .field("toastString", &ShowToast::toastString)
        .op(
            "showToastMessage", [](ShowToast&, const Value& v) { showToastMessage(v.asString()); },
            Value::Kind::String)
        .op(
            "showToast", [](ShowToast&, const Value&) { showToast(); }, Value::Kind::None);
}

}  // namespace moto
