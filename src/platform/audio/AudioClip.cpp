// The length of a clip, looked up through the audio system that plays it.
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioSystem.h"

namespace moto {

float AudioClip::length() const {
    AudioSystem* audio = AudioSystem::current();
    if (!audio || empty()) return 0.0f;
    auto sound = audio->sound(*this);
    return sound ? sound->seconds() : 0.0f;
}

}  // namespace moto
