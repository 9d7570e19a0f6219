// Collects a generated mesh's vertices and triangles, each triangle facing the way its normals point.
#pragma once

#include "platform/geometry/MeshData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace moto {

/// The generators only have to get the normals right: each triangle is turned to face the way its
/// vertex normals point, and one too thin to see (at a pole, at a closed tip) is left out.
class MeshBuilder {
public:
    MeshBuilder() = default;
    /// Goes on from a finished mesh.
    explicit MeshBuilder(const MeshData& start) : mesh_(start) {}

    /// A vertex; the normal is normalised here.
    std::uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    /// A flat convex face; uvs are the corners projected on two axes of the face, in metres.
    void polygon(const std::vector<glm::vec3>& corners, glm::vec3 normal, glm::vec3 uAxis);

    std::shared_ptr<const MeshData> finish();

private:
    MeshData mesh_;
};

}  // namespace moto
