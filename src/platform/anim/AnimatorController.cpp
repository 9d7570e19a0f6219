// Reading controller files: every key is checked, and an error names the file and the place in it.
#include "platform/anim/AnimatorController.h"

#include "platform/core/Transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace moto {
namespace {

// Ordered, so the first mistake reported is the first one in the file.
using Json = nlohmann::ordered_json;

// What a reader throws at the first mistake it meets. It is not derived from std::exception, so
// parse needs a catch clause of its own for it; there the two texts become "label: place: what".
struct ReadError {
    std::string place;
    std::string what;
};

// Being noreturn matters to the callers: after a line such as "if (by == j.end()) fail(...)" they
// use the iterator without an else branch. If this ever returned, they would go on to read an end
// iterator.
[[noreturn]] void fail(const std::string& place, const std::string& what) {
    throw ReadError{place, what};
}

// Builds the dotted path shown in errors: "states" and "Idle" give "states.Idle". The top level
// has an empty place, so a key there stands alone, without a leading dot.
std::string join(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
}

// Indexes count from 0, as in the code: the third transition is reported as "transitions[2]".
std::string at(const std::string& place, std::size_t index) {
    return place + "[" + std::to_string(index) + "]";
}

// The value must already be known to be a JSON object, since the iterators of other kinds have no
// keys; the callers test is_object first. The place reported is that of the object, and the
// message adds the key. A new key in the file format must be added to the list of its reader too,
// or files using it are refused.
void onlyKeys(const Json& object, const std::string& place, std::initializer_list<const char*> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; })) {
            fail(place, "unknown key \"" + it.key() + "\"");
        }
    }
}

// The kind is tested first because get<double> throws on a text or a list. true and false do not
// count as numbers here.
bool isFiniteNumber(const Json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// The last parameter completes the sentence "must be ...", so callers pass a noun phrase such as
// "a time in seconds".
float number(const Json& v, const std::string& place, const char* what = "a number") {
    if (!isFiniteNumber(v)) fail(place, std::string("must be ") + what);
    return v.get<float>();
}

// Returns a reference into the JSON node, not a copy, so it holds only while the document does.
// The document is a local of parse, so whatever a controller keeps must be copied out of it, as
// the assignments to std::string fields do.
const std::string& text(const Json& v, const std::string& place) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) fail(place, "must be a non-empty text");
    return v.get_ref<const std::string&>();
}

// The match is exact, case included. An unknown name gives nullopt instead of an error, because
// only readTrack knows the place to report; its message lists the same names and has to be kept in
// step with this table.
std::optional<ClipProperty> propertyNamed(const std::string& name) {
    static const std::pair<const char*, ClipProperty> names[] = {
        {"position", ClipProperty::Position},     {"rotation", ClipProperty::Rotation},
        {"scale", ClipProperty::Scale},           {"active", ClipProperty::Active},
        {"color", ClipProperty::Color},           {"alpha", ClipProperty::Alpha},
        {"groupAlpha", ClipProperty::GroupAlpha},
    };
    for (const auto& [n, p] : names) {
        if (name == n) return p;
    }
    return std::nullopt;
}

