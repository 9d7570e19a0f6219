// The floating notice: pops up, holds a second, then floats up, shrinks and removes itself.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace moto {

class Registry;

/// On the template "Prefab/UIPrefab/Tip", whose child "Content" frames the label "Content/Text".
class Tip final : public Component {
public:
    static constexpr const char* templatePath = "Prefab/UIPrefab/Tip";

    /// A new notice over the scene's "Canvas"; null and one error line when there is no canvas or
    /// the template cannot be copied.
    static Tip* Show(const std::string& content);
    /// Fits the frame to the text, then plays the notice's tweens; it is gone 1.7 s later.
    void Init(const std::string& content);

    static void registerType(Registry& registry);
};

}  // namespace moto
