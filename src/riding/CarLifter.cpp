// The lift: moves toward its end and turns 0.5 toward zero from it, so a Min of 0 or more is
// never reached on the way down and the lift stays there (and likewise a negative Max).
#include "riding/CarLifter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "riding/CheckedNumber.h"

#include <algorithm>
#include <cmath>

namespace moto {

void CarLifter::onStarted() {
    if (Min > Max) {
        Log::warn("CarLifter on ", gameObject().path(), ": Min ", Min, " lies above Max ", Max,
                  "; the lift will not ride between them");
    }
}

void CarLifter::onFrameStep() {
    Transform& t = transform();
    glm::vec3 p = t.localPosition();
    const float target = IsUp ? Max : Min;
    const float step = Speed * time().deltaTime();
    const float height = std::abs(target - p.y) <= step ? target : p.y + std::copysign(step, target - p.y);
    if (IsUp && height >= turnPoint(Max)) {
        IsUp = false;
    } else if (!IsUp && height <= turnPoint(Min)) {
        IsUp = true;
    }
    p.y = height;
    t.setLocalPosition(p);
}

void CarLifter::registerType(Registry& registry) {
    auto type = registry.add<CarLifter>("CarLifter");
    checkedField<NumberRule::NotNegative>(type, "Speed", &CarLifter::Speed);
    checkedField<NumberRule::Finite>(type, "Min", &CarLifter::Min);
    checkedField<NumberRule::Finite>(type, "Max", &CarLifter::Max);
    type.field("IsUp", &CarLifter::IsUp);
}

}  // namespace moto
