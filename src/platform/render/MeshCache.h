// Vertex and index buffers of the meshes drawn so far, one set per mesh (internal to the renderer).
#pragma once

#include "platform/geometry/MeshData.h"

#include <glm/glm.hpp>

#include <memory>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace moto {

class MeshCache {
public:
    struct GpuMesh {
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        int indexCount = 0;
        glm::vec3 centre{0.0f};  // of the bounding sphere, in mesh space
        float radius = 0.0f;
        const std::vector<MeshPart>* parts = nullptr;  // a merged mesh's pieces; null when drawn whole
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// Uploads on first use; null for a mesh that is not valid (one error line).
    const GpuMesh* get(const std::shared_ptr<const MeshData>& mesh);
    /// The context that held its GL objects is gone: drops their names without a GL call.
    void forget() { entries_.clear(); }
    /// Frees the buffers of meshes nothing else holds any more.
    void dropUnused();

private:
    struct Entry {
        std::shared_ptr<const MeshData> mesh;  // keeps the key's address from being reused
        GpuMesh gpu;
        bool valid = false;
        std::uint64_t revision = 0;
    };
    void upload(const MeshData& m, GpuMesh& g, bool again);

    std::unordered_map<const MeshData*, Entry> entries_;
    // Kept between uploads, so a mesh uploaded every frame allocates nothing.
    std::vector<float> vertices_;
    std::vector<glm::vec3> normals_;
};

}  // namespace moto
