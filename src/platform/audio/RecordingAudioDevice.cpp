// The recording device's log of plays and stops, on top of the silent device's timing.
#include "platform/audio/RecordingAudioDevice.h"

#include <sstream>

namespace moto {

// Copies the clip and source strings out of the request, so an event stays valid after its voice's
// slot is released or reused.
AudioEvent RecordingAudioDevice::eventOf(AudioEvent::Kind kind, VoiceId voice, const VoiceSpec& request,
                                         double time) {
    AudioEvent e;
    e.kind = kind;
    e.voice = voice;
    e.clip = request.clip;
    e.volume = request.volume;
    e.pitch = request.pitch;
    e.loop = request.loop;
    e.oneShot = request.oneShot;
    e.source = request.source;
    e.time = time;
    return e;
}

void RecordingAudioDevice::record(AudioEvent event) {
    // With 100000 events held, the first 50000 go and the new one makes 50001; dropping them in
    // bulk keeps the costly shift of the vector rare.
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    events_.push_back(std::move(event));
}

VoiceId RecordingAudioDevice::play(const VoiceSpec& request) {
    const VoiceId id = NullAudioDevice::play(request);
    // The base returns id 0 for a request without a sound, and such a play leaves no event.
    if (id) record(eventOf(AudioEvent::Kind::Play, id, request, time_));
    return id;
}

void RecordingAudioDevice::stop(VoiceId voice) {
    // Id 0 marks a free slot, so looking it up would match one. The lookup comes before the base
    // stop, which clears the slot's id.
    if (const Voice* v = voice ? find(voice) : nullptr)
        record(eventOf(AudioEvent::Kind::Stop, voice, v->request, time_));
    NullAudioDevice::stop(voice);
}

void RecordingAudioDevice::stopAll() {
    for (const Voice* v : playingVoices()) record(eventOf(AudioEvent::Kind::Stop, v->id, v->request, time_));
    NullAudioDevice::stopAll();
}

// A one-shot that runs out in the base update is released there without a Stop event; only stop
// and stopAll log one.
void RecordingAudioDevice::update(float realSeconds) {
    if (realSeconds > 0.0f) time_ += static_cast<double>(realSeconds);
    NullAudioDevice::update(realSeconds);
}

std::vector<AudioEvent> RecordingAudioDevice::plays(std::string_view clip) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_) {
        if (e.kind == AudioEvent::Kind::Play && (clip.empty() || e.clip == clip)) out.push_back(e);
    }
    return out;
}

// These events are built fresh and not logged; their time is now, not when the voice started.
std::vector<AudioEvent> RecordingAudioDevice::playing() const {
    std::vector<AudioEvent> out;
    for (const Voice* v : playingVoices())
        out.push_back(eventOf(AudioEvent::Kind::Play, v->id, v->request, time_));
    return out;
}

std::string RecordingAudioDevice::describe() const {
    std::ostringstream out;
    for (const AudioEvent& e : events_) {
        out << e.time << (e.kind == AudioEvent::Kind::Play ? " play " : " stop ") << e.clip
            << " volume=" << e.volume << " pitch=" << e.pitch << (e.loop ? " loop" : "")
            << (e.oneShot ? " one-shot" : "") << " source=" << e.source << "\n";
    }
    return out.str();
}

}  // namespace moto
