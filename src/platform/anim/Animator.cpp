// The animator's frame: state time, poses on the target objects, events by operation name, transitions.
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ControllerLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

// A frame that jumps over more loops of a short clip than this fires only the last ones.
constexpr long kMaxLoopPassesPerFrame = 8;

/// "." is the object itself, ".." its parent, other names go down: "Panel/Star", "../Sibling".
GameObject* findRelative(GameObject& from, std::string_view path) {
    GameObject* at = &from;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            at = at->parent();
        } else if (!part.empty() && part != ".") {
            at = at->find(part);
        }
        start = end + 1;
    }
    return at;
}

bool hasOperation(const GameObject& object, std::string_view operation) {
    if (const TypeInfo* t = Registry::global().typeOf<GameObject>(); t && t->operation(operation))
        return true;
    for (const auto& c : object.components()) {
        if (c->type() && c->type()->operation(operation)) return true;
    }
    return false;
}

const char* propertyName(ClipProperty p) {
    switch (p) {
        case ClipProperty::Position:
            return "position";
        case ClipProperty::Rotation:
            return "rotation";
        case ClipProperty::Scale:
            return "scale";
        case ClipProperty::Active:
            return "active";
        case ClipProperty::Color:
            return "color";
        case ClipProperty::Alpha:
            return "alpha";
        case ClipProperty::GroupAlpha:
            return "groupAlpha";
    }
    return "?";
}

float unitWeight(float w) {
    return w > 0.0f ? std::min(w, 1.0f) : 0.0f;  // NaN becomes 0
}

}  // namespace

std::string Animator::where() const {
    return gameObject().path() + ": Animator" + (controllerName_.empty() ? "" : " (" + controllerName_ + ")");
}

// ---- controller and speed ----

void Animator::setController(const std::string& name) {
    controllerName_ = name;
    controller_ = name.empty() ? nullptr : ControllerLibrary::find(engine().assetsDir(), name);
    setupForController();
}

void Animator::setSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0.0f) {
        Log::warn(where(), ": speed ", speed, " cannot be played (no reverse play); 0 is used");
        speed = 0.0f;
    }
    speed_ = speed;
}

void Animator::setupForController() {
    std::vector<Parameter> old = std::move(parameters_);
    parameters_.clear();
    if (controller_) {
        for (const ParameterDef& def : controller_->parameters) {
            Parameter p{def.name, def.kind, def.defaultValue, true, false, false};
            auto it =
                std::find_if(old.begin(), old.end(), [&](const Parameter& o) { return o.name == def.name; });
            if (it != old.end()) {
                // A value game code set before the controller came stays.
                if (it->setByCode) {
                    p.value = def.kind == ParameterKind::Bool ? (it->value != 0.0f ? 1.0f : 0.0f) : it->value;
                    p.setByCode = true;
                }
                p.warned = it->warned;
                old.erase(it);
            }
            parameters_.push_back(std::move(p));
        }
    }
    for (Parameter& p : old) {
        p.declared = false;
        if (controller_ && p.setByCode && !p.warned) {
            p.warned = true;
            Log::warn(where(), ": parameter \"", p.name, "\" is not in the controller; nothing uses it");
        }
        parameters_.push_back(std::move(p));
    }
    const std::size_t clips = controller_ ? controller_->clips.size() : 0;
    trackOffset_.assign(clips, 0);
    eventOffset_.assign(clips, 0);
    std::size_t tracks = 0;
    std::size_t events = 0;
    for (std::size_t i = 0; i < clips; ++i) {
        trackOffset_[i] = tracks;
        eventOffset_[i] = events;
        tracks += controller_->clips[i].tracks.size();
        events += controller_->clips[i].events.size();
    }
    bindings_.assign(tracks, Binding{});
    clipBound_.assign(clips, 0);
    eventMuted_.assign(events, 0);
    if (controller_) {
        enterState(controller_->entry);
    } else {
        state_ = -1;
        stateTime_ = 0.0;
        ++serial_;
    }
}

