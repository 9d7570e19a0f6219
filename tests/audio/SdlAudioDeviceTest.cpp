// The desktop device on SDL's "dummy" driver (opens, plays to the end, loops, stops) and on an ALSA
// device that is not there (one warning, nothing of ALSA's on stderr).
#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace moto::test {
namespace {

VoiceSpec specOf(const char* name, bool loop) {
    VoiceSpec request;
    request.sound = std::make_shared<const SoundData>(*GeneratedSounds::make(name));
    request.clip = name;
    request.loop = loop;
    request.source = "Test";
    return request;
}

TEST(SdlAudioDevice, PlaysABuiltInSoundOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open();
    if (!device) GTEST_SKIP() << "SDL's dummy audio driver did not open here: " << log.all();

    EXPECT_EQ(SdlAudioDevice::open(), nullptr) << "SDL_mixer is one per process";
    EXPECT_EQ(log.count(LogLevel::Error), 1);

    const VoiceId click = device->play(specOf("click", false));
    const VoiceId hum = device->play(specOf("engine", true));
    ASSERT_NE(click, 0u);
    ASSERT_NE(hum, 0u);
    device->setPitch(hum, 1.7f);
    device->setVolume(hum, 0.3f);

    // The mixer's thread reads the click to its end (the dummy driver may do so at once); wait
    // for that, within a generous bound. Only the voice's channel effect can mark it finished.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device->isPlaying(click) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        device->update(0.01f);
    }
    EXPECT_FALSE(device->isPlaying(click)) << "the click never finished";
    EXPECT_TRUE(device->isPlaying(hum));
    EXPECT_EQ(device->playingCount(), 1);

    device->stop(hum);
    EXPECT_FALSE(device->isPlaying(hum));
    EXPECT_EQ(device->playingCount(), 0);
    EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
}

TEST(SdlAudioDevice, EveryChannelBusyIsAWarningNotAFailure) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open();
    if (!device) GTEST_SKIP() << "SDL's dummy audio driver did not open here";
    LogCapture log;
    const VoiceSpec hum = specOf("engine", true);
    for (int i = 0; i < SdlAudioDevice::kChannels; ++i) ASSERT_NE(device->play(hum), 0u);
    EXPECT_EQ(device->play(hum), 0u);
    EXPECT_EQ(device->play(hum), 0u);
    EXPECT_EQ(log.count(LogLevel::Warn), 1);
    device->stopAll();
    EXPECT_NE(device->play(hum), 0u);
}

/// What the process writes to file descriptor 2 while it lives, C libraries included.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        file_ = std::tmpfile();
        if (saved_ >= 0 && file_) ::dup2(::fileno(file_), 2);
    }
    ~StderrCapture() {
        restore();
        if (file_) std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text() {
        restore();
        if (!file_) return "";
        std::rewind(file_);
        std::string out;
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) out += static_cast<char>(c);
        return out;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

TEST(SdlAudioDevice, NoSoundDeviceIsOneWarningAndNoAlsaLinesOnStderr) {
    // A PCM name no ALSA configuration has fails the same on every machine, with or without a card.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "moto_no_such_pcm", 1);
    LogCapture log;
    StderrCapture err;
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open();
    const std::string written = err.text();
    if (log.contains("not available")) GTEST_SKIP() << "SDL has no ALSA driver here: " << log.all();

    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(log.count(LogLevel::Warn), 1) << log.all();
    EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
    EXPECT_TRUE(log.contains("sound is off")) << log.all();
    EXPECT_TRUE(log.contains("moto_no_such_pcm")) << "ALSA's detail belongs in the debug log: " << log.all();
    EXPECT_EQ(written.find("ALSA lib"), std::string::npos) << written;
}

}  // namespace
}  // namespace moto::test
