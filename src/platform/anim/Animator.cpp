// The animator's frame: state time, poses on the target objects, events by operation name, transitions.
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ControllerLibrary.h"
#include "platform/anim/Skeleton.h"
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
    // Walked one segment at a time: "../Sibling" goes to the parent, then looks up Sibling there.
    // Empty segments and "." stay where they are, so an empty path gives `from` itself. A missing
    // step makes `at` null, which ends the loop and is the result.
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

// Asked before an event is called, so that a missing operation is reported with the clip's name.
// The GameObject type's own operations count as well as those of the components; a component
// without type information is passed over.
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
    controller_ = name.empty() ? nullptr : ControllerLibrary::find(engine().assets(), name);
    setupForController();
}

void Animator::setSpeed(float speed) {
    // A negative, infinite or NaN speed would spoil the state times it is multiplied into. The 0
    // used instead holds the clips still while transitions are still tested.
    if (!std::isfinite(speed) || speed < 0.0f) {
        Log::warn(where(), ": speed ", speed, " cannot be played (no reverse play); 0 is used");
        speed = 0.0f;
    }
    speed_ = speed;
}

// Rebuilds what is sized or indexed by the controller: parameters, event switches, channels, clip
// bindings and the state. Declared parameters come first and in the controller's order, because
// conditions, blend nodes and resetToEntry() use the same index for both lists; undeclared ones
// follow them.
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
    eventOffset_.assign(clips, 0);
    std::size_t events = 0;
    for (std::size_t i = 0; i < clips; ++i) {
        // The event switches of all clips lie in one list; this is where a clip's own begin. With
        // 2, 3 and 1 events the offsets are 0, 2 and 5, and the list holds 6.
        eventOffset_[i] = events;
        events += controller_->clips[i].events.size();
    }
    channels_.assign(controller_ ? controller_->channels.size() : 0, Channel{});
    clipBound_.assign(clips, 0);
    eventMuted_.assign(events, 0);
    // Room for the clips of a deep blend and a fade, so playing one allocates nothing.
    contributions_.clear();
    contributions_.reserve(std::max<std::size_t>(8, 2 * clips));
    if (controller_) {
        enterState(controller_->entry);
    } else {
        state_ = -1;
        stateTime_ = 0.0;
        // enterState() is not run on this branch, so the serial is raised by hand: an event that
        // took the controller away must still be noticed by fire() and advance().
        ++serial_;
    }
}

void Animator::rebind() {
    // Forgets which objects the tracks drive; a clip looks its targets up again, and names missing
    // ones again, the next time it is applied.
    std::fill(clipBound_.begin(), clipBound_.end(), 0);
    std::fill(channels_.begin(), channels_.end(), Channel{});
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
        // A write before the controller is there is silent, since setupForController() judges it
        // later; a read of an undeclared name is not. `warned` holds a parameter to one line,
        // however often it is used.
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
    // A parameter declared bool keeps to 0 and 1 even when set as a float: 0.3 is stored as 1.
    p.value = p.kind == ParameterKind::Bool ? (value != 0.0f ? 1.0f : 0.0f) : value;
    p.setByCode = true;
}

float Animator::getFloat(std::string_view name) {
    // An unknown name gets an entry of value 0 here, so the warning comes once and hasParameter()
    // is true for it from then on.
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
    // Empty without a controller. The view points into the controller's own data, so it is not to
    // be kept past a change of controller.
    if (!controller_ || state_ < 0) return {};
    return controller_->states[static_cast<std::size_t>(state_)].name;
}

float Animator::normalizedTime() const {
    const float length = controller_ ? controller_->stateLength(state_) : 0.0f;
    // A state without a length counts as at its start until it has been advanced once, and as
    // finished after that, so a transition that waits for exit time 1 can leave it.
    if (length <= 0.0f) return stateTime_ > 0.0 || !fresh_ ? 1.0f : 0.0f;
    return static_cast<float>(stateTime_ / length);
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
        // The place in the list is the index in the controller, as setupForController() put the
        // declared parameters first and in order.
        p.value = controller_->parameters[static_cast<std::size_t>(&p - parameters_.data())].defaultValue;
        p.setByCode = false;
    }
}

// Cuts to a state: a fade in progress is dropped, and `fresh_` lets the first advance() fire
// events keyed at time 0. The raised serial tells code further up the call stack that the state it
// was working on is no longer current.
void Animator::enterState(int state) {
    state_ = state;
    stateTime_ = 0.0;
    fresh_ = true;
    previous_ = -1;
    ++serial_;
}

