// A sound by name, as scene files and game code write it: a built-in sound or a file under assets/sounds/.
#pragma once

#include "platform/core/Registry.h"
#include "platform/core/Value.h"

#include <string>
#include <utility>

namespace moto {

/// A reference to a sound, resolved when it first plays, so a scene with a missing sound still
/// loads: the miss is one error line and silence. Names:
/// - a built-in sound made by the game (see GeneratedSounds.h): "click", "tick", "chime",
///   "crash", "engine", "music", "thump", "skid", "wind";
/// - otherwise a file under assets/sounds/: "crash2.wav", "menu/theme.ogg", or without the
///   extension ("crash2"), which tries .wav, then .ogg. A leading "sounds/" is allowed.
class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name) : name_(std::move(name)) {}
    AudioClip(const char* name) : name_(name ? name : "") {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    /// The sound's length in seconds through the current audio system; 0 when it is missing.
    float length() const;

    friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.name_ == b.name_; }

private:
    std::string name_;
};

/// Sound clip fields are written as the sound's name in scene files.
template <>
struct ValueCodec<AudioClip> {
    static constexpr Value::Kind kind = Value::Kind::String;
    static Value to(const AudioClip& clip) { return Value(clip.name()); }
    static std::string from(const Value& v, AudioClip& out) {
        if (v.isNone()) {
            out = AudioClip();
            return {};
        }
        if (v.kind() != Value::Kind::String) return detail::expected(kind, v);
        out = AudioClip(v.asString());
        return {};
    }
};

}  // namespace moto
