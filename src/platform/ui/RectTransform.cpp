// Anchor layout of one rectangle, kept in step with the object's local position.
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiLayout.h"

namespace moto {

// Converts between anchored positions and the Transform's local position. Both this setter and
// layOut() record the local position they write, and layOut() treats any difference from that
// record as an outside move. Before the first layout there is no reference point, so the value is
// only stored.
void RectTransform::setAnchoredPosition(glm::vec2 position) {
    anchored_ = position;
    if (!laidOut_) return;
    const glm::vec2 local = lastAnchorReference_ + position;
    const glm::vec3 old = transform().localPosition();
    transform().setLocalPosition({local, old.z});
    writtenLocal_ = local;
}

void RectTransform::stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    setAnchoredPosition(glm::vec2(0.0f));
}

std::optional<RectPlacement> RectTransform::placement() const {
    return UiLayout::placementOf(gameObject());
}

void RectTransform::layOut(glm::vec2 parentMin, glm::vec2 parentSize, glm::vec2& pivotPosition,
                           glm::vec2& rectMin, glm::vec2& rectSize) {
    const glm::vec2 aMin = parentMin + parentSize * anchorMin;
    const glm::vec2 aMax = parentMin + parentSize * anchorMax;
    // With a parent 800 wide from -400, anchors 0 and 1, a size delta of -20 and pivot 0.5, the
    // width is 780, the reference 0 and the rectangle's min -390.
    rectSize = (aMax - aMin) + sizeDelta;
    const glm::vec2 reference = aMin + (aMax - aMin) * pivot;

    Transform& t = transform();
    const glm::vec3 local = t.localPosition();
    // Someone moved the object since the last layout: that move is a change of the anchored position.
    if (laidOut_ && glm::vec2(local) != writtenLocal_) anchored_ += glm::vec2(local) - writtenLocal_;
    pivotPosition = reference + anchored_;
    if (!laidOut_ || glm::vec2(local) != pivotPosition) t.setLocalPosition({pivotPosition, local.z});

    writtenLocal_ = pivotPosition;
    lastAnchorReference_ = reference;
    size_ = rectSize;
    laidOut_ = true;
    rectMin = -pivot * rectSize;
}

}  // namespace moto
