// The audio layer's frame module and service: the device, the sounds, and the sources that play them.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/EngineModule.h"

#include <memory>
#include <vector>

namespace moto {

class AudioSource;
class Engine;

/// Made by the application with the device it chose: SdlAudioDevice in a window,
/// RecordingAudioDevice when headless, NullAudioDevice when the desktop device cannot open.
/// Sources find it as the engine's AudioSystem service.
class AudioSystem final : public EngineModule {
public:
    /// Installs itself as the engine's AudioSystem service and frame module. Sounds are read
    /// from the engine's assets folder, sounds/. It must go before the engine does; a null
    /// device means a NullAudioDevice.
    AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The audio system of the current engine; null when none was installed.
    static AudioSystem* current();

    AudioDevice& device() { return *device_; }
    SoundLibrary& sounds() { return sounds_; }
    /// The clip's sound, made or read on first use; null (one error line the first time) when missing.
    std::shared_ptr<const SoundData> sound(const AudioClip& clip) { return sounds_.find(clip.name()); }

    /// Sources that are enabled on active objects, in the order they were enabled.
    const std::vector<AudioSource*>& sources() const { return sources_; }
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);

    /// Lets the device go on by the frame's real time (sound keeps playing while the game is paused).
    void frameEnd(Engine& engine) override;
    /// Silent from the moment the app starts leaving for the background until it is back; what the
    /// settings turned off stays off, as the sources that play follow them.
    void appEvent(Engine& engine, AppEvent event) override;

private:
    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    SoundLibrary sounds_;
    std::vector<AudioSource*> sources_;
};

}  // namespace moto
