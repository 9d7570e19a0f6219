// Reading the build list and swapping scenes: build the new one fully, then replace the old.
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneBuilder.h"

#include <nlohmann/json.hpp>

namespace moto {

// Turns scene names, build indices or .json paths into the running scene, in two phases: the new
// objects are first built as staged ones, and the old scene is unloaded only once that has
// succeeded. Load requests merely fill one slot, which processRequest empties by calling loadNow;
// validate shares the build phase but discards the result. The build list must be read first,
// because plain names and indices are checked against it.
SceneLoadResult SceneManager::readBuildList() {
    const std::string name = "scenes/build.json";
    const std::string file = engine_.assets().describe(name);
    std::string reason;
    const std::optional<std::string> text = engine_.assets().read(name, reason);
    if (!text) return {false, file + ": cannot be read (" + reason + ")"};
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false, true);
    if (doc.is_discarded()) return {false, file + ": not valid JSON"};
    // On a value that is not an object, find gives end(), so the type check can follow it.
    auto scenes = doc.find("scenes");
    if (!doc.is_object() || scenes == doc.end() || !scenes->is_array()) {
        return {false, file + ": expected {\"scenes\": [names]}"};
    }
    std::vector<std::string> list;
    for (const auto& s : *scenes) {
        if (!s.is_string() || s.get<std::string>().empty())
            return {false, file + ": scene names must be texts"};
        list.push_back(s.get<std::string>());
    }
    // Assigned only after every entry has passed, so a failed read keeps the previous list.
    buildList_ = std::move(list);
    return {true, {}};
}

// A duplicated name gives its first index; an unknown one gives -1.
int SceneManager::buildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string SceneManager::assetOf(const std::string& name) {
    return "scenes/" + name + ".json";
}

void SceneManager::loadScene(const std::string& nameOrPath) {
    // A later request in the same frame replaces an earlier one.
    request_ = nameOrPath;
}

void SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error("no scene with build index ", buildIndex, " (the build list has ", buildList_.size(), ")");
        return;
    }
    request_ = buildList_[static_cast<std::size_t>(buildIndex)];
}

void SceneManager::reloadActiveScene() {
    if (activePath_.empty()) {
        Log::error("no active scene to reload");
        return;
    }
    // Holds the name or path as it was given, so the reload resolves it the same way.
    request_ = activePath_;
}

void SceneManager::processRequest() {
    if (!request_) return;
    // The slot is emptied before loading, so a request made during the load survives for the next
    // call.
    const std::string name = *std::exchange(request_, std::nullopt);
    SceneLoadResult result = loadNow(name);
    if (!result.ok) Log::error("scene not loaded: ", result.error);
}

std::optional<std::vector<GameObject*>> SceneManager::build(SceneBuilder& builder,
                                                            const std::string& nameOrPath,
                                                            std::string& error) const {
    if (!nameOrPath.ends_with(".json") && buildIndexOf(nameOrPath) < 0) {
        error = "scene \"" + nameOrPath + "\" is not in the build list";
        return std::nullopt;
    }
    // A path is a scene file of the caller's (a test's, a developer's), not one of the game's assets.
    if (nameOrPath.ends_with(".json")) return builder.buildFile(nameOrPath, error);
    return builder.buildAsset(assetOf(nameOrPath), error);
}

SceneLoadResult SceneManager::validate(const std::string& nameOrPath) {
    return validate(nameOrPath, {});
}

SceneLoadResult SceneManager::validate(const std::string& nameOrPath,
                                       const std::function<void(const std::vector<GameObject*>&)>& inspect) {
    SceneBuilder builder(engine_);
    std::string error;
    auto roots = build(builder, nameOrPath, error);
    if (!roots) return {false, error};
    // The roots are discarded right after this call, so `inspect` must not keep the pointers.
    if (inspect) inspect(*roots);
    engine_.discardStaged(*roots);
    return {true, {}};
}

SceneLoadResult SceneManager::loadNow(const std::string& nameOrPath) {
    SceneBuilder builder(engine_);
    std::string error;
    auto roots = build(builder, nameOrPath, error);
    if (!roots) return {false, error};

    engine_.notifySceneUnloading();
    engine_.unloadSceneObjects();
    // Raised before the commit so the new objects carry the new id; it starts at 1, so the first
    // load gets 2.
    ++activeId_;
    activePath_ = nameOrPath;
    // A path "test/level.json" becomes "level", whose build index is -1 unless the list also holds
    // that name.
    activeName_ =
        nameOrPath.ends_with(".json") ? std::filesystem::path(nameOrPath).stem().string() : nameOrPath;
    ++loadCount_;
    engine_.markSceneLoaded();
    engine_.commitStaged(*roots, activeId_);
    for (GameObject* kept : builder.keptRoots()) engine_.keepAcrossLoads(*kept);
    Log::info("scene \"", activeName_, "\" loaded");
    return {true, {}};
}

}  // namespace moto
