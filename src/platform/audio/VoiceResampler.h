// Reads a sound at a changeable speed into stereo output frames: how a voice gets its pitch.
#pragma once

#include "platform/audio/SoundData.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace moto {

/// Linear interpolation between neighbouring frames; a looping voice reads across the join, so
/// the loop stays seamless at any pitch. Used on the mixer's thread: no locks, no allocation.
class VoiceResampler {
public:
    VoiceResampler(std::shared_ptr<const SoundData> sound, bool loop,
                   int outputRate = SoundData::kSampleRate);

    /// Writes `frames` interleaved stereo frames at `pitch` times normal speed; after the end of
    /// a sound that does not loop, silence. Returns how many frames carried sound.
    std::size_t render(std::int16_t* stereo, std::size_t frames, float pitch);
    bool finished() const { return finished_; }
    /// In frames of the sound.
    double position() const { return position_; }

private:
    float sample(std::size_t frame, int channel) const;

    std::shared_ptr<const SoundData> sound_;
    bool loop_;
    double rateRatio_;
    double position_ = 0.0;
    bool finished_ = false;
};

}  // namespace moto
