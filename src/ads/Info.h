// The message panel: a text shown until its close control hides it again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace moto {

class Registry;
class Text;

class Info final : public Component {
public:
    static Handle<Info> _instance;
    /// The registered panel, else the first Info among all loaded objects, shown or hidden; null
    /// when there is none.
    static Info* instance();

    Handle<Text> infoText;

    /// Registers itself and hides its panel, unless ShowInfo is what first shows it.
    void onCreated() override;

    /// Shows `text` on the panel there is; without one nothing happens.
    static void ShowInfoStatic(const std::string& text);
    void ShowInfo(const std::string& text);
    void HideInfo();

    static void registerType(Registry& registry);

private:
    bool showing_ = false;
};

}  // namespace moto
