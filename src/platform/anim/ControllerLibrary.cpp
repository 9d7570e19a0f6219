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

std::filesystem::path ControllerLibrary::fileOf(const std::filesystem::path& assetsDir,
                                                const std::string& name) {
    return assetsDir / (name + ".json");
}

std::shared_ptr<const AnimatorController> ControllerLibrary::find(const std::filesystem::path& assetsDir,
                                                                  const std::string& name) {
    // Keyed by the assets folder too: engines of other assets (tests) have other controllers.
    const std::string key = assetsDir.string() + "\n" + name;
    auto& controllers = cache();
    if (auto it = controllers.find(key); it != controllers.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
        Log::error("animation: controller \"", name, "\" is not a path under the assets folder");
    } else {
        std::string error;
        controller = AnimatorController::load(fileOf(assetsDir, name), error);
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
