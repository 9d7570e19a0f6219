// The fixed box of a body without a solid collider.
#include "platform/physics/PoseOnlyShape.h"

namespace moto {
namespace {

// Far below every track: no ray of the game passes there, so no ray meets the empty boxes.
const btVector3 kSpot(0.0f, -1.0e4f, 0.0f);

}  // namespace

void PoseOnlyShape::getAabb(const btTransform&, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = kSpot;
    aabbMax = kSpot;
}

}  // namespace moto
