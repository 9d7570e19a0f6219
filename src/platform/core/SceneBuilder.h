// Builds scene objects from scene and template files (JSON), checking every type, field and path.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace moto {

class Engine;
class GameObject;

/// A parsed scene or template file, kept so templates are read from disk once.
struct SceneDocument;

class SceneBuilder {
public:
    explicit SceneBuilder(Engine& engine) : engine_(engine) {}

    /// Builds the roots of a file as staged objects (no hooks have run, nothing is in the scene
    /// yet). On failure nothing is left behind and `error` says file, object path and field.
    std::optional<std::vector<GameObject*>> buildFile(const std::filesystem::path& file, std::string& error);
    /// The same for an asset of the engine's assets ("scenes/menu.json").
    std::optional<std::vector<GameObject*>> buildAsset(const std::string& name, std::string& error);
    /// The same for a template by resources path ("Prefab/UIPrefab/ChestTouch").
    GameObject* buildTemplate(const std::string& resourcePath, std::string& error);
    /// Builds from JSON text, for tests; `label` names it in errors.
    std::optional<std::vector<GameObject*>> buildText(const std::string& text, const std::string& label,
                                                      std::string& error);

    /// Roots of the last built file marked "keep": they stay across scene loads.
    const std::set<GameObject*>& keptRoots() const { return keep_; }

    static void clearCache();
    /// Deletes staged objects that will not be used.
    static void discard(Engine& engine, const std::vector<GameObject*>& roots);

private:
    Engine& engine_;
    std::set<GameObject*> keep_;
};

}  // namespace moto
