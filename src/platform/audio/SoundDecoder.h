// Turns the bytes of a WAV or Ogg Vorbis file into the game's 16-bit, 44.1 kHz samples.
#pragma once

#include "platform/audio/SoundData.h"

#include <optional>
#include <string>
#include <string_view>

namespace moto {

class SoundDecoder {
public:
    /// Longest decoded sound accepted, in bytes of samples (about six minutes of stereo).
    static constexpr std::size_t kMaxDecodedBytes = 64u << 20;

    /// WAV (any encoding SDL reads) or Ogg Vorbis, told apart by their first bytes, converted to
    /// 16-bit samples at 44.1 kHz, mono or stereo. None, with the reason in `error`, for
    /// anything else.
    static std::optional<SoundData> decode(std::string_view bytes, std::string name, std::string& error);
};

}  // namespace moto
