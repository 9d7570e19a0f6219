// The riding HUD in the real ride scene, headless: its timer, speed, coins and track line follow the ride.
#include "RideSession.h"
#include "gameplay/GameManager.h"
#include "gameplay/RideHud.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicles/MotorbikeController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace moto::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class HudRide : public testing::Test {
protected:
    HudRide() {
        session.store.setInt("TotalCash", 1234);
        std::string error;
        EXPECT_TRUE(session.start(1, 0, error)) << error;
        session.frame(kDt);
        hud = session.engine.findObjectOfType<RideHud>();
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(std::lround(s / kDt)); ++i) session.frame(kDt);
    }
    std::string text(const std::string& readout) {
        GameObject* o = session.engine.findByPath("Canvas/GamePlayPanel/RideHud/" + readout + "/Text");
        const Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    RideSession session{std::string(MOTO_SOURCE_DIR) + "/assets"};
    RideHud* hud = nullptr;
};

TEST_F(HudRide, TimerSpeedAndProgressFollowTheRide) {
    ASSERT_TRUE(hud);
    // Track 1's save points and its gate checkpoint, on the line before its end.
    EXPECT_EQ(hud->checkpoints, 3);
    EXPECT_EQ(text("Coins"), "1234");
    GameObject* gas = session.engine.findByPath("Canvas/GamePlayPanel/GasInput");
    ASSERT_TRUE(gas);
    ASSERT_EQ(session.events.hold(*gas), "");
    float lastProgress = hud->progress;
    const GameManager& game = *session.game();
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(testing::Message() << step << " s of gas");
        seconds(1.0f);
        const int timer = static_cast<int>(game.HiddenTimer);
        EXPECT_EQ(hud->shownSeconds, timer);
        char expected[16];
        std::snprintf(expected, sizeof expected, "00:%02d", timer);
        EXPECT_EQ(text("Timer"), expected);
        const float kmh = session.bike()->speed() / MotorbikeController::kSpeedFactor * 3.6f;
        EXPECT_NEAR(hud->shownSpeed, kmh, 1.0f);
        EXPECT_EQ(text("Speed"), std::to_string(hud->shownSpeed) + " km/h");
        EXPECT_GT(hud->progress, lastProgress) << "the bike's mark moves on along the line";
        lastProgress = hud->progress;
    }
    // Track 1's main line runs along -Z to the curve: the share ridden is the metres ridden over the
    // line's length to the finish, a little over 400 m.
    const float ridden = -session.bike()->transform().position().z;
    EXPECT_NEAR(hud->progress, ridden / 420.0f, 0.05f);
    EXPECT_GT(hud->shownSpeed, 60);
    EXPECT_EQ(hud->ghostProgress, -1.0f) << "no best ride yet: no ghost on the line";

    // Paused, the timer stands still, and so does what the HUD shows.
    session.game()->OnButtonPause();
    const int paused = hud->shownSeconds;
    seconds(3.0f);
    EXPECT_EQ(hud->shownSeconds, paused);
}

TEST(HudLayout, NoReadoutLiesUnderARidingButtonOnAnyScreenShape) {
    // The buttons of the default layout and the HUD's readouts, as laid out on each screen shape.
    const char* readouts[] = {"Timer", "Coins", "Speed", "ProgressLine"};
    const char* buttons[] = {"GasInput", "BackInput", "LeftSteerInput", "RightSteerInput", "HandBrake",
                             "Shift", "CamerSwitch", "ControlSwitch", "BikeReset", "PauseButton"};
    for (const glm::ivec2 screen : {glm::ivec2(1024, 768), glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        RideSession session(std::string(MOTO_SOURCE_DIR) + "/assets");
        session.engine.screen().setSize(screen.x, screen.y);
        std::string error;
        ASSERT_TRUE(session.start(1, 0, error)) << error;
        session.frame(kDt);
        session.frame(kDt);
        std::map<const GameObject*, glm::vec4> bounds;
        for (const UiElement& e : session.ui.layout()) bounds[e.object] = e.placement.screenBounds();
        const auto boundsOf = [&](const std::string& path) {
            const GameObject* o = session.engine.findByPath("Canvas/GamePlayPanel/" + path);
            auto it = o && o->activeInHierarchy() ? bounds.find(o) : bounds.end();
            return it == bounds.end() ? std::optional<glm::vec4>() : std::optional<glm::vec4>(it->second);
        };
        for (const char* readout : readouts) {
            const auto r = boundsOf(std::string("RideHud/") + readout);
            ASSERT_TRUE(r) << readout << " is not laid out";
            // Its marks stand out of the line a little: count them in.
            const glm::vec4 drawn = std::string(readout) == "ProgressLine" ? *r + glm::vec4(-8, -10, 16, 20) : *r;
            EXPECT_GE(drawn.x, 0.0f) << readout;
            EXPECT_LE(drawn.x + drawn.z, static_cast<float>(screen.x)) << readout;
            for (const char* button : buttons) {
                const auto b = boundsOf(button);
                if (!b) continue;
                const bool apart = drawn.x + drawn.z <= b->x || b->x + b->z <= drawn.x ||
                                   drawn.y + drawn.w <= b->y || b->y + b->w <= drawn.y;
                EXPECT_TRUE(apart) << readout << " lies under " << button;
            }
        }
    }
}

}  // namespace
}  // namespace moto::test
