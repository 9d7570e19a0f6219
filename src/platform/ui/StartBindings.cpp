// The start-up bindings.
#include "platform/ui/StartBindings.h"

namespace moto {

void StartBindings::onStarted() {
    runBindings(*this, onStart, {}, "onStart");
}

}  // namespace moto
