// The built-in sounds, reading sound files, finding sounds by name, and reading a voice at a pitch.
#include "platform/assets/FolderAssetFiles.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/VoiceResampler.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace moto::test {
namespace {

// Checks the built-in sounds, the decoder, the library's lookup by name and the pitch resampler,
// on input made here instead of stored sound files. wavFile and oggFile return the bytes of a
// half-scale 440 Hz sine; the decoder tests use them directly, while the library tests write them
// through TempSounds into a folder that lasts as long as the test. The resampler tests read from
// ramp, whose samples tell which frame and channel they came from, so positions can be checked
// exactly.
constexpr double kTwoPi = 6.283185307179586;

// ---- helpers that make sound files ----

void put(std::string& out, std::uint32_t v, int bytes) {
    // Low byte first, as RIFF wants it: put(out, 0x1234, 2) appends 0x34 and then 0x12.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xffu);
}

/// A PCM WAV file of `frames` frames of a 440 Hz sine at half scale, on every channel.
std::string wavFile(int bits, int channels, int rate, int frames) {
    std::string data;
    for (int f = 0; f < frames; ++f) {
        const double v = 0.5 * std::sin(kTwoPi * 440.0 * f / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128, so the half-scale sine runs
                // from about 65 to 192.
                put(data, static_cast<std::uint32_t>(std::lround(128.0 + v * 127.0)), 1);
            } else {
                // 16-bit samples are signed. The cast keeps the two's complement bits and put
                // writes the low two bytes, so -1 becomes FF FF.
                put(data, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(v * 32767.0))), 2);
            }
        }
    }
    // Bytes in one frame over all channels: 4 channels of 16 bits give 8.
    const auto blockAlign = static_cast<std::uint32_t>(channels * bits / 8);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the data chunk's header make 36, plus the samples.
    put(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    // Format tag 1 means uncompressed PCM.
    put(out, 1, 2);
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, static_cast<std::uint32_t>(rate), 4);
    put(out, static_cast<std::uint32_t>(rate) * blockAlign, 4);
    put(out, blockAlign, 2);
    put(out, static_cast<std::uint32_t>(bits), 2);
    out += "data";
    put(out, static_cast<std::uint32_t>(data.size()), 4);
    return out + data;
}

/// An Ogg Vorbis file of a 440 Hz sine at half scale, mono.
std::string oggFile(int rate, int frames) {
    vorbis_info info;
    vorbis_info_init(&info);
    // EXPECT and not ASSERT, because a fatal assertion returns nothing and this function has to
    // return a string.
    EXPECT_EQ(vorbis_encode_init_vbr(&info, 1, rate, 0.4f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_page page;
    // Copies the page out at once: its pointers lead into the stream's own buffers, which later
    // libogg calls may reuse.
    auto append = [&out, &page] {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    };
    ogg_packet header, commentHeader, codeHeader;
    // A Vorbis stream opens with these three packets in this order. Flushing after them ends the
    // page, since audio data has to begin on a fresh one.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page)) append();

    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int f = 0; f < frames; ++f)
        buffer[0][f] = static_cast<float>(0.5 * std::sin(kTwoPi * 440.0 * f / rate));
    vorbis_analysis_wrote(&dsp, frames);
    // Zero frames mark the end of the input; without this the encoder would wait for more and hold
    // back the last blocks.
    vorbis_analysis_wrote(&dsp, 0);
    // Each block is analysed, handed to the bitrate manager and taken back as packets, which fill
    // pages. pageout gives out a page once enough has gathered, so the flush after the loop is
    // needed for the rest.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) append();
        }
    }
    while (ogg_stream_flush(&stream, &page)) append();
    // Torn down in the reverse order of the set-up; info goes last because the encoder state
    // refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// A new folder for one test, removed with everything in it when the object goes out of scope.
