// The menu's moving scenery, each on an object of its own: sweeps, scrolls, bobs, turns, removal.
#include "frontend/MoveArrow.h"
#include "frontend/MoveBalloons.h"
#include "frontend/MoveBoxArrow.h"
#include "frontend/ParticlesLife.h"
#include "frontend/rotateBike.h"
#include "frontend/rotate_.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace moto {
namespace {

// Puts each scenery component on an object of its own in a bare engine, ticks a known number of
// frames and compares positions, angles or texture offsets with values worked out by hand. Frames
// last 0.02 s unless a test gives another length, so fifty of them make a second. Fields are set
// before the first tick, because that is when the components start.
struct Stage {
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.tick(dt);
    }
    Engine engine;
};

TEST(Scenery, BalloonsAreClampedIntoRangeThenSweepTwoSecondsPerLeg) {
    Stage s;
    GameObject& o = s.engine.createObject("Balloon");
    o.transform().setLocalPosition({12, 3, 7});
    auto* b = o.addComponent<MoveBalloons>();
    // The start at x = 12 lies beyond Max, and the direction is backwards. The first frame pulls x
    // to 10 and then takes 5 * 0.02 = 0.1 off, giving 9.9.
    b->MoveOnX = true, b->Min = 0, b->Max = 10, b->Speed = 5, b->isforward = false;
    s.frames(1);  // starts (clamped to 10), then moves one step
    EXPECT_NEAR(o.transform().localPosition().x, 9.9f, 1e-4f);
    struct Case {
        int frames;  // more frames of 0.02 s
        float x;
    };
    // At 0.1 per frame the remaining 9.9 take 99 frames to reach 0. There the direction turns: 50
    // frames lead to 5, another 50 to 10, and after the second turn 25 frames lead back to 7.5.
    for (auto [frames, x] : {Case{99, 0.0f}, Case{50, 5.0f}, Case{50, 10.0f}, Case{25, 7.5f}}) {
        s.frames(frames);
        EXPECT_NEAR(o.transform().localPosition().x, x, 1e-3f);
        EXPECT_FLOAT_EQ(o.transform().localPosition().y, 3.0f) << "height never changes";
        EXPECT_FLOAT_EQ(o.transform().localPosition().z, 7.0f);
    }
}

TEST(Scenery, BothAxesShareOneDirection) {
    Stage s;
    GameObject& o = s.engine.createObject("Balloon");
    o.transform().setLocalPosition({9.95f, 0, 5});
    auto* b = o.addComponent<MoveBalloons>();
    b->MoveOnX = true, b->MoveOnZ = true, b->Min = 0, b->Max = 10, b->Speed = 5, b->isforward = true;
    // x would go to 9.95 + 0.1 = 10.05, so it is held at 10 and flips the shared direction. z is
    // moved after x and already uses the new direction: 5 - 0.1 = 4.9.
    s.frames(1);
    // x reaches Max and turns: z, in the same frame, already moves back.
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 10.0f);
    EXPECT_NEAR(o.transform().localPosition().z, 4.9f, 1e-4f);
    EXPECT_FALSE(b->isforward);
}

TEST(Scenery, ArrowTexturesScrollAtTheirSpeedAlongTheirAxis) {
    Stage s;
    GameObject& sign = s.engine.createObject("Sign");
    sign.addComponent<MeshRenderer>();
    sign.addComponent<MoveArrow>()->speed = 0.5f;
    GameObject& post = s.engine.createObject("Post");
    post.addComponent<MeshRenderer>();
    post.addComponent<MoveBoxArrow>()->speed = 0.25f;
    s.frames(100);  // two seconds
    const glm::vec2 along = sign.getComponent<MoveArrow>()->mat->textureOffset;
    const glm::vec2 up = post.getComponent<MoveBoxArrow>()->mat->textureOffset;
    // The offset runs in the negative direction: 0.5 per second over two seconds gives -1 across.
    // The post scrolls along the other axis, 0.25 * 2 = 0.5 downwards.
    EXPECT_NEAR(along.x, -1.0f, 1e-4f) << "one full width after two seconds";
    EXPECT_FLOAT_EQ(along.y, 0.0f);
    EXPECT_FLOAT_EQ(up.x, 0.0f);
    EXPECT_NEAR(up.y, -0.5f, 1e-4f);
}

