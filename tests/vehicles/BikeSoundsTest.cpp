// The bike's sounds: the gearbox's revs behind the engine note, landing thumps, the hand brake's skid, wind.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/vehicles/BikeSounds.h"
#include "platform/vehicles/Gearbox.h"
#include "vehicles/RideFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace moto {
namespace {

// ---- the gearbox ----

TEST(Gearbox, ShiftsUpAtEachShiftPointAndDownOnlyWellBelowIt) {
    const BikeHandling h;  // shifts at 20, 40, 60, 85, 110 into six gears
    const Gearbox box(h);
    ASSERT_EQ(box.forwardGears(), 6);
    struct Case {
        float speed;
        int from, gear;
    };
    // One call may cross several gears: 45 is past 20 and 40 but not 60, so gear 1 goes straight
    // to 3. Coming down there is a margin, so 18 stays in gear 2 although the shift up was at 20,
    // and 16.9 drops to 1. A starting gear of 9 is brought back to the top gear, 6.
    for (auto [speed, from, gear] :
         {Case{0.0f, 1, 1}, Case{19.9f, 1, 1}, Case{20.1f, 1, 2}, Case{45.0f, 1, 3}, Case{18.0f, 2, 2},
          Case{16.9f, 2, 1}, Case{5.0f, 5, 1}, Case{86.0f, 4, 5}, Case{300.0f, 1, 6}, Case{300.0f, 9, 6},
          Case{58.0f, 4, 4}}) {
        SCOPED_TRACE(testing::Message() << speed << " coming from gear " << from);
        EXPECT_EQ(box.forwardGear(speed, from), gear);
    }
}

TEST(Gearbox, RevsRiseWithinAGearAndDropOnEachShiftUp) {
    const BikeHandling h;
    const Gearbox box(h);
    // The top gear is left out because it has no shift up to compare with.
    for (int gear = 1; gear < box.forwardGears(); ++gear) {
        SCOPED_TRACE(testing::Message() << "gear " << gear);
        const float shift = box.topOfGear(gear);
        EXPECT_NEAR(box.rpm(gear, shift, 1.0f), Gearbox::kShiftRpm, 1.0f) << "shifts at the shift revs";
        EXPECT_LT(box.rpm(gear, shift * 0.8f, 1.0f), box.rpm(gear, shift * 0.95f, 1.0f));
        // The same road speed in the next gear, as at the moment of the shift.
        const float after = box.rpm(gear + 1, shift, 1.0f);
        EXPECT_LT(after, Gearbox::kShiftRpm * 0.8f) << "a shift up drops the revs";
        EXPECT_GT(after, Gearbox::kIdleRpm);
    }
    // Starting off, the clutch lets the engine rev before the road speed does.
    EXPECT_NEAR(box.rpm(1, 0.0f, 1.0f), Gearbox::kIdleRpm + Gearbox::kLaunchRpm, 1.0f);
    // The same standstill with the throttle shut gives plain idle, so the launch revs come from
    // the throttle alone.
    EXPECT_NEAR(box.rpm(1, 0.0f, 0.0f), Gearbox::kIdleRpm, 1.0f);
    // Reverse: revs with the reverse speed, short of the shift revs; neutral idles.
    EXPECT_LT(box.rpm(-1, 2.0f, 1.0f), box.rpm(-1, 12.0f, 1.0f));
    EXPECT_LT(box.rpm(-1, h.reverseSpeed * 2.0f, 1.0f), Gearbox::kShiftRpm);
    EXPECT_NEAR(box.rpm(0, 0.0f, 0.0f), Gearbox::kIdleRpm, 1.0f);
}

TEST(Gearbox, RevsNeverLeaveTheirRangeWhateverItIsFed) {
    BikeHandling odd;
    // The shift speeds are out of order, hold a NaN and outnumber the three gears, and the speed
    // limit below is under the first of them.
    odd.gearSpeeds = {30.0f, 10.0f, std::numeric_limits<float>::quiet_NaN(), 50.0f, 70.0f, 90.0f, 120.0f};
    odd.gearForce = {1.0f, 0.8f, 0.6f};
    odd.limitForwardSpeed = 5.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const BikeHandling& h : {BikeHandling{}, odd}) {
        Gearbox box(h);
        EXPECT_LE(box.forwardGears(), static_cast<int>(h.gearForce.size()));
        // Runs past both ends of the real gears, from below reverse to above the sixth.
        for (int gear = -2; gear <= 8; ++gear) {
            for (float speed : {-10.0f, 0.0f, 15.0f, 29.0f, 31.0f, 120.0f, 500.0f, nan, inf}) {
                for (float throttle : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f, nan}) {
                    const float revs = box.rpm(gear, speed, throttle);
                    // A NaN result fails this too, since every comparison with NaN is false. The
                    // assertion stops the test at the first bad combination instead of reporting
                    // hundreds.
                    ASSERT_GE(revs, Gearbox::kIdleRpm) << gear << " " << speed << " " << throttle;
                    ASSERT_LE(revs, Gearbox::kMaxRpm) << gear << " " << speed << " " << throttle;
                    // The last argument is NaN whenever the throttle is 0.5. The box is kept
                    // across all the rounds, so a NaN that got into its current revs would show up
                    // here or in a later round.
                    box.update(gear, speed, throttle, throttle == 0.5f ? nan : 0.5f);
                    ASSERT_GE(box.currentRpm(), Gearbox::kIdleRpm);
                    ASSERT_LE(box.currentRpm(), Gearbox::kMaxRpm);
                }
                // Whatever gear and speed go in, the answer must be a real forward gear, never
                // neutral or reverse.
                const int g = box.forwardGear(speed, gear);
                ASSERT_GE(g, 1);
                ASSERT_LE(g, box.forwardGears());
            }
        }
    }
}