class TempSounds {
public:
    TempSounds() {
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // chose.
        char pattern[] = "/tmp/moto-audio-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempSounds() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const {
        // Makes the folders in between as well, so that a name like sounds/menu/theme.ogg can be
        // written directly.
        std::filesystem::create_directories((path_ / name).parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read right after.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

// ---- built-in sounds ----

TEST(GeneratedSounds, EachHasItsLengthAndIsAudibleWithoutClipping) {
    ASSERT_EQ(GeneratedSounds::list().size(), 9u);
    for (const auto& entry : GeneratedSounds::list()) {
        SCOPED_TRACE(std::string(entry.name));
        const auto sound = GeneratedSounds::make(entry.name);
        ASSERT_TRUE(sound.has_value());
        EXPECT_EQ(sound->channels, 1);
        EXPECT_EQ(sound->sampleRate, 44100);
        EXPECT_EQ(sound->frames(), static_cast<std::size_t>(std::lround(entry.seconds * 44100.0)));
        EXPECT_GT(sound->peak(), 32767 * 3 / 10) << "loud enough to hear";
        EXPECT_LT(sound->peak(), 32767) << "no sample at full scale";
        // Summed as double because an int would overflow after a few loud samples. The root mean
        // square catches a sound with one high peak and near silence around it, which the peak
        // check lets through.
        double energy = 0.0;
        for (std::int16_t s : sound->samples) energy += static_cast<double>(s) * s;
        EXPECT_GT(std::sqrt(energy / static_cast<double>(sound->samples.size())), 300.0)
            << "more than a blip";
    }
    EXPECT_FALSE(GeneratedSounds::make("whistle").has_value());
    EXPECT_FALSE(GeneratedSounds::has("whistle"));
}

TEST(GeneratedSounds, LoopsJoinSmoothlyAndOneOffsStartAndEndQuiet) {
    for (const auto& entry : GeneratedSounds::list()) {
        SCOPED_TRACE(std::string(entry.name));
        const auto s = GeneratedSounds::make(entry.name)->samples;
        const int first = s.front();
        const int last = s.back();
        if (entry.loops) {
            // When a loop repeats, its last sample is followed by its first. That step is held
            // against the biggest one inside the sound, since a larger jump could be heard as a
            // click.
            int largestStep = 0;
            for (std::size_t i = 1; i < s.size(); ++i)
                largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(first - last), largestStep) << "the join is no bigger a step than any inside";
        } else {
            // 32767 / 50 is 655, about two percent of full scale.
            EXPECT_LT(std::abs(first), 32767 / 50);
            EXPECT_LT(std::abs(last), 32767 / 50);
        }
    }
}

// ---- sound files ----

TEST(SoundDecoder, ReadsWavAndOggAtTheGamesRate) {
    struct Case {
        const char* what;
        std::string bytes;
        int channels;
        double seconds;
    };
    // The expected values are those after decoding: 11025 frames at 22.05 kHz still last 0.5 s
    // once brought to 44.1 kHz, and four channels come out as two.
    const Case cases[] = {
        {"16-bit mono WAV at 22.05 kHz", wavFile(16, 1, 22050, 11025), 1, 0.5},
        {"8-bit stereo WAV at 44.1 kHz", wavFile(8, 2, 44100, 4410), 2, 0.1},
        {"16-bit 4-channel WAV at 48 kHz", wavFile(16, 4, 48000, 4800), 2, 0.1},
        {"Ogg Vorbis mono at 44.1 kHz", oggFile(44100, 22050), 1, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto sound = SoundDecoder::decode(c.bytes, "sine", error);
        ASSERT_TRUE(sound.has_value()) << error;
        EXPECT_EQ(sound->sampleRate, 44100);
        EXPECT_EQ(sound->channels, c.channels);
        EXPECT_NEAR(sound->seconds(), c.seconds, 0.01);
        // The tolerance, about a tenth of the expected peak, leaves room for 8-bit rounding,
        // resampling and Vorbis being lossy.
        EXPECT_NEAR(sound->peak(), 16384, 1600) << "a half-scale sine stays half scale";
    }
}

TEST(SoundDecoder, RefusesWhatIsNotASound) {
    const std::string wav = wavFile(16, 1, 22050, 100);
    const std::string ogg = oggFile(22050, 2000);
    // The RIFF case passes its length, 24, because the text holds zero bytes and would otherwise
    // end at the first of them.
    const std::string cases[] = {
        "",
        "just some text",
        wav.substr(0, 20),                                  // cut inside the format chunk
        std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24),  // no format chunk
        ogg.substr(0, 60),                                  // cut inside the first page
        "OggS" + std::string(200, '\x7f'),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::Message() << bytes.size() << " bytes");
        std::string error;
        EXPECT_FALSE(SoundDecoder::decode(bytes, "bad", error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(SoundLibrary, FindsBuiltInSoundsAndFilesByName) {
    TempSounds dir;
    dir.write("sounds/hit.wav", wavFile(16, 1, 44100, 4410));
    dir.write("sounds/menu/theme.ogg", oggFile(44100, 4410));
    SoundLibrary library(std::make_shared<FolderAssetFiles>(dir.path()));
    LogCapture log;
    // One file answers with or without its extension and with or without the leading sounds/;
    // click is built in and has no file here.
    for (const char* name : {"click", "hit", "hit.wav", "sounds/hit.wav", "menu/theme", "menu/theme.ogg"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(library.find(name), nullptr);
    }
    EXPECT_EQ(library.find("click"), library.find("click")) << "made once";
    EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
}

TEST(SoundLibrary, EachMissingOrBadSoundIsOneErrorLine) {
    TempSounds dir;
    SoundLibrary library(std::make_shared<FolderAssetFiles>(dir.path()));
    dir.write("sounds/broken.wav", "RIFF not really");
    dir.write("sounds/empty.ogg", "");
    // A proper WAV placed outside sounds/, so that ../secret.wav fails for its path and not for
    // its contents.
    dir.write("secret.wav", wavFile(16, 1, 44100, 100));
    for (const char* name : {"nothing_here", "broken", "../secret.wav", "/etc/passwd", "empty.ogg"}) {
        SCOPED_TRACE(name);
        // A fresh capture for each name, with two lookups inside it: the second must fail as well
        // but add no line of its own.
        LogCapture log;
        EXPECT_EQ(library.find(name), nullptr);
        EXPECT_EQ(library.find(name), nullptr);
        EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
    }
    EXPECT_EQ(library.find(""), nullptr);
}

// ---- reading a voice at a pitch ----

std::shared_ptr<const SoundData> ramp(std::size_t frames, int channels) {
    auto s = std::make_shared<SoundData>();
    s->channels = channels;
    // Each sample is ten times its frame number plus its channel, so frame 7 of channel 1 holds
    // 71. Values have to stay within 16 bits, which limits a mono ramp to 3277 frames.
    for (std::size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c)
            s->samples.push_back(static_cast<std::int16_t>(f * 10 + static_cast<std::size_t>(c)));
    }
    return s;
}

TEST(VoiceResampler, PitchSetsHowLongASoundLasts) {
    struct Case {
        float pitch;
        std::size_t expectedFrames;
    };
    for (auto [pitch, expected] : {Case{1.0f, 1000}, Case{2.0f, 500}, Case{0.5f, 2000}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        VoiceResampler reader(ramp(1000, 1), false);
        // Filled with ones so that the zeros found after the end must have been written by render.
        // 4096 frames also hold the longest case, 1000 / 0.5 = 2000.
        std::vector<std::int16_t> out(2 * 4096, 1);
        const std::size_t frames = reader.render(out.data(), 4096, pitch);
        EXPECT_TRUE(reader.finished());
        EXPECT_EQ(frames, expected);
        EXPECT_EQ(out[2 * frames], 0) << "silence after the end";
        EXPECT_EQ(out[2 * 4095 + 1], 0);
    }
}

TEST(VoiceResampler, CopiesMonoToBothSidesAndKeepsStereoApart) {
    VoiceResampler mono(ramp(8, 1), false);
    VoiceResampler stereo(ramp(8, 2), false);
    // Output has two channels whatever the source has, so 8 frames need 16 samples.
    std::int16_t a[16], b[16];
    mono.render(a, 8, 1.0f);
    stereo.render(b, 8, 1.0f);
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(a[2 * f], f * 10);
        EXPECT_EQ(a[2 * f + 1], f * 10);
        EXPECT_EQ(b[2 * f], f * 10);
        EXPECT_EQ(b[2 * f + 1], f * 10 + 1);
    }
}

TEST(VoiceResampler, ALoopReadsAcrossItsJoinAndNeverEnds) {
    VoiceResampler reader(ramp(100, 1), true);
    std::vector<std::int16_t> out(2 * 1000);
    // Rendered in uneven pieces, as the mixer asks for them.
    std::size_t done = 0;
    // The pieces add up to 1000 and fill the buffer exactly. The reader has to carry its position,
    // fraction included, from one call to the next, or the frames checked below would be off.
    for (std::size_t piece : {7u, 300u, 1u, 692u}) {
        EXPECT_EQ(reader.render(out.data() + 2 * done, piece, 1.5f), piece);
        done += piece;
    }
    EXPECT_FALSE(reader.finished());
    // Frame 66 reads position 99: the last frame; frame 67 reads 100.5 -> 0.5, between frames 0 and 1.
    EXPECT_EQ(out[2 * 66], 990);
    // 67 * 1.5 is 100.5, which wraps to 0.5 in a loop of 100 frames: half-way between the values 0
    // and 10.
    EXPECT_EQ(out[2 * 67], 5);
    // Between 99 and the loop's first frame the reader blends the two (position 99.5 happens at pitch 0.5).
    VoiceResampler slow(ramp(100, 1), true);
    std::vector<std::int16_t> half(2 * 200);
    slow.render(half.data(), 200, 0.5f);
    EXPECT_EQ(half[2 * 199], 495);  // 990 blended half-way with 0
}

}  // namespace
}  // namespace moto::test
