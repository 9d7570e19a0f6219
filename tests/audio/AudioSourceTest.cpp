// Audio sources through the real engine, headless, heard by the recording device.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace moto::test {
namespace {

// Drives audio sources through a real engine whose audio system plays into a recording device,
// then checks the events and voices that device has noted. The audio system owns the device;
// recorder only points into it and is valid as long as audio lives. A test makes its sources with
// source(), acts on them and lets time pass with frames(), which ticks the engine in fixed steps.
// Tests that run several cases clear the recorder at the start of each, so that counts begin again
// from nothing.
class AudioSourceTest : public testing::Test {
protected:
    AudioSourceTest() : engine(std::string(MOTO_TEST_DIR) + "/fixtures") {
        registerAudioTypes(Registry::global());
        auto device = std::make_unique<RecordingAudioDevice>();
        // Taken before the device is moved into the audio system, since the move leaves the local
        // pointer empty.
        recorder = device.get();
        audio = std::make_unique<AudioSystem>(engine, std::move(device));
    }
    // The body runs before the members are destroyed, so the engine normally shuts down with its
    // audio system still there.
    ~AudioSourceTest() override { engine.shutdown(); }

    /// A source on a new object; playOnAwake is off unless asked for, so nothing plays yet.
    AudioSource& source(const std::string& name, const std::string& clip = "click", bool loop = false,
                        GameObject* parent = nullptr) {
        auto* s = engine.createObject(name, parent).addComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->playOnAwake = false;
        return *s;
    }

    // At the default step 50 frames make one second of engine time, which is how the tests below
    // choose their counts.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.tick(dt);
    }

    int stops() const {
        int n = 0;
        for (const AudioEvent& e : recorder->events()) n += e.kind == AudioEvent::Kind::Stop ? 1 : 0;
        return n;
    }

