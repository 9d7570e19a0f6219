// Installs the animation service and runs the animation step: every animator, then the IK pass.
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/HookGuard.h"

#include <algorithm>

namespace moto {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    // Room for a ride's animators, so one that wakes for a stunt does not grow the lists mid-ride.
    constexpr std::size_t kRoom = 64;
    animators_.reserve(kRoom);
    pass_.reserve(kRoom);
    evaluated_.reserve(kRoom);
    engine_.setService<AnimationSystem>(this);
    engine_.addModule(*this);
    for (Animator* a : engine_.findObjectsOfType<Animator>()) {
        if (a->isActiveAndEnabled()) addAnimator(*a);
    }
}

AnimationSystem::~AnimationSystem() {
    engine_.removeModule(*this);
    if (engine_.service<AnimationSystem>() == this) engine_.setService<AnimationSystem>(nullptr);
}

AnimationSystem* AnimationSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<AnimationSystem>() : nullptr;
}

void AnimationSystem::addAnimator(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) {
        animators_.push_back(&animator);
    }
}

void AnimationSystem::removeAnimator(Animator& animator) {
    std::erase(animators_, &animator);
}

void AnimationSystem::animate(Engine& engine) {
    // Handles: an event may switch animators off or destroy them while the pass runs.
    pass_.assign(animators_.begin(), animators_.end());
    evaluated_.clear();
    const Time& time = engine.time();
    for (const Handle<Animator>& h : pass_) {
        Animator* a = h.get();
        if (!a || !a->isActiveAndEnabled() || a->gameObject().isDestroying()) continue;
        const float dt = a->unscaledTime ? time.unscaledDeltaTime() : time.deltaTime();
        bool evaluated = false;
        runGuarded(*a, "animation", [a, dt, &evaluated] { evaluated = a->evaluate(dt); });
        if (evaluated) evaluated_.push_back(h);
    }
    for (const Handle<Animator>& h : evaluated_) {
        Animator* a = h.get();
        if (a && a->ikPass && a->isActiveAndEnabled() && !a->gameObject().isDestroying()) a->runIKPass(0);
    }
}

}  // namespace moto
