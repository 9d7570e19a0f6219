// Meshes by name, shared by the renderer and the colliders: "box", "ramp", "loop" ...
#pragma once

#include "platform/geometry/MeshData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace moto {

class MeshLibrary {
public:
    static MeshLibrary& shared();

    /// The mesh of that name, built on first use; null and a log line for an unknown name.
    std::shared_ptr<const MeshData> get(std::string_view name);
    void add(std::string name, std::shared_ptr<const MeshData> mesh);
    /// A family of meshes made on demand; `get` tries generators for names it does not hold.
    using Generator = std::function<std::shared_ptr<const MeshData>(std::string_view name)>;
    void addGenerator(Generator generator);

private:
    std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> meshes_;
    std::vector<Generator> generators_;
};

}  // namespace moto