    // Declared before audio, which is built on it: members are destroyed in reverse order, so the
    // audio system goes first and the engine last.
    Engine engine;
    RecordingAudioDevice* recorder = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(AudioSourceTest, DisabledOrInactiveSourcePlaysNothingUntilItIsBack) {
    enum class Quiet { DisabledComponent, InactiveObject, InactiveParent };
    for (Quiet quiet : {Quiet::DisabledComponent, Quiet::InactiveObject, Quiet::InactiveParent}) {
        SCOPED_TRACE(testing::Message() << "case " << static_cast<int>(quiet));
        recorder->clear();
        GameObject& parent = engine.createObject("Parent");
        AudioSource& s = source("Clicks", "click", false, &parent);
        // Switches the source off or on again in the way this case is about, so the checks below
        // are the same for all three.
        auto silence = [&](bool on) {
            if (quiet == Quiet::DisabledComponent) s.setEnabled(!on);
            if (quiet == Quiet::InactiveObject) s.gameObject().setActive(!on);
            if (quiet == Quiet::InactiveParent) parent.setActive(!on);
        };
        silence(true);
        // Calls made while the source is quiet are dropped, not kept for later: after it is back,
        // each clip has a play count of one, from the second pair of calls alone.
        s.play();
        s.playOneShot("tick");
        EXPECT_FALSE(s.isPlaying());
        EXPECT_TRUE(recorder->events().empty());

        silence(false);
        s.play();
        s.playOneShot("tick");
        EXPECT_TRUE(s.isPlaying());
        EXPECT_EQ(recorder->playCount("click"), 1);
        EXPECT_EQ(recorder->playCount("tick"), 1);
        // Clears this case's objects away and ticks once before the next case makes another object
        // named Parent.
        engine.destroy(parent);
        frames(1);
    }
}

TEST_F(AudioSourceTest, PlayOneShotRecordsClipVolumeAndSourceAndOverlaps) {
    // The parent is there for the path: the recorder names a source by its place in the hierarchy,
    // Canvas/Clicks.
    GameObject& canvas = engine.createObject("Canvas");
    AudioSource& s = source("Clicks", "engine", true, &canvas);
    s.setVolume(0.5f);
    s.play();
    s.playOneShot("chime", 0.8f);
    s.playOneShot("chime");

    const auto chimes = recorder->plays("chime");
    ASSERT_EQ(chimes.size(), 2u);
    EXPECT_FLOAT_EQ(chimes[0].volume, 0.4f);  // the one-shot's scale times the source's volume
    EXPECT_FLOAT_EQ(chimes[1].volume, 0.5f);
    EXPECT_TRUE(chimes[0].oneShot);
    EXPECT_FALSE(chimes[0].loop);
    EXPECT_EQ(chimes[0].source, "Canvas/Clicks");
    // One-shots play over the clip and over each other; they are not what isPlaying reports.
    EXPECT_EQ(recorder->playingCount(), 3);
    // The looped clip gets a new voice in place of its old one, so the count stays at one loop and
    // two chimes instead of rising to four.
    s.play();
    EXPECT_EQ(recorder->playingCount(), 3) << "restarting the clip leaves the one-shots alone";
    // Two seconds are enough for both chimes to run out, which leaves the looping clip as the one
    // voice.
    frames(100);
    EXPECT_EQ(recorder->playingCount(), 1);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndPitchAreClampedAndReachWhatIsPlaying) {
    AudioSource& s = source("Bike", "engine", true);
    s.play();
    struct Case {
        float given, volume;
    };
    // NaN needs its own case: every ordered comparison with it is false, so a clamp made of plain
    // comparisons may let it through. Here it has to end as silence.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto [given, expected] :
         {Case{0.25f, 0.25f}, Case{-0.5f, 0.0f}, Case{1.7f, 1.0f}, Case{nan, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "volume " << given);
        s.setVolume(given);
        EXPECT_FLOAT_EQ(s.volume(), expected);
        // The getter alone would not show that a change reaches a sound already under way, so the
        // voice on the device is read as well.
        EXPECT_FLOAT_EQ(recorder->playing().at(0).volume, expected);
    }
    s.setVolume(0.7f);
    // Muting sends zero to the device but keeps the volume that was set, so unmuting brings back
    // 0.7 without another setVolume.
    s.setMute(true);
    EXPECT_FLOAT_EQ(recorder->playing().at(0).volume, 0.0f);
    EXPECT_TRUE(s.isPlaying()) << "a muted source goes on playing";
    s.setMute(false);
    EXPECT_FLOAT_EQ(recorder->playing().at(0).volume, 0.7f);

    // 1.8 lies within the limits and passes unchanged; 0 is raised to kMinPitch and 9 is lowered
    // to kMaxPitch.
    for (auto [given, expected] :
         {Case{1.8f, 1.8f}, Case{0.0f, AudioSource::kMinPitch}, Case{9.0f, AudioSource::kMaxPitch}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << given);
        s.setPitch(given);
        EXPECT_FLOAT_EQ(recorder->playing().at(0).pitch, expected);
    }
}

TEST_F(AudioSourceTest, LoopingSourcePlaysUntilStoppedAndAOneOffEndsByItself) {
    AudioSource& looping = source("Loop", "click", true);
    AudioSource& once = source("Once", "click", false);
    looping.play();
    once.play();
    engine.time().setTimeScale(0.0f);  // sound runs on real time, so a paused game still hears it end
    frames(50);
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(stops(), 0) << "ending by itself is not a stop";

    looping.stop();
    EXPECT_FALSE(looping.isPlaying());
    EXPECT_EQ(stops(), 1);
    EXPECT_EQ(recorder->playingCount(), 0);
    // Stopping a source that is already silent records no second stop event.
    looping.stop();
    EXPECT_EQ(stops(), 1);
}

TEST_F(AudioSourceTest, InTheBackgroundEverySoundIsHeldAndGoesOnFromThereOnReturn) {
    AudioSource& once = source("Once", "click", false);
    once.play();
    engine.appEvent(AppEvent::WillEnterBackground);
    engine.appEvent(AppEvent::DidEnterBackground);
    EXPECT_TRUE(recorder->paused());
    frames(50);  // far longer than the click
    EXPECT_TRUE(once.isPlaying()) << "a held sound does not run out while nobody hears it";

    engine.appEvent(AppEvent::WillEnterForeground);
    EXPECT_TRUE(recorder->paused()) << "silent until the app is wholly back";
    engine.appEvent(AppEvent::DidEnterForeground);
    EXPECT_FALSE(recorder->paused());
    // The held click goes on and has a second to finish. Neither the pause nor its natural end
    // counts as a stop.
    frames(50);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(stops(), 0);
}

TEST_F(AudioSourceTest, GoingQuietStopsTheClipAndItsOneShots) {
    enum class How { DisableComponent, DeactivateObject, DeactivateParent, DestroyObject };
    for (How how :
         {How::DisableComponent, How::DeactivateObject, How::DeactivateParent, How::DestroyObject}) {
        SCOPED_TRACE(testing::Message() << "case " << static_cast<int>(how));
        recorder->clear();
        GameObject& parent = engine.createObject("Parent");
        AudioSource& s = source("Music", "music", true, &parent);
        s.play();
        s.playOneShot("chime");
        // One looping clip and one one-shot, hence the two stop events expected below, whichever
        // way the source goes quiet.
        ASSERT_EQ(recorder->playingCount(), 2);
        switch (how) {
            case How::DisableComponent:
                s.setEnabled(false);
                break;
            case How::DeactivateObject:
                s.gameObject().setActive(false);
                break;
            case How::DeactivateParent:
                parent.setActive(false);
                break;
            case How::DestroyObject:
                engine.destroy(s.gameObject());
                break;
        }
        // The check comes after a full frame, so it holds for effects that show at once and for
        // those that wait for the tick.
        frames(1);
        EXPECT_EQ(recorder->playingCount(), 0);
        EXPECT_EQ(stops(), 2);
        if (how != How::DestroyObject) engine.destroy(parent);
        frames(1);
    }
}

TEST_F(AudioSourceTest, MusicStartsAgainWhenItsSourceIsEnabledAgain) {
    AudioSource& music = source("Music", "music", true);
    // source() turned this off, so it is set by hand before the source is disabled and enabled.
    // Each of the two enables starts the music, giving two plays, and the disable between them
    // ended the first voice, leaving one playing.
    music.playOnAwake = true;
    music.setEnabled(false);
    EXPECT_FALSE(music.isPlaying());
    music.setEnabled(true);
    EXPECT_TRUE(music.isPlaying());
    music.setEnabled(false);
    music.setEnabled(true);
    EXPECT_EQ(recorder->playCount("music"), 2);
    EXPECT_EQ(recorder->playingCount(), 1);
}

TEST_F(AudioSourceTest, MissingClipIsOneErrorLineAndSilence) {
    LogCapture log;
    AudioSource& s = source("Clicks", "no_such_sound");
    // The same missing name is asked for three times, twice as the clip and once as a one-shot,
    // but the log gets one line for it.
    s.play();
    s.play();
    s.playOneShot("no_such_sound");
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(recorder->events().empty());
    EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
    EXPECT_TRUE(log.contains("no_such_sound")) << log.all();

    s.playOneShot(AudioClip());
    EXPECT_EQ(log.count(LogLevel::Error), 2) << "a one-shot without a clip says so";
    s.clip = AudioClip();
    s.play();
    EXPECT_EQ(log.count(LogLevel::Error), 2) << "a source without a clip is quietly silent";
    EXPECT_TRUE(recorder->events().empty());
}

TEST_F(AudioSourceTest, SceneFileSetsTheFieldsAndOperationsWorkByName) {
    ASSERT_TRUE(engine.scenes().readBuildList().ok);
    const SceneLoadResult loaded = engine.scenes().loadNow("menu");
    ASSERT_TRUE(loaded.ok) << loaded.error;

    // The expected loop, volume and clip values come from the menu scene in the fixtures folder
    // the engine was given, so a change to that scene has to be matched here.
    const auto music = recorder->plays("music");
    ASSERT_EQ(music.size(), 1u) << "playOnAwake is on unless the file turns it off";
    EXPECT_TRUE(music[0].loop);
    EXPECT_FLOAT_EQ(music[0].volume, 0.6f);
    EXPECT_EQ(recorder->playCount("click"), 0);

    GameObject* clicks = engine.find("Canvas/Clicks");
    ASSERT_NE(clicks, nullptr);
    // Fields are read through the registered type instead of the C++ members, which also checks
    // the names they are registered under.
    const TypeInfo* type = Registry::global().find("AudioSource");
    ASSERT_NE(type, nullptr);
    auto* source = clicks->getComponent<AudioSource>();
    EXPECT_FLOAT_EQ(type->field("volume")->get(*source).asFloat(), 1.0f);
    EXPECT_EQ(type->field("clip")->get(*source).asString(), "click");
    ASSERT_NE(type->field("enabled"), nullptr);

    // Operations are called by name on the object, not on the component. Play takes no argument
    // and uses the clip the scene has set.
    EXPECT_TRUE(engine.callOperation(*clicks, "PlayOneShot", Value("tick")));
    EXPECT_TRUE(engine.callOperation(*clicks, "Play"));
    EXPECT_EQ(recorder->playCount("tick"), 1);
    EXPECT_TRUE(type->field("isPlaying")->get(*source).asBool());
    EXPECT_TRUE(engine.callOperation(*clicks, "Stop"));
    EXPECT_FALSE(type->field("isPlaying")->get(*source).asBool());
}

TEST_F(AudioSourceTest, SourcesOutliveTheAudioSystemSafely) {
    AudioSource& s = source("Music", "music", true);
    s.play();
    // This destroys the recording device too, so recorder dangles from here on and the rest of the
    // test touches only the source.
    audio.reset();
    EXPECT_EQ(AudioSystem::current(), nullptr);
    EXPECT_FALSE(s.isPlaying());
    // With no audio system to reach, these calls and the two frames have nothing to show; the test
    // passes if they return without crashing.
    s.play();
    s.playOneShot("click");
    s.setVolume(0.5f);
    s.setEnabled(false);
    s.setEnabled(true);
    frames(2);
}

}  // namespace
}  // namespace moto::test
