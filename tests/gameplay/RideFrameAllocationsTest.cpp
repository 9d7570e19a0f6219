// A steady ride frame allocates nothing: HUD, rider, camera, track pieces and sound run on memory
// they already hold (counted by this program's replaced global operator new).
#include "AllocationCounter.h"
#include "RideSession.h"
#include "gameplay/RideRecorder.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace moto::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Gas held on track 1 past the start and its one-time work, then through its first stunt zone;
// each frame's allocations are counted inside the engine's tick.
TEST(RideFrameAllocations, ASteadyRideFrameAllocatesNothing) {
    RideSession session(std::string(MOTO_SOURCE_DIR) + "/assets");
    std::string error;
    ASSERT_TRUE(session.start(1, 0, error)) << error;
    session.frame(kDt);
    GameObject* gas = session.engine.find("GasInput");
    ASSERT_NE(gas, nullptr);
    ASSERT_EQ(session.events.hold(*gas), "");
    for (int i = 0; i < 120; ++i) session.frame(kDt);
    // The ride kept to continue is written every few seconds, not every frame (a changed store
    // value is a new string); the benchmark counts that save on its own.
    RideRecorder* recorder = RideRecorder::instance.get();
    ASSERT_NE(recorder, nullptr);
    recorder->saveInterval = 1e9f;
    // MOTO_ALLOCATION_STACKS=1 prints where each allocation comes from.
    const bool stacks = std::getenv("MOTO_ALLOCATION_STACKS") != nullptr;
    long long allocations = 0;
    int first = -1;
    for (int i = 0; i < 300; ++i) {
        const long long before = bench::newAllocations();
        bench::printAllocationStacks(stacks);
        session.frame(kDt);
        bench::printAllocationStacks(false);
        const long long made = bench::newAllocations() - before;
        if (made > 0 && first < 0) first = i;
        allocations += made;
    }
    EXPECT_EQ(allocations, 0) << "first in counted frame " << first
                              << "; MOTO_ALLOCATION_STACKS=1 shows where";
}

}  // namespace
}  // namespace moto::test
