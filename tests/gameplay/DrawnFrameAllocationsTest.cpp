// A steady drawn ride frame allocates nothing: the frame's update, the 3D view and the interface
// (its texts included) drawn in a window under Xvfb run on memory they already hold.
#include "AllocationCounter.h"
#include "RideSession.h"
#include "gamedata/PrefKeys.h"
#include "gameplay/RideRecorder.h"
#include "platform/app/DesktopBackend.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "render/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace moto::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Gas held on track 1 past the start and its one-time work, then on with the HUD's timer and speed
// changing every frame; each frame's allocations are counted from its update to its drawn picture.
TEST(DrawnFrameAllocations, ASteadyDrawnRideFrameAllocatesNothing) {
    MOTO_REQUIRE_XVFB();
    RideSession session(std::string(MOTO_SOURCE_DIR) + "/assets");
    // The highest level draws the most (shadow maps, the grade); small, so software GL stays quick.
    session.store.setString(keys::quality, "high");
    WindowSpec window;
    window.title = "drawn frame test";
    window.width = 320;
    window.height = 180;
    window.vsync = false;
    std::string error;
    auto backend = DesktopBackend::create(session.engine, window, error);
    ASSERT_NE(backend, nullptr) << error;
    backend->renderer().addOverlay(session.ui, 0);
    ASSERT_TRUE(session.start(1, 0, error)) << error;
    auto frame = [&] {
        backend->pumpEvents(session.engine);
        session.frame(kDt);
        backend->present(session.engine);
    };
    frame();
    GameObject* gas = session.engine.find("GasInput");
    ASSERT_NE(gas, nullptr);
    ASSERT_EQ(session.events.hold(*gas), "");
    for (int i = 0; i < 120; ++i) frame();
    // As in the headless ride: the ride kept to continue is saved every few seconds, not counted here.
    RideRecorder* recorder = RideRecorder::instance.get();
    ASSERT_NE(recorder, nullptr);
    recorder->saveInterval = 1e9f;
    // MOTO_ALLOCATION_STACKS=1 prints where each allocation comes from.
    const bool stacks = std::getenv("MOTO_ALLOCATION_STACKS") != nullptr;
    long long allocations = 0;
    int first = -1;
    for (int i = 0; i < 120; ++i) {
        const long long before = bench::heapAllocations();
        bench::printAllocationStacks(stacks);
        frame();
        bench::printAllocationStacks(false);
        const long long made = bench::heapAllocations() - before;
        if (made > 0 && first < 0) first = i;
        allocations += made;
    }
    EXPECT_EQ(allocations, 0) << "first in counted frame " << first
                              << "; MOTO_ALLOCATION_STACKS=1 shows where";
    backend->renderer().removeOverlay(session.ui);
    session.engine.shutdown();
}

}  // namespace
}  // namespace moto::test
