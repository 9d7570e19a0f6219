// Decoded sound samples: 16-bit PCM, interleaved, at the rate the game mixes at.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace moto {

struct SoundData {
    /// Every sound is kept at this rate, whatever rate its file had.
    static constexpr int kSampleRate = 44100;

    std::string name;
    int sampleRate = kSampleRate;
    int channels = 1;  // 1 or 2
    std::vector<std::int16_t> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    float seconds() const {
        return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
    }
    /// The largest magnitude of any sample, 0 to 32768.
    int peak() const {
        int p = 0;
        for (std::int16_t s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    }
};

}  // namespace moto
