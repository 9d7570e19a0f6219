// Scenario scripts: what a malformed script gets, and how steps see and drive the game.
#include "platform/app/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace moto {
namespace {

// Checks scenario scripts in two layers. The script tests only parse text: sound steps give
// arguments that can be read back, and a bad step gives an error before anything runs. The runner
// tests share a fixture with an engine, its input and its preferences; their script text goes
// through run(), which parses it, lets the runner drive the engine and leaves the messages in err.
// Outcomes are judged by the script's own expect steps and by C++ checks on the same objects.
// Within one test each run starts from the state the run before it left.
TEST(ScenarioScript, AMalformedLineIsRefusedWithItsLineNumber) {
    struct Case {
        const char* line;
        const char* why;
    };
    // Each why is a fragment the error must contain, so a line refused for some other reason still
    // fails the test. The clock cases sit just past a limit: 2027 is no leap year, so it has no 29
    // February, and 24:00 is one past the last hour.
    for (auto [line, why] : {Case{"wait soon", "seconds"},
                             Case{"wait -1", "seconds"},
                             Case{"frames 1.5", "count"},
                             Case{"key hold W", "down, up or press"},
                             Case{"pad press Turbo", "not a gamepad button"},
                             Case{"pad axis Throttle 1", "not a gamepad axis"},
                             Case{"pad axis LeftX far", "a number"},
                             Case{"pad shake", "plug, unplug"},
                             Case{"finger down", "down ID X Y"},
                             Case{"finger press 0 1 1", "down ID X Y"},
                             Case{"finger down 10 1 1", "0 to 9"},
                             Case{"finger up -1", "0 to 9"},
                             Case{"finger down 0 1 far", "two numbers"},
                             Case{"finger move 0 1 2 3", "down ID X Y"},
                             Case{"finger up 0 1 1", "down ID X Y"},
                             Case{"expect mouse-actions none", "a count"},
                             Case{"tap", "argument"},
                             Case{"drag A 10", "argument"},
                             Case{"drag A left 10", "two numbers"},
                             Case{"expect field A b =~ 1", "comparison"},
                             Case{"expect active A maybe", "true or false"},
                             Case{"expect field A b ~", "a comparison and a value"},
                             Case{"expect field A b ~ fast", "a vector"},
                             Case{"expect field A b ~ 1 -0.1", "tolerance \"-0.1\""},
                             Case{"expect field A b ~ 1 wide", "tolerance"},
                             Case{"expect field A b ~ [1, 2", "not closed"},
                             Case{"expect field A b ~ 1 0.1 0.2", "at most one"},
                             Case{"expect field A b ~ 1, 2, 3", "tolerance"},
                             Case{"set A b", "a field and a value"},
                             Case{"expect colour A red", "unknown expectation"},
                             Case{"jump 3", "unknown step"},
                             Case{"set-pref int TotalCash lots", "integer"},
                             Case{"set-pref bool x 1", "int, float"},
                             Case{"expect text A \"open", "not closed"},
                             Case{"dump everything", "prefs, scene"},
                             Case{"clock", "argument"},
                             Case{"clock tomorrow", "YYYY-MM-DD"},
                             Case{"clock 2027-02-29", "YYYY-MM-DD"},
                             Case{"clock 2027-13-01", "YYYY-MM-DD"},
                             Case{"clock 2027-01-03 24:00", "HH:MM"},
                             Case{"clock 2027-01-03 9:30", "HH:MM"}}) {
        SCOPED_TRACE(line);
        std::string error;
        // The bad line comes fourth, after a comment, a blank line and a sound step. The error
        // must therefore say 4, which holds only if comments and blank lines are counted too.
        const std::string text = std::string("# a comment\n\nframes 1\n") + line + "\n";
        EXPECT_FALSE(ScenarioScript::parse(text, "s.scenario", error));
        EXPECT_NE(error.find("s.scenario:4:"), std::string::npos) << error;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

// The life-cycle steps are read apart from the others; a wrong word is still refused before a run.
TEST(ScenarioScript, LifeCycleStepsRefuseWhatTheyDoNotKnow) {
    struct Case {
        const char* line;
        const char* why;  ///< empty: the line is sound
    };
    for (auto [line, why] : {Case{"app background", ""}, Case{"app low-memory", ""},
                             Case{"gl lose-context", ""}, Case{"expect audio paused", ""},
                             Case{"expect store saved", ""}, Case{"app sleep", "background, foreground"},
                             Case{"app", "background, foreground"}, Case{"gl drop", "lose-context"},
                             Case{"expect audio loud", "paused or running"}, Case{"expect store", "saved"}}) {
        SCOPED_TRACE(line);
        std::string error;
        const bool parsed = ScenarioScript::parse(std::string(line) + "\n", "s.scenario", error).has_value();
        // An empty why turns the check round: "app background" must parse, while "app sleep" must
        // not and has to name the words that are accepted.
        EXPECT_EQ(parsed, *why == '\0') << error;
        if (*why) {
            EXPECT_NE(error.find(why), std::string::npos) << error;
        }
    }
}

// Reads the moment back from the parsed step without running it. The weekday is not in the script,
// so it has to be worked out from the date, counting from Sunday as 0.
TEST(ScenarioScript, AClockStepIsALocalMomentWithItsWeekday) {
    std::string error;
    // The first date exists only because 2028 is a leap year. The second has no time of day, which
    // has to come out as midnight.
    auto script = ScenarioScript::parse("clock 2028-02-29 23:59:30\nclock 2027-01-03\n", "s", error);
    ASSERT_TRUE(script) << error;
    const std::optional<LocalDateTime> leap = ScenarioScript::moment(script->steps()[0]);
    ASSERT_TRUE(leap);
    EXPECT_EQ(leap->month, 2);
    EXPECT_EQ(leap->day, 29);
    EXPECT_EQ(leap->hour, 23);
    EXPECT_EQ(leap->second, 30);
    EXPECT_EQ(leap->weekday, 2);  // a Tuesday
    const std::optional<LocalDateTime> sunday = ScenarioScript::moment(script->steps()[1]);
    ASSERT_TRUE(sunday);
    EXPECT_EQ(sunday->hour, 0);
    EXPECT_EQ(sunday->weekday, 0);
}

TEST(ScenarioScript, QuotedWordsKeepTheirSpaces) {
    std::string error;
    auto script = ScenarioScript::parse("expect text Title \"金币不足！ now\"\n", "s", error);
    ASSERT_TRUE(script) << error;
    // Arguments are counted from 0 after the step's own word: "text" is 0, "Title" is 1, and the
    // quoted words together are 2. Counting "expect" as well would bring "Title" into the result.
    EXPECT_EQ(ScenarioScript::rest(script->steps()[0], 2), "金币不足！ now");
}

// A label that counts frames and back-key presses, like a small game component.
struct Label : Component {
    // One value for the whole class. It outlives each test's engine, so the fixture sets it back
    // to 0.
    static int made;
    std::string text = "0";
    int backPresses = 0;
    int wPresses = 0;
    glm::vec3 aim{0.0f};
    Handle<GameObject> target;
    // Counts a press only in the frame where the key goes down, so one scripted press adds one
    // however many frames follow. It needs a current Input whenever the engine steps.
    void onFrameStep() override {
        Input* input = Input::current();
        if (input->backKeyDown()) ++backPresses;
        if (input->getKeyDown("w")) ++wPresses;
    }
    // Registered as an operation rather than a field, which is what lets a "call" step reach it by
    // name.
    void SetText(const std::string& t) { text = t; }
};
int Label::made = 0;

// A type with a class-wide field and no instance in the scene.
struct Tally : Component {
    // Reached as "@Tally total" although no object carries a Tally, which shows that a class-wide
    // field needs no instance.
    static float total;
};
float Tally::total = 0.0f;

// The scene every runner test starts from: one object with a Label, two objects sharing a name,
// and one plain object to point a handle at.
class ScenarioRunnerTest : public testing::Test {
public:
    // The input is built on the engine, and the runner on the engine, input and store, so those
    // members must stay declared before it. The last argument is the length of one frame in
    // seconds.
    ScenarioRunnerTest() : input(engine), runner(engine, input, store, 0.02f) {
        // The registry is global, so this registration is repeated for each test in the same
        // process. The names given here are the ones scripts must use.
        Registry::global()
            .add<Label>("Label")
            .field("text", &Label::text)
            .field("backPresses", &Label::backPresses)
            .field("wPresses", &Label::wPresses)
            .field("aim", &Label::aim)
            .field("target", &Label::target)
            .field("made", &Label::made)
            .op("SetText", &Label::SetText);
        Registry::global().add<Tally>("Tally").field("total", &Tally::total);
        Label::made = 0;
        Tally::total = 0.0f;
        // The object is named "Title" and its component type "Label"; scripts reach the same
        // component as "Title" or as "@Label". Its text starts as "0", which the failure test
        // expects to see quoted.
        label = engine.createObject("Title").addComponent<Label>();
        // Two objects with one name, so that a step looking up "Twin" has to report the ambiguity
        // instead of picking one.
        engine.createObject("Twin");
        engine.createObject("Twin");
        other = &engine.createObject("Other");
    }

    // Parses and runs one script. Text that does not parse fails the test at once and returns
    // Failed, so a test expecting Failed cannot pass on a mere typing mistake in its script.
    ScenarioResult run(const std::string& text) {
        std::string error;
        auto script = ScenarioScript::parse(text, "t.scenario", error);
        EXPECT_TRUE(script) << error;
        // Emptied before each run, so that a message found in err belongs to this run and not to
        // an earlier one.
        out.str("");
        err.str("");
        return script ? runner.run(*script, out, err) : ScenarioResult::Failed;
    }

    // Members are built in this order and destroyed in reverse, so the runner goes before the
    // engine, input and store it was given.
    Engine engine;
    Input input;
    PreferenceStore store;
    ScenarioRunner runner;
    Label* label = nullptr;
    GameObject* other = nullptr;
    std::ostringstream out;
    std::ostringstream err;
};

// One script mixes calls, keys, preferences and waiting, with both ways of naming the label:
// "@Label" by type and "Title" by object.
TEST_F(ScenarioRunnerTest, StepsDriveTheGameAndExpectationsPass) {
    EXPECT_EQ(run("call Title SetText 金币不足！\n"
                  "expect text Title 金币不足！\n"
                  "back\n"
                  "key press W\n"
                  "frames 3\n"
                  "expect field @Label backPresses = 1\n"
                  "expect field Title Label.wPresses >= 1\n"
                  "set-pref float speed 2.5\n"
                  "expect pref speed 2.5\n"
                  "wait 1\n"
                  "expect field Title activeInHierarchy = true\n"),
              ScenarioResult::Passed)
        << err.str();
    // The wait accounts for 1 second. Five frames of 0.02 are added: three from "frames 3", the
    // other two from the remaining steps, which makes 1.1 seconds in all.
    EXPECT_NEAR(engine.time().time(), 1.0 + 5 * 0.02, 1e-4);
}

TEST_F(ScenarioRunnerTest, AFailedStepStopsTheRunAndSaysWhatWasSeen) {
    struct Case {
        const char* script;
        const char* says;
    };
    for (auto [script, says] : {Case{"expect text Title 5\nframes 1\n", "saw \"0\""},
                                Case{"expect field Title Label.backPresses > 0\n", "saw 0"},
                                Case{"expect pref TotalCash 500\n", "missing"},
                                Case{"expect active Twin true\n", "2 objects are named \"Twin\""},
                                Case{"expect active Nobody true\n", "no object named \"Nobody\""},
                                Case{"tap Title\n", "not available in this build"},
                                Case{"expect host-call GameVideo1\n", "not available in this build"},
                                Case{"call Title Explode\n", "could not run"}}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(run(script), ScenarioResult::Failed);
        EXPECT_NE(err.str().find("t.scenario:1:"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(says), std::string::npos) << err.str();
    }
    // The engine is shared by all the cases, so a count of zero also shows that none of these
    // failing steps used up a frame.
    EXPECT_EQ(engine.time().frameCount(), 0u);  // the first script's "frames 1" never ran
}

TEST_F(ScenarioRunnerTest, EachFingerIsItsOwnTouchUntilItLifts) {
    // Fixes the limits for finger positions; the off-screen case below depends on this width.
    engine.screen().setSize(1280, 720);
    ASSERT_EQ(run("finger down 0 10 20\n"
                  "finger down 3 100 200\n"
                  "finger move 3 110 190\n"),
              ScenarioResult::Passed)
        << err.str();
    // Looks a touch up by finger and not by its place in the list. It is called again for every
    // check because the list can change with each run.
    const auto touch = [&](int id) -> const Touch* {
        for (const Touch& t : input.touches()) {
            if (t.fingerId == id) return &t;
        }
        return nullptr;
    };
    ASSERT_EQ(input.touchCount(), 2);
    ASSERT_TRUE(touch(0) && touch(3));
    // Finger 0 went down first and has since been left alone while the later steps ran, so it is
    // no longer new but resting.
    EXPECT_EQ(touch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(touch(0)->position, glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(touch(3)->phase, TouchPhase::Moved);
    // The change since the last position, per axis: 110 - 100 = 10 and 190 - 200 = -10.
    EXPECT_EQ(touch(3)->deltaPosition, glm::vec2(10.0f, -10.0f));
    // The one lifted ends where it was; the other stays down.
    ASSERT_EQ(run("finger up 3\n"), ScenarioResult::Passed) << err.str();
    // A lifted finger is still listed when its step ends, with the phase Ended, so the game has a
    // frame in which to see it go.
    ASSERT_TRUE(touch(3));
    EXPECT_EQ(touch(3)->phase, TouchPhase::Ended);
    EXPECT_EQ(touch(3)->position, glm::vec2(110.0f, 190.0f));
    EXPECT_EQ(touch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(run("expect mouse-actions 0\n"), ScenarioResult::Passed) << err.str();
    // The earlier expectation of 0 passed although fingers had gone down, moved and lifted. One
    // queued button makes the same expectation fail, which proves that the count does follow the
    // mouse.
    input.queueMouseButton(0, true);
    EXPECT_EQ(run("expect mouse-actions 0\n"), ScenarioResult::Failed);
    EXPECT_NE(err.str().find("saw 1"), std::string::npos) << err.str();

    struct Case {
        const char* script;
        const char* says;
    };
    // These cases build on the state above: finger 0 is still down and finger 3 has lifted. On a
    // screen 1280 wide the last column is 1279, so x = 1280 is the first position refused.
    for (auto [script, says] : {Case{"finger down 0 5 5\n", "already down"},
                                Case{"finger move 3 5 5\n", "not down"},
                                Case{"finger up 3\n", "not down"},
                                Case{"finger down 1 1280 5\n", "off the screen"},
                                Case{"finger down 1 Title\n", "needs the user interface"}}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(run(script), ScenarioResult::Failed);
        EXPECT_NE(err.str().find(says), std::string::npos) << err.str();
    }
}

TEST_F(ScenarioRunnerTest, SetWritesTheFieldThatExpectThenReads) {
    struct Case {
        const char* script;
        // Looks at the C++ object itself, so a set and an expect that were wrong in the same way
        // could not pass together.
        std::function<bool(ScenarioRunnerTest&)> holds;
    };
    // The cases run in order on one scene. Writing only position.x expects [4, 0, 0], so it must
    // come before the case that sets the whole position. Writing one part keeps the others: [1, 2,
    // 3] followed by y = -2 gives (1, -2, 3). Vectors appear in brackets, in parentheses and bare.
    const Case cases[] = {
        {"set @Label backPresses 7\nexpect field Title Label.backPresses = 7\n",
         [](auto& t) { return t.label->backPresses == 7; }},
        {"set Title text \"two  words\"\nexpect text Title \"two  words\"\n",
         [](auto& t) { return t.label->text == "two  words"; }},
        {"set @Label made 3\nexpect field Title Label.made = 3\n", [](auto&) { return Label::made == 3; }},
        {"set @Tally total 2.5\nexpect field @Tally total ~ 2.5\n",
         [](auto&) { return Tally::total == 2.5f; }},
        {"set @Label gameObject.position.x 4\nexpect field Title position ~ [4, 0, 0]\n",
         [](auto& t) { return t.label->gameObject().transform().position() == glm::vec3(4, 0, 0); }},
        {"set @Label gameObject.position [1, 2, 3]\nset Title position.y -2\n"
         "expect field @Label gameObject.position = (1, -2, 3)\n",
         [](auto& t) { return t.label->gameObject().transform().position() == glm::vec3(1, -2, 3); }},
        {"set @Label aim 1,2,3\nset Title Label.aim.z 5\nexpect field @Label aim.z = 5\n",
         [](auto& t) { return t.label->aim == glm::vec3(1, 2, 5); }},
        {"set @Label gameObject.rotation [0, 90, 0]\nexpect field Title eulerAngles.y ~ 90\n",
         [](auto& t) { return std::abs(t.label->gameObject().transform().eulerAngles().y - 90.0f) < 1e-3f; }},
        {"set @Label gameObject.active false\nexpect active Title false\nexpect field Title active = false\n",
         [](auto& t) { return !t.label->gameObject().activeSelf(); }},
        {"set @Label gameObject.name Header\nexpect field @Label gameObject.name = Header\n",
         [](auto& t) { return t.label->gameObject().name() == "Header"; }},
        {"set @Label target Other\nexpect field @Label target = Other\n",
         [](auto& t) { return t.label->target.get() == t.other; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Earlier cases rename the object or switch it off; without these two resets a later
        // script could not find "Title" or would meet it inactive.
        label->gameObject().setName("Title");
        label->gameObject().setActive(true);
        EXPECT_EQ(run(c.script), ScenarioResult::Passed) << err.str();
        EXPECT_TRUE(c.holds(*this));
    }
}

TEST_F(ScenarioRunnerTest, ApproximateComparesEachPartWithinTheTolerance) {
    struct Case {
        const char* line;
        bool passes;
    };
    // With no tolerance given, a difference of 0.005 passes and 0.02 does not. Each part is judged
    // alone, so 0.9 against 1 fails at 0.05 though y and z match. The limit itself counts as
    // within: backPresses is 0, and 0 against 1 passes with a tolerance of 1.
    for (auto [line, passes] :
         {Case{"Title position ~ [1, 2, 3.005]", true}, Case{"Title position ~ [1, 2, 3.02]", false},
          Case{"Title position ~ [1, 2, 3.02] 0.05", true}, Case{"Title position ~ [1.02, 2, 3] 0.05", true},
          Case{"Title position ~ (0.9, 2, 3) 0.05", false}, Case{"Title position.z ~ 3.2 0.1", false},
          Case{"Title position.z ~ 3.2 0.25", true}, Case{"@Label backPresses ~ 1 1", true},
          Case{"@Label backPresses ~ 1 0.5", false}}) {
        SCOPED_TRACE(line);
        label->gameObject().transform().setPosition({1, 2, 3});
        EXPECT_EQ(run(std::string("expect field ") + line + "\n"),
                  passes ? ScenarioResult::Passed : ScenarioResult::Failed)
            << err.str();
        // A failure has to come from the comparison; a line that could not be read would also
        // fail, but without these words.
        if (!passes) {
            EXPECT_NE(err.str().find("not within"), std::string::npos) << err.str();
        }
    }
}

TEST_F(ScenarioRunnerTest, ASetOrCompareThatCannotBeDoneSaysWhy) {
    struct Case {
        const char* script;
        const char* says;
    };
    // Most cases refuse a write, for an unknown name, a read-only field or a value of the wrong
    // kind; the others refuse a comparison. An integer field takes no 2.5, rather than rounding
    // it, and a vector of three takes no two numbers.
    for (auto [script, says] : {
             Case{"set Title Label.speed 1\n", "no field \"speed\" on Label"},
             Case{"set Title speed 1\n", "no field \"speed\" on Title"},
             Case{"set @Label gameObject 1\n", "needs a field after it"},
             Case{"set Title activeInHierarchy false\n", "read-only"},
             Case{"set @Label backPresses 2.5\n", "is an integer; \"2.5\" is not one"},
             Case{"set @Label aim [1, 2]\n", "[x, y, z]"},
             Case{"set @Label gameObject.active maybe\n", "true or false"},
             Case{"set @Label target Twin\n", "2 objects are named \"Twin\""},
             Case{"set Title position.w 1\n", "only a vector's .x"},
             Case{"set @Nothing total 1\n", "no component type \"Nothing\""},
             Case{"expect field Title position.q = 1\n", "\"q\" is not a part"},
             Case{"expect field Title position = [0, 0]\n", "compare with 3 numbers"},
             Case{"expect field @Label text ~ 1\n", "compares numbers and vectors"},
             Case{"expect field @Label aim ~ 1\n", "compare with 3 number(s)"},
             Case{"expect field Title position.x ~ 0.5 0.1\n", "saw 0, not within 0.1 of 0.5"},
         }) {
        SCOPED_TRACE(script);
        EXPECT_EQ(run(script), ScenarioResult::Failed);
        EXPECT_NE(err.str().find(says), std::string::npos) << err.str();
    }
    // A refused set must leave its field untouched. These three were the targets of the bad
    // integer, the short vector and the ambiguous name.
    EXPECT_EQ(label->backPresses, 0);
    EXPECT_EQ(label->aim, glm::vec3(0.0f));
    EXPECT_FALSE(label->target);
}

TEST_F(ScenarioRunnerTest, WaitLetsRealTimePassWhileTheGameIsPaused) {
    // With the scale at 0 game time stands still, so a wait measured in game time would never end.
    // Real time still moves 0.02 a frame and reaches 0.5 after 25 frames.
    engine.time().setTimeScale(0.0f);
    EXPECT_EQ(run("wait 0.5\n"), ScenarioResult::Passed);
    EXPECT_NEAR(engine.time().unscaledTime(), 0.5, 1e-4);
    EXPECT_EQ(engine.time().time(), 0.0);
}

}  // namespace
}  // namespace moto
