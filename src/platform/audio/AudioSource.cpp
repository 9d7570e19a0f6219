// The audio source's voices: started through the audio system's device, stopped when it goes quiet.
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace moto {
namespace {

// Plays a component's clip as one main voice, with a list of one-shot voices beside it, on the
// device of the engine's audio system. play() and playOneShot() both pass canPlay(), which
// registers the source if needed, then start(), which fills the reused request and returns a voice
// or 0. The setters store a clamped value and pass it on to running voices. Registration ends
// through stopAndLeave(), or through audioSystemGone() when the system leaves first.
float clampUnit(float v) {
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}  // NaN becomes 0

}  // namespace

AudioSource::~AudioSource() {
    // While registered, the system holds a raw pointer to this source, which must be gone before
    // the memory is.
    if (!registered_) return;
    if (AudioSystem* audio = AudioSystem::current()) audio->removeSource(*this);
}

AudioSystem* AudioSource::system() const {
    return engine().service<AudioSystem>();
}

bool AudioSource::canPlay(AudioSystem*& audio) {
    if (!isActiveAndEnabled()) return false;
    audio = system();
    if (!audio) return false;
    // A system installed after the source was enabled still learns of it before it plays.
    if (!registered_) {
        audio->addSource(*this);
        registered_ = true;
    }
    return true;
}

void AudioSource::setVolume(float volume) {
    volume_ = clampUnit(volume);
    if (!registered_) return;
    if (AudioSystem* audio = system()) {
        audio->device().setVolume(voice_, effectiveVolume(1.0f));
        // Each one-shot keeps its own scale: volume 0.5 with scale 0.4 plays at 0.2.
        for (const OneShot& s : oneShots_) audio->device().setVolume(s.voice, effectiveVolume(s.volumeScale));
    }
}

void AudioSource::setPitch(float pitch) {
    // NaN fails the comparison and becomes kMinPitch; 5 becomes kMaxPitch.
    pitch_ = pitch > kMinPitch ? std::min(pitch, kMaxPitch) : kMinPitch;
    if (!registered_) return;
    if (AudioSystem* audio = system()) {
        audio->device().setPitch(voice_, pitch_);
        for (const OneShot& s : oneShots_) audio->device().setPitch(s.voice, pitch_);
    }
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    // Sends the effective volume again: 0 while muted, with volume_ itself kept for unmuting.
    setVolume(volume_);
}

VoiceId AudioSource::start(AudioSystem& audio, const AudioClip& which, float volumeScale, bool looping,
                           bool oneShot) {
    auto sound = audio.sound(which);
    if (!sound) return 0;
    if (path_.empty()) path_ = gameObject().path();
    request_.sound = std::move(sound);
    request_.clip = which.name();
    request_.volume = effectiveVolume(volumeScale);
    request_.pitch = pitch_;
    request_.loop = looping;
    request_.oneShot = oneShot;
    request_.source = path_;
    const VoiceId voice = audio.device().play(request_);
    // Lets go of the samples, so that an idle source does not keep them alive; the strings keep
    // their room.
    request_.sound.reset();
    return voice;
}

void AudioSource::play() {
    AudioSystem* audio = nullptr;
    if (!canPlay(audio)) return;
    // Stopped before the clip is checked, so play() with an empty clip ends in silence.
    audio->device().stop(voice_);
    voice_ = 0;
    if (clip.empty()) return;
    voice_ = start(*audio, clip, 1.0f, loop, false);
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    AudioSystem* audio = nullptr;
    if (!canPlay(audio)) return;
    if (oneShot.empty()) {
        Log::error("audio: PlayOneShot on ", gameObject().path(), " has no clip to play");
        return;
    }
    // Ended one-shots are dropped here, at the next one-shot, rather than every frame.
    std::erase_if(oneShots_, [audio](const OneShot& s) { return !audio->device().isPlaying(s.voice); });
    const float scale = clampUnit(volumeScale);
    if (VoiceId v = start(*audio, oneShot, scale, false, true)) oneShots_.push_back({v, scale});
}

void AudioSource::stop() {
    AudioSystem* audio = system();
    if (audio) {
        audio->device().stop(voice_);
        for (const OneShot& s : oneShots_) audio->device().stop(s.voice);
    }
    voice_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    if (!voice_) return false;
    AudioSystem* audio = system();
    return audio && audio->device().isPlaying(voice_);
}

void AudioSource::onEnabled() {
    path_ = gameObject().path();
    request_.source = path_;
    request_.clip.reserve(32);
    // A few one-shots overlap at most (a thump on a crash sound); room for them up front.
    oneShots_.reserve(4);
    if (AudioSystem* audio = system()) {
        audio->addSource(*this);
        registered_ = true;
    }
    if (playOnAwake && !clip.empty()) play();
}

void AudioSource::stopAndLeave() {
    // A source that is disabled and then destroyed gets here twice; the second call finds it
    // unregistered and returns.
    if (!registered_) return;
    stop();
    if (AudioSystem* audio = system()) audio->removeSource(*this);
    registered_ = false;
}

void AudioSource::onDisabled() {
    stopAndLeave();
}

void AudioSource::onDestroyed() {
    stopAndLeave();
}

// Called while the system's destructor walks its list of sources, so it must not call
// removeSource(), which would change that list. The system stops the voices itself afterwards.
void AudioSource::audioSystemGone() {
    registered_ = false;
    voice_ = 0;
    oneShots_.clear();
}

}  // namespace moto
