// The controller assets read so far, by name, so each file is read and checked once.
#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetFiles.h"

#include <memory>
#include <string>

namespace moto {

/// Controllers live in assets/anim/ and are named by their path under the assets folder
/// without ".json" ("anim/CompletePanel" is the asset anim/CompletePanel.json).
class ControllerLibrary {
public:
    /// The controller, read on first use; null when it cannot be read or is broken: one error
    /// line naming the file and the place, the first time only.
    static std::shared_ptr<const AnimatorController> find(const AssetFiles& assets, const std::string& name);
    /// Forgets every controller read, broken ones included (tests, asset reloads).
    static void clear();
};

}  // namespace moto