void Animator::fadeTo(int state, float duration) {
    // Read first, as enterState() clears the time and any fade. A fade begun during another
    // therefore blends from the state being faded into, and the older one is dropped at once.
    const int from = state_;
    const double fromTime = stateTime_;
    enterState(state);
    if (duration > 0.0f && from >= 0) {
        previous_ = from;
        previousTime_ = fromTime;
        fadeTime_ = 0.0f;
        fadeDuration_ = duration;
    }
}

// One frame: the old state's time and the fade move on, the current state is advanced and posed,
// then at most one transition is taken. False only without a controller; a frame cut short by an
// event still counts as evaluated.
bool Animator::evaluate(float deltaTime) {
    if (!controller_) return false;
    // Events may change the controller or destroy this animator; both are noticed after each one.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    // Bones no clip moves this frame, and those the solver turned the last one, rest in the bind pose.
    if (Skeleton* s = skeleton()) s->holdBindPose();
    const float step = std::max(deltaTime, 0.0f) * speed_;
    if (previous_ >= 0) {
        // The state being left plays on at its own speed; the fade itself runs at the animator's
        // speed alone. With an animator speed of 2, a fade of 0.5 s ends after 0.25 s of frame
        // time.
        previousTime_ += step * controller_->states[static_cast<std::size_t>(previous_)].speed;
        fadeTime_ += step;
        if (fadeTime_ >= fadeDuration_) previous_ = -1;
    }
    // False means the state, the controller or the animator itself may have changed or gone under
    // way, so no member may be touched after it.
    if (!advance(step * controller_->states[static_cast<std::size_t>(state_)].speed)) return true;
    if (const int t = pendingTransition(); t >= 0) {
        const StateTransition& transition = controller_->transitions[static_cast<std::size_t>(t)];
        fadeTo(transition.to, transition.duration);
        // Poses the new state and fires its events at time 0 in this same frame; no time is added.
        // In a fade the new state's share is still 0, so the pose stays the old one's.
        advance(0.0f);
    }
    return true;
}

