// A silent device that remembers every sound started and stopped, for tests and headless runs.
#pragma once

#include "platform/audio/NullAudioDevice.h"

#include <string>
#include <string_view>
#include <vector>

namespace moto {

/// One thing that happened on the recording device.
struct AudioEvent {
    enum class Kind { Play, Stop };
    Kind kind = Kind::Play;
    VoiceId voice = 0;
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    /// The path of the source's object.
    std::string source;
    /// Real seconds since the device was made.
    double time = 0.0;
};

class RecordingAudioDevice final : public NullAudioDevice {
public:
    /// Past this many events the oldest half is dropped, so a long headless run stays small.
    static constexpr std::size_t kMaxEvents = 100000;

    std::string_view name() const override { return "recording"; }
    VoiceId play(const VoiceSpec& request) override;
    /// Records a stop only for a voice that was still playing.
    void stop(VoiceId voice) override;
    void stopAll() override;
    void update(float realSeconds) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    /// The plays recorded, of one clip when a name is given.
    std::vector<AudioEvent> plays(std::string_view clip = {}) const;
    int playCount(std::string_view clip = {}) const { return static_cast<int>(plays(clip).size()); }
    /// The voices playing now, with their current volume and pitch.
    std::vector<AudioEvent> playing() const;
    /// One line per event: "0.52 play click volume=1 pitch=1 one-shot source=Canvas/Menu".
    std::string describe() const;
    void clear() { events_.clear(); }

private:
    static AudioEvent eventOf(AudioEvent::Kind kind, VoiceId voice, const VoiceSpec& request, double time);
    void record(AudioEvent event);

    std::vector<AudioEvent> events_;
    double time_ = 0.0;
};

}  // namespace moto
