// A component that plays sounds: its clip (once or looping), and one-shots laid over it.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace moto {

class AudioSystem;

/// A disabled source, or one on an object that is not active in the scene, plays nothing:
/// play() and playOneShot() on it do nothing, and disabling it (or deactivating, or destroying
/// its object) stops what it plays. Music is a looping clip with playOnAwake, so enabling the
/// source starts the music again and disabling it silences it. The engine sound is the
/// "engine" clip looping, with pitch following the bike's revs.
class AudioSource final : public Component {
public:
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;

    /// What play() plays: a built-in sound's name or a file under assets/sounds/ (AudioClip.h).
    AudioClip clip;
    bool loop = false;
    /// Plays the clip whenever the source becomes enabled on an active object, at the scene's
    /// start included.
    bool playOnAwake = true;

    /// 0..1; values outside are clamped.
    float volume() const { return volume_; }
    void setVolume(float volume);
    /// Playback speed, kMinPitch..kMaxPitch; changes what is playing at once.
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    /// A muted source goes on playing, silently.
    bool mute() const { return mute_; }
    void setMute(bool mute);

    /// Starts the clip from its beginning, replacing what play() started before.
    void play();
    /// Stops the clip and the one-shots of this source.
    void stop();
    /// The clip started by play() is still playing (one-shots do not count).
    bool isPlaying() const;
    /// Plays a clip once over whatever the source plays, at `volumeScale` (0..1) times the
    /// source's volume. An empty clip is an error line.
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);

    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;
    ~AudioSource() override;

private:
    friend class AudioSystem;

    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };

    AudioSystem* system() const;
    bool canPlay(AudioSystem*& audio);
    VoiceId start(AudioSystem& audio, const AudioClip& which, float volumeScale, bool looping, bool oneShot);
    float effectiveVolume(float volumeScale) const { return mute_ ? 0.0f : volume_ * volumeScale; }
    void stopAndLeave();
    /// The audio system is going away: forget its voices.
    void audioSystemGone();

    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool registered_ = false;
    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    // Kept between plays with the strings' room, so starting a sound does not touch the heap.
    VoiceSpec request_;
    std::string path_;  // the object's path, taken when the source is enabled
};

}  // namespace moto
