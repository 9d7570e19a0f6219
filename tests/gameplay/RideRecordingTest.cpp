// The ride recording: poses back within the quantisation step, damaged files refused, the replay ring.
#include "gameplay/ReplayBuffer.h"
#include "gameplay/RideRecording.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace moto {
namespace {

// Sends made-up rides through RideRecording and back, checks that bytes which cannot be used are
// refused with a reason, and fills ReplayBuffer to various levels. awkwardRide() builds the poses,
// record() encodes them, and the two expectNear() overloads judge what comes back. No scene is
// needed, and the random generators have fixed seeds, so a failure can be repeated. turn() brings
// its axis to unit length, as angleAxis requires, so callers may pass (0.1, 1, 0.05), but not an
// axis of zero length.
glm::quat turn(float angle, glm::vec3 axis) {
    return glm::angleAxis(angle, glm::normalize(axis));
}

// A ride with what makes a coder slip: a long way from the origin, a jump, a barrel roll, wheels
// spinning fast, a quaternion that changes sign, and a crash with the rider thrown about.
std::vector<RidePose> awkwardRide(int steps) {
    std::vector<RidePose> ride;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-1.0f, 1.0f);
    for (int i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) * 0.02f;
        RidePose p;
        // The height in the jump is a parabola with its top of 8 at step 230. At step 201 it is 8
        // - 0.02 * 29 * 29, about -8.8, right after 0.5 at step 200, so the coder also meets a
        // leap of more than nine units between neighbours. Along z the bike covers 0.7 units a
        // step, starting from -2000.
        p.bikePosition = {
            300.0f * std::sin(t * 0.1f),
            i > 200 && i < 260 ? 8.0f - 0.02f * static_cast<float>((i - 230) * (i - 230)) : 0.5f,
            -2000.0f - 35.0f * t};
        // The roll adds 0.126 radians a step and reaches 49 * 0.126 = 6.17 at step 349, just short
        // of a full turn of 6.28, so the return to zero at step 350 is a small change and not a
        // jerk.
        p.bikeRotation =
            turn(t * 0.7f, {0.1f, 1.0f, 0.05f}) *
            turn(i > 300 && i < 350 ? static_cast<float>(i - 300) * 0.126f : 0.0f, {0.0f, 0.0f, 1.0f});
        // Step 0 is one of them, so the ride opens with a flipped quaternion.
        if (i % 97 == 0) p.bikeRotation = -p.bikeRotation;  // the same turn, written the other way
        // Climbs to 0.39 radians over 40 steps and then snaps back to zero.
        p.parts[0] = turn(0.01f * static_cast<float>(i % 40), {1.0f, 0.0f, 0.0f});
        // 30 radians a second are 0.6 per step; the other wheel turns slightly slower, so the two
        // drift apart and cannot stand in for each other.
        p.parts[1] = turn(t * 30.0f, {1.0f, 0.0f, 0.0f});
        p.parts[2] = turn(t * 29.0f, {1.0f, 0.0f, 0.0f});
        // A ride of 900 steps goes into this state and comes out of it again, while one of 400
        // steps or fewer keeps the rider seated throughout.
        p.riderOff = i >= 400 && i < 650;
        if (p.riderOff) {
            // The distance along z grows with the step, from 40 units at step 400 to 64.9 at step
            // 649, so the rider ends up far from the bike.
            p.riderPosition =
                p.bikePosition + glm::vec3(3.0f * jitter(random), 2.0f, 0.1f * static_cast<float>(i));
            p.riderRotation = turn(t * 4.0f, {jitter(random), 1.0f, jitter(random)});
            p.hipsPosition = {0.02f * jitter(random), 0.9f, 0.01f * static_cast<float>(i - 400)};
            for (std::size_t b = 0; b < p.bones.size(); ++b) {
                p.bones[b] = b % 3 == 0 ? p.bones[b]  // some bones rest: their mask bit stays clear
                                        : turn(t * static_cast<float>(b), {jitter(random), 1.0f, 0.3f});
            }
        }
        if (i == 100) p.events = RideEventCheckpoint;
        // Two bits in one step, so a format that could carry only one event per step would fail.
        if (i == 400) p.events = RideEventCrash | RideEventStunt;
        // Assigns and does not add, so a ride ending exactly on step 100 or 400 would lose the
        // event set above.
        if (i == steps - 1) p.events = RideEventFinish;
        ride.push_back(p);
    }
    return ride;
}

