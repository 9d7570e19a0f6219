// Controller files: broken ones are named with the place of the mistake and leave their animators idle.
#include "AnimFixture.h"
#include "platform/core/Log.h"

namespace moto::test {
namespace {

using ControllerAssetTest = AnimFixture;

TEST_F(ControllerAssetTest, ABrokenFileIsNamedOnceAndItsAnimatorsStayIdle) {
    // Capturing has to begin before the load, or errors logged while the scene is being read would
    // be missed.
    LogCapture log;
    ASSERT_TRUE(load("broken")) << "the scene itself is fine";
    run(1.0f);
    // Three animators share two faulty files, so a line for each animator would make three.
    EXPECT_EQ(log.count(LogLevel::Error), 2) << "one line per file, however many use it:\n" << log.all();
    EXPECT_TRUE(log.contains("anim/Broken.json: transitions[0].to: no state \"Gone\"")) << log.all();
    EXPECT_TRUE(log.contains("anim/Missing.json: cannot be read")) << log.all();
    for (const char* name : {"First", "Second", "Third"}) {
        // A failed controller leaves a null asset and an empty state name, which is how an idle
        // animator can be told from one that plays.
        EXPECT_EQ(animator(name).controllerAsset(), nullptr) << name;
        EXPECT_EQ(animator(name).currentState(), "") << name;
    }
    // An exact comparison is fine here, since no clip has written to the scale.
    EXPECT_EQ(object("First").transform().localScale(), glm::vec3(1.0f)) << "nothing was played";
    EXPECT_TRUE(probe("First").journal.empty()) << "an idle animator has no IK pass";
}

TEST_F(ControllerAssetTest, ControllersAreReadOncePerName) {
    ASSERT_TRUE(load("panel"));
    // This animator is made in code after the scene's own has its controller, so its request is
    // the second one for the same name.
    auto* other = engine.createObject("Other").addComponent<Animator>();
    other->setController("anim/Panel");
    // Must come before the comparison: two failed loads would both give null and pass as equal.
    ASSERT_NE(other->controllerAsset(), nullptr);
    // Equal pointers show that both animators share one parsed controller instead of holding equal
    // copies.
    EXPECT_EQ(other->controllerAsset(), animator().controllerAsset());
}

// Feeds the text straight to the parser, so the file name is only a label that has to come back at
// the front of the message.
TEST_F(ControllerAssetTest, MistakesAreReportedWithTheirPlace) {
    // A valid controller but for the TRACK placeholder, and without its outer braces, which
    // withTrack() adds.
    const std::string clip =
        R"("clips": {"A": {"tracks": [TRACK]}}, "states": {"S": {"clip": "A"}}, "entry": "S")";
    auto withTrack = [&](const std::string& track) {
        std::string s = clip;
        // The search is case-sensitive, so it passes over the "tracks" key and finds the
        // placeholder; 5 is the placeholder's length.
        s.replace(s.find("TRACK"), 5, track);
        return "{" + s + "}";
    };
    // The smallest controller that parses: one state without a clip, which is also the entry. It
    // has no braces, so a case can put further keys before or after it.
    const std::string states = R"("states": {"S": {}}, "entry": "S")";
    // Declares a number, a bool and a clip for the blends to refer to, so that the blend passed in
    // is the only part at fault.
    auto withBlend = [](const std::string& blend) {
        return R"({"parameters": {"x": 0, "flag": false}, "clips": {"A": {}}, "states": {"B": {"blend": )" +
               blend + R"(}}, "entry": "B"})";
    };
    struct Case {
        std::string text;
        std::string expected;
    };
    // Most texts hold a single mistake. Where there are more, the expected one must be named all
    // the same: the text with "stats" also lacks its states, yet the unknown key has to be
    // reported. The first text breaks off after two spaces on its fourth line, hence column 3. A
    // nested blend adds its own place to that of the outer one.
    const std::vector<Case> cases = {
        {"{\n  \"states\": {\n    \"S\": {},\n  ", "line 4, column 3"},
        {R"({"stats": {}})", "unknown key \"stats\""},
        {R"({"parameters": {"speed": 1e400}})", "not valid JSON"},
        {withTrack(R"({"path": "W", "property": "position", "keys": [[1, [0,0,0]], [0.5, [1,1,1]]]})"),
         "clips.A.tracks[0].keys[1]: the keys must be in time order"},
        {withTrack(R"({"path": "W", "property": "wobble", "keys": [[0, 1]]})"), "clips.A.tracks[0].property"},
        {withTrack(R"({"path": "W", "property": "position", "keys": [[0, [1, 2]]]})"),
         "clips.A.tracks[0].keys[0] value: must be three numbers"},
        {withTrack(R"({"path": "W", "property": "active", "keys": [[0, 1]]})"),
         "clips.A.tracks[0].keys[0] value: must be true or false"},
        {R"({"clips": {"A": {"events": [{"time": 1}]}}, )" + states + "}",
         "clips.A.events[0]: an event needs"},
        {R"({"clips": {"A": {"events": [{"time": 1, "call": "X", "arg": 1, "object": "."}]}}, )" + states +
             "}",
         "clips.A.events[0]: an event takes \"arg\" or \"object\", not both"},
        {R"({"states": {"S": {"clip": "Nope"}}, "entry": "S"})", "states.S.clip: no clip \"Nope\""},
        {R"({"states": {"S": {}}, "entry": "T"})", "entry: no state \"T\""},
        {R"({"states": {}})", "states: a controller needs at least one state"},
        {R"({"parameters": {"go": false}, )" + states +
             R"(, "transitions": [{"from": "S", "to": "S", "when": [{"bool": "gone", "is": true}]}]})",
         "transitions[0].when[0].bool: no parameter \"gone\""},
        {R"({"parameters": {"speed": 0}, )" + states +
             R"(, "transitions": [{"from": "S", "to": "S", "when": [{"bool": "speed", "is": true}]}]})",
         "transitions[0].when[0].bool: \"speed\" is not a bool parameter"},
        {"{" + states + R"(, "transitions": [{"from": "any", "to": "S"}]})",
         "transitions[0]: a transition from any state needs a condition or an exit time"},
        {"{" + states + R"(, "transitions": [{"from": "S", "to": "S", "exitTime": 1, "duration": -0.5}]})",
         "transitions[0].duration: must not be negative"},
        {withBlend(R"({"by": "lean", "points": [[0, "A"]]})"), "states.B.blend.by: no parameter \"lean\""},
        {withBlend(R"({"by": "flag", "points": [[0, "A"]]})"), "states.B.blend.by: \"flag\" is not a float"},
        {withBlend(R"({"by": "x", "points": [[0, "A"], [0, "A"]]})"),
         "states.B.blend.points[1]: the values must rise"},
        {withBlend(R"({"by": "x", "points": [[0, {"by": "x", "points": [[1, "Z"]]}]]})"),
         "states.B.blend.points[0] blend.points[0] clip: no clip \"Z\""},
        {withBlend(R"({"by": "x", "points": []})"), "states.B.blend.points: must be a list"},
        {R"({"clips": {"A": {}}, "states": {"B": {"clip": "A", "blend": {"by": "x", "points": [[0, "A"]]}}},
            "entry": "B"})",
         "states.B: a state plays a \"clip\" or a \"blend\", not both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        // A mistake gives no controller at all, not one with the faulty part left out.
        EXPECT_EQ(AnimatorController::parse(c.text, "anim/Test.json", error), nullptr);
        EXPECT_TRUE(error.starts_with("anim/Test.json: ")) << error;
        // Looks for a part of the message, so its wording around the place and the reason may
        // change without breaking the test.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    // The counterpart to the cases above: the shared `states` text parses by itself, so their
    // errors come from what was added to it.
    EXPECT_NE(AnimatorController::parse("{" + states + "}", "anim/Test.json", error), nullptr) << error;
}

}  // namespace
}  // namespace moto::test