// Packs the value of any property into one vec4, so all tracks share a key type: x, y, z for
// position and scale, a quaternion for rotation, r, g, b, a for colour, and x alone for the alphas
// and the active switch. The same JSON can be right for one property and wrong for another, so the
// property has to be known before the keys are read.
glm::vec4 keyValue(const Json& v, ClipProperty property, const std::string& place) {
    auto numbers = [&](std::size_t count, const char* what) {
        // The order of the tests counts: the size and the elements are looked at only once the
        // value is known to be a list.
        if (!v.is_array() || v.size() != count || !std::all_of(v.begin(), v.end(), isFiniteNumber)) {
            fail(place, std::string("must be ") + what);
        }
        glm::vec4 out(0.0f);
        for (std::size_t i = 0; i < count; ++i) out[static_cast<int>(i)] = v[i].get<float>();
        return out;
    };
    switch (property) {
        case ClipProperty::Position:
        case ClipProperty::Scale:
            return numbers(3, "three numbers [x, y, z]");
        case ClipProperty::Rotation: {
            // Angles are turned into a quaternion once, at load time. It is stored as x, y, z, w,
            // while the glm::quat constructor takes w first, so code that rebuilds the quaternion
            // must reorder the parts.
            const glm::quat q = Transform::fromEuler(glm::vec3(numbers(3, "three Euler angles in degrees")));
            return {q.x, q.y, q.z, q.w};
        }
        case ClipProperty::Color:
            // A colour without alpha is opaque: [1, 0.5, 0] is stored as (1, 0.5, 0, 1). Every
            // other size goes on to the four-number check below, whose message names both forms.
            if (v.is_array() && v.size() == 3) return glm::vec4(glm::vec3(numbers(3, "")), 1.0f);
            return numbers(4, "a colour [r, g, b, a] or [r, g, b]");
        case ClipProperty::Alpha:
        case ClipProperty::GroupAlpha:
            return glm::vec4(number(v, place), 0.0f, 0.0f, 0.0f);
        case ClipProperty::Active:
            if (!v.is_boolean()) fail(place, "must be true or false");
            // A switch is kept as 1 or 0 in x, so it travels through the same vec4 as the other
            // properties.
            return glm::vec4(v.get<bool>() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
    }
    return glm::vec4(0.0f);
}

// Reads the property before the keys, since keyValue needs it to judge them. The channel index is
// not set here; assignChannels fills it in once all clips are read.
ClipTrack readTrack(const Json& j, const std::string& place) {
    if (!j.is_object()) fail(place, "a track is {\"path\", \"property\", \"keys\"}");
    onlyKeys(j, place, {"path", "property", "keys"});
    ClipTrack track;
    auto path = j.find("path");
    // A track without a path is stored with ".", exactly as if the file had said so. Channels are
    // matched by the text of the path, so both spellings end in the same channel. An empty text is
    // refused.
    track.path = path == j.end() ? "." : text(*path, join(place, "path"));
    auto property = j.find("property");
    if (property == j.end()) fail(place, "a track needs a \"property\"");
    // The kind is checked before the conversion, so a number given as the property gets the
    // message below with its place, not a type error from the library.
    const std::optional<ClipProperty> p =
        property->is_string() ? propertyNamed(property->get<std::string>()) : std::nullopt;
    if (!p) {
        fail(join(place, "property"),
             "must be one of position, rotation, scale, active, color, alpha, groupAlpha");
    }
    track.property = *p;
    auto keys = j.find("keys");
    const std::string keysPlace = join(place, "keys");
    // Refusing an empty list is what lets readClip call keys.back() on the track without a check.
    if (keys == j.end() || !keys->is_array() || keys->empty()) {
        fail(keysPlace, "must be a list of [time, value] pairs, at least one");
    }
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        const std::string keyPlace = at(keysPlace, i);
        if (!k.is_array() || k.size() != 2) fail(keyPlace, "a key is [time, value]");
        ClipKey key;
        key.time = number(k[0], keyPlace + " time", "a time in seconds");
        if (key.time < 0.0f) fail(keyPlace, "the time must not be negative");
        // Only a step back in time is refused: times 0, 1, 1, 2 pass, 0, 2, 1 fail. Because of
        // this order the last key has the latest time, which readClip relies on for the clip's
        // length.
        if (!track.keys.empty() && key.time < track.keys.back().time) {
            fail(keyPlace, "the keys must be in time order");
        }
        key.value = keyValue(k[1], track.property, keyPlace + " value");
        track.keys.push_back(key);
    }
    return track;
}

