// The four IK targets of a rider: the grips and pegs of the bike his hands and feet are pinned to.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace moto {

/// Any of them may be missing; a missing one is skipped. In scene files the record is written as
/// a list of four object paths in this order, null for one that is missing.
struct IKPointsClass {
    Handle<GameObject> rightHand;
    Handle<GameObject> leftHand;
    Handle<GameObject> rightFoot;
    Handle<GameObject> leftFoot;
};

}  // namespace moto
