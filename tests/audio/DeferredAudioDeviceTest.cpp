// The device that opens after the first frames: what is asked for before it opens is heard once it
// does, as it stands by then; nothing opens while the first frame is drawn; a device that cannot
// open leaves sounds that still end.
#include "platform/audio/DeferredAudioDevice.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/RecordingAudioDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace moto::test {
namespace {

VoiceSpec specOf(const char* name, bool loop) {
    VoiceSpec request;
    request.sound = std::make_shared<const SoundData>(*GeneratedSounds::make(name));
    request.clip = name;
    request.loop = loop;
    return request;
}

/// A deferred device over a recording one; `opens` false makes the open fail.
struct Deferred {
    explicit Deferred(bool opens = true)
        : device([this] { prepared = true; },
                 [this, opens]() -> std::unique_ptr<AudioDevice> {
                     ++openings;
                     if (!opens) return nullptr;
                     auto made = std::make_unique<RecordingAudioDevice>();
                     recorder = made.get();
                     return made;
                 }) {}

    /// Frame ends until the device is open (the preparation's thread given a moment between
    /// them), within a generous bound.
    void openIt() {
        for (int n = 0; n < 5000 && !device.opened(); ++n) {
            device.update(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::atomic<bool> prepared{false};
    int openings = 0;
    RecordingAudioDevice* recorder = nullptr;
    DeferredAudioDevice device;
};

TEST(DeferredAudioDevice, OpensOnlyAfterTheFirstFrameAndPreparesOffTheCallersThread) {
    Deferred d;
    d.device.update(0.016f);  // the first frame's end: it has not been drawn yet
    EXPECT_FALSE(d.prepared);
    EXPECT_EQ(d.openings, 0);
    d.openIt();
    EXPECT_TRUE(d.prepared);
    EXPECT_EQ(d.openings, 1);
    ASSERT_NE(d.recorder, nullptr);
    EXPECT_EQ(d.device.name(), "recording");
}

TEST(DeferredAudioDevice, VoicesAskedForBeforeItOpensPlayThereAsTheyStandThen) {
    Deferred d;
    const VoiceId music = d.device.play(specOf("engine", true));
    const VoiceId click = d.device.play(specOf("click", false));
    const VoiceId gone = d.device.play(specOf("click", false));
    ASSERT_NE(music, 0u);
    ASSERT_NE(click, music);
    d.device.setVolume(music, 0.4f);
    d.device.setPitch(music, 1.5f);
    d.device.stop(gone);
    d.device.setPaused(true);
    EXPECT_TRUE(d.device.isPlaying(music));
    EXPECT_FALSE(d.device.isPlaying(gone));
    EXPECT_EQ(d.device.playingCount(), 2);

    d.openIt();
    ASSERT_NE(d.recorder, nullptr);
    const auto playing = d.recorder->playing();
    ASSERT_EQ(playing.size(), 2u) << d.recorder->describe();
    EXPECT_EQ(playing[0].clip, "engine");
    EXPECT_TRUE(playing[0].loop);
    EXPECT_FLOAT_EQ(playing[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(playing[0].pitch, 1.5f);
    EXPECT_EQ(playing[1].clip, "click");
    EXPECT_TRUE(d.recorder->paused()) << "paused before the open, paused after it";

    // The ids handed out before the open reach the voices on the device.
    d.device.setVolume(music, 0.2f);
    EXPECT_FLOAT_EQ(d.recorder->playing()[0].volume, 0.2f);
    d.device.stop(music);
    EXPECT_FALSE(d.device.isPlaying(music));
    EXPECT_EQ(d.recorder->playing().size(), 1u);
    // A voice started after the open is the device's own.
    const VoiceId later = d.device.play(specOf("click", false));
    EXPECT_TRUE(d.device.isPlaying(later));
    EXPECT_EQ(d.recorder->playCount("click"), 2);
}

TEST(DeferredAudioDevice, ADeviceThatCannotOpenLeavesSoundsThatEndAsTheyWould) {
    Deferred d(false);
    const VoiceId click = d.device.play(specOf("click", false));
    d.openIt();
    EXPECT_EQ(d.openings, 1);
    EXPECT_EQ(d.device.name(), "null");
    EXPECT_TRUE(d.device.isPlaying(click));
    for (int i = 0; i < 200 && d.device.isPlaying(click); ++i) d.device.update(0.016f);
    EXPECT_FALSE(d.device.isPlaying(click)) << "the silent device keeps the click's time";
}

}  // namespace
}  // namespace moto::test