ClipEvent readEvent(const Json& j, const std::string& place) {
    if (!j.is_object()) fail(place, "an event is {\"time\", \"call\", optional \"arg\" or \"object\"}");
    onlyKeys(j, place, {"time", "call", "arg", "object"});
    ClipEvent event;
    auto time = j.find("time");
    if (time == j.end()) fail(place, "an event needs a \"time\"");
    event.time = number(*time, join(place, "time"), "a time in seconds");
    if (event.time < 0.0f) fail(join(place, "time"), "must not be negative");
    auto call = j.find("call");
    if (call == j.end()) fail(place, "an event needs an operation to \"call\"");
    event.operation = text(*call, join(place, "call"));
    auto arg = j.find("arg");
    auto object = j.find("object");
    // With neither key the event is accepted too, and its argument and object path keep their
    // defaults.
    if (arg != j.end() && object != j.end()) fail(place, "an event takes \"arg\" or \"object\", not both");
    if (arg != j.end()) {
        const std::string argPlace = join(place, "arg");
        // The integer test has to come before the general number test, which is true for integers
        // as well. So 5 becomes an int argument and 5.0 a float one.
        if (arg->is_boolean()) {
            event.argument = Value(arg->get<bool>());
        } else if (arg->is_number_integer()) {
            const auto i = arg->get<long long>();
            if (i < INT32_MIN || i > INT32_MAX) fail(argPlace, "is out of the range of an int");
            event.argument = Value(static_cast<int>(i));
        } else if (arg->is_number()) {
            event.argument = Value(number(*arg, argPlace));
        } else if (arg->is_string()) {
            event.argument = Value(arg->get<std::string>());
        } else {
            fail(argPlace, "must be a number, a text or true/false");
        }
    }
    if (object != j.end()) event.objectPath = text(*object, join(place, "object"));
    return event;
}

// The length is not written in the file; it grows to the latest key or event. With the last key at
// 1.5 s and an event at 2 s the clip lasts 2 s, so an event after the last key still lies within
// the clip.
AnimationClip readClip(const std::string& name, const Json& j, const std::string& place) {
    if (!j.is_object()) fail(place, "a clip is {\"loop\", \"tracks\", \"events\"}");
    onlyKeys(j, place, {"loop", "tracks", "events"});
    AnimationClip clip;
    clip.name = name;
    if (auto loop = j.find("loop"); loop != j.end()) {
        if (!loop->is_boolean()) fail(join(place, "loop"), "must be true or false");
        clip.loop = loop->get<bool>();
    }
    if (auto tracks = j.find("tracks"); tracks != j.end()) {
        if (!tracks->is_array()) fail(join(place, "tracks"), "must be a list");
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            clip.tracks.push_back(readTrack((*tracks)[i], at(join(place, "tracks"), i)));
            clip.length = std::max(clip.length, clip.tracks.back().keys.back().time);
        }
    }
    if (auto events = j.find("events"); events != j.end()) {
        if (!events->is_array()) fail(join(place, "events"), "must be a list");
        for (std::size_t i = 0; i < events->size(); ++i) {
            clip.events.push_back(readEvent((*events)[i], at(join(place, "events"), i)));
            clip.length = std::max(clip.length, clip.events.back().time);
        }
        // Unlike keys, events may be written in any order. The sort is stable, so events with the
        // same time stay in the order of the file.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return clip;
}