bool Animator::advance(float step) {
    // A fresh state starts from -1 so that the window (from, to] takes in events at 0. Later
    // frames begin just after the time already handled, so an event on the border of two frames
    // fires once.
    const double from = fresh_ ? -1.0 : stateTime_;
    stateTime_ += step;
    fresh_ = false;
    const std::uint64_t serial = serial_;
    const Handle<Animator> self(this);
    applyPose();
    // A track that switched this object off has reset the animator.
    if (!self || serial_ != serial || !isActiveAndEnabled()) return false;
    const int clip = controller_->states[static_cast<std::size_t>(state_)].clip;
    // Events belong to a state's own clip; those of clips inside a blend do not fire.
    if (clip < 0) return true;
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
    // The first match in list order wins, so the order is the priority. A transition without
    // conditions holds as soon as its exit time allows.
    for (std::size_t i = 0; i < controller_->transitions.size(); ++i) {
        const StateTransition& t = controller_->transitions[i];
        if (t.from == AnimatorController::kAnyState) {
            // Otherwise an any-state transition whose conditions stay true would restart its
            // target every frame.
            if (t.to == state_) continue;
        } else if (t.from != state_) {
            continue;
        }
        // A negative exit time means there is none. The small allowance keeps rounding from
        // holding a transition back for another frame when the state has just reached its exit
        // time.
        if (t.exitTime >= 0.0f && normalizedTime() + 1e-6f < t.exitTime) continue;
        if (std::all_of(t.conditions.begin(), t.conditions.end(),
                        [this](const TransitionCondition& c) { return conditionHolds(c); })) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- poses ----

void Animator::bindClip(int clip) {
    const AnimationClip& c = controller_->clips[static_cast<std::size_t>(clip)];
    for (const ClipTrack& track : c.tracks) {
        Channel& ch = channels_[static_cast<std::size_t>(track.channel)];
        // A channel shared with a clip bound earlier keeps the target found then, until rebind()
        // or a new controller clears it.
        if (!ch.bound) {
            ch = Channel{};
            ch.bound = true;
            if (GameObject* target = findRelative(gameObject(), track.path)) {
                if (track.property == ClipProperty::Color || track.property == ClipProperty::Alpha) {
                    if (auto* g = target->getComponent<Graphic>()) ch.part = Handle<Component>(g);
                } else if (track.property == ClipProperty::GroupAlpha) {
                    if (auto* g = target->getComponent<CanvasGroup>()) ch.part = Handle<Component>(g);
                }
                const bool needsPart = track.property == ClipProperty::Color ||
                                       track.property == ClipProperty::Alpha ||
                                       track.property == ClipProperty::GroupAlpha;
                ch.missing = needsPart && !ch.part;
                if (!ch.missing) ch.object = Handle<GameObject>(target);
            } else {
                ch.missing = true;
            }
        }
        if (!ch.missing) continue;
        // Each clip names its own missing tracks, once, when it first plays.
        const char* problem = "no object there";
        if (findRelative(gameObject(), track.path)) {
            problem = track.property == ClipProperty::GroupAlpha
                          ? "the object has no CanvasGroup"
                          : "the object has no Image, Text or RawImage";
        }
        Log::warn(where(), ": clip \"", c.name, "\": the ", propertyName(track.property), " track of \"",
                  track.path, "\" is skipped: ", problem);
    }
    clipBound_[static_cast<std::size_t>(clip)] = 1;
}

void Animator::gather(int state, double stateTime, float weight) {
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(state)];
    if (s.clip >= 0) {
        const AnimationClip& c = controller_->clips[static_cast<std::size_t>(s.clip)];
        contributions_.push_back({s.clip, c.clipTime(stateTime), weight});
    } else if (s.blend >= 0) {
        gatherBlend(s.blend, stateTime, weight);
    }
}

void Animator::gatherBlend(int blend, double stateTime, float weight) {
    const BlendNode& node = controller_->blends[static_cast<std::size_t>(blend)];
    const float value = parameters_[static_cast<std::size_t>(node.parameter)].value;
    const std::vector<BlendPoint>& points = node.points;
    auto add = [&](const BlendPoint& p, float share) {
        if (share <= 0.0f) return;
        if (p.clip >= 0) {
            const AnimationClip& c = controller_->clips[static_cast<std::size_t>(p.clip)];
            contributions_.push_back({p.clip, c.clipTime(stateTime), share});
        } else {
            gatherBlend(p.blend, stateTime, share);
        }
    };
    if (!(value > points.front().at)) return add(points.front(), weight);  // NaN too
    if (value >= points.back().at) return add(points.back(), weight);
    std::size_t i = 0;
    while (points[i + 1].at <= value) ++i;
    // The loop stops with the value at or past point i and before point i + 1, so the divisor is
    // above 0 even with points at the same place. With points at 0, 2 and 6 and a value of 3, f is
    // 0.25: the point at 2 gets 0.75 of the weight, the one at 6 gets 0.25.
    const float f = (value - points[i].at) / (points[i + 1].at - points[i].at);
    add(points[i], weight * (1.0f - f));
    add(points[i + 1], weight * f);
}

void Animator::applyPose() {
    contributions_.clear();
    if (previous_ >= 0) {
        const float f = std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f);
        // The two shares add up to 1: 0.1 s into a fade of 0.4 s the old state has 0.75 and the
        // new one 0.25.
        gather(previous_, previousTime_, 1.0f - f);
        gather(state_, stateTime_, f);
    } else {
        gather(state_, stateTime_, 1.0f);
    }
    // Shares of 0 go, such as the new state's in a fade's first frame, so that a lone clip is
    // written directly without the mixing below.
    std::erase_if(contributions_, [](const Contribution& c) { return !(c.weight > 0.0f); });
    if (contributions_.empty()) return;  // a state without a clip leaves the pose as it is
    if (contributions_.size() == 1) {
        applyClip(contributions_[0].clip, contributions_[0].time);
    } else {
        applyMixed();
    }
}

void Animator::write(Channel& ch, ClipProperty property, const glm::vec4& v) {
    GameObject* o = ch.object.get();
    if (!o) return;  // destroyed since
    Transform& t = o->transform();
    switch (property) {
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
            // The cast holds because bindClip() chose the part by the same property: a Graphic for
            // the colours, a CanvasGroup for the group alpha. A component destroyed since gives
            // null and is passed over.
            if (auto* g = static_cast<Graphic*>(ch.part.get())) g->color = v;
            break;
        case ClipProperty::Alpha:
            if (auto* g = static_cast<Graphic*>(ch.part.get())) g->color.a = v.x;
            break;
        case ClipProperty::GroupAlpha:
            if (auto* g = static_cast<CanvasGroup*>(ch.part.get())) g->alpha = v.x;
            break;
    }
}

