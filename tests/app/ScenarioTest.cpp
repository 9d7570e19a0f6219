// Scenario scripts: what a malformed script gets, and how steps see and drive the game.
#include "platform/app/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <sstream>

namespace moto {
namespace {

TEST(ScenarioScript, AMalformedLineIsRefusedWithItsLineNumber) {
    struct Case {
        const char* line;
        const char* why;
    };
    for (auto [line, why] :
         {Case{"wait soon", "seconds"}, Case{"wait -1", "seconds"}, Case{"frames 1.5", "count"},
          Case{"key hold W", "down, up or press"}, Case{"tap", "argument"},
          Case{"expect field A b ~ 1", "comparison"}, Case{"expect active A maybe", "true or false"},
          Case{"expect colour A red", "unknown expectation"}, Case{"jump 3", "unknown step"},
          Case{"set-pref int TotalCash lots", "integer"}, Case{"set-pref bool x 1", "int, float"},
          Case{"expect text A \"open", "not closed"}, Case{"dump everything", "prefs, scene"}}) {
        SCOPED_TRACE(line);
        std::string error;
        const std::string text = std::string("# a comment\n\nframes 1\n") + line + "\n";
        EXPECT_FALSE(ScenarioScript::parse(text, "s.scenario", error));
        EXPECT_NE(error.find("s.scenario:4:"), std::string::npos) << error;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

TEST(ScenarioScript, QuotedWordsKeepTheirSpaces) {
    std::string error;
    auto script = ScenarioScript::parse("expect text Title \"金币不足！ now\"\n", "s", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(ScenarioScript::rest(script->steps()[0], 2), "金币不足！ now");
}

// A label that counts frames and back-key presses, like a small game component.
struct Label : Component {
    std::string text = "0";
    int backPresses = 0;
    int wPresses = 0;
    void onFrameStep() override {
        Input* input = Input::current();
        if (input->backKeyDown()) ++backPresses;
        if (input->getKeyDown("w")) ++wPresses;
    }
    void SetText(const std::string& t) { text = t; }
};

class ScenarioRunnerTest : public testing::Test {
protected:
    ScenarioRunnerTest() : input(engine), runner(engine, input, store, 0.02f) {
        Registry::global()
            .add<Label>("Label")
            .field("text", &Label::text)
            .field("backPresses", &Label::backPresses)
            .field("wPresses", &Label::wPresses)
            .op("SetText", &Label::SetText);
        label = engine.createObject("Title").addComponent<Label>();
        engine.createObject("Twin");
        engine.createObject("Twin");
    }

    ScenarioResult run(const std::string& text) {
        std::string error;
        auto script = ScenarioScript::parse(text, "t.scenario", error);
        EXPECT_TRUE(script) << error;
        out.str("");
        err.str("");
        return script ? runner.run(*script, out, err) : ScenarioResult::Failed;
    }

    Engine engine;
    Input input;
    PreferenceStore store;
    ScenarioRunner runner;
    Label* label = nullptr;
    std::ostringstream out;
    std::ostringstream err;
};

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
    EXPECT_EQ(engine.time().frameCount(), 0u);  // the first script's "frames 1" never ran
}

TEST_F(ScenarioRunnerTest, WaitLetsRealTimePassWhileTheGameIsPaused) {
    engine.time().setTimeScale(0.0f);
    EXPECT_EQ(run("wait 0.5\n"), ScenarioResult::Passed);
    EXPECT_NEAR(engine.time().unscaledTime(), 0.5, 1e-4);
    EXPECT_EQ(engine.time().time(), 0.0);
}

}  // namespace
}  // namespace moto