TEST(Scenery, TheBobStaysBetweenItsCentreAndCentrePlusItsHeight) {
    Stage s;
    GameObject& o = s.engine.createObject("Coin");
    o.transform().setPosition({4, 0, -2});
    auto* r = o.addComponent<rotate_>();
    r->obj_status = rotate_::status::move, r->ping_pong_val = 2, r->center_val = 1;
    EXPECT_FLOAT_EQ(r->speed, 1.2f);
    float low = 100, high = -100;
    // Six seconds of frames collect the lowest and highest point. The tolerance below is needed
    // because a frame rarely falls exactly on a turning point.
    for (int i = 0; i < 300; ++i) {
        s.frames(1);
        low = std::min(low, o.transform().position().y);
        high = std::max(high, o.transform().position().y);
    }
    EXPECT_NEAR(low, 1.0f, 0.05f);
    EXPECT_NEAR(high, 3.0f, 0.05f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 4.0f);
    EXPECT_FLOAT_EQ(o.transform().position().z, -2.0f);
    struct Case {
        float t, expected;
    };
    // With a height of 2 the value rises from 0 to 2, falls back and repeats every 4. So 3 gives 4
    // - 3 = 1, 4 gives 0, and 5.5 is the same as 1.5.
    for (auto [t, expected] : {Case{0.5f, 0.5f}, Case{3.0f, 1.0f}, Case{4.0f, 0.0f}, Case{5.5f, 1.5f}}) {
        EXPECT_FLOAT_EQ(rotate_::pingPong(t, 2.0f), expected) << t;
    }
}

TEST(Scenery, SpinningFollowsTheFrameTimeAndTheTurntableThePhysicsSteps) {
    Stage s;
    GameObject& spinner = s.engine.createObject("Spinner");
    auto* r = spinner.addComponent<rotate_>();
    r->obj_status = rotate_::status::rotate, r->y = 90;
    GameObject& table = s.engine.createObject("Turntable");
    table.addComponent<rotateBike>()->y = 1.0f;
    s.frames(10, 0.05f);  // half a second in frames of 0.05 s: 25 physics steps of 0.02 s
    // 90 degrees per second for half a second. The turntable instead adds its 1 degree for each
    // physics step, so the 25 steps give 25 degrees.
    EXPECT_NEAR(spinner.transform().localEulerAngles().y, 45.0f, 0.01f);
    EXPECT_NEAR(table.transform().localEulerAngles().y, 25.0f, 0.01f);
    // Twice the physics rate turns the table twice as fast.
    s.engine.time().setFixedDeltaTime(0.01f);
    // Half a second now holds 50 physics steps of 0.01 s, so the table goes from 25 to 75 degrees
    // although the frames are as long as before.
    s.frames(10, 0.05f);
    EXPECT_NEAR(table.transform().localEulerAngles().y, 75.0f, 0.01f);
}

TEST(Scenery, AnEffectRemovesItselfFiveSecondsAfterItStarts) {
    Stage s;
    GameObject& effect = s.engine.createObject("Fireworks");
    effect.addComponent<ParticlesLife>();
    s.frames(1);
    // The starting frame already counts down, so one tick leaves 4.98.
    EXPECT_FLOAT_EQ(effect.getComponent<ParticlesLife>()->life, 5.0f - 0.02f);
    // These bring the total to 250 frames, exactly five seconds, and the object is still there.
    // The two frames after the check leave room for rounding and for the removal itself.
    s.frames(249);
    EXPECT_EQ(s.engine.findAllByName("Fireworks").size(), 1u);
    s.frames(2);
    EXPECT_EQ(s.engine.findAllByName("Fireworks").size(), 0u);
}

}  // namespace
}  // namespace moto
