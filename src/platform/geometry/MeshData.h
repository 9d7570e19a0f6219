// Triangle meshes as plain data: what the renderer draws and what track colliders are made of.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace moto {

/// The triangles of one piece inside a merged mesh: a run of its indices and the piece's bounding
/// sphere in mesh space, so that a view can leave out the pieces it cannot see.
struct MeshPart {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

/// Indexed triangles; counter-clockwise faces are the front. Normals and uvs may be empty.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    /// Bumped by whoever changes a mesh in place, so that what was uploaded of it is uploaded again.
    std::uint64_t revision = 0;
    /// Set on a merged mesh, in index order: each part is culled on its own. Empty: drawn whole.
    std::vector<MeshPart> parts;

    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Indices in range, a whole number of triangles, attribute arrays as long as the positions.
    bool isValid() const;
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
};

}  // namespace moto
