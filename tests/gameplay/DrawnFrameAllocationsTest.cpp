// A steady drawn frame allocates nothing: the frame's update, the 3D view and the interface (its
// texts included) drawn in a window under Xvfb run on memory they already hold (counted by operator
// new: the GL driver mallocs for its own work on every draw).
#include "AllocationCounter.h"
#include "RideSession.h"
#include "RideWindow.h"
#include "gamedata/PrefKeys.h"
#include "gameplay/RideRecorder.h"
#include "platform/app/DesktopBackend.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "render/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace moto::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Case {
    const char* name;
    /// Brings the game to the screen counted; the window is open.
    std::function<void(RideSession&)> open;
    int warmFrames;
};

// Each case's frames are counted from the update to the drawn picture, after its one-time work.
// The ride: gas held on track 1, the HUD's timer and speed changing every frame. The menu: its
// turning bike and sky, and the played time ticking on (eleven seconds first, so that each of its
// digits has been drawn once: a glyph seen for the first time is rasterised).
TEST(DrawnFrameAllocations, ASteadyDrawnFrameAllocatesNothing) {
    MOTO_REQUIRE_XVFB();
    const Case cases[] = {
        {"the ride",
         [](RideSession& session) {
             std::string error;
             ASSERT_TRUE(session.start(1, 0, error)) << error;
             session.frame(kDt);
             GameObject* gas = session.engine.find("GasInput");
             ASSERT_NE(gas, nullptr);
             ASSERT_EQ(session.events.hold(*gas), "");
         },
         120},
        {"the menu", [](RideSession& session) { ASSERT_TRUE(session.engine.scenes().loadNow("menu").ok); },
         660},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideSession session(std::string(MOTO_SOURCE_DIR) + "/assets");
        // The highest level draws the most (shadow maps, the grade); small, so software GL stays quick.
        session.store.setString(keys::quality, "high");
        WindowSettings window;
        window.title = "drawn frame test";
        window.width = 320;
        window.height = 180;
        window.vsync = false;
        std::string error;
        auto drawn = RideWindow::open(session, window, error);
        ASSERT_NE(drawn, nullptr) << error;
        auto frame = [&] { drawn->frame(kDt); };
        c.open(session);
        if (testing::Test::HasFatalFailure()) return;
        for (int i = 0; i < c.warmFrames; ++i) frame();
        // As in the headless ride: the ride kept to continue is saved every few seconds, not counted here.
        if (RideRecorder* recorder = RideRecorder::instance.get()) recorder->saveInterval = 1e9f;
        // MOTO_ALLOCATION_STACKS=1 prints where each allocation comes from.
        const bool stacks = std::getenv("MOTO_ALLOCATION_STACKS") != nullptr;
        long long allocations = 0;
        int first = -1;
        for (int i = 0; i < 120; ++i) {
            const long long before = bench::newAllocations();
            bench::printAllocationStacks(stacks);
            frame();
            bench::printAllocationStacks(false);
            const long long made = bench::newAllocations() - before;
            if (made > 0 && first < 0) first = i;
            allocations += made;
        }
        EXPECT_EQ(allocations, 0) << "first in counted frame " << first
                                  << "; MOTO_ALLOCATION_STACKS=1 shows where";
    }
}

}  // namespace
}  // namespace moto::test
