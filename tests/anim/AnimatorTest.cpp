// The animator through the real engine: clips on the fixture panel, transitions, events, time and switches.
#include "AnimFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <limits>

namespace moto::test {
namespace {

/// The journal without the IK pass lines.
std::vector<std::string> eventsOf(const AnimProbe& p) {
    std::vector<std::string> out;
    // AnimProbe starts its other lines with "bump", "add", "say" or "show", so the two-letter
    // prefix drops the IK lines and nothing else.
    std::copy_if(p.journal.begin(), p.journal.end(), std::back_inserter(out),
                 [](const std::string& s) { return !s.starts_with("ik"); });
    return out;
}

long countOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

// Keeps a clock beside the engine's, so that tests can name moments of a scene instead of
// durations. Only runTo() moves `elapsed`; run(), load() and engine.tick() leave it alone, so a
// test that loads again has to set it back to 0 itself.
class AnimatorTest : public AnimFixture {
protected:
    /// Runs frames of 0.125 s until `elapsed` reaches `seconds`.
    void runTo(float seconds) {
        // run() rounds to whole frames, so moments must be multiples of 0.125 s, or `elapsed`
        // would part from the time really run. From 0.25 to 0.875 is 0.625 s, five frames. The
        // moment already reached adds no frame.
        run(seconds - elapsed);
        elapsed = seconds;
    }
    float windowY() { return object("Panel/Window").transform().localPosition().y; }

