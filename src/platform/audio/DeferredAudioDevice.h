// A device that opens the real one after the first frames are drawn: loading the desktop's mixer
// and opening its sound output would otherwise hold up the first picture, which is silent anyway.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <functional>
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

namespace moto {

/// Until the real device is open, the voices asked for are kept (with their volume and pitch as
/// they change) and start on it, from their beginning, once it opens; a device that cannot open
/// leaves a NullAudioDevice in its place, which they go to instead. Their ids stay valid across.
class DeferredAudioDevice final : public AudioDevice {
public:
    using Prepare = std::function<void()>;
    using Open = std::function<std::unique_ptr<AudioDevice>()>;

    /// At the end of frame `prepareAfter` (counted from 0 by update()), `prepare` starts on a thread
    /// of its own (loading libraries); at the first frame's end after it has finished, `open` runs on
    /// the caller's thread. `prepare` may be empty.
    DeferredAudioDevice(Prepare prepare, Open open, int prepareAfter = 1);
    ~DeferredAudioDevice() override;
    DeferredAudioDevice(const DeferredAudioDevice&) = delete;
    DeferredAudioDevice& operator=(const DeferredAudioDevice&) = delete;

    /// True once the real device (or the silent one in its place) is there.
    bool opened() const { return device_ != nullptr; }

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
    struct Waiting {
        VoiceId id = 0;
        VoiceSpec request;
    };

    void openNow();
    /// The device's id of one of ours (the same for a voice started after the open).
    VoiceId deviceId(VoiceId voice) const;

    Prepare prepare_;
    Open open_;
    int prepareAfter_;
    long frames_ = 0;
    std::future<void> preparing_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Waiting> waiting_;
    // Ours, handed out before the open, from a range the device's own never reach.
    VoiceId nextId_ = VoiceId{1} << 62;
    std::unordered_map<VoiceId, VoiceId> moved_;
    bool paused_ = false;
};

}  // namespace moto