void Animator::rebind() {
    std::fill(clipBound_.begin(), clipBound_.end(), 0);
    std::fill(bindings_.begin(), bindings_.end(), Binding{});
}

// ---- parameters ----

Animator::Parameter& Animator::parameter(std::string_view name, ParameterKind kind, bool forWrite) {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const Parameter& p) { return p.name == name; });
    if (it == parameters_.end()) {
        parameters_.push_back(Parameter{std::string(name), kind, 0.0f, false, false, false});
        it = parameters_.end() - 1;
    }
    Parameter& p = *it;
    if (!p.warned) {
        if (!p.declared && (controller_ || !forWrite)) {
            p.warned = true;
            Log::warn(where(), ": no parameter \"", p.name, "\" in the controller; ",
                      forWrite ? "it is kept but nothing uses it" : "it reads as 0 / false");
        } else if (p.kind != kind) {
            p.warned = true;
            Log::warn(where(), ": parameter \"", p.name, "\" is a ",
                      p.kind == ParameterKind::Bool ? "bool" : "float", ", used as a ",
                      kind == ParameterKind::Bool ? "bool" : "float");
        }
    }
    return p;
}

void Animator::setFloat(std::string_view name, float value) {
    Parameter& p = parameter(name, ParameterKind::Float, true);
    p.value = p.kind == ParameterKind::Bool ? (value != 0.0f ? 1.0f : 0.0f) : value;
    p.setByCode = true;
}

float Animator::getFloat(std::string_view name) {
    return parameter(name, ParameterKind::Float, false).value;
}

void Animator::setBool(std::string_view name, bool value) {
    Parameter& p = parameter(name, ParameterKind::Bool, true);
    p.value = value ? 1.0f : 0.0f;
    p.setByCode = true;
}

bool Animator::getBool(std::string_view name) {
    return parameter(name, ParameterKind::Bool, false).value != 0.0f;
}

bool Animator::hasParameter(std::string_view name) const {
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [&](const Parameter& p) { return p.name == name; });
}

// ---- state graph ----

std::string_view Animator::currentState() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->states[static_cast<std::size_t>(state_)].name;
}

float Animator::normalizedTime() const {
    const AnimationClip* clip = controller_ ? controller_->clipOf(state_) : nullptr;
    if (!clip || clip->length <= 0.0f) return stateTime_ > 0.0 || !fresh_ ? 1.0f : 0.0f;
    return static_cast<float>(stateTime_ / clip->length);
}

void Animator::play(std::string_view state) {
    const int index = controller_ ? controller_->stateIndex(state) : -1;
    if (index < 0) {
        Log::error(where(), ": no state \"", state, "\" to play", controller_ ? "" : " (no controller)");
        return;
    }
    enterState(index);
}

void Animator::resetToEntry() {
    enterState(controller_->entry);
    for (Parameter& p : parameters_) {
        if (!p.declared) continue;
        p.value = controller_->parameters[static_cast<std::size_t>(&p - parameters_.data())].defaultValue;
        p.setByCode = false;
    }
}

void Animator::enterState(int state) {
    state_ = state;
    stateTime_ = 0.0;
    fresh_ = true;
    ++serial_;
}

bool Animator::evaluate(float deltaTime) {
    if (!controller_) return false;
    // Events may change the controller or destroy this animator; both are noticed after each one.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const float stateSpeed = controller_->states[static_cast<std::size_t>(state_)].speed;
    if (!advance(std::max(deltaTime, 0.0f) * speed_ * stateSpeed)) return true;
    if (const int next = pendingTransition(); next >= 0) {
        enterState(next);
        advance(0.0f);
    }
    return true;
}

bool Animator::advance(float step) {
    const double from = fresh_ ? -1.0 : stateTime_;
    stateTime_ += step;
    fresh_ = false;
    const int clip = controller_->states[static_cast<std::size_t>(state_)].clip;
    if (clip < 0) return true;
    const AnimationClip& c = controller_->clips[static_cast<std::size_t>(clip)];
    const std::uint64_t serial = serial_;
    const Handle<Animator> self(this);
    applyPose(clip, c.clipTime(stateTime_));
    // A track that switched this object off has reset the animator.
    if (!self || serial_ != serial || !isActiveAndEnabled()) return false;
    return fireEvents(clip, from, stateTime_);
}

