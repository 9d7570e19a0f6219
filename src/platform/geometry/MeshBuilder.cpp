// Vertices and triangles of a generated mesh, each triangle turned to face the way its normals do.
#include "platform/geometry/MeshBuilder.h"

#include <utility>

namespace moto {

// Appends vertices to parallel arrays and triangles to an index list, all in one mesh that finish
// moves out. A triangle's winding is settled from the normals stored for its corners, so vertices
// must be added before the triangles that name them. Quads and polygons are split into such
// triangles.
std::uint32_t MeshBuilder::vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(glm::normalize(n));
    mesh_.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& p = mesh_.positions;
    const glm::vec3 g = glm::cross(p[b] - p[a], p[c] - p[a]);
    // The length of g is twice the area, so this drops triangles under about 5e-8.
    if (glm::dot(g, g) < 1e-14f) return;  // degenerate, e.g. at a sphere's pole
    const glm::vec3 hint = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
    if (glm::dot(g, hint) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshBuilder::polygon(const std::vector<glm::vec3>& corners, glm::vec3 normal, glm::vec3 uAxis) {
    normal = glm::normalize(normal);
    const glm::vec3 vAxis = glm::cross(normal, uAxis);
    std::vector<std::uint32_t> ids;
    for (const glm::vec3& c : corners) ids.push_back(vertex(c, normal, {glm::dot(c, uAxis), glm::dot(c, vAxis)}));
    // A fan from the first corner: five corners give 0-1-2, 0-2-3 and 0-3-4.
    for (std::size_t i = 1; i + 1 < ids.size(); ++i) triangle(ids[0], ids[i], ids[i + 1]);
}

std::shared_ptr<const MeshData> MeshBuilder::finish() {
    return std::make_shared<const MeshData>(std::move(mesh_));
}

}  // namespace moto
