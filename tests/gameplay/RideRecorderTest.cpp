// The recorder in the real ride scene: its recording against what it saw, the ghost from the store,
// the instant replay and the ride kept for continuing.
#include "RideSession.h"
#include "frontend/ContinueRide.h"
#include "gamedata/PrefKeys.h"
#include "gamedata/RideState.h"
#include "gameplay/GameManager.h"
#include "gameplay/GhostRider.h"
#include "gameplay/InstantReplay.h"
#include "gameplay/RideRecorder.h"
#include "gameplay/RideRecording.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicles/MotorbikeController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace moto::test {
namespace {

// Rides the real scene at 60 frames a second, with the gas button as the throttle, and holds the
// recorder's results against the bike and against each other. One recorder feeds the encoded
// recording, the replay ring of raw poses, and the text kept in the store while riding. The
// fixture owns a single RideSession, so the store lives on when a test calls start() again, and
// the new ride reads what was put there. start() has to come before the accessors, which look up
// their objects in the running scene.
constexpr float kDt = 1.0f / 60.0f;

class Recorder : public testing::Test {
protected:
    // ASSERT leaves only this helper, not the test that called it, so after a refused start the
    // failure is noted and the test body still runs on.
    void start(int track = 1, int bike = 0) {
        std::string error;
        ASSERT_TRUE(session.start(track, bike, error)) << error;
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session.frame(kDt);
    }
    // Rounds to the nearest frame, because s / kDt may land just under a whole number in float and
    // a plain cast would drop a frame. 3.5 seconds give 210 frames.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kDt))); }
    void gas(bool down) {
        GameObject* button = session.engine.findByPath("Canvas/GamePlayPanel/GasInput");
        ASSERT_NE(button, nullptr);
        // Both calls answer with a text that is empty when the button took the press, so a covered
        // or missing control shows up here with its reason.
        const std::string refused = down ? session.events.hold(*button) : session.events.release(*button);
        ASSERT_TRUE(refused.empty()) << refused;
    }
    // Looked up on each call, so a test that starts several rides gets the recorder of the current
    // one.
    RideRecorder& recorder() { return *RideRecorder::instance.get(); }
    GhostRider& ghost() { return *session.engine.findObjectOfType<GhostRider>(); }
    InstantReplay& replay() { return *session.engine.findObjectOfType<InstantReplay>(); }
    GameObject& object(const std::string& path) {
        GameObject* o = session.engine.findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    RideSession session{std::string(MOTO_SOURCE_DIR) + "/assets"};
};

TEST_F(Recorder, TheRecordingDecodesToThePosesItWasGivenWithinTheQuantisationStep) {
    start();
    gas(true);
    seconds(6.0f);
    const RideRecording& recording = recorder().recording();
    // Six seconds at a step of 0.02 make about 300 recorded steps, so 250 leaves some slack and
    // still proves a long ride.
    ASSERT_GT(recording.frameCount(), 250);
    std::vector<RidePose> decoded;
    std::string error;
    ASSERT_TRUE(RideRecording::decode(recording.payload(), recording.header(), recording.frameCount(),
                                      decoded, error))
        << error;
    // The replay ring keeps the last steps exactly as they were read from the bike.
    const ReplayBuffer& seen = recorder().replay();
    ASSERT_GT(seen.size(), 250u);
    // The recording runs from the start of the ride and the ring holds only its newest steps, so
    // the two are lined up at their ends. With 310 decoded and 300 in the ring, decoded[10]
    // belongs to seen.at(0). The subtraction is unsigned and needs the recording to be at least as
    // long as the ring.
    const std::size_t offset = decoded.size() - seen.size();
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const RidePose& want = seen.at(i);
        const RidePose& got = decoded[offset + i];
        for (int a = 0; a < 3; ++a) {
            ASSERT_LE(std::abs(got.bikePosition[a] - want.bikePosition[a]), RideRecording::kPositionStep)
                << i;
        }
        // The absolute value accepts q and -q, which are the same turn. The dot product is the
        // cosine of half the angle between them, so 1 - 1e-5 allows about half a degree.
        ASSERT_GT(std::abs(glm::dot(got.bikeRotation, glm::normalize(want.bikeRotation))), 1.0f - 1e-5f) << i;
    }
    // It moved: the recording is of a ride, not of a bike standing at the start.
    EXPECT_LT(decoded.back().bikePosition.z, -30.0f);
}

TEST_F(Recorder, ADamagedOrForeignGhostIsOneWarningAndNoGhost) {
    // A sound recording of track 1 on bike 0, taken from a real ride.
    start();
    gas(true);
    seconds(3.0f);
    // Encoded into a vector of its own, because the loop below starts new rides and the recorder
    // moves on with them.
    const std::vector<std::uint8_t> good = recorder().recording().toFile(3.0f);
    RideRecording foreign;
    RideRecording::Header other = recorder().recording().header();
    // The rest of the header stays that of the real ride, so the track number is what sets this
    // recording apart.
    other.track = 2;
    foreign.begin(other, 0);
    foreign.append(RidePose{});
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> blob;
        bool ghost;
    };
    const std::vector<Case> cases = {
        {"sound", [&] { return good; }, true},
        {"cut short", [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - good.size() / 3); },
         false},
        {"a flipped byte",
         [&] {
             auto bytes = good;
             // The length stays the same and only content changes, which the case cut short does
             // not cover.
             bytes[bytes.size() - 5] ^= 0xFF;
             return bytes;
         },
         false},
        {"another track's", [&] { return foreign.toFile(1.0f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The blob has to be in the store before start(), which is when the ghost is read from it.
        session.store.setBlob(keys::bestRide(1, 0), c.blob());
        LogCapture log;
        start();
        EXPECT_EQ(ghost().hasGhost, c.ghost);
        // Exactly one warning for a refused ghost: neither silence nor a line for each check that
        // fails.
        EXPECT_EQ(log.count(LogLevel::Warn), c.ghost ? 0 : 1) << log.all();
        if (!c.ghost) {
            EXPECT_TRUE(log.contains("ghost of track 1 on bike 0")) << log.all();
        }
        EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
        // The ride goes on either way, and the ghost moves with its timer.
        seconds(1.0f);
        if (c.ghost) {
            EXPECT_NEAR(ghost().ghostTime, session.game()->HiddenTimer, 1e-4f);
            EXPECT_TRUE(object("Ghost").activeSelf());
        }
    }
    // Switched off in the settings, the sound ghost stays away.
    session.store.setBlob(keys::bestRide(1, 0), good);
    // The good recording went back in first, since the last case left another track's there. That
    // leaves the setting as the reason for the missing ghost.
    session.store.setInt(keys::ghost, 0);
    start();
    EXPECT_FALSE(ghost().hasGhost);
    // Lookup by path also finds objects that are switched off, so null means that the ghost was
    // not built at all.
    EXPECT_EQ(session.engine.findByPath("Ghost"), nullptr);
}

TEST_F(Recorder, TheReplayStopsTheRideShowsTheLastSecondsAndPutsEverythingBack) {
    start();
    gas(true);
    seconds(12.0f);  // more than the replay keeps
    gas(false);
    GameObject& hud = object("Canvas/GamePlayPanel");
    const glm::vec3 bikeAt = session.bike()->gameObject().transform().position();
    const std::size_t kept = recorder().replay().size();
    // Ten seconds at a step of 0.02 are 500 steps. The ride lasted twelve, so the ring is full and
    // has dropped its oldest steps.
    EXPECT_EQ(kept, static_cast<std::size_t>(std::lround(RideRecorder::kReplaySeconds / 0.02f)));

    // Remembered instead of taken as 1, since closing the replay must bring back whatever scale
    // was in force.
    const float scaleBefore = session.engine.time().timeScale();
    replay().OnButtonReplay();
    EXPECT_TRUE(replay().playing);
    // A scale of zero halts the ride. The replay must therefore advance by unscaled time, or the
    // cursor checked below would stay where it is.
    EXPECT_EQ(session.engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(object("Canvas/ReplayPanel").activeSelf());
    EXPECT_FALSE(hud.activeSelf());
    EXPECT_FALSE(session.bike()->gameObject().getComponentInChildren<MeshRenderer>()->enabled());
    // The copy starts where the bike was ten seconds ago, far behind.
    EXPECT_GT(object("ReplayBike").transform().position().z, bikeAt.z + 30.0f);

    frames(30);
    const float played = replay().cursor;
    // The cursor counts recorded steps, not frames: 30 frames are half a second, which is 25 steps
    // of 0.02.
    EXPECT_NEAR(played, 30 * kDt / 0.02f, 0.5f);
    replay().PauseReplay();
    frames(20);
    EXPECT_EQ(replay().cursor, played);
    // The same call resumes. Without this second press the slow motion below would have nothing to
    // slow down.
    replay().PauseReplay();
    replay().SlowMotion();
    frames(20);
    // 20 frames are a third of a second, about 16.7 steps at full speed, scaled down by the slow
    // motion factor. Measured from `played`, since the pause left the cursor there.
    EXPECT_NEAR(replay().cursor - played, 20 * kDt / 0.02f * InstantReplay::kSlowMotion, 0.5f);
    // Three presses pass through modes 1 and 2 and wrap round to 0.
    for (int mode : {1, 2, 0}) {
        replay().NextCamera();
        frames(2);
        EXPECT_EQ(replay().cameraMode, mode);
        const glm::vec3 eye = object("ReplayCam").transform().position();
        EXPECT_LT(glm::distance(eye, object("ReplayBike").transform().position()), 40.0f) << mode;
    }
    // The ride did not move on while it played.
    EXPECT_EQ(session.bike()->gameObject().transform().position(), bikeAt);

    replay().CloseReplay();
    EXPECT_FALSE(replay().playing);
    EXPECT_EQ(session.engine.time().timeScale(), scaleBefore);
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_FALSE(object("Canvas/ReplayPanel").activeSelf());
    EXPECT_FALSE(object("ReplayBike").activeSelf());
    // Goes through all the renderers, where the check during the replay sampled just the first:
    // one left off would bring back a bike with a piece missing.
    for (MeshRenderer* r : session.bike()->gameObject().getComponentsInChildren<MeshRenderer>()) {
        EXPECT_TRUE(r->enabled()) << r->gameObject().path();
    }
}

TEST_F(Recorder, ACrashIsMarkedInTheRecordingAndOffersTheReplayForAFewSeconds) {
    start();
    // Rolling slowly enough that the riderless bike does not reach the gap, whose fall would be a
    // crash of its own and offer the replay again.
    gas(true);
    seconds(0.6f);
    GameObject& button = object("Canvas/GamePlayPanel/ReplayButton");
    EXPECT_FALSE(button.activeSelf());
    // Thrown off as a hurdle throws him: off his seat, into the world.
    recorder().riderObject()->setParent(nullptr, true);
    gas(false);
    frames(3);
    EXPECT_TRUE(button.activeSelf());
    const RideRecording& recording = recorder().recording();
    std::vector<RidePose> decoded;
    std::string error;
    ASSERT_TRUE(RideRecording::decode(recording.payload(), recording.header(), recording.frameCount(),
                                      decoded, error))
        << error;
    int crashes = 0;
    for (const RidePose& p : decoded) crashes += (p.events & RideEventCrash) ? 1 : 0;
    EXPECT_EQ(crashes, 1);
    seconds(RideRecorder::kCrashOffer + 0.5f);
    EXPECT_FALSE(button.activeSelf());
}

TEST_F(Recorder, TheRideIsKeptWhileRidingAndDroppedWhenItEndsNormally) {
    start();
    gas(true);
    EXPECT_EQ(session.store.getString(keys::RideInProgress), "");
    seconds(3.5f);
    const std::string kept = session.store.getString(keys::RideInProgress);
    // rfind from position 0 can match only at the very start, which makes this a test of the
    // prefix. The closing space keeps a longer last number, such as 12, from passing as 1.
    EXPECT_EQ(kept.rfind("ride1 1 0 1 ", 0), 0u) << kept;
    session.game()->OnButtonHome();
    frames(2);
    EXPECT_EQ(session.store.getString(keys::RideInProgress), "");
}

TEST_F(Recorder, TheReplayOfAFallShowsTheFallHoweverLongTheRevivalOfferWaited) {
    for (float wait : {0.5f, 5.0f, 12.0f, 30.0f}) {
        SCOPED_TRACE(testing::Message() << "waited " << wait << " s");
        start();
        // Gas, then hard right: off the side of the road into the void, as a new player rides.
        gas(true);
        seconds(1.5f);
        GameObject& right = object("Canvas/GamePlayPanel/RightSteerInput");
        ASSERT_EQ(session.events.hold(right), "");
        GameObject& revival = object("Canvas/RevivalPanel");
        for (int i = 0; i < 900 && !revival.activeSelf(); ++i) frames(1);
        ASSERT_TRUE(revival.activeSelf());
        ASSERT_EQ(session.events.release(right), "");
        gas(false);
        seconds(wait);
        ASSERT_TRUE(revival.activeSelf());

        ASSERT_EQ(session.events.tap(object("Canvas/RevivalPanel/ReplayButton")), "");
        ASSERT_TRUE(replay().playing);
        std::vector<glm::vec3> path;
        for (int i = 0; i < 1200 && replay().playing; ++i) {
            path.push_back(object("ReplayBike").transform().position());
            frames(1);
        }
        ASSERT_FALSE(replay().playing);
        ASSERT_GT(path.size(), 60u);
        float highest = path.front().y, lowest = path.front().y;
        for (const glm::vec3& p : path) {
            highest = std::max(highest, p.y);
            lowest = std::min(lowest, p.y);
        }
        // On the road, then down into the void: the replay ends in the fall, not at the save point.
        EXPECT_GT(highest, -1.0f);
        EXPECT_LT(lowest, -8.0f);
        EXPECT_LT(path.back().y, -8.0f);
        EXPECT_GT(glm::distance(path.front(), path.back()), 10.0f);
        // The offer is still there, and the bike still waits at the save point.
        EXPECT_TRUE(revival.activeSelf());
        EXPECT_LT(glm::length(session.bike()->gameObject().transform().position()), 1.0f);
    }
    // Revived, the ride goes on and so does the replay: its newest step is where the bike is now.
    ASSERT_EQ(session.events.tap(object("Canvas/RevivalPanel/onchanceReviveBtn")), "");
    seconds(4.0f);
    gas(true);
    seconds(3.0f);
    const glm::vec3 bikeAt = session.bike()->gameObject().transform().position();
    EXPECT_GT(glm::length(bikeAt), 5.0f);
    EXPECT_LT(glm::distance(recorder().replay().at(recorder().replay().size() - 1).bikePosition, bikeAt),
              1.0f);
}

TEST_F(Recorder, AContinuedRideSavedWhereNoSavePointIsGoesOnFromTheLastSavePointItPassed) {
    start();
    seconds(1.0f);
    gas(true);
    for (int frame = 0; frame < 1200 && session.game()->TempPlayerPosition.z != -150.0f; ++frame) frames(1);
    ASSERT_FLOAT_EQ(session.game()->TempPlayerPosition.z, -150.0f);
    recorder().SaveRide();
    std::optional<RideState> saved = RideState::decode(session.store.getString(keys::RideInProgress));
    ASSERT_TRUE(saved);
    const glm::vec3 savePoint = saved->position;
    struct Case {
        const char* what;
        glm::vec3 stored;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"the save point itself", savePoint, savePoint},
        {"deep under the track", savePoint + glm::vec3(0.0f, -5000.0f, 0.0f), savePoint},
        {"far off to the side", glm::vec3(90000.0f, 3.0f, 0.0f), savePoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ended, the ride on screen leaves the store alone when the next one loads.
        session.game()->IsLevelFail = true;
        frames(1);
        RideState ride = *saved;
        ride.position = c.stored;
        RideState::save(session.store, ride);
        ContinueRide::requested = true;
        LogCapture log;
        std::string error;
        ASSERT_TRUE(session.start(1, 0, error)) << error;
        frames(2);
        ASSERT_TRUE(recorder().resumed);
        EXPECT_LT(glm::distance(session.game()->TempPlayerPosition, c.expected), 0.01f);
        EXPECT_LT(glm::distance(session.game()->PlayerTransform->transform().position(), c.expected), 0.5f);
        EXPECT_EQ(log.count(LogLevel::Warn), c.stored == c.expected ? 0 : 1) << log.all();
    }
}

TEST_F(Recorder, AContinuedRideIsNoRecordSoTheBestTimeAndItsGhostStayTogether) {
    const PrefBlob ghostBytes{1, 2, 3};
    session.store.setFloat(keys::bestTime(1, 0), 500.0f);
    session.store.setBlob(keys::bestRide(1, 0), ghostBytes);
    RideState ride;
    ride.timer = 0.5f;
    RideState::save(session.store, ride);
    ContinueRide::requested = true;
    start();
    ASSERT_TRUE(recorder().resumed);
    // A quick way over the line: the bike is put down just before it.
    session.game()->IsLevelComplete = true;
    frames(2);
    EXPECT_FALSE(recorder().isNewRecord);
    EXPECT_FLOAT_EQ(session.store.getFloat(keys::bestTime(1, 0)), 500.0f);
    ASSERT_NE(session.store.getBlob(keys::bestRide(1, 0)), nullptr);
    EXPECT_EQ(*session.store.getBlob(keys::bestRide(1, 0)), ghostBytes);
}

}  // namespace
}  // namespace moto::test