    float elapsed = 0.0f;
};

// The cases share one playback: the scene is loaded once and runTo() adds 2, 2, 4 and 16 frames.
// The expected numbers lie on straight lines over the clip: y is -100 + 100 t, which gives -75 at
// 0.25 s, and the label's alpha is 0.2 + 0.8 t, which gives 0.4. The star is a switch with nothing
// in between.
TEST_F(AnimatorTest, ClipMovesTheChildAndFadesTheGroup) {
    ASSERT_TRUE(load("panel"));
    struct Case {
        float at, y, turn, scale, groupAlpha;
        bool star;
        float labelAlpha;
    };
    // The clip is one second long; after it the last keys hold.
    for (const Case& c :
         {Case{0.25f, -75.0f, 22.5f, 0.625f, 0.25f, false, 0.4f},
          Case{0.5f, -50.0f, 45.0f, 0.75f, 0.5f, true, 0.6f}, Case{1.0f, 0.0f, 90.0f, 1.0f, 1.0f, true, 1.0f},
          Case{3.0f, 0.0f, 90.0f, 1.0f, 1.0f, true, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.at << " s");
        runTo(c.at);
        const Transform& window = object("Panel/Window").transform();
        EXPECT_NEAR(window.localPosition().y, c.y, 1e-3f);
        EXPECT_NEAR(window.localEulerAngles().z, c.turn, 1e-2f);
        EXPECT_NEAR(window.localScale().x, c.scale, 1e-4f);
        EXPECT_NEAR(object("Panel").getComponent<CanvasGroup>()->alpha, c.groupAlpha, 1e-4f);
        EXPECT_EQ(object("Panel/Window/Star").activeSelf(), c.star);
        EXPECT_NEAR(object("Panel/Label").getComponent<Image>()->color.a, c.labelAlpha, 1e-4f);
    }
}

TEST_F(AnimatorTest, ACopiedPanelAnimatesItsOwnChildren) {
    ASSERT_TRUE(load("panel"));
    // Capturing starts after the load, so the count at the end covers just the copying and the
    // frames after it.
    LogCapture log;
    GameObject* copy = engine.instantiate(object("Panel"));
    ASSERT_NE(copy, nullptr);
    copy->setName("Copy");
    // Both animators play the same half second, so both windows must reach -50; a copy bound to
    // the original's children would leave its own window behind.
    run(0.5f);
    EXPECT_NEAR(copy->find("Window")->transform().localPosition().y, -50.0f, 1e-3f);
    EXPECT_NEAR(windowY(), -50.0f, 1e-3f);
    EXPECT_EQ(log.count(LogLevel::Warn) + log.count(LogLevel::Error), 0) << log.all();
}

TEST_F(AnimatorTest, TransitionsFollowTheBoolsAndWaitForTheExitTime) {
    struct Case {
        const char* name;
        float showTimeAt;  // negative: never set
        float timerEndAt;
        std::vector<std::pair<float, const char*>> states;
    };
    // Lower than `elapsed` can be here, so the `when >= elapsed` test skips the parameter.
    const float never = -1.0f;
    // A parameter set at a checked moment shows one frame later: in "set late" showTime is set at
    // 2.0 s, where the state is still Intro, and ShowTime follows at 2.125 s.
    const std::vector<Case> cases = {
        {"nothing set: the finished clip holds", never, never, {{0.5f, "Intro"}, {3.0f, "Intro"}}},
        {"set early: waits for the clip's end", 0.25f, never, {{0.875f, "Intro"}, {1.0f, "ShowTime"}}},
        {"set late: leaves in the next frame", 2.0f, never, {{2.0f, "Intro"}, {2.125f, "ShowTime"}}},
        {"from any state, mid clip",
         never,
         0.25f,
         {{0.25f, "Intro"}, {0.375f, "Settled"}, {2.0f, "Settled"}}},
        {"any state after a state's transition", 0.0f, 1.5f, {{1.5f, "ShowTime"}, {1.625f, "Settled"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load("panel"));
        elapsed = 0.0f;
        for (auto [at, state] : c.states) {
            // Parameters set between frames, as game code does in its frame step.
            for (auto [when, name] :
                 {std::pair{c.showTimeAt, "showTime"}, std::pair{c.timerEndAt, "timerEnd"}}) {
                // Sets what falls due between the last check and this one. showTime is tried
                // first, so a case that sets both before the same check must not put timerEnd
                // earlier, or runTo() has already passed it and it is skipped. A moment equal to
                // the last check, like 1.5 in the last case, is set twice, which does no harm.
                if (when >= elapsed && when <= at) {
                    runTo(when);
                    animator().setBool(name, true);
                }
            }
            runTo(at);
            EXPECT_EQ(animator().currentState(), state) << "at " << at << " s";
        }
    }
    // A state without a clip leaves the pose where the last one put it, and an any-state
    // transition does not enter its own state again.
    ASSERT_TRUE(load("panel"));
    elapsed = 0.0f;
    runTo(0.25f);
    animator().setBool("timerEnd", true);
    runTo(2.0f);
    EXPECT_EQ(animator().currentState(), "Settled");
    // The transition is taken in the frame that ends at 0.375 s, after the intro has posed the
    // window for that time: -100 + 37.5 = -62.5.
    EXPECT_NEAR(windowY(), -62.5f, 1e-3f);
    // 2.0 - 0.375 = 1.625 s. timerEnd stays true throughout, so entering Settled again would have
    // restarted this time.
    EXPECT_NEAR(animator().stateTime(), 1.625, 1e-6);
}

TEST_F(AnimatorTest, EventsFireOncePerPassThroughTheirTime) {
    struct Case {
        const char* name;
        std::vector<float> intro;  // frames through the one-second intro
        std::vector<float> loop;   // frames through two passes of the half-second loop
    };
    // Each list adds up to one second, so the events delivered must not depend on how that second
    // is cut into frames.
    const std::vector<Case> cases = {
        {"small frames", std::vector<float>(8, 0.125f), std::vector<float>(8, 0.125f)},
        {"one frame over every event", {1.0f}, {1.0f}},
        {"frames ending on the event times", {0.25f, 0.25f, 0.25f, 0.25f}, {0.1f, 0.5f, 0.4f}},
        {"uneven frames", {0.3f, 0.3f, 0.4f}, {0.35f, 0.65f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load("panel"));
        // The transition waits for the intro's end, so setting its bool before the first frame
        // does not cut the intro short.
        animator().setBool("showTime", true);
        for (float dt : c.intro) engine.tick(dt);
        // In time order, the argument and the object path delivered.
        EXPECT_EQ(eventsOf(probe()), (std::vector<std::string>{"say start", "bump", "add 5", "show Hidden"}));
        EXPECT_TRUE(object("Panel/Hidden").activeSelf());
        ASSERT_EQ(animator().currentState(), "ShowTime");
        // With a single frame of 1.0 s this tick spans both passes, and the loop's event must
        // still arrive twice.
        for (float dt : c.loop) engine.tick(dt);
        const std::vector<std::string> events = eventsOf(probe());
        EXPECT_EQ(countOf(events, "say tick"), 2) << "once in each loop";
        // The journal still holds the intro's lines, so a total of three means that none of them
        // came again during the loop.
        EXPECT_EQ(countOf(events, "say start") + countOf(events, "bump") + countOf(events, "add 5"), 3)
            << "the finished intro fires nothing more";
    }
}

TEST_F(AnimatorTest, AnUndeliverableEventIsOneErrorLine) {
    LogCapture log;
    ASSERT_TRUE(load("events"));
    run(2.0f);  // four passes of the half-second loop
    // Three faulty events over four passes would make twelve lines if every failure were logged.
    EXPECT_EQ(log.count(LogLevel::Error), 3) << log.all();
    EXPECT_TRUE(log.contains("NoSuchOperation")) << log.all();
    EXPECT_TRUE(log.contains("\"lots\"")) << log.all();
    EXPECT_TRUE(log.contains("Nowhere")) << log.all();
    // The fourth pass ends exactly with the last frame, so an event on the loop's end must not be
    // held over to a later frame.
    EXPECT_EQ(probe().bumps, 4) << "the good event at the loop's end fires every pass";
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesClipsUnlessTheyRunOnRealTime) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "game time");
        ASSERT_TRUE(load("panel"));
        // The engine outlives the load, so the zero scale left by the first round has to be
        // undone.
        engine.time().setTimeScale(1.0f);
        animator().unscaledTime = unscaled;
        run(0.375f);
        engine.time().setTimeScale(0.0f);
        run(1.0f);
        // Both rounds stop scaling at 0.375 s, where y is -62.5. On real time the clip runs on to
        // 1.375 s, past its end, and passes the event at 0.5 s on the way.
        EXPECT_NEAR(windowY(), unscaled ? 0.0f : -62.5f, 1e-3f);
        EXPECT_EQ(probe().total, unscaled ? 5 : 0) << "the event at 0.5 s";
        // Paused, the graph still follows its parameters.
        animator().setBool("timerEnd", true);
        engine.tick(0.125f);
        EXPECT_EQ(animator().currentState(), "Settled");
    }
}

TEST_F(AnimatorTest, ADisabledAnimatorKeepsItsPoseAndStartsOverWhenEnabled) {
    ASSERT_TRUE(load("panel"));
    run(0.375f);
    animator().setBool("showTime", true);
    animator().setEnabled(false);
    // Only the journal is emptied; `ikSawEnabled` keeps the passes from before the switch, so the
    // last check covers those too.
    probe().journal.clear();
    run(1.0f);
    EXPECT_NEAR(windowY(), -62.5f, 1e-3f);
    EXPECT_TRUE(probe().journal.empty()) << "no events and no IK pass while disabled";
    EXPECT_EQ(animation.animatorCount(), 0u);

    animator().setEnabled(true);
    engine.tick(0.125f);
    EXPECT_EQ(animator().currentState(), "Intro");
    // One frame from the clip's start: -100 + 12.5. Going on from 0.375 s would have given -50.
    EXPECT_NEAR(windowY(), -87.5f, 1e-3f);
    EXPECT_FALSE(animator().getBool("showTime")) << "parameters start again from their defaults";
    EXPECT_EQ(eventsOf(probe()), (std::vector<std::string>{"say start"}));
    EXPECT_TRUE(
        std::all_of(probe().ikSawEnabled.begin(), probe().ikSawEnabled.end(), [](bool b) { return b; }));
}

TEST_F(AnimatorTest, TheIKPassFollowsTheFramesEventsOnEnabledComponents) {
    ASSERT_TRUE(load("panel"));
    auto* quiet = object("Panel").addComponent<AnimProbe>();
    quiet->setEnabled(false);
    run(0.25f);
    // The bump lies at 0.25 s and fires in the frame that ends there, before that frame's IK pass.
    EXPECT_EQ(probe().journal, (std::vector<std::string>{"say start", "ik 0", "bump", "ik 0"}));
    EXPECT_TRUE(quiet->journal.empty());

    Animator& a = animator();
    a.setIKPosition(IKGoal::RightHand, {1.0f, 2.0f, 3.0f});
    // Weights are held between 0 and 1: 2 becomes 1, and NaN becomes 0 instead of spreading into
    // the solved pose.
    a.setIKPositionWeight(IKGoal::RightHand, 2.0f);
    a.setIKRotationWeight(IKGoal::LeftFoot, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(a.ikPosition(IKGoal::RightHand), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(a.ikPositionWeight(IKGoal::RightHand), 1.0f);
    EXPECT_EQ(a.ikRotationWeight(IKGoal::LeftFoot), 0.0f);
    EXPECT_EQ(a.ikPositionWeight(IKGoal::LeftHand), 0.0f) << "goals are separate";
}

/// Degrees about the object's own z, from -180 to 180.
float roll(GameObject& o) {
    // Folds the upper half of the circle to negative angles, so 340 reads as -20 and can be
    // compared with small turns.
    const float z = Transform::toEuler(o.transform().localRotation()).z;
    return z > 180.0f ? z - 360.0f : z;
}

TEST_F(AnimatorTest, ABlendMixesItsNeighbouringPointsByItsParameter) {
    ASSERT_TRUE(load("figure"));
    struct Case {
        float right, chestRoll;
    };
    // The points stand at -1, 0 and 1 with rolls of 20, 0 and -20. At 0.25 the mix is a quarter of
    // the way from 0 to -20, which is -5; beyond the outer points the end value holds.
    for (auto [right, expected] :
         {Case{-3.0f, 20.0f}, Case{-1.0f, 20.0f}, Case{-0.5f, 10.0f}, Case{0.0f, 0.0f}, Case{0.25f, -5.0f},
          Case{1.0f, -20.0f}, Case{7.0f, -20.0f}}) {
        SCOPED_TRACE(testing::Message() << "right " << right);
        animator("Figure").setFloat("right", right);
        engine.tick(0.02f);
        EXPECT_NEAR(roll(object("Figure/Chest")), expected, 0.05f);
    }
}

TEST_F(AnimatorTest, AFadeMixesTheOldStateIntoTheNewOverItsDuration) {
    ASSERT_TRUE(load("figure"));
    Animator& a = animator("Figure");
    GameObject& shoulder = object("Figure/Chest/Shoulder");
    // Leans the chest to -20, so that the old state has a pose that can be seen fading.
    a.setFloat("right", 1.0f);
    engine.tick(0.125f);
    a.setBool("wave", true);
    engine.tick(0.125f);  // the transition is taken at the end of this frame
    EXPECT_EQ(a.currentState(), "Waving");
    EXPECT_NEAR(roll(shoulder), 0.0f, 0.05f) << "the fade starts from the old pose";
    engine.tick(0.125f);
    // The fade lasts 0.5 s, and this is a quarter of it. The badge has turned by the next frame,
    // at exactly one half.
    EXPECT_FALSE(object("Figure/Chest/Shoulder/Badge").activeSelf()) << "a switch turns past half way";
    engine.tick(0.125f);
    EXPECT_NEAR(roll(shoulder), 40.0f, 0.05f) << "half way through the fade, from the bind pose";
    EXPECT_TRUE(object("Figure/Chest/Shoulder/Badge").activeSelf());
    EXPECT_NEAR(roll(object("Figure/Chest")), -10.0f, 0.05f)
        << "what only the old state drives fades to rest";
    engine.tick(0.25f);
    EXPECT_NEAR(roll(shoulder), 80.0f, 0.05f);
    EXPECT_NEAR(roll(object("Figure/Chest")), 0.0f, 0.05f);
    // Back without a duration: at once, and the shoulder no clip of the blend drives rests in its bind pose.
    a.setBool("wave", false);
    // The first frame ends with the transition, and the second one poses the figure by the blend.
    engine.tick(0.125f);
    engine.tick(0.125f);
    EXPECT_EQ(a.currentState(), "Ride");
    EXPECT_NEAR(roll(shoulder), 0.0f, 0.05f);
}

TEST_F(AnimatorTest, UnknownParametersWarnOncePerName) {
    ASSERT_TRUE(load("panel"));
    Animator& a = animator();
    LogCapture log;
    EXPECT_FLOAT_EQ(a.getFloat("glow"), 0.5f) << "the controller's default";
    EXPECT_FALSE(a.getBool("showTime"));
    EXPECT_EQ(log.count(LogLevel::Warn), 0);

    EXPECT_EQ(a.getFloat("nothing"), 0.0f);
    EXPECT_EQ(a.getFloat("nothing"), 0.0f);
    a.setBool("showtime", true);  // a typo
    a.setBool("showtime", true);
    // An undeclared name still stores its value, so the misspelt bool reads back as true.
    EXPECT_TRUE(a.getBool("showtime"));
    a.setFloat("showTime", 2.0f);  // a float into a bool
    EXPECT_TRUE(a.getBool("showTime"));
    // One warning each for "nothing", "showtime" and the float put into showTime; the repeated
    // calls add none.
    EXPECT_EQ(log.count(LogLevel::Warn), 3) << log.all();
    EXPECT_TRUE(log.contains("\"nothing\"") && log.contains("\"showtime\"")) << log.all();
}

}  // namespace
}  // namespace moto::test
