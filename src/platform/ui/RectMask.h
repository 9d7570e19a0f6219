// Clips an interface subtree to its own rectangle, as a scrolled list's window does.
#pragma once

#include "platform/core/Component.h"

namespace moto {

/// The elements on this object and below it are drawn and hit only inside its rectangle's screen
/// bounds (nested masks narrow each other). Meant for unrotated rectangles.
class RectMask : public Component {};

}  // namespace moto