// Encodes a ride under the header the tests expect. The defaults, track 3 and bike 2, are what
// fromFile() is asked for below, so passing others makes a foreign file. begin() must come first,
// since it sets the header for the steps, and the three parts match the three that awkwardRide()
// fills.
RideRecording record(const std::vector<RidePose>& ride, int track = 3, int bike = 2) {
    RideRecording recording;
    RideRecording::Header header;
    header.track = track;
    header.bike = bike;
    header.partCount = 3;
    header.boneCount = RidePose::kMaxBones;
    recording.begin(header, 1 << 16);
    for (const RidePose& p : ride) recording.append(p);
    return recording;
}

// Rounding to the nearest step loses at most half a step. The second term grows with the distance
// from the origin, where floats are coarser: at 2000 units it allows another 0.2.
void expectNear(const glm::vec3& got, const glm::vec3& want, const std::string& what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(std::abs(got[i] - want[i]), RideRecording::kPositionStep * 0.5f + 1e-4f * std::abs(want[i]))
            << what << " axis " << i;
    }
}

// Within a step of each component, either way round (q and -q are one turn).
void expectNear(const glm::quat& got, glm::quat want, const std::string& what) {
    want = glm::normalize(want);
    // Without this, a flipped quaternion would differ by up to 2 in a component although the turn
    // is the same.
    if (glm::dot(got, want) < 0.0f) want = -want;
    for (int i = 0; i < 4; ++i) EXPECT_LE(std::abs(got[i] - want[i]), RideRecording::kRotationStep) << what;
}

TEST(RideRecording, ARecordedRideComesBackWithinTheQuantisationStep) {
    // 900 steps take in the jump, the roll, the 250 steps with the rider off, and 250 more after
    // he is back. The finish time used below, 17.98, is that of the last step: 899 * 0.02.
    const std::vector<RidePose> ride = awkwardRide(900);
    const RideRecording recording = record(ride);
    std::string error;
    const std::optional<RideRecording::Ride> back =
        RideRecording::fromFile(recording.toFile(17.98f), 3, 2, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_NEAR(back->finishTime, 17.98f, 0.001f);
    // record() leaves the step alone, so this is the header's default after its way through the
    // file.
    EXPECT_FLOAT_EQ(back->header.step, 0.02f);
    ASSERT_EQ(back->frames.size(), ride.size());
    for (std::size_t i = 0; i < ride.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const RidePose& want = ride[i];
        const RidePose& got = back->frames[i];
        expectNear(got.bikePosition, want.bikePosition, "bike");
        expectNear(got.bikeRotation, want.bikeRotation, "bike rotation");
        for (std::size_t p = 0; p < 3; ++p) expectNear(got.parts[p], want.parts[p], "part");
        ASSERT_EQ(got.riderOff, want.riderOff);
        EXPECT_EQ(got.events, want.events);
        // For a seated rider awkwardRide() sets none of the fields below, so there is nothing to
        // compare.
        if (!want.riderOff) continue;
        expectNear(got.riderPosition, want.riderPosition, "rider");
        expectNear(got.riderRotation, want.riderRotation, "rider rotation");
        expectNear(got.hipsPosition, want.hipsPosition, "hips");
        for (std::size_t b = 0; b < want.bones.size(); ++b) expectNear(got.bones[b], want.bones[b], "bone");
    }
}

TEST(RideRecording, DamagedOrForeignFilesAreRefusedWithTheirReason) {
    const std::vector<std::uint8_t> good = record(awkwardRide(300)).toFile(6.0f);
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> make;
        // A fragment of the expected message. It shows that the file was refused for this damage
        // and not for some other, while the rest of the wording stays free to change.
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"cut short", [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - 40); }, "cut short"},
        {"cut inside the header", [&] { return std::vector<std::uint8_t>(good.begin(), good.begin() + 12); },
         "not a ride recording"},
        {"one bit flipped in the steps",
         [&] {
             auto bytes = good;
             bytes[bytes.size() / 2] ^= 0x10;
             return bytes;
         },
         "checksum"},
        {"another track's", [&] { return record(awkwardRide(50), 4, 2).toFile(1.0f); },
         "not of track 3 on bike 2"},
        {"another bike's", [&] { return record(awkwardRide(50), 3, 0).toFile(1.0f); },
         "not of track 3 on bike 2"},
        {"not a recording at all",
         [] {
             // Much longer than the 12 bytes of the cut header above, so the refusal has to come
             // from the content and not from the length.
             const std::string text = "<html>this is not a ride, it only has to be long enough</html>";
             return std::vector<std::uint8_t>(text.begin(), text.end());
         },
         "not a ride recording"},
        {"a later version",
         [&] {
             auto bytes = good;
             // The version sits at byte 4. The file must be refused for its version and not as a
             // damaged one, so that the message tells the two apart.
             bytes[4] = 9;
             return bytes;
         },
         "version 9"},
        {"empty", [] { return std::vector<std::uint8_t>(); }, "not a ride recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(RideRecording::fromFile(c.make(), 3, 2, error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(RideRecording, StepsThatPassTheChecksumButDoNotReadAreRefusedNotTrusted) {
    // Someone who rewrites the checksum still cannot make the reader run past its bytes.
    RideRecording::Header header;
    header.partCount = 3;
    header.boneCount = RidePose::kMaxBones;
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 59 and come round again, so the 200 rounds include the empty
        // payload and try each length at least three times.
        std::vector<std::uint8_t> payload(static_cast<std::size_t>(round % 60));
        for (std::uint8_t& b : payload) b = static_cast<std::uint8_t>(random());
        std::vector<RidePose> out;
        std::string error;
        // decode() is called directly, which leaves out the checks that fromFile() makes on a
        // whole file. The reader has to hold its bounds alone.
        const bool ok = RideRecording::decode(payload, header, 40, out, error);
        // Random bytes may happen to form valid steps. What must not happen is a success with
        // fewer or more than the 40 steps asked for.
        EXPECT_TRUE(!ok || out.size() == 40u);
        if (!ok) {
            EXPECT_FALSE(error.empty());
        }
    }
    // Steps that read but leave bytes over are damage too.
    RideRecording recording = record(awkwardRide(20));
    std::vector<std::uint8_t> longer = recording.payload();
    // One byte too many after 20 complete steps: the count alone would be satisfied, so the reader
    // has to notice what is left over.
    longer.push_back(0);
    std::vector<RidePose> out;
    std::string error;
    EXPECT_FALSE(RideRecording::decode(longer, recording.header(), 20, out, error));
    EXPECT_NE(error.find("follow the last step"), std::string::npos) << error;
}