// Looks its parameter up in the controller, so the parameters must have been read before. The key
// "bool" or "float" decides which other keys are allowed; a condition with both fails, because
// "float" is not on the list of the bool form.
TransitionCondition readCondition(const AnimatorController& c, const Json& j, const std::string& place) {
    const char* shape =
        "a condition is {\"bool\": name, \"is\": true|false} or {\"float\": name, "
        "\"above\"|\"below\": number}";
    if (!j.is_object()) fail(place, shape);
    TransitionCondition cond;
    // The key serves twice: to find the name in the JSON and as the word for the kind in the
    // message. The at() call throws on a missing key, so call this only after contains() has found
    // it.
    auto parameter = [&](const char* kindKey, ParameterKind kind) {
        const std::string& name = text(j.at(kindKey), join(place, kindKey));
        const int index = c.parameterIndex(name);
        if (index < 0) fail(join(place, kindKey), "no parameter \"" + name + "\" in \"parameters\"");
        if (c.parameters[static_cast<std::size_t>(index)].kind != kind) {
            fail(join(place, kindKey), "\"" + name + "\" is not a " + kindKey + " parameter");
        }
        return index;
    };
    if (j.contains("bool")) {
        onlyKeys(j, place, {"bool", "is"});
        cond.parameter = parameter("bool", ParameterKind::Bool);
        auto is = j.find("is");
        if (is == j.end() || !is->is_boolean()) fail(join(place, "is"), "must be true or false");
        cond.test = is->get<bool>() ? TransitionCondition::Test::IsTrue : TransitionCondition::Test::IsFalse;
    } else if (j.contains("float")) {
        onlyKeys(j, place, {"float", "above", "below"});
        cond.parameter = parameter("float", ParameterKind::Float);
        auto above = j.find("above");
        auto below = j.find("below");
        // The two sides are equal when both keys are missing and also when both are given, so
        // exactly one of them gets through. A range needs two conditions, one above and one below.
        if ((above == j.end()) == (below == j.end()))
            fail(place, "a float condition takes \"above\" or \"below\"");
        cond.test = above != j.end() ? TransitionCondition::Test::Above : TransitionCondition::Test::Below;
        cond.threshold =
            number(above != j.end() ? *above : *below, join(place, above != j.end() ? "above" : "below"));
    } else {
        fail(place, shape);
    }
    return cond;
}

// Gives the index in c.states, so all states must be read before the entry and the transitions
// are.
int stateNamed(const AnimatorController& c, const Json& v, const std::string& place) {
    const std::string& name = text(v, place);
    const int index = c.stateIndex(name);
    if (index < 0) fail(place, "no state \"" + name + "\" in \"states\"");
    return index;
}

StateTransition readTransition(const AnimatorController& c, const Json& j, const std::string& place) {
    if (!j.is_object())
        fail(place, "a transition is {\"from\", \"to\", \"when\", \"exitTime\", \"duration\"}");
    onlyKeys(j, place, {"from", "to", "when", "exitTime", "duration"});
    StateTransition t;
    auto from = j.find("from");
    if (from == j.end()) fail(place, "a transition needs \"from\" (a state or \"any\")");
    // The word "any" is taken before the lookup of names; readDocument refuses a state of that
    // name, so the two cannot clash. It has this meaning only in "from": as a "to" it is reported
    // as an unknown state.
    t.from = from->is_string() && from->get<std::string>() == "any"
                 ? AnimatorController::kAnyState
                 : stateNamed(c, *from, join(place, "from"));
    auto to = j.find("to");
    if (to == j.end()) fail(place, "a transition needs \"to\"");
    t.to = stateNamed(c, *to, join(place, "to"));
    if (auto when = j.find("when"); when != j.end()) {
        if (!when->is_array()) fail(join(place, "when"), "must be a list of conditions");
        for (std::size_t i = 0; i < when->size(); ++i) {
            t.conditions.push_back(readCondition(c, (*when)[i], at(join(place, "when"), i)));
        }
    }
    if (auto exit = j.find("exitTime"); exit != j.end()) {
        if (exit->is_boolean()) {
            // A negative exit time stands for none, which is why false gives -1 and why a negative
            // number in the file is refused below. true means the end of the clip, the same as
            // writing 1.
            t.exitTime = exit->get<bool>() ? 1.0f : -1.0f;
        } else {
            t.exitTime =
                number(*exit, join(place, "exitTime"), "a normalized time (1 = the clip's end) or true");
            if (t.exitTime < 0.0f) fail(join(place, "exitTime"), "must not be negative");
        }
    }
    if (auto duration = j.find("duration"); duration != j.end()) {
        t.duration = number(*duration, join(place, "duration"), "a time in seconds");
        if (t.duration < 0.0f) fail(join(place, "duration"), "must not be negative");
    }
    // With neither a condition nor an exit time, such a transition would have nothing to hold it
    // back in any state. From a named state the same form is allowed.
    if (t.from == AnimatorController::kAnyState && t.conditions.empty() && t.exitTime < 0.0f) {
        fail(place, "a transition from any state needs a condition or an exit time");
    }
    return t;
}

