// Silent voices that end when their sound would have ended.
#include "platform/audio/NullAudioDevice.h"

namespace moto {

VoiceId NullAudioDevice::play(const VoiceSpec& request) {
    if (!request.sound) return 0;
    const VoiceId id = nextId_++;
    voices_.emplace(id, Voice{request, static_cast<double>(request.sound->seconds())});
    return id;
}

void NullAudioDevice::stop(VoiceId voice) {
    voices_.erase(voice);
}

void NullAudioDevice::stopAll() {
    voices_.clear();
}

bool NullAudioDevice::isPlaying(VoiceId voice) const {
    return voices_.count(voice) > 0;
}

void NullAudioDevice::setVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.request.volume = volume;
}

void NullAudioDevice::setPitch(VoiceId voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.request.pitch = pitch;
}

void NullAudioDevice::update(float realSeconds) {
    if (!(realSeconds > 0.0f)) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.request.loop)
            v.remaining -= static_cast<double>(realSeconds) * static_cast<double>(v.request.pitch);
        it = !v.request.loop && v.remaining <= 0.0 ? voices_.erase(it) : std::next(it);
    }
}

}  // namespace moto
