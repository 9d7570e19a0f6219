// Tween sequences: appended and joined tweens on one timeline, start values taken late, completion.
#include "platform/anim/Tween.h"
#include "platform/anim/TweenSequence.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

namespace moto::test {
namespace {

// The timeline is scale over 0 to 1 s, a pause until 1.5 s, then the move until 2.5 s with the
// joined scale beside it until 2.0 s. The shorter join adds no length, hence 2.5.
TEST(TweenSequence, AppendedTweensFollowEachOtherAndJoinedOnesRunTogether) {
    Engine engine;
    GameObject& box = engine.createObject("Box");
    int completions = 0;
    TweenSequence sequence;
    sequence.append(Tween::scale(box, 2.0f, 1.0f))
        .appendInterval(0.5f)
        .append(Tween::moveY(box, 10.0f, 1.0f))
        .join(Tween::scale(box, 0.0f, 0.5f))
        .onComplete([&] { ++completions; });
    EXPECT_FLOAT_EQ(sequence.duration(), 2.5f);

    struct Step {
        float advance, scale, y;
        bool done;
    };
    // The advances add up to 0.5, 1.25, 1.75, 2.0, 2.5 and 3.5 s. At 1.75 s the joined scale is
    // half way from 2 to 0, giving 1, and y is a quarter of the way to 10, giving 2.5.
    for (const Step& s :
         {Step{0.5f, 1.5f, 0.0f, false}, Step{0.75f, 2.0f, 0.0f, false}, Step{0.5f, 1.0f, 2.5f, false},
          Step{0.25f, 0.0f, 5.0f, false}, Step{0.5f, 0.0f, 10.0f, true}, Step{1.0f, 0.0f, 10.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "to " << s.advance);
        EXPECT_EQ(sequence.advance(s.advance), s.done);
        EXPECT_NEAR(box.transform().localScale().x, s.scale, 1e-4f);
        EXPECT_NEAR(box.transform().position().y, s.y, 1e-4f);
    }
    // The last step advanced a finished sequence, which must not fire the callback again.
    EXPECT_EQ(completions, 1);
    engine.shutdown();
}

TEST(TweenSequence, ATweenStartsFromWhereItsTargetIsWhenItBegins) {
    Engine engine;
    GameObject& box = engine.createObject("Box");
    TweenSequence sequence;
    sequence.appendInterval(1.0f).append(Tween::moveY(box, 10.0f, 1.0f));
    sequence.advance(0.5f);
    box.transform().setPosition({0.0f, 4.0f, 0.0f});
    // The clock reaches 1.5 s, half way through the move. From the 4 set during the pause, y is 4
    // + 6 * 0.5 = 7; a start value taken at append time would give 5.
    sequence.advance(1.0f);
    EXPECT_NEAR(box.transform().position().y, 7.0f, 1e-4f);
    engine.shutdown();
}

TEST(TweenSequence, BackOutOvershootsThenSettles) {
    Engine engine;
    GameObject& box = engine.createObject("Box");
    box.transform().setLocalScale(glm::vec3(0.0f));
    TweenSequence sequence;
    sequence.append(Tween::scale(box, 1.0f, 0.2f).setEase(Ease::OutBack));
    float largest = 0.0f;
    // Ten steps of 0.02 s cover the 0.2 s tween, so the peak is sampled on the way.
    for (int i = 0; i < 10; ++i) {
        sequence.advance(0.02f);
        largest = std::max(largest, box.transform().localScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_TRUE(sequence.completed());
    EXPECT_FLOAT_EQ(box.transform().localScale().x, 1.0f);
    engine.shutdown();
}

TEST(TweenSequence, AGoneTargetIsSkippedAndTheSequenceStillCompletes) {
    Engine engine;
    GameObject& box = engine.createObject("Box");
    bool done = false;
    TweenSequence sequence;
    sequence.append(Tween::scale(box, 3.0f, 1.0f)).onComplete([&] { done = true; });
    sequence.advance(0.5f);
    engine.destroy(box);
    engine.tick(0.02f);
    // The clock passes the tween's end with its target already gone, and completion must still be
    // reported.
    EXPECT_TRUE(sequence.advance(1.0f));
    EXPECT_TRUE(done);
    engine.shutdown();
}

}  // namespace
}  // namespace moto::test
