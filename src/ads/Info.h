// The message panel: shows one text (the showroom's "not enough coins") until it is closed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace moto {

class Registry;
class Text;

class Info final : public Component {
public:
    Handle<Text> infoText;

    /// The registered panel; when none is, the first Info of the loaded objects, shown or hidden.
    static Info* instance();

    /// Registers itself and hides its panel.
    void onCreated() override;

    /// Shows `text` on the registered panel; without one nothing happens.
    static void ShowInfoStatic(const std::string& text);
    void ShowInfo(const std::string& text);
    void HideInfo();

    static void registerType(Registry& registry);

private:
    static Handle<Info> _instance;
};

}  // namespace moto
