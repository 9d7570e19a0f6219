// Runs a component's hook so that an exception in game code goes no further than that hook.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <exception>
#include <utility>

namespace moto {

/// Calls `hook()`; an exception is one error line naming the hook, the type and the object.
template <class F>
void runGuarded(Component& c, const char* hookName, F&& hook) {
    try {
        std::forward<F>(hook)();
    } catch (const std::exception& e) {
        Log::error(hookName, " of ", c.typeName(), " on ", c.gameObject().path(), " failed: ", e.what());
    } catch (...) {
        Log::error(hookName, " of ", c.typeName(), " on ", c.gameObject().path(), " failed");
    }
}

}  // namespace moto
