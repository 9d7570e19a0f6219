// WAV through SDL, Ogg Vorbis through libvorbisfile, both converted with SDL's audio converter.
#include "platform/audio/SoundDecoder.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstring>
#include <vector>

namespace moto {
namespace {

// Recognises a sound file in memory by its first bytes and turns it into 16-bit samples at
// SoundData::kSampleRate. decode() picks decodeWav() or decodeOgg(); each unpacks its format to
// raw PCM and hands that to convert(), which reduces the channels, resamples and fills the
// SoundData. MemoryFile and its three callbacks let libvorbisfile read the bytes as if they were a
// file. Failures come back as nullopt with the reason in `error`, which decodeOgg() also uses as
// its own failure flag, so decode() has to clear it first.
bool convert(const std::uint8_t* data, std::size_t bytes, SDL_AudioFormat format, int channels, int rate,
             SoundData& out, std::string& error) {
    if (channels < 1 || channels > 8 || rate <= 0) {
        error = "unsupported layout: " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                " Hz";
        return false;
    }
    // Mono stays mono; anything from two to eight channels is brought to stereo by SDL.
    const int outChannels = channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                        static_cast<Uint8>(outChannels), SoundData::kSampleRate);
    if (built < 0) {
        error = std::string("cannot convert the samples: ") + SDL_GetError();
        return false;
    }
    const std::size_t frameBytes =
        static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<std::size_t>(channels);
    // A cut-off last frame is dropped, so that the converter sees whole frames: 16-bit stereo has
    // 4-byte frames, and 1003 bytes become 1000.
    bytes -= bytes % frameBytes;
    const auto growth = static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1);
    // The first test keeps the product within an int, so the second cannot overflow and the cast
    // to cvt.len holds. The second limits the work buffer to four times 64 MiB.
    if (bytes > static_cast<std::size_t>(INT_MAX) / growth ||
        bytes * growth > 4 * SoundDecoder::kMaxDecodedBytes) {
        error = "the sound is too long";
        return false;
    }
    // SDL converts in place, and a step on the way can need more room than the input, so the
    // buffer is len_mult times as large.
    std::vector<std::uint8_t> work(bytes * growth);
    if (bytes > 0) std::memcpy(work.data(), data, bytes);
    std::size_t outBytes = bytes;
    // A result of 0 from SDL_BuildAudioCVT means the input already has the wanted format; the
    // copied bytes are then the answer as they are.
    if (built == 1 && bytes > 0) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = std::string("cannot convert the samples: ") + SDL_GetError();
            return false;
        }
        outBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    out.channels = outChannels;
    out.sampleRate = SoundData::kSampleRate;
    out.samples.resize(outBytes / sizeof(std::int16_t));
    if (outBytes > 0) std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(std::int16_t));
    return true;
}

std::optional<SoundData> decodeWav(std::string_view bytes, std::string name, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return std::nullopt;
    }
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `rw` itself, on failure too, so no path here frees it.
    if (!SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) {
        error = std::string("not a WAV file SDL can read: ") + SDL_GetError();
        return std::nullopt;
    }
    SoundData out;
    out.name = std::move(name);
    // The result is held back so that SDL's buffer is freed on success and failure alike.
    const bool ok = convert(buffer, length, format.format, format.channels, format.freq, out, error);
    SDL_FreeWAV(buffer);
    if (!ok) return std::nullopt;
    return out;
}

struct MemoryFile {
    std::string_view bytes;
    // Stays between 0 and bytes.size(), which keeps the subtraction in readMemory() from wrapping
    // round.
    std::size_t position = 0;
};

std::size_t readMemory(void* into, std::size_t size, std::size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    // Counts whole items as fread does: with 10 bytes left and items of 4, it copies 8 bytes and
    // returns 2.
    const std::size_t items = std::min(count, (file.bytes.size() - file.position) / size);
    std::memcpy(into, file.bytes.data() + file.position, items * size);
    file.position += items * size;
    return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file.position);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(file.bytes.size());
    const ogg_int64_t target = base + offset;
    // The position just past the last byte is allowed, because seeking to the end is how the
    // library learns the length.
    if (target < 0 || target > static_cast<ogg_int64_t>(file.bytes.size())) return -1;
    file.position = static_cast<std::size_t>(target);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->position);
}

std::optional<SoundData> decodeOgg(std::string_view bytes, std::string name, std::string& error) {
    MemoryFile file{bytes};
    // The close callback is null because the bytes belong to the caller.
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OggVorbis_File vorbis;
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) < 0) {
        error = "not an Ogg Vorbis file";
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    const int channels = info ? info->channels : 0;
    const int rate = info ? static_cast<int>(info->rate) : 0;
    std::vector<std::uint8_t> pcm;
    char chunk[8192];
    int section = 0;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples, which is what AUDIO_S16LSB tells
        // convert() below.
        const long got = ov_read(&vorbis, chunk, sizeof chunk, 0, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the data; the rest still plays
        if (got < 0) {
            error = "the Ogg Vorbis data is damaged";
            break;
        }
        // An Ogg file can chain streams of different layouts, but `pcm` is converted in one go
        // with one layout.
        const vorbis_info* now = ov_info(&vorbis, section);
        if (!now || now->channels != channels || now->rate != rate) {
            error = "the Ogg file changes its channels or rate part way";
            break;
        }
        if (pcm.size() + static_cast<std::size_t>(got) > SoundDecoder::kMaxDecodedBytes) {
            error = "the sound is too long";
            break;
        }
        pcm.insert(pcm.end(), chunk, chunk + got);
    }
    // Errors in the loop break instead of returning, so that the decoder's memory is released here
    // on each path.
    ov_clear(&vorbis);
    if (!error.empty()) return std::nullopt;
    SoundData out;
    out.name = std::move(name);
    if (!convert(pcm.data(), pcm.size(), AUDIO_S16LSB, channels, rate, out, error)) return std::nullopt;
    return out;
}

}  // namespace

std::optional<SoundData> SoundDecoder::decode(std::string_view bytes, std::string name, std::string& error) {
    error.clear();
    // decodeWav() passes the size to SDL as an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "the file is too large";
        return std::nullopt;
    }
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") {
        return decodeWav(bytes, std::move(name), error);
    }
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return decodeOgg(bytes, std::move(name), error);
    error = "neither a WAV nor an Ogg Vorbis file";
    return std::nullopt;
}

}  // namespace moto
