// Checks and bounds of mesh data.
#include "platform/geometry/MeshData.h"

#include <algorithm>

namespace moto {

// Checks mesh arrays for consistency and finds their bounds in plain passes over the data, keeping
// no state between calls.
bool MeshData::isValid() const {
    if (positions.empty() || indices.empty() || indices.size() % 3 != 0) return false;
    if (!normals.empty() && normals.size() != positions.size()) return false;
    if (!uvs.empty() && uvs.size() != positions.size()) return false;
    return std::all_of(indices.begin(), indices.end(),
                       [this](std::uint32_t i) { return i < positions.size(); });
}

// An empty mesh gives the origin; otherwise the search starts from the first point, since starting
// at zero would wrongly pull the origin in.
glm::vec3 MeshData::boundsMin() const {
    glm::vec3 m(0.0f);
    if (positions.empty()) return m;
    m = positions.front();
    for (const glm::vec3& p : positions) m = glm::min(m, p);
    return m;
}

glm::vec3 MeshData::boundsMax() const {
    glm::vec3 m(0.0f);
    if (positions.empty()) return m;
    m = positions.front();
    for (const glm::vec3& p : positions) m = glm::max(m, p);
    return m;
}

}  // namespace moto