// Deeper blends than this are refused: a file cannot make the reader recurse without end.
constexpr int kMaxBlendDepth = 8;

// The result is a position in c.clips, kept by states and blend points. Clips must not be
// reordered or removed afterwards, or those indexes would point at other clips.
int clipNamed(const AnimatorController& c, const Json& v, const std::string& place) {
    const std::string& name = text(v, place);
    auto found =
        std::find_if(c.clips.begin(), c.clips.end(), [&](const AnimationClip& k) { return k.name == name; });
    if (found == c.clips.end()) fail(place, "no clip \"" + name + "\" in \"clips\"");
    return static_cast<int>(found - c.clips.begin());
}

// Appends the blend to c.blends and returns its index. Nested blends are read first, so a child
// always has a lower index than its parent, and the root of a state's blend is the last one added.
int readBlend(AnimatorController& c, const Json& j, const std::string& place, int depth) {
    const char* shape = "a blend is {\"by\": float parameter, \"points\": [[value, clip or blend], ...]}";
    if (!j.is_object()) fail(place, shape);
    // readDocument starts at depth 1, so eight levels are accepted and the ninth is refused.
    if (depth > kMaxBlendDepth) fail(place, "blends nest too deeply");
    onlyKeys(j, place, {"by", "points"});
    // The node stays a local until its points are done. The recursive calls push into c.blends,
    // which may move its elements, so a reference into that vector would not survive them.
    BlendNode node;
    auto by = j.find("by");
    if (by == j.end()) fail(place, shape);
    const std::string& name = text(*by, join(place, "by"));
    node.parameter = c.parameterIndex(name);
    if (node.parameter < 0) fail(join(place, "by"), "no parameter \"" + name + "\" in \"parameters\"");
    if (c.parameters[static_cast<std::size_t>(node.parameter)].kind != ParameterKind::Float)
        fail(join(place, "by"), "\"" + name + "\" is not a float parameter");
    auto points = j.find("points");
    const std::string pointsPlace = join(place, "points");
    if (points == j.end() || !points->is_array() || points->empty())
        fail(pointsPlace, "must be a list of [value, clip or blend], at least one");
    for (std::size_t i = 0; i < points->size(); ++i) {
        const Json& p = (*points)[i];
        const std::string pointPlace = at(pointsPlace, i);
        if (!p.is_array() || p.size() != 2) fail(pointPlace, "a point is [value, clip name or blend]");
        BlendPoint point;
        point.at = number(p[0], pointPlace + " value");
        // The values must rise strictly: 0, 0.5, 1 passes, while 0, 0 fails. So no two neighbours
        // share a value, and the gap between them is never zero.
        if (!node.points.empty() && point.at <= node.points.back().at)
            fail(pointPlace, "the values must rise from point to point");
        if (p[1].is_object()) {
            point.blend = readBlend(c, p[1], pointPlace + " blend", depth + 1);
        } else {
            point.clip = clipNamed(c, p[1], pointPlace + " clip");
        }
        node.points.push_back(point);
    }
    c.blends.push_back(std::move(node));
    return static_cast<int>(c.blends.size() - 1);
}