TEST(ReplayBuffer, KeepsTheNewestStepsInOrderAtEveryFill) {
    constexpr std::size_t kCapacity = 4;
    // Chosen around a capacity of 4: empty, one, one short of full, full, one over, twice round,
    // one beyond that, and many rounds with 1001 = 250 * 4 + 1.
    for (int pushed : {0, 1, 3, 4, 5, 8, 9, 1001}) {
        SCOPED_TRACE("pushed " + std::to_string(pushed));
        ReplayBuffer ring(kCapacity);
        for (int i = 0; i < pushed; ++i) {
            RidePose p;
            p.bikePosition.z = static_cast<float>(i);
            ring.push(p);
        }
        const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(pushed), kCapacity);
        ASSERT_EQ(ring.size(), kept);
        EXPECT_EQ(ring.capacity(), kCapacity);
        for (std::size_t i = 0; i < kept; ++i) {
            // After 9 pushes the ring keeps 4, so at(0) is 9 - 4 + 0 = 5 and at(3) is 8, oldest
            // first. The casts to int keep the sum signed.
            EXPECT_EQ(ring.at(i).bikePosition.z,
                      static_cast<float>(pushed - static_cast<int>(kept) + static_cast<int>(i)));
        }
        // Past the end reads the newest, never memory beyond the ring.
        if (kept > 0) {
            EXPECT_EQ(ring.at(kept + 7).bikePosition.z, static_cast<float>(pushed - 1));
        }
        // Clearing drops the steps but not the room for them, so the ring can be filled again.
        ring.clear();
        EXPECT_TRUE(ring.empty());
        EXPECT_EQ(ring.capacity(), kCapacity);
    }
    // A ring without room must ignore a push. An index taken modulo the capacity would divide by
    // zero here.
    ReplayBuffer none(0);
    none.push(RidePose{});
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace moto
