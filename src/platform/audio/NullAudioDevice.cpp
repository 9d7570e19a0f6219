// Silent voices that end when their sound would have ended.
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>

namespace moto {
namespace {

// The slot keeps its strings' room for the next sound; the sound itself is let go.
void release(VoiceId& id, VoiceSpec& request) {
    id = 0;
    request.sound.reset();
}

}  // namespace

NullAudioDevice::NullAudioDevice() {
    // A ride plays a few loops and a handful of one-shots at a time; the slots' strings get room
    // for a clip's name and an object's path, so even a game's first sounds leave the heap alone.
    voices_.resize(32);
    for (Voice& v : voices_) {
        v.request.clip.reserve(32);
        v.request.source.reserve(160);
    }
}

VoiceId NullAudioDevice::play(const VoiceSpec& request) {
    if (!request.sound) return 0;
    Voice* slot = findSlot(0);
    if (!slot) slot = &voices_.emplace_back();
    slot->id = nextId_++;
    slot->request = request;
    slot->remaining = static_cast<double>(request.sound->seconds());
    return slot->id;
}

void NullAudioDevice::stop(VoiceId voice) {
    if (voice == 0) return;
    if (Voice* v = findSlot(voice)) release(v->id, v->request);
}

void NullAudioDevice::stopAll() {
    for (Voice& v : voices_) release(v.id, v.request);
}

bool NullAudioDevice::isPlaying(VoiceId voice) const {
    return voice != 0 && find(voice) != nullptr;
}

void NullAudioDevice::setVolume(VoiceId voice, float volume) {
    if (Voice* v = voice ? findSlot(voice) : nullptr) v->request.volume = volume;
}

void NullAudioDevice::setPitch(VoiceId voice, float pitch) {
    if (Voice* v = voice ? findSlot(voice) : nullptr) v->request.pitch = pitch;
}

int NullAudioDevice::playingCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

void NullAudioDevice::update(float realSeconds) {
    if (!(realSeconds > 0.0f) || paused_) return;
    for (Voice& v : voices_) {
        if (v.id == 0 || v.request.loop) continue;
        v.remaining -= static_cast<double>(realSeconds) * static_cast<double>(v.request.pitch);
        if (v.remaining <= 0.0) release(v.id, v.request);
    }
}

const NullAudioDevice::Voice* NullAudioDevice::find(VoiceId voice) const {
    const auto it =
        std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

NullAudioDevice::Voice* NullAudioDevice::findSlot(VoiceId voice) {
    const auto it =
        std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

std::vector<const NullAudioDevice::Voice*> NullAudioDevice::playingVoices() const {
    std::vector<const Voice*> out;
    for (const Voice& v : voices_) {
        if (v.id != 0) out.push_back(&v);
    }
    std::sort(out.begin(), out.end(), [](const Voice* a, const Voice* b) { return a->id < b->id; });
    return out;
}

}  // namespace moto