// The longest clip anywhere below the blend decides, whatever the parameters are: a clip of 1 s
// beside a nested blend of 0.8 s and 1.4 s gives 1.4 s. The recursion ends because children have
// lower indexes than their parents.
float blendLength(const AnimatorController& c, int blend) {
    float longest = 0.0f;
    for (const BlendPoint& p : c.blends[static_cast<std::size_t>(blend)].points) {
        longest = std::max(longest, p.clip >= 0 ? c.clips[static_cast<std::size_t>(p.clip)].length
                                                : blendLength(c, p.blend));
    }
    return longest;
}

/// Gives every track the channel of its path and property, making the channels as they come.
void assignChannels(AnimatorController& c) {
    for (AnimationClip& clip : c.clips) {
        for (ClipTrack& track : clip.tracks) {
            // Channels are shared by all clips of the controller: two clips that both change the
            // alpha of "Panel" get the same index. The same path with another property is a
            // separate channel.
            auto it = std::find_if(c.channels.begin(), c.channels.end(), [&](const PoseChannel& ch) {
                return ch.property == track.property && ch.path == track.path;
            });
            if (it == c.channels.end()) {
                c.channels.push_back({track.path, track.property});
                // push_back may move the vector's storage and leave the old iterator invalid, so
                // it is taken anew before the index is worked out from it.
                it = c.channels.end() - 1;
            }
            track.channel = static_cast<int>(it - c.channels.begin());
        }
    }
}

// The sections may stand in any order in the file, but are read in a fixed one: parameters, clips,
// states, then entry and transitions. Each step resolves names into indexes of the lists before
// it, so moving a step up would make valid names fail as unknown.
void readDocument(AnimatorController& c, const Json& doc) {
    if (!doc.is_object()) fail("", "the file must hold a JSON object");
    onlyKeys(doc, "", {"parameters", "clips", "states", "entry", "transitions"});

    if (auto params = doc.find("parameters"); params != doc.end()) {
        if (!params->is_object()) fail("parameters", "must be an object of name: default value");
        for (auto it = params->begin(); it != params->end(); ++it) {
            ParameterDef p;
            p.name = it.key();
            const std::string place = join("parameters", it.key());
            if (p.name.empty()) fail("parameters", "a parameter needs a name");
            // The kind of a parameter follows from its default: true or false makes a bool, a
            // number a float. So a float that starts at zero must be written 0, not false. Both
            // are stored as a float, with true as 1.
            if (it->is_boolean()) {
                p.kind = ParameterKind::Bool;
                p.defaultValue = it->get<bool>() ? 1.0f : 0.0f;
            } else {
                p.kind = ParameterKind::Float;
                p.defaultValue = number(*it, place, "true, false or a number");
            }
            c.parameters.push_back(std::move(p));
        }
    }

    if (auto clips = doc.find("clips"); clips != doc.end()) {
        if (!clips->is_object()) fail("clips", "must be an object of name: clip");
        for (auto it = clips->begin(); it != clips->end(); ++it) {
            c.clips.push_back(readClip(it.key(), *it, join("clips", it.key())));
        }
    }

    auto states = doc.find("states");
    if (states == doc.end() || !states->is_object() || states->empty()) {
        fail("states", "a controller needs at least one state: {name: {\"clip\": name}}");
    }
    for (auto it = states->begin(); it != states->end(); ++it) {
        const std::string place = join("states", it.key());
        if (it.key().empty()) fail("states", "a state needs a name");
        if (it.key() == "any") fail(place, "\"any\" names every state in transitions; choose another name");
        if (!it->is_object())
            fail(place, "a state is {\"clip\": name or \"blend\": {...}, \"speed\": number}");
        onlyKeys(*it, place, {"clip", "blend", "speed"});
        AnimatorState s;
        s.name = it.key();
        auto clip = it->find("clip");
        auto blend = it->find("blend");
        // A state with neither is accepted; it has nothing to play, and clipOf returns null for
        // it.
        if (clip != it->end() && blend != it->end())
            fail(place, "a state plays a \"clip\" or a \"blend\", not both");
        if (clip != it->end()) s.clip = clipNamed(c, *clip, join(place, "clip"));
        if (blend != it->end()) s.blend = readBlend(c, *blend, join(place, "blend"), 1);
        // The length is that of the clip itself; the state's speed is not worked in. A 2 s clip at
        // speed 2 still has length 2.
        if (s.clip >= 0) s.length = c.clips[static_cast<std::size_t>(s.clip)].length;
        if (s.blend >= 0) s.length = blendLength(c, s.blend);
        if (auto speed = it->find("speed"); speed != it->end()) {
            s.speed = number(*speed, join(place, "speed"));
            // Zero is allowed, only a negative speed is refused.
            if (s.speed < 0.0f) fail(join(place, "speed"), "must not be negative");
        }
        c.states.push_back(std::move(s));
    }

    assignChannels(c);

    auto entry = doc.find("entry");
    if (entry == doc.end()) fail("entry", "the controller needs an \"entry\" state");
    c.entry = stateNamed(c, *entry, "entry");

    if (auto transitions = doc.find("transitions"); transitions != doc.end()) {
        if (!transitions->is_array()) fail("transitions", "must be a list");
        // Transitions from any state are placed before the others, and each group keeps the order
        // of the file. A to B, any to C, B to A, any to D becomes any to C, any to D, A to B, B to
        // A. The first one that holds is taken, so this order is their priority.
        std::vector<StateTransition> fromAny;
        std::vector<StateTransition> fromState;
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            StateTransition t = readTransition(c, (*transitions)[i], at("transitions", i));
            (t.from == AnimatorController::kAnyState ? fromAny : fromState).push_back(std::move(t));
        }
        c.transitions = std::move(fromAny);
        c.transitions.insert(c.transitions.end(), fromState.begin(), fromState.end());
    }
}

}  // namespace

