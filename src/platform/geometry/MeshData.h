// Triangle meshes as plain data: what the renderer draws and what track colliders are made of.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace moto {

/// Indexed triangles; counter-clockwise faces are the front. Normals and uvs may be empty.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    /// Bumped by whoever changes a mesh in place, so that what was uploaded of it is uploaded again.
    std::uint64_t revision = 0;

    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Indices in range, a whole number of triangles, attribute arrays as long as the positions.
    bool isValid() const;
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
};

}  // namespace moto