bool Animator::conditionHolds(const TransitionCondition& c) const {
    const float v = parameters_[static_cast<std::size_t>(c.parameter)].value;
    switch (c.test) {
        case TransitionCondition::Test::IsTrue:
            return v != 0.0f;
        case TransitionCondition::Test::IsFalse:
            return v == 0.0f;
        case TransitionCondition::Test::Above:
            return v > c.threshold;
        case TransitionCondition::Test::Below:
            return v < c.threshold;
    }
    return false;
}

int Animator::pendingTransition() const {
    for (const StateTransition& t : controller_->transitions) {
        if (t.from == AnimatorController::kAnyState) {
            if (t.to == state_) continue;
        } else if (t.from != state_) {
            continue;
        }
        if (t.exitTime >= 0.0f && normalizedTime() + 1e-6f < t.exitTime) continue;
        if (std::all_of(t.conditions.begin(), t.conditions.end(),
                        [this](const TransitionCondition& c) { return conditionHolds(c); })) {
            return t.to;
        }
    }
    return -1;
}

// ---- poses ----

void Animator::bindClip(int clip) {
    const AnimationClip& c = controller_->clips[static_cast<std::size_t>(clip)];
    const std::size_t offset = trackOffset_[static_cast<std::size_t>(clip)];
    for (std::size_t i = 0; i < c.tracks.size(); ++i) {
        const ClipTrack& track = c.tracks[i];
        Binding& b = bindings_[offset + i];
        b = Binding{};
        GameObject* target = findRelative(gameObject(), track.path);
        const char* problem = nullptr;
        if (!target) {
            problem = "no object there";
        } else if (track.property == ClipProperty::Color || track.property == ClipProperty::Alpha) {
            if (auto* g = target->getComponent<Graphic>()) {
                b.part = Handle<Component>(g);
            } else {
                problem = "the object has no Image, Text or RawImage";
            }
        } else if (track.property == ClipProperty::GroupAlpha) {
            if (auto* g = target->getComponent<CanvasGroup>()) {
                b.part = Handle<Component>(g);
            } else {
                problem = "the object has no CanvasGroup";
            }
        }
        if (problem) {
            b.missing = true;
            Log::warn(where(), ": clip \"", c.name, "\": the ", propertyName(track.property), " track of \"",
                      track.path, "\" is skipped: ", problem);
            continue;
        }
        b.object = Handle<GameObject>(target);
    }
    clipBound_[static_cast<std::size_t>(clip)] = 1;
}

void Animator::applyPose(int clip, float clipTime) {
    if (!clipBound_[static_cast<std::size_t>(clip)]) bindClip(clip);
    const AnimationClip& c = controller_->clips[static_cast<std::size_t>(clip)];
    const std::size_t offset = trackOffset_[static_cast<std::size_t>(clip)];
    for (std::size_t i = 0; i < c.tracks.size(); ++i) {
        const Binding& b = bindings_[offset + i];
        if (b.missing) continue;
        GameObject* o = b.object.get();
        if (!o) continue;  // destroyed since
        const ClipTrack& track = c.tracks[i];
        const glm::vec4 v = AnimationClip::sample(track, clipTime);
        Transform& t = o->transform();
        switch (track.property) {
            case ClipProperty::Position:
                // Unchanged values are not written: a moved transform costs physics a sync.
                if (t.localPosition() != glm::vec3(v)) t.setLocalPosition(glm::vec3(v));
                break;
            case ClipProperty::Rotation: {
                const glm::quat q(v.w, v.x, v.y, v.z);
                if (t.localRotation() != q) t.setLocalRotation(q);
                break;
            }
            case ClipProperty::Scale:
                if (t.localScale() != glm::vec3(v)) t.setLocalScale(glm::vec3(v));
                break;
            case ClipProperty::Active:
                o->setActive(v.x >= 0.5f);
                break;
            case ClipProperty::Color:
                if (auto* g = static_cast<Graphic*>(b.part.get())) g->color = v;
                break;
            case ClipProperty::Alpha:
                if (auto* g = static_cast<Graphic*>(b.part.get())) g->color.a = v.x;
                break;
            case ClipProperty::GroupAlpha:
                if (auto* g = static_cast<CanvasGroup*>(b.part.get())) g->alpha = v.x;
                break;
        }
    }
}

