// The rider in a real window under Xvfb: seated on the test track's bike, and thrown through the air at
// its hurdle. Both pictures are left in the test output folder.
#include "RiderFixture.h"
#include "platform/app/DesktopBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/vehicles/BikeCameraRig.h"
#include "platform/vehicles/MotorbikeController.h"
#include "render/XvfbDisplay.h"

#include <filesystem>

namespace moto::test {
namespace {

class RiderWindowTest : public RiderFixture {
protected:
    void SetUp() override {
        MOTO_REQUIRE_XVFB();
        WindowSettings window;
        window.title = "rider test";
        window.width = 640;
        window.height = 360;
        window.vsync = false;
        std::string error;
        backend = DesktopBackend::create(engine, window, error);
        ASSERT_NE(backend, nullptr) << error;
        load("TestTrack");
    }
    void TearDown() override { backend.reset(); }

    void draw(int n) {
        for (int i = 0; i < n; ++i) {
            backend->pumpEvents(engine);
            engine.tick(kDt);
            backend->present(engine);
        }
    }

    /// Pixels around the rider's hips whose colour is the suit's (blue, lit or in shade).
    int suitPixelsAround(const std::string& hips, const Camera& camera) {
        const glm::vec3 at = camera.worldToScreenPoint(object(hips).transform().position());
        int width = 0, height = 0;
        const std::vector<std::uint8_t> rgba = backend->renderer().capture(width, height);
        int count = 0;
        for (int y = static_cast<int>(at.y) - 40; y <= static_cast<int>(at.y) + 40; ++y) {
            for (int x = static_cast<int>(at.x) - 40; x <= static_cast<int>(at.x) + 40; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const std::uint8_t* p = &rgba[static_cast<std::size_t>((height - 1 - y) * width + x) * 4];
                count += p[2] > 90 && p[2] > p[0] + 50 && p[2] > p[1] + 20;
            }
        }
        return count;
    }

    bool shoot(const char* name) {
        const std::filesystem::path file = std::filesystem::path(MOTO_TEST_OUTPUT_DIR) / name;
        return backend->renderer().screenshot(file) && std::filesystem::file_size(file) > 0;
    }

    std::unique_ptr<DesktopBackend> backend;
};

TEST_F(RiderWindowTest, ASeatedRiderIsDrawnOnTheBike) {
    draw(30);
    BikeCameraRig::instance->nextView();  // the side view
    draw(3);
    EXPECT_GT(suitPixelsAround("Bike/Body/Rider/Hips", the<Camera>("Main Camera")), 300)
        << "no rider in his suit on the bike";
    EXPECT_TRUE(shoot("rider-seated.png"));
}

TEST_F(RiderWindowTest, TheRagdollIsDrawnInTheAirAfterTheHurdle) {
    the<RigidBody>().setPosition({-30.0f, 0.7f, -62.0f});
    draw(5);
    ASSERT_TRUE(events.hold(object("Canvas/GamePlayPanel/GasInput")).empty());
    int frames = 0;
    while (!the<MotorbikeController>().crash && frames++ < 900) draw(1);
    ASSERT_TRUE(the<MotorbikeController>().crash) << "the hurdle should have thrown the rider off";
    // Seen from the side of the lane, a moment into the flight, with every bone clear of the ground.
    the<Camera>("Main Camera").setEnabled(false);
    GameObject& side = engine.createObject("Side Camera");
    const glm::vec3 hurdle = object("Track/StuntLane/Hurdle").transform().position();
    side.transform().setPosition(hurdle + glm::vec3(5.5f, 0.9f, -4.0f));
    side.transform().lookAt(hurdle + glm::vec3(0.0f, 0.6f, -4.0f));
    Camera& sideView = *side.addComponent<Camera>();
    sideView.farClipPlane = 600.0f;
    auto lowest = [&] {
        float low = 1e9f;
        for (const RigidBody* bone : object("Rider").getComponentsInChildren<RigidBody>())
            low = std::min(low, bone->transform().position().y);
        return low;
    };
    // Past the log and clear of the bike that carried him there.
    auto apart = [&] {
        return glm::length(object("Rider/Hips").transform().position() -
                           object("Bike").transform().position()) > 1.2f;
    };
    for (int i = 0; i < 40 && !(lowest() > 0.2f && apart()); ++i) draw(1);
    EXPECT_GT(lowest(), 0.2f) << "every bone in the air";
    EXPECT_TRUE(apart());
    EXPECT_GT(suitPixelsAround("Rider/Hips", sideView), 150) << "no rider in the air";
    EXPECT_TRUE(shoot("rider-ragdoll.png"));
}

}  // namespace
}  // namespace moto::test
