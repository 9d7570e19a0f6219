// The animation layer's frame module and service: evaluates the animators, then runs their IK pass.
#pragma once

#include "platform/core/EngineModule.h"
#include "platform/core/Handle.h"

#include <vector>

namespace moto {

class Animator;
class Engine;

/// Made by the application (window and headless alike). In the animation step of each frame it
/// evaluates every enabled animator on an active object, in the order they were enabled, each
/// by the frame's game time (real time for those with `unscaledTime`); then it runs the IK pass
/// (layer 0) of the animators that evaluated and ask for it (`ikPass`). So at a time scale of 0
/// clips stand still and no events fire, but transitions still follow the parameters.
class AnimationSystem final : public EngineModule {
public:
    /// Installs itself as the engine's AnimationSystem service and frame module, and takes in the
    /// animators that are already enabled.
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// The animation system of the current engine; null when none was installed.
    static AnimationSystem* current();

    /// Called by animators as they are enabled and disabled.
    void addAnimator(Animator& animator);
    void removeAnimator(Animator& animator);
    std::size_t animatorCount() const { return animators_.size(); }

    void animate(Engine& engine) override;

private:
    Engine& engine_;
    std::vector<Animator*> animators_;
    // Reused every frame, so a steady frame allocates nothing.
    std::vector<Handle<Animator>> pass_;
    std::vector<Handle<Animator>> evaluated_;
};

}  // namespace moto
