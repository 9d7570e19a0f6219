// A device that plays nothing but keeps time, so sources report playing and ending as they would.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <vector>

namespace moto {

class NullAudioDevice : public AudioDevice {
public:
    NullAudioDevice();

    std::string_view name() const override { return "null"; }
    VoiceId play(const VoiceSpec& request) override;
    void stop(VoiceId voice) override;
    void stopAll() override;
    bool isPlaying(VoiceId voice) const override;
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    void update(float realSeconds) override;
    int playingCount() const override;
    void setPaused(bool paused) override { paused_ = paused; }
    bool paused() const override { return paused_; }

protected:
    struct Voice {
        VoiceId id = 0;  // 0: a free slot
        VoiceSpec request;
        double remaining = 0.0;  // seconds of the sound still to play at pitch 1
    };
    const Voice* find(VoiceId voice) const;
    /// The playing voices, oldest first.
    std::vector<const Voice*> playingVoices() const;

private:
    Voice* findSlot(VoiceId voice);

    // Slots are reused with their strings' room, so once warmed up a sound starts without the heap.
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
};

}  // namespace moto