// ---- what the sounds make of the bike ----

TEST(BikeSounds, ThumpsLouderTheHarderTheLandingAndNotAtAllForASoftOne) {
    struct Case {
        float landingSpeed, level;
    };
    // Silent below 1.5 m/s, then a straight line from 0.15 at 1.5 to 1 at 9, and level after that.
    // 5.25 is halfway, so it gives 0.15 + 0.85 / 2 = 0.575. Negative and NaN speeds are silent.
    for (auto [speed, level] :
         {Case{0.0f, 0.0f}, Case{1.4f, 0.0f}, Case{1.5f, 0.15f}, Case{5.25f, 0.575f}, Case{9.0f, 1.0f},
          Case{30.0f, 1.0f}, Case{-4.0f, 0.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "landing at " << speed << " m/s");
        EXPECT_NEAR(BikeSounds::thumpLevel(speed), level, 1e-4f);
    }
}

TEST(BikeSounds, SkidsOnlyOnTheHandBrakeOnTheGroundWhileMoving) {
    struct Case {
        bool handBrake, grounded;
        float speed;
        bool heard;
    };
    // The first three cases differ only in speed: the skid is heard at 4 and silent at 1. The
    // others take away the brake, the ground or both.
    for (auto [handBrake, grounded, speed, heard] :
         {Case{true, true, 40.0f, true}, Case{true, true, 4.0f, true}, Case{true, true, 1.0f, false},
          Case{false, true, 40.0f, false}, Case{true, false, 40.0f, false},
          Case{false, false, 0.0f, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "hand brake " << handBrake << " grounded " << grounded << " speed " << speed);
        EXPECT_EQ(BikeSounds::skidLevel(handBrake, grounded, speed) > 0.0f, heard);
    }
    EXPECT_LT(BikeSounds::skidLevel(true, true, 5.0f), BikeSounds::skidLevel(true, true, 50.0f));
}

// ---- the sounds on a bike that rides ----

/// The flat ground's bike with its four sound sources on a recording device.
class BikeOnSound : public testing::Test {
protected:
    BikeOnSound() {
        auto device = std::make_unique<RecordingAudioDevice>();
        // Taken before the device is moved into the audio system, which owns it from then on. The
        // pointer is good only while audio lives.
        recorder = device.get();
        audio = std::make_unique<AudioSystem>(ride.engine, std::move(device));
        GameObject& bike = ride.bike().gameObject();
        auto source = [&](const char* name, const char* clip, bool loop, float volume) {
            GameObject& o = ride.engine.createObject(name, &bike);
            auto* s = o.addComponent<AudioSource>();
            s->clip = clip;
            s->loop = loop;
            // Compares the text of the names, not the pointers. Only the engine starts by itself.
            s->playOnAwake = clip == std::string("engine");
            s->setVolume(volume);
            return Handle<AudioSource>(s);
        };
        ride.bike().engineSound = source("EngineSound", "engine", true, 0.5f);
        ride.bike().landingSound = source("LandingSound", "thump", false, 1.0f);
        ride.bike().skidSound = source("SkidSound", "skid", true, 0.5f);
        ride.bike().windSound = source("WindSound", "wind", true, 0.4f);
    }
    // Shuts the engine down while the audio system still exists, since the members are destroyed
    // only after this body.
    ~BikeOnSound() override { ride.engine.shutdown(); }

    /// The voice playing the clip now; a default one (volume 1, pitch 1, no clip) when none is.
    AudioEvent voice(const std::string& clip) const {
        for (const AudioEvent& e : recorder->playing()) {
            if (e.clip == clip) return e;
        }
        return {};
    }

    // Declared before audio, so it is destroyed after it: the audio system was built on this
    // ride's engine.
    Ride ride;
    RecordingAudioDevice* recorder = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(BikeOnSound, TheEngineNoteClimbsInEachGearAndFallsAtEachShift) {
    ride.seconds(0.5f);
    ASSERT_EQ(voice("engine").clip, "engine");
    const float idlePitch = voice("engine").pitch;
    // A voice that is not playing would report the default volume of 1, so zero here means that
    // the wind is playing, but silently.
    EXPECT_EQ(voice("wind").volume, 0.0f) << "no wind standing still";
    EXPECT_EQ(voice("skid").volume, 0.0f);

    ride.bike().forwardAmount = 1.0f;
    int gear = ride.bike().currentGear();
    float previous = voice("engine").pitch;
    std::vector<int> shiftedInto;
    int drops = 0;
    for (int step = 0; step < 400; ++step) {  // eight seconds
        ride.seconds(0.02f);
        ASSERT_GE(ride.bike().rpm(), Gearbox::kIdleRpm);
        ASSERT_LE(ride.bike().rpm(), Gearbox::kMaxRpm);
        // The test on the old gear leaves out the step from neutral into first, which is no shift
        // between forward gears and need not lower the note.
        if (ride.bike().currentGear() > gear && gear >= 1) {
            shiftedInto.push_back(ride.bike().currentGear());
            // The eased revs fall within a few frames of the shift.
            const float before = previous;
            // Runs on a little before comparing, because the pitch follows the eased revs and not
            // the gear itself.
            ride.seconds(0.1f);
            if (voice("engine").pitch < before - 0.2f) ++drops;
        }
        // Read again after the extra run above, so the next step compares with the gear the bike
        // is in by then.
        gear = ride.bike().currentGear();
        previous = voice("engine").pitch;
    }
    EXPECT_GE(shiftedInto.size(), 3u) << "up through the gears";
    EXPECT_EQ(drops, static_cast<int>(shiftedInto.size())) << "every shift up drops the note";
    EXPECT_GT(voice("engine").pitch, idlePitch);
    EXPECT_GT(voice("engine").volume, 0.4f) << "full throttle is near the scene's full level";
    EXPECT_GT(voice("wind").volume, 0.0f) << "wind at speed";
    EXPECT_EQ(voice("skid").volume, 0.0f) << "no skid without the hand brake";
}

TEST_F(BikeOnSound, ALandingThumpsLouderFromHigherUp) {
    ride.seconds(1.0f);  // settled on its wheels at the start
    ASSERT_EQ(recorder->playCount("thump"), 0) << "standing on the ground is no landing";
    struct Case {
        float height;
    };
    // Carries the first thump's volume from one height to the next, so each drop must be louder
    // than the lower one. Starting from zero, the first must be heard at all.
    float previous = 0.0f;
    for (auto [height] : {Case{0.6f}, Case{2.0f}, Case{5.0f}}) {
        SCOPED_TRACE(testing::Message() << "dropped from " << height << " m");
        // Forgets the earlier drops, so the plays counted below belong to this height.
        recorder->clear();
        ride.body->setPosition(glm::vec3(0.0f, 0.8f + height, 0.0f));
        // Upright and without speed or spin, so the height is the only thing that differs between
        // the drops.
        ride.body->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ride.body->setVelocity(glm::vec3(0.0f));
        ride.body->setAngularVelocity(glm::vec3(0.0f));
        // A fall of 5 m takes about one second at 9.81 m/s², which leaves time for a bounce to
        // land as well.
        ride.seconds(2.5f);
        const auto thumps = recorder->plays("thump");
        ASSERT_FALSE(thumps.empty()) << recorder->describe();
        EXPECT_TRUE(thumps[0].oneShot);
        EXPECT_GT(thumps[0].volume, previous);
        // A hard landing may bounce it into the air again: each bounce lands softer.
        for (std::size_t i = 1; i < thumps.size(); ++i) EXPECT_LT(thumps[i].volume, thumps[i - 1].volume);
        EXPECT_LE(thumps.size(), 2u) << recorder->describe();
        previous = thumps[0].volume;
    }
    // The fall ends at about 9.9 m/s at 9.81 m/s², past the 9 m/s at which thumpLevel reaches 1,
    // and the source's own volume is 1.
    EXPECT_GT(previous, 0.9f) << "five metres is a hard landing";
}

TEST_F(BikeOnSound, TheHandBrakeSkidsWhileTheBikeMovesAndFallsSilentWhenItStops) {
    ride.bike().handBrake = true;
    ride.seconds(1.0f);
    EXPECT_EQ(voice("skid").volume, 0.0f) << "standing still";
    ride.bike().handBrake = false;
    ride.bike().forwardAmount = 1.0f;
    ride.seconds(4.0f);
    // Without real speed the silence checked next would prove nothing, as a standing bike makes no
    // skid either.
    ASSERT_GT(ride.bike().speed(), 30.0f);
    EXPECT_EQ(voice("skid").volume, 0.0f) << "riding without it";
    ride.bike().forwardAmount = 0.0f;
    ride.bike().handBrake = true;
    ride.seconds(0.3f);
    // The source was set to a volume of 0.5, so this asks for a good part of its full level.
    EXPECT_GT(voice("skid").volume, 0.2f) << "locked and sliding";
    ride.seconds(4.0f);
    ASSERT_LT(ride.bike().speed(), 1.0f);
    EXPECT_EQ(voice("skid").volume, 0.0f) << "stopped";
    // Muted with the rest of the bike's sounds: the voices go on, silent.
    ride.bike().forwardAmount = 1.0f;
    ride.seconds(2.0f);
    ride.bike().forwardAmount = 0.0f;
    ride.bike().handBrake = true;
    // Muted with the bike moving and the hand brake on, which was heard above, so the silence can
    // only come from the mute.
    ride.bike().setEngineSound(false);
    ride.seconds(0.3f);
    // Zero rather than the default 1 shows that the voice is still playing, with its volume turned
    // down.
    EXPECT_EQ(voice("skid").volume, 0.0f);
    EXPECT_EQ(voice("engine").volume, 0.0f);
}

}  // namespace
}  // namespace moto
