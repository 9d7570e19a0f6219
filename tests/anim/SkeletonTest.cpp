// The two-bone solver on its own, and a figure's skeleton under its animator: goals, weights, poles, bind
// pose.
#include "AnimFixture.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/TwoBoneIK.h"

#include <glm/gtc/quaternion.hpp>

namespace moto::test {
namespace {

// Checks the two-bone limb solver alone and then through a figure's animator. TwoBoneIK::solve
// turns a chain, a goal and a pole into two rotations, which the first test applies by hand to
// compare the joints. In the scene tests a HandGoal sets the right hand's goal on the animator in
// each IK pass, and after a tick the joints are read back. finite() comes before the distance
// checks, since a NaN would make them meaningless.
bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Neither vector may be zero, as normalize divides by the length. Rounding can push the dot
// product of two parallel unit vectors past 1, where acos gives NaN, so it is clamped.
float degreesBetween(glm::vec3 a, glm::vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST(TwoBoneIK, AGoalInReachIsMetOneBeyondIsPointedAtAndNoneGivesNaN) {
    // A straight arm hanging from the origin: upper 0.3, lower 0.25; elbows bend forward (+Z).
    const TwoBoneChain chain{{0, 0, 0}, {0, -0.3f, 0}, {0, -0.55f, 0}};
    const glm::vec3 pole(0, 0, 1);
    struct Case {
        const char* name;
        glm::vec3 goal;
        bool reachable;
    };
    // With bones of 0.3 and 0.25 the hand can be 0.05 to 0.55 from the root. So 0.06 and 0.55 are
    // reached, while 0.01 and 1.41, the length of (1, 1, 0), are not.
    for (auto [name, goal, reachable] : {
             Case{"in front, bent", {0.1f, -0.2f, 0.3f}, true},
             Case{"folded nearly shut", {0, -0.06f, 0}, true},
             Case{"at full stretch", {0, 0, -0.55f}, true},
             Case{"beyond reach", {1, 1, 0}, false},
             Case{"nearer than the limb folds", {0, -0.01f, 0}, false},
             Case{"on the shoulder", {0, 0, 0}, false},
         }) {
        SCOPED_TRACE(name);
        const TwoBoneTurns t = TwoBoneIK::solve(chain, goal, pole);
        // The first turn swings the whole limb about the root, and the second is applied after it
        // to the lower bone. The joints built this way must agree with the ones the solver
        // reports.
        const glm::vec3 mid = chain.root + t.rootTurn * (chain.mid - chain.root);
        const glm::vec3 end = mid + t.midTurn * t.rootTurn * (chain.end - chain.mid);
        ASSERT_TRUE(finite(mid) && finite(end));
        EXPECT_EQ(t.reached, reachable);
        EXPECT_NEAR(glm::length(mid - chain.root), 0.3f, 1e-5f) << "the upper bone changed length";
        EXPECT_NEAR(glm::length(end - mid), 0.25f, 1e-5f) << "the lower bone changed length";
        EXPECT_LT(glm::length(mid - t.mid), 1e-5f);
        EXPECT_LT(glm::length(end - t.end), 1e-5f);
        if (reachable) {
            EXPECT_LT(glm::length(end - goal), 1e-3f) << "the hand missed the goal";
        } else if (glm::length(goal - chain.root) > 0.0f) {
            EXPECT_LT(degreesBetween(end - chain.root, goal - chain.root), 0.1f) << "not pointed at the goal";
        }
        // Takes the part of the elbow's offset, and of the pole, that lies across the line from
        // shoulder to hand; a positive dot product puts both on the same side. A straight limb has
        // no such part, nor has a pole along that line, so those cases are skipped.
        const glm::vec3 dir = glm::normalize(end - chain.root);
        const glm::vec3 bend = (mid - chain.root) - dir * glm::dot(mid - chain.root, dir);
        const glm::vec3 poleAcross = pole - dir * glm::dot(pole, dir);
        if (glm::length(bend) > 1e-3f && glm::length(poleAcross) > 1e-3f) {
            EXPECT_GT(glm::dot(bend, poleAcross), 0.0f) << "the elbow bent away from the pole";
        }
    }
    // A pole along the way to the goal keeps the limb's own bend; a bone of no length is left alone.
    const TwoBoneChain bent{{0, 0, 0}, {0, -0.2f, 0.2f}, {0, -0.45f, 0.1f}};
    // Goal and pole both point down, so the pole gives no side; the elbow stays in front because
    // the limb already bends to z = 0.2.
    const TwoBoneTurns along = TwoBoneIK::solve(bent, {0, -0.4f, 0}, {0, -1, 0});
    EXPECT_TRUE(finite(along.mid) && finite(along.end));
    EXPECT_GT(along.mid.z, 0.0f);
    const TwoBoneTurns none = TwoBoneIK::solve({{0, 0, 0}, {0, 0, 0}, {0, -1, 0}}, {1, 0, 0}, pole);
    EXPECT_EQ(none.rootTurn, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(none.midTurn, glm::quat(1, 0, 0, 0));
}

/// Sets the right hand's goal in every IK pass.
class HandGoal : public Component {
public:
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float weight = 1.0f;
    float rotationWeight = 0.0f;
    int passes = 0;
    /// The animator whose goals it sets; its own object's when none.
    Animator* target = nullptr;
    void onIKPass(int) override {
        ++passes;
        Animator& a = target ? *target : *gameObject().getComponent<Animator>();
        a.setIKPosition(IKGoal::RightHand, position);
        a.setIKRotation(IKGoal::RightHand, rotation);
        a.setIKPositionWeight(IKGoal::RightHand, weight);
        a.setIKRotationWeight(IKGoal::RightHand, rotationWeight);
    }
};

class SkeletonTest : public AnimFixture {
protected:
    // Adds the component on first use and then finds it again. A reloaded scene has a new figure,
    // so call this after each load rather than keep the reference.
    HandGoal& goal() {
        GameObject& figure = object("Figure");
        if (auto* g = figure.getComponent<HandGoal>()) return *g;
        return *figure.addComponent<HandGoal>();
    }
    glm::vec3 wrist() { return object("Figure/Chest/Shoulder/Elbow/Wrist").transform().position(); }
    glm::vec3 elbow() { return object("Figure/Chest/Shoulder/Elbow").transform().position(); }
};

TEST_F(SkeletonTest, TheHandMovesTowardsItsGoalByItsWeightWithTheElbowTowardsThePole) {
    // The bind pose: shoulder at (0.2, 1.3, 0), the hand 0.55 below it.
    const glm::vec3 bindWrist(0.2f, 0.75f, 0.0f);
    const glm::vec3 target(0.25f, 1.0f, 0.35f);
    const glm::quat turned = glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 1, 0));
    struct Case {
        float weight, rotationWeight;
    };
    for (auto [weight, rotationWeight] : {Case{1.0f, 1.0f}, Case{0.5f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "weight " << weight);
        ASSERT_TRUE(load("figure"));
        HandGoal& g = goal();
        g.position = target;
        g.rotation = turned;
        g.weight = weight;
        g.rotationWeight = rotationWeight;
        engine.tick(0.02f);
        // The weight moves the hand along the straight line from bind pose to goal: at 0.5 it
        // should be at (0.225, 0.875, 0.175).
        const glm::vec3 wanted = glm::mix(bindWrist, target, weight);
        EXPECT_LT(glm::length(wrist() - wanted), 1e-3f)
            << "at " << wrist().x << ", " << wrist().y << ", " << wrist().z;
        EXPECT_GT(elbow().z, 0.0f) << "the elbow should bend forward, towards the pole";
        const glm::quat hand = object("Figure/Chest/Shoulder/Elbow/Wrist").transform().rotation();
        if (rotationWeight > 0.0f) {
            // A quaternion and its negative are the same rotation, hence the absolute value;
            // 0.9999 allows about 1.6 degrees.
            EXPECT_GT(std::abs(glm::dot(hand, turned)), 0.9999f);
        }
        EXPECT_NEAR(glm::length(elbow() - object("Figure/Chest/Shoulder").transform().position()), 0.3f,
                    1e-4f);
    }
}

TEST_F(SkeletonTest, TheSolvedPoseDoesNotPileUpAndTheBindPoseReturns) {
    ASSERT_TRUE(load("figure"));
    HandGoal& g = goal();
    g.position = {0.3f, 1.1f, 0.3f};
    // If a solve began from the last solved pose instead of the bind pose, the turns could add up
    // over these 20 frames.
    for (int i = 0; i < 20; ++i) engine.tick(0.02f);
    EXPECT_LT(glm::length(wrist() - g.position), 1e-3f) << "solving every frame must give the same pose";

    // Without weight the arm hangs in its bind pose again, even after something else moved it.
    g.weight = 0.0f;
    // Knocks the elbow off its place, so the wrist is right below only if the bind pose is written
    // back.
    object("Figure/Chest/Shoulder/Elbow").transform().setLocalPosition({0.1f, -0.5f, 0.2f});
    engine.tick(0.02f);
    EXPECT_LT(glm::length(wrist() - glm::vec3(0.2f, 0.75f, 0.0f)), 1e-5f);

    // An animator that does not ask for the IK pass neither calls the hooks nor solves.
    g.weight = 1.0f;
    animator("Figure").ikPass = false;
    const int passes = g.passes;
    engine.tick(0.02f);
    EXPECT_EQ(g.passes, passes);
    EXPECT_LT(glm::length(wrist() - glm::vec3(0.2f, 0.75f, 0.0f)), 1e-5f);
}

TEST_F(SkeletonTest, WithBodyReachAGoalBeyondTheArmBendsTheChestAndOneWithinLeavesItAlone) {
    // The arm reaches 0.55 from the shoulder at (0.2, 1.3, 0); the chest turns about (0, 1, 0).
    struct Case {
        const char* name;
        bool bodyReach;
        glm::vec3 target;
        bool reached, chestTurned;
    };
    // The goal at z = 0.8 is 0.25 beyond the arm's 0.55, so only a turn of the chest, which
    // carries the shoulder, can bring the hand there. The last goal is about 0.46 from the
    // shoulder, so the chest must not move.
    for (auto [name, bodyReach, target, reached, chestTurned] : {
             Case{"beyond the arm, without body reach", false, {0.2f, 1.3f, 0.8f}, false, false},
             Case{"beyond the arm, with body reach", true, {0.2f, 1.3f, 0.8f}, true, true},
             Case{"within the arm, with body reach", true, {0.25f, 1.0f, 0.35f}, true, false},
         }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(load("figure"));
        object("Figure").getComponent<Skeleton>()->bodyReach = bodyReach;
        goal().position = target;
        for (int i = 0; i < 3; ++i) engine.tick(0.02f);
        EXPECT_EQ(glm::length(wrist() - target) < 0.01f, reached) << glm::length(wrist() - target);
        const glm::quat chest = object("Figure/Chest").transform().localRotation();
        EXPECT_EQ(std::abs(glm::dot(chest, glm::quat(1, 0, 0, 0))) < 0.9999f, chestTurned);
        EXPECT_NEAR(glm::length(elbow() - object("Figure/Chest/Shoulder").transform().position()), 0.3f,
                    1e-4f);
    }
}

TEST_F(SkeletonTest, AReceiverElsewhereGetsTheIKPassAfterTheFiguresOwnComponents) {
    ASSERT_TRUE(load("figure"));
    GameObject& bike = engine.createObject("Bike");
    Animator& a = animator("Figure");
    auto* receiver = bike.addComponent<HandGoal>();
    receiver->weight = 0.0f;
    // The bike is given no Animator of its own, so the receiver needs this one.
    receiver->target = &a;
    auto* own = object("Figure").addComponent<AnimProbe>();
    a.addIKReceiver(*receiver);
    a.addIKReceiver(*receiver);
    engine.tick(0.02f);
    EXPECT_EQ(receiver->passes, 1) << "added twice, called once";
    EXPECT_EQ(own->journal, (std::vector<std::string>{"ik 0"}));
    a.removeIKReceiver(*receiver);
    engine.tick(0.02f);
    EXPECT_EQ(receiver->passes, 1);
    // A receiver that is gone is dropped without trouble.
    a.addIKReceiver(*receiver);
    // Destroyed while still registered, so the animator has to drop it by itself in the frames
    // below.
    engine.destroy(bike);
    engine.tick(0.02f);
    engine.tick(0.02f);
    // One "ik 0" for each of the four ticks: the figure's own component was called in every one.
    EXPECT_EQ(own->journal.size(), 4u);
}

}  // namespace
}  // namespace moto::test
