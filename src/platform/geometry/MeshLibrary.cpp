// The shared mesh table and its on-demand generators.
#include "platform/geometry/MeshLibrary.h"

#include "platform/core/Log.h"

namespace moto {

// Hands out meshes by name from one table, which add fills directly and get fills from the
// registered generators, asked in the order they were added.
MeshLibrary& MeshLibrary::shared() {
    static MeshLibrary* library = new MeshLibrary;  // outlives static components that hold meshes
    return *library;
}

std::shared_ptr<const MeshData> MeshLibrary::get(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    for (const Generator& g : generators_) {
        // A null is not stored, so an unknown name is tried and logged again at the next call.
        if (auto mesh = g(name)) {
            meshes_.emplace(std::string(name), mesh);
            return mesh;
        }
    }
    Log::error("no mesh named \"", name, "\"");
    return nullptr;
}

void MeshLibrary::add(std::string name, std::shared_ptr<const MeshData> mesh) {
    meshes_[std::move(name)] = std::move(mesh);
}

void MeshLibrary::addGenerator(Generator generator) {
    generators_.push_back(std::move(generator));
}

}  // namespace moto