// A plain search by exact name, giving -1 when there is none. The readers above use it while the
// list is being checked, and turn -1 into an error with its place.
int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Null has several causes: an index out of range, such as the -1 of an idle animator, or a state
// without a clip of its own, such as one that plays a blend. The pointer leads into this
// controller's list and is good only as long as the controller lives.
const AnimationClip* AnimatorController::clipOf(int state) const {
    if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
    const int clip = states[static_cast<std::size_t>(state)].clip;
    return clip < 0 ? nullptr : &clips[static_cast<std::size_t>(clip)];
}

// An index out of range gives 0, and a state whose clip has no time in it can give 0 as well, so
// check before dividing by the result.
float AnimatorController::stateLength(int state) const {
    if (state < 0 || state >= static_cast<int>(states.size())) return 0.0f;
    return states[static_cast<std::size_t>(state)].length;
}

// Reports mistakes in the text by returning null and filling in the error. On success the error is
// left as it was, so callers must test the pointer and not the text.
std::shared_ptr<const AnimatorController> AnimatorController::parse(const std::string& text,
                                                                    const std::string& label,
                                                                    std::string& error) {
    Json doc;
    try {
        doc = Json::parse(text, nullptr, true, true);
    } catch (const Json::exception& e) {  // a syntax error, or a number too large (out_of_range)
        // The library's message carries the line and column.
        error = label + ": not valid JSON: " + e.what();
        return nullptr;
    }
    // Filled in while it is still changeable and handed out as const. If reading fails halfway,
    // the partly filled controller is dropped with this pointer and never reaches the caller.
    auto controller = std::make_shared<AnimatorController>();
    controller->label = label;
    try {
        readDocument(*controller, doc);
    } catch (const ReadError& e) {
        // Mistakes about the file as a whole have an empty place; then the part with the place and
        // its colon is left out.
        error = label + ": " + (e.place.empty() ? "" : e.place + ": ") + e.what;
        // The next clause takes what the readers did not report themselves, such as a type error
        // from the JSON library; those messages carry the label but no place.
        return nullptr;
    } catch (const std::exception& e) {
        error = label + ": " + e.what();
        return nullptr;
    }
    return controller;
}

}  // namespace moto
