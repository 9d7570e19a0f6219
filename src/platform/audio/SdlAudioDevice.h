// The desktop's audio device: SDL_mixer channels, each voice read at its own pitch.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <memory>

namespace moto {

/// SDL_mixer is one per process, so only one of these can be open at a time.
class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kChannels = 32;

    /// Opens SDL's audio output (stereo, 16-bit, 44.1 kHz; SDL_AUDIODRIVER picks the driver).
    /// Null, after one log line, when it cannot: a warning that sound is off when there is no
    /// sound device or driver (ALSA's own lines go to the debug log), an error otherwise. The
    /// caller then uses a NullAudioDevice.
    static std::unique_ptr<SdlAudioDevice> open();
    /// Loads SDL_mixer, which open() needs and loads itself otherwise; from any thread, so that it
    /// can be done ahead on one of its own. False when it cannot be loaded (open() says why).
    static bool loadLibrary();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string_view name() const override;
    VoiceId play(const VoiceSpec& request) override;
    void stop(VoiceId voice) override;
    void stopAll() override;
    bool isPlaying(VoiceId voice) const override;
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    void update(float realSeconds) override;
    int playingCount() const override;
    void setPaused(bool paused) override;
    bool paused() const override;

private:
    struct Impl;
    explicit SdlAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace moto
