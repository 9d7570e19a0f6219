// A stored clip: key frames of object properties below an animator, and events that call operations.
#pragma once

#include "platform/core/Value.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace moto {

/// What a track drives on its target object.
enum class ClipProperty {
    Position,    // the local position, vec3
    Rotation,    // the local rotation, keyed as Euler degrees, slerped
    Scale,       // the local scale, vec3
    Active,      // the object's own switch, stepped
    Color,       // the colour of the object's Graphic (Image, Text, RawImage), vec4
    Alpha,       // only the alpha of that colour
    GroupAlpha,  // the alpha of the object's CanvasGroup
};

/// One key: vectors in xyz(w), rotations as a quaternion (x, y, z, w), scalars and switches in x.
struct ClipKey {
    float time = 0.0f;
    glm::vec4 value{0.0f};
};

struct ClipTrack {
    /// From the animator's object: "." for itself, "Child/Grand" below it, ".." above it.
    std::string path;
    ClipProperty property = ClipProperty::Position;
    /// Sorted by time; at least one.
    std::vector<ClipKey> keys;
    /// Index of its path and property among the controller's channels; clips that drive the
    /// same property of the same object share the channel, so their poses can be mixed.
    int channel = -1;
};

/// Calls `operation` on the animator's object (its first component that has it) when the clip's
/// time passes `time`.
struct ClipEvent {
    float time = 0.0f;
    std::string operation;
    /// None, an int, a float, a bool or a text.
    Value argument;
    /// Set for operations that take an object: a path from the animator's object, resolved when
    /// the event fires.
    std::string objectPath;
};

class AnimationClip {
public:
    std::string name;
    bool loop = false;
    /// The latest key or event time; a looping clip starts again after it.
    float length = 0.0f;
    std::vector<ClipTrack> tracks;
    /// Sorted by time.
    std::vector<ClipEvent> events;

    /// The clip's own time for a state that has played it for `stateTime` seconds: wrapped for
    /// a looping clip, held at the end otherwise.
    float clipTime(double stateTime) const;
    /// Linear between keys (slerp for rotations), stepped for switches, held before the first
    /// key and after the last.
    static glm::vec4 sample(const ClipTrack& track, float time);
    static bool isStepped(ClipProperty property) { return property == ClipProperty::Active; }
};

}  // namespace moto
