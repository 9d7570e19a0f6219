// What plays sounds: the SDL_mixer device on the desktop, a silent one, or a recording one for tests.
#pragma once

#include "platform/audio/SoundData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace moto {

/// One sound playing on a device; 0 is no voice.
using VoiceId = std::uint64_t;

/// What to play and how.
struct VoiceSpec {
    std::shared_ptr<const SoundData> sound;
    /// The clip name the game asked for, as the recording device reports it.
    std::string clip;
    float volume = 1.0f;  // 0..1, mute already applied
    float pitch = 1.0f;   // playback speed: 2 is an octave up and half as long
    bool loop = false;
    bool oneShot = false;
    /// The path of the source's object, for the recording device and log lines.
    std::string source;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual std::string_view name() const = 0;
    /// Starts a voice; 0 when it cannot (every channel busy, no sound).
    virtual VoiceId play(const VoiceSpec& request) = 0;
    /// Stopping a voice that has ended, or 0, does nothing.
    virtual void stop(VoiceId voice) = 0;
    virtual void stopAll() = 0;
    /// False once the voice has ended or was stopped.
    virtual bool isPlaying(VoiceId voice) const = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    /// Once a frame, with the real seconds that have passed: ended voices are let go.
    virtual void update(float realSeconds) = 0;
    virtual int playingCount() const = 0;
    /// Holds every voice where it is, new ones too, until resumed: nothing is heard while the
    /// app is in the background, and what was playing goes on from there on return.
    virtual void setPaused(bool paused) = 0;
    virtual bool paused() const = 0;
};

}  // namespace moto
