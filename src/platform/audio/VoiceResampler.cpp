// Linear-interpolating reader of a sound, mono sounds copied to both output channels.
#include "platform/audio/VoiceResampler.h"

#include <algorithm>
#include <cmath>

namespace moto {

// Walks a fractional frame position through a sound and blends the two frames around it. The
// constructor fixes the ratio of the sound's rate to the output rate; render() multiplies it by
// the pitch and keeps position_ between calls, so that consecutive buffers join. A null or empty
// sound counts as finished from the start, which keeps sample() from being reached without data.
VoiceResampler::VoiceResampler(std::shared_ptr<const SoundData> sound, bool loop, int outputRate)
    : sound_(std::move(sound)), loop_(loop) {
    const int inRate = sound_ ? sound_->sampleRate : SoundData::kSampleRate;
    rateRatio_ = outputRate > 0 ? static_cast<double>(inRate) / static_cast<double>(outputRate) : 1.0;
    finished_ = !sound_ || sound_->frames() == 0;
}

float VoiceResampler::sample(std::size_t frame, int channel) const {
    const int channels = sound_->channels;
    const int c = channels == 1 ? 0 : channel;
    return static_cast<float>(
        sound_->samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]);
}

std::size_t VoiceResampler::render(std::int16_t* stereo, std::size_t frames, float pitch) {
    std::size_t written = 0;
    // Sound frames per output frame: a 44100 Hz sound on a 22050 Hz output at pitch 1.5 moves 3
    // frames.
    const double step = std::clamp(static_cast<double>(pitch), 0.01, 8.0) * rateRatio_;
    const std::size_t length = finished_ ? 0 : sound_->frames();
    for (; written < frames && !finished_; ++written) {
        const auto index = static_cast<std::size_t>(position_);
        const float frac = static_cast<float>(position_ - static_cast<double>(index));
        std::size_t next = index + 1;
        // The last frame blends into the first when looping and into itself otherwise.
        if (next >= length) next = loop_ ? 0 : index;
        for (int ch = 0; ch < 2; ++ch) {
            const float a = sample(index, ch);
            const float b = sample(next, ch);
            stereo[2 * written + static_cast<std::size_t>(ch)] =
                static_cast<std::int16_t>(std::lround(std::clamp(a + (b - a) * frac, -32768.0f, 32767.0f)));
        }
        position_ += step;
        if (position_ >= static_cast<double>(length)) {
            if (loop_) {
                // Keeps the overshoot: with 100 frames, 100.5 becomes 0.5 and not 0.
                position_ = std::fmod(position_, static_cast<double>(length));
            } else {
                finished_ = true;
            }
        }
    }
    std::fill(stereo + 2 * written, stereo + 2 * frames, std::int16_t{0});
    return written;
}

}  // namespace moto