void Animator::applyClip(int clip, float clipTime) {
    if (!clipBound_[static_cast<std::size_t>(clip)]) bindClip(clip);
    const AnimationClip& c = controller_->clips[static_cast<std::size_t>(clip)];
    for (const ClipTrack& track : c.tracks) {
        Channel& ch = channels_[static_cast<std::size_t>(track.channel)];
        if (!ch.missing) write(ch, track.property, AnimationClip::sample(track, clipTime));
    }
}

void Animator::applyMixed() {
    // The first pass adds each clip's sample times its share into the channels; the second turns
    // the sums into values and writes them. A property that two clips drive is thus written once,
    // with the mixed value.
    for (const Contribution& k : contributions_) {
        if (!clipBound_[static_cast<std::size_t>(k.clip)]) bindClip(k.clip);
        const AnimationClip& c = controller_->clips[static_cast<std::size_t>(k.clip)];
        for (const ClipTrack& track : c.tracks) {
            Channel& ch = channels_[static_cast<std::size_t>(track.channel)];
            if (ch.missing) continue;
            glm::vec4 v = AnimationClip::sample(track, k.time);
            if (AnimationClip::isStepped(track.property)) {
                // A switch takes the value of the clip with the largest share.
                if (k.weight > ch.bestWeight) {
                    ch.sum = v;
                    ch.bestWeight = k.weight;
                }
            } else {
                // Quaternions on one side of the sphere, so their weighted sum is their mean.
                if (track.property == ClipProperty::Rotation && ch.weight > 0.0f &&
                    glm::dot(ch.sum, v) < 0.0f)
                    v = -v;
                ch.sum += v * k.weight;
            }
            ch.weight += k.weight;
        }
    }
    const std::vector<PoseChannel>& defs = controller_->channels;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel& ch = channels_[i];
        if (!(ch.weight > 0.0f)) continue;
        const ClipProperty property = defs[i].property;
        // A property only some of the clips drive keeps the rest of its share where it stands (a
        // bone in its bind pose), so a fade into a state that moves it starts from there.
        const float rest = 1.0f - std::min(ch.weight, 1.0f);
        if (rest > 1e-6f) {
            // The share left over goes to the present value: a clip that moves x to 4 with a share
            // of 0.25, where x stands at 0, gives 4 * 0.25 + 0 * 0.75 = 1.
            glm::vec4 now = read(ch, property);
            if (AnimationClip::isStepped(property)) {
                if (rest > ch.bestWeight) ch.sum = now;
            } else {
                if (property == ClipProperty::Rotation && glm::dot(ch.sum, now) < 0.0f) now = -now;
                ch.sum += now * rest;
                ch.weight += rest;
            }
        }
        glm::vec4 v = ch.sum;
        if (property == ClipProperty::Rotation) {
            // A weighted sum of quaternions is in general not of length 1, so it is scaled back,
            // which also makes dividing by the weight needless. Should the shares cancel to nearly
            // nothing, the identity is used.
            const float length = glm::length(v);
            v = length > 1e-6f ? v / length : glm::vec4(0, 0, 0, 1);
        } else if (!AnimationClip::isStepped(property)) {
            v /= ch.weight;
        }
        // The sums live in the channels from frame to frame, so they go back to 0 for the next
        // mix. This is done before the write, which can run other code through setActive().
        ch.sum = glm::vec4(0.0f);
        ch.weight = 0.0f;
        ch.bestWeight = 0.0f;
        write(ch, property, v);
    }
}

