// The build list and scene loading: by build index or name, reloading, loads done at frame end.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace moto {

class Engine;
class GameObject;
class SceneBuilder;

/// What a scene load achieved; `error` names the file, the object path and the field.
struct SceneLoadResult {
    bool ok = false;
    std::string error;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    /// Reads the asset scenes/build.json: {"scenes": ["consent", "start", ...]}; a scene's file
    /// is the asset scenes/<name>.json.
    SceneLoadResult readBuildList();
    const std::vector<std::string>& buildList() const { return buildList_; }
    int buildIndexOf(const std::string& name) const;

    /// Requests a load at the end of this frame. A name may also be a path to a .json file.
    void loadScene(const std::string& nameOrPath);
    void loadScene(int buildIndex);
    void reloadActiveScene();

    /// Loads at once (before the first frame, or in tests). The old scene is replaced only when
    /// the new one was built completely.
    SceneLoadResult loadNow(const std::string& nameOrPath);
    /// Parses and builds a scene file without starting it, then throws it away: the check of
    /// `--scene` before anything runs.
    SceneLoadResult validate(const std::string& nameOrPath);
    /// The same, showing the built objects' roots to `inspect` before they are thrown away.
    SceneLoadResult validate(const std::string& nameOrPath,
                             const std::function<void(const std::vector<GameObject*>&)>& inspect);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return buildIndexOf(activeName_); }
    int activeSceneId() const { return activeId_; }
    /// Scene loads completed since the engine started.
    int loadCount() const { return loadCount_; }

    /// Frame end: performs a requested load.
    void processRequest();
    bool hasRequest() const { return request_.has_value(); }

    /// The asset that holds the scene of a build-list name.
    static std::string assetOf(const std::string& name);

private:
    std::optional<std::vector<GameObject*>> build(SceneBuilder& builder, const std::string& nameOrPath,
                                                  std::string& error) const;

    Engine& engine_;
    std::vector<std::string> buildList_;
    std::optional<std::string> request_;
    std::string activeName_;
    std::string activePath_;
    int activeId_ = 1;
    int loadCount_ = 0;
};

}  // namespace moto
