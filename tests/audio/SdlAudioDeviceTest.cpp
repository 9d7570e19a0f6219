// The desktop device on SDL's "dummy" driver: it opens, plays a built-in sound to its end, loops and stops.
#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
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

}  // namespace
}  // namespace moto::test