// The counterpart of write(): gives the present value laid out as a key has it, so it can be mixed
// with samples. With the object or its component gone it gives 0, and write() then changes
// nothing.
glm::vec4 Animator::read(const Channel& ch, ClipProperty property) const {
    const GameObject* o = ch.object.get();
    if (!o) return glm::vec4(0.0f);
    const Transform& t = o->transform();
    switch (property) {
        case ClipProperty::Position:
            return glm::vec4(t.localPosition(), 0.0f);
        case ClipProperty::Rotation: {
            const glm::quat q = t.localRotation();
            return {q.x, q.y, q.z, q.w};
        }
        case ClipProperty::Scale:
            return glm::vec4(t.localScale(), 0.0f);
        case ClipProperty::Active:
            return glm::vec4(o->activeSelf() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
        case ClipProperty::Color:
            if (const auto* g = static_cast<const Graphic*>(ch.part.get())) return g->color;
            break;
        case ClipProperty::Alpha:
            if (const auto* g = static_cast<const Graphic*>(ch.part.get()))
                return glm::vec4(g->color.a, 0, 0, 0);
            break;
        case ClipProperty::GroupAlpha:
            if (const auto* g = static_cast<const CanvasGroup*>(ch.part.get()))
                return glm::vec4(g->alpha, 0, 0, 0);
            break;
    }
    return glm::vec4(0.0f);
}

// ---- events ----

bool Animator::fireEvents(int clip, double from, double to) {
    // Fires the events with a time in (from, to], both counted in state time, which keeps growing
    // over loops. False tells the caller to stop, as the state or controller it works on has
    // changed or the animator is off or gone.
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
    // Dividing the -1 of a fresh state would give a pass before the first, so it begins at pass 0.
    long first = from < 0.0 ? 0 : static_cast<long>(std::floor(from / length));
    const long last = static_cast<long>(std::floor(to / length));
    first = std::max(first, last - kMaxLoopPassesPerFrame);
    for (long pass = first; pass <= last; ++pass) {
        const double start = static_cast<double>(pass) * length;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            // With a length of 2 and an event at 0.5, a frame from 1.9 to 2.6 checks passes 0 and
            // 1: 0.5 is behind, 2.5 fires.
            const double t = start + c.events[i].time;
            if (from < t && t <= to && !fire(clip, i)) return false;
        }
    }
    return true;
}

bool Animator::fire(int clip, std::size_t event) {
    // A reference into a list that setupForController() replaces, so after the operation has run
    // it may be written only if the serial is unchanged.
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
        // True, because one event that cannot be called must not stop the others of the frame.
        return true;
    }
    const Handle<Animator> alive(this);
    const std::uint64_t serial = serial_;
    // The engine reports a wrong argument or a failing operation itself, in one line.
    const bool called = engine().callOperation(self, e.operation, argument);
    // The operation may have changed the controller, and with it the lists.
    if (!called && alive && serial_ == serial) muted = 1;
    // `alive` is tested first, since the rest reads members of an animator the operation may have
    // destroyed.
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

void Animator::addIKReceiver(Component& receiver) {
    // Handles of destroyed components are dropped here and on removal, so they do not pile up.
    std::erase_if(ikReceivers_, [](const Handle<Component>& h) { return !h; });
    for (const Handle<Component>& h : ikReceivers_) {
        if (h.get() == &receiver) return;
    }
    ikReceivers_.emplace_back(&receiver);
}

void Animator::removeIKReceiver(Component& receiver) {
    std::erase_if(ikReceivers_, [&](const Handle<Component>& h) { return !h || h.get() == &receiver; });
}

Skeleton* Animator::skeleton() const {
    return gameObject().getComponent<Skeleton>();
}

// Runs the hooks between two calls on the skeleton: it seeds the goals, the hooks may change them,
// and it then solves with the result. In another order the seeding could overwrite what the hooks
// set, or the solver would miss it.
void Animator::runIKPass(int layer) {
    const Handle<Animator> self(this);
    GameObject& object = gameObject();
    auto hook = [layer](Component* c) {
        if (!c || !c->isActiveAndEnabled() || c->gameObject().isDestroying()) return;
        runGuarded(*c, "IK pass", [c, layer] { c->onIKPass(layer); });
    };
    if (Skeleton* s = skeleton()) s->seedGoals(*this);
    // By index: a hook may add components to the object, or receivers.
    for (std::size_t i = 0; self && i < object.components().size(); ++i) hook(object.components()[i].get());
    for (std::size_t i = 0; self && i < ikReceivers_.size(); ++i) {
        Component* c = ikReceivers_[i].get();
        // A receiver on the animator's own object has had its call in the loop above.
        if (c && &c->gameObject() != &object) hook(c);
    }
    if (!self || !isActiveAndEnabled()) return;
    if (Skeleton* s = skeleton()) s->solve(*this);
}

// ---- lifecycle ----

void Animator::onEnabled() {
    // Without the service nothing is added; an AnimationSystem made later takes in the enabled
    // animators itself.
    if (AnimationSystem* system = engine().service<AnimationSystem>()) system->addAnimator(*this);
}

void Animator::onDisabled() {
    if (AnimationSystem* system = engine().service<AnimationSystem>()) system->removeAnimator(*this);
    // Also raises the serial, so an advance() or event that switched the animator off stops there.
    // With `keepStateOnDisable` the state, its time and the parameters stand as they were.
    if (controller_ && !keepStateOnDisable) resetToEntry();
}

}  // namespace moto
