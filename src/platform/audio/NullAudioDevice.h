// A device that plays nothing but keeps time, so sources report playing and ending as they would.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <map>

namespace moto {

class NullAudioDevice : public AudioDevice {
public:
    std::string_view name() const override { return "null"; }
    VoiceId play(const VoiceSpec& request) override;
    void stop(VoiceId voice) override;
    void stopAll() override;
    bool isPlaying(VoiceId voice) const override;
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    void update(float realSeconds) override;
    int playingCount() const override { return static_cast<int>(voices_.size()); }

protected:
    struct Voice {
        VoiceSpec request;
        double remaining;  // seconds of the sound still to play at pitch 1
    };
    const std::map<VoiceId, Voice>& voices() const { return voices_; }

private:
    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace moto
