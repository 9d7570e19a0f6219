// A process-wide cache of controller assets, keyed by assets folder and name, failures included.
#include "platform/anim/ControllerLibrary.h"

#include "platform/core/Log.h"

#include <map>

namespace moto {
namespace {

std::map<std::string, std::shared_ptr<const AnimatorController>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
    return controllers;
}

}  // namespace

std::shared_ptr<const AnimatorController> ControllerLibrary::find(const AssetFiles& assets,
                                                                  const std::string& name) {
    // Keyed by the assets' origin too: engines of other assets (tests) have other controllers.
    const std::string key = assets.origin() + "\n" + name;
    auto& controllers = cache();
    if (auto it = controllers.find(key); it != controllers.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
        Log::error("animation: controller \"", name, "\" is not a path under the assets folder");
    } else {
        const std::string file = name + ".json";
        std::string error;
        if (const std::optional<std::string> text = assets.read(file, error)) {
            controller = AnimatorController::parse(*text, assets.describe(file), error);
        } else {
            error = assets.describe(file) + ": cannot be read (" + error + ")";
        }
        if (!controller) Log::error("animation: ", error, "; animators using it stay idle");
    }
    // A broken file is remembered too, so it is reported once and not read again every frame.
    controllers[key] = controller;
    return controller;
}

void ControllerLibrary::clear() {
    cache().clear();
}

}  // namespace moto
