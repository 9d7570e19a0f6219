// The audio layer's names for scene files, scenarios and operations by name.
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace moto {

// Binds AudioSource to the registry under the names used from outside the code. Volume, pitch and
// mute go through their setters, so values are clamped and reach running voices at once; clip,
// loop and playOnAwake are written straight to members that later plays read. PlayOneShot makes a
// clip from its string and plays it at full scale.
void registerAudioTypes(Registry& registry) {
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .property("volume", &AudioSource::volume, &AudioSource::setVolume)
        .property("pitch", &AudioSource::pitch, &AudioSource::setPitch)
        .property("mute", &AudioSource::mute, &AudioSource::setMute)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .computed<bool>("isPlaying", [](AudioSource& s) { return s.isPlaying(); })
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op(
            "PlayOneShot", [](AudioSource& s, const Value& v) { s.playOneShot(AudioClip(v.asString())); },
            Value::Kind::String);
}

}  // namespace moto