// ---- events ----

bool Animator::fireEvents(int clip, double from, double to) {
    const AnimationClip& c = controller_->clips[static_cast<std::size_t>(clip)];
    if (c.events.empty() || to < from) return true;
    if (!c.loop || c.length <= 0.0f) {
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const double t = c.events[i].time;
            if (from < t && t <= to && !fire(clip, i)) return false;
        }
        return true;
    }
    const double length = c.length;
    long first = from < 0.0 ? 0 : static_cast<long>(std::floor(from / length));
    const long last = static_cast<long>(std::floor(to / length));
    first = std::max(first, last - kMaxLoopPassesPerFrame);
    for (long pass = first; pass <= last; ++pass) {
        const double start = static_cast<double>(pass) * length;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const double t = start + c.events[i].time;
            if (from < t && t <= to && !fire(clip, i)) return false;
        }
    }
    return true;
}

bool Animator::fire(int clip, std::size_t event) {
    std::uint8_t& muted = eventMuted_[eventOffset_[static_cast<std::size_t>(clip)] + event];
    if (muted) return true;
    const AnimationClip& c = controller_->clips[static_cast<std::size_t>(clip)];
    const ClipEvent& e = c.events[event];
    auto report = [&](const std::string& what) {
        muted = 1;
        Log::error(where(), ": clip \"", c.name, "\": event \"", e.operation, "\" at ", e.time, " s: ", what,
                   "; it stays silent from now on");
    };
    GameObject& self = gameObject();
    Value argument = e.argument;
    if (!e.objectPath.empty()) {
        GameObject* target = findRelative(self, e.objectPath);
        if (!target) {
            report("no object at \"" + e.objectPath + "\"");
            return true;
        }
        argument = Value::object(target);
    }
    if (!hasOperation(self, e.operation)) {
        report("no component on " + self.path() + " has that operation");
        return true;
    }
    const Handle<Animator> alive(this);
    const std::uint64_t serial = serial_;
    // The engine reports a wrong argument or a failing operation itself, in one line.
    const bool called = engine().callOperation(self, e.operation, argument);
    // The operation may have changed the controller, and with it the lists.
    if (!called && alive && serial_ == serial) muted = 1;
    return alive && serial_ == serial && controller_ && isActiveAndEnabled();
}

// ---- IK ----

void Animator::setIKPosition(IKGoal goal, const glm::vec3& position) {
    goalOf(goal).position = position;
}

void Animator::setIKRotation(IKGoal goal, const glm::quat& rotation) {
    goalOf(goal).rotation = rotation;
}

void Animator::setIKPositionWeight(IKGoal goal, float weight) {
    goalOf(goal).positionWeight = unitWeight(weight);
}

void Animator::setIKRotationWeight(IKGoal goal, float weight) {
    goalOf(goal).rotationWeight = unitWeight(weight);
}

void Animator::runIKPass(int layer) {
    const Handle<Animator> self(this);
    GameObject& object = gameObject();
    // By index: a hook may add components to the object.
    for (std::size_t i = 0; self && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (!c->isActiveAndEnabled() || c->gameObject().isDestroying()) continue;
        runGuarded(*c, "IK pass", [c, layer] { c->onIKPass(layer); });
    }
}

// ---- lifecycle ----

void Animator::onEnabled() {
    if (AnimationSystem* system = engine().service<AnimationSystem>()) system->addAnimator(*this);
}

void Animator::onDisabled() {
    if (AnimationSystem* system = engine().service<AnimationSystem>()) system->removeAnimator(*this);
    if (controller_) resetToEntry();
}

}  // namespace moto
