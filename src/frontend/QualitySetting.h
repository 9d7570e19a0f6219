// The drawing quality setting, stored in "quality": applied to the renderer, chosen in the settings.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace moto {

class GameObject;
class Registry;

/// On every scene with a 3D view. When it is created it draws at the stored level; with none
/// stored yet (the first start) it stores the level the renderer found for this GL. Headless
/// there is no renderer to ask, and nothing is stored.
class QualitySetting final : public Component {
public:
    /// The bars under the settings panel's three buttons; the one of the level in use is shown.
    Handle<GameObject> lowOn;
    Handle<GameObject> mediumOn;
    Handle<GameObject> highOn;

    void onCreated() override;
    /// "low", "medium" or "high": stored and drawn at from the next frame; anything else is an
    /// error line and changes nothing.
    void SetQuality(const std::string& level);
    /// The level in use: stored, else what the renderer found, else "high".
    std::string current() const;

    static void registerType(Registry& registry);

private:
    void show(const std::string& level);
};

}  // namespace moto
