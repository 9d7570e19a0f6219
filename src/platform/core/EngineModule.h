// A platform layer that takes part in the frame (physics, input, render, audio, the store).
#pragma once

#include "platform/core/AppEvent.h"

namespace moto {

class Engine;

/// Each hook runs at its place in the frame order (docs/frame-order.md), for modules in the
/// order they were added.
class EngineModule {
public:
    virtual ~EngineModule() = default;

    /// Step 1: platform events, input state, messages from outside.
    virtual void frameBegin(Engine& /*engine*/) {}
    /// Step 3, once per physics step, after the components' physics-step hooks.
    virtual void physicsStep(Engine& /*engine*/, float /*step*/) {}
    /// Step 6: animators, then the IK pass.
    virtual void animate(Engine& /*engine*/) {}
    /// Step 7: drawing (desktop only).
    virtual void render(Engine& /*engine*/) {}
    /// Step 7, last: after deferred destroys and a requested scene load.
    virtual void frameEnd(Engine& /*engine*/) {}
    /// A scene is about to be unloaded; its objects are still there.
    virtual void sceneUnloading(Engine& /*engine*/) {}
    /// The app's life cycle, after the components have seen it.
    virtual void appEvent(Engine& /*engine*/, AppEvent /*event*/) {}
};

}  // namespace moto
