// The riding HUD in the real ride scene, headless: its timer, speed, coins and track line follow the ride.
#include "RideSession.h"
#include "gameplay/GameManager.h"
#include "gameplay/RideHud.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/MotorbikeController.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace moto::test
