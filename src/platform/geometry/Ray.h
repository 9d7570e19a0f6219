// A half-line in world space: where camera picking and ray casts start and which way they go.
#pragma once

#include <glm/glm.hpp>

namespace moto {

struct Ray {
    glm::vec3 origin{0.0f};
    /// Unit length.
    glm::vec3 direction{0.0f, 0.0f, -1.0f};

    glm::vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace moto
