// The host bridge: requests by method name, the reward table and the host's success messages.
#include "ads/AdManager.h"
#include "ads/AdsTypes.h"
#include "ads/AndroidTool.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/host/Host.h"
#include "platform/host/HostContract.h"
#include "platform/host/RecordingHost.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <map>

namespace moto {
namespace {

// Drives the AndroidTool bridge in an engine and checks both directions of its traffic: the calls
// it makes to the host, read back from a recording channel, and the success messages that come in.
// A request puts its callback in a slot of `actions` under a code, and a later message with that
// code as its text runs it. Tests that wait do so by ticking the engine, since delays run on game
// time.
class AndroidToolTest : public testing::Test {
protected:
    AndroidToolTest() {
        registerAdsTypes(Registry::global());
        auto channel = std::make_unique<RecordingHost>();
        // Taken before the move below: the Host owns the channel from then on, so this pointer is
        // good only as long as `host` lives.
        recorder = channel.get();
        host = std::make_unique<Host>(engine, std::move(channel));
        PreferenceStore::setShared(&store);
    }
    ~AndroidToolTest() override {
        // The members are destroyed after this body, so the shutdown still finds the host and the
        // store alive; only then is the shared pointer, which would outlive the store, cleared.
        engine.shutdown();
        PreferenceStore::setShared(nullptr);
    }

    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const auto& c : recorder->callLog().calls()) out.push_back(c.method);
        return out;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(0.02f);
    }

    Engine engine;
    PreferenceStore store;
    RecordingHost* recorder = nullptr;
    std::unique_ptr<Host> host;
};

TEST_F(AndroidToolTest, SingleMakesOneKeptBridgeNamedForTheHost) {
    AndroidTool& tool = AndroidTool::single();
    EXPECT_EQ(&AndroidTool::single(), &tool);
    EXPECT_EQ(tool.gameObject().name(), "AndroidObj");
    EXPECT_EQ(tool.gameObject().sceneId(), 0);
    EXPECT_EQ(tool.actions.size(), 7u);
    EXPECT_TRUE(tool.ShieldAddress);
    EXPECT_FALSE(tool.TestMode);
}

// The Java side is checked against the contract's table of calls; this keeps the table to what
// the game really calls, with the same number of texts.
TEST_F(AndroidToolTest, EveryHostCallOfTheGameIsInTheContractTableAndNoOtherIs) {
    AndroidTool& tool = AndroidTool::single();
    tool.ShieldAddress = false;
    tool.Ad1Func(1);
    tool.Native();
    tool.ShowBanner();
    tool.Ad3Func();
    tool.KeFu();
    tool.MoreGame();
    tool.QuitGame();
    tool.YinSiButton();
    tool.ExitCallBack();
    tool.TimerAD();
    tool.DeleteAllAD();
    tool.IniVersion();
    AdManager::ShowAndroidBanner();
    AdManager::ShowAndroidNative();
    AdManager::ShowAndroidKeFu();
    AdManager::ShowAndroidMoreGame();
    AdManager::ShowAndroidPrivacy();
    AdManager::AndroidQuitGame();
    AdManager::ShowAndroidVideo("2");

    std::map<std::string, std::size_t> table;
    for (const auto& call : hostcontract::activityCalls)
        table[std::string(call.method)] = static_cast<std::size_t>(call.textArguments);
    std::map<std::string, std::size_t> made;
    for (const auto& c : recorder->callLog().calls()) {
        SCOPED_TRACE(c.method);
        // Has to stop the test here: the next line uses operator[], which would add an unknown
        // name to `table` with a count of 0.
        ASSERT_TRUE(table.count(c.method)) << "a call the Java side is not checked for";
        EXPECT_EQ(c.args.size(), table[c.method]);
        made[c.method] = c.args.size();
    }
    // The loop catches a call without a row; comparing the whole maps also catches a row without a
    // call. Repeated calls fold into one key, so a method reached through both the bridge and
    // AdManager counts once.
    EXPECT_EQ(made, table) << "the table lists a call the game never makes";
}

TEST_F(AndroidToolTest, TheRewardRunsOnlyWhenTheHostReportsTheVideoWatched) {
    AndroidTool& tool = AndroidTool::single();
    int coins = 0;
    tool.CallAdEvent(AndroidToolEnum::VideoClick, AdCallBack([&] { coins += 500; }));
    ASSERT_EQ(recorder->callLog().calls().size(), 1u);
    EXPECT_EQ(recorder->callLog().calls()[0].method, "GameVideo1");
    EXPECT_EQ(recorder->callLog().calls()[0].args, std::vector<std::string>{"1"});
    frames(3);
    EXPECT_EQ(coins, 0);  // not watched: nothing, no time-out
    // Both messages wait in the queue until the single frame below delivers them; each runs the
    // callback in slot 1, so 500 + 500 makes 1000.
    recorder->queueMessage("AndroidObj", "AdSuccessCallBack", "1");
    recorder->queueMessage("AndroidObj", "AdSuccessCallBack", "1");
    frames(1);
    EXPECT_EQ(coins, 1000);  // the entry stays: two messages grant twice
}

// CallAdEvent overwrites the slot, while += adds to it. Slot 2 runs b, then b and c in the order
// added, then b alone, so `granted` grows from "b" to "bbc" to "bbcb".
TEST_F(AndroidToolTest, ANewRequestReplacesTheCallbackOfItsCode) {
    AndroidTool& tool = AndroidTool::single();
    std::string granted;
    tool.CallAdEvent(AndroidToolEnum::whosyourdaddy, AdCallBack([&] { granted += "a"; }));
    tool.CallAdEvent(AndroidToolEnum::whosyourdaddy, AdCallBack([&] { granted += "b"; }));
    tool.AdSuccessCallBack("2");
    EXPECT_EQ(granted, "b");
    AdCallBack extra([&] { granted += "c"; });
    tool.actions[2] += extra;
    tool.AdSuccessCallBack("2");
    EXPECT_EQ(granted, "bbc");
    tool.RemoveEvent(AndroidToolEnum::whosyourdaddy, extra);
    tool.AdSuccessCallBack("2");
    EXPECT_EQ(granted, "bbcb");
}

TEST_F(AndroidToolTest, TestModeGrantsAtOnceWithoutTheHost) {
    AndroidTool& tool = AndroidTool::single();
    tool.TestMode = true;
    int runs = 0;
    tool.CallAdEvent(AndroidToolEnum::VideoClick, AdCallBack([&] { ++runs; }));
    tool.Native();
    tool.ShowBanner();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(methods().empty());
}

TEST_F(AndroidToolTest, BadSuccessTextsGrantNothingAndLogOneError) {
    AndroidTool& tool = AndroidTool::single();
    int runs = 0;
    for (int code = 0; code < 7; ++code) tool.actions[code] = AdCallBack([&] { ++runs; });
    // Codes 0 and 4 are in range but have an empty callback; the other bad texts fail as numbers
    // or lie outside 0 to 6.
    tool.actions[0] = AdCallBack();
    tool.actions[4] = AdCallBack();
    const std::string longText(100000, '7');
    for (const std::string& text :
         {std::string(""), std::string("one"), std::string("7"), std::string("-1"), std::string("1.5"),
          std::string("99999999999"), longText, std::string("\xff\xfe"), std::string("1\n2"),
          std::string("0"), std::string("4")}) {
        SCOPED_TRACE(text.substr(0, 20));
        LogCapture log;
        EXPECT_NO_THROW(engine.sendMessage("AndroidObj", "AdSuccessCallBack", text));
        EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
        EXPECT_LT(log.all().size(), 400u);  // the text is not echoed whole
    }
    LogCapture log;
    tool.AdSuccessCallBack("4");
    EXPECT_TRUE(log.contains("此委托没有数据TP"));
    // Spaces around the number are accepted. This is the only text here that reaches a filled
    // slot, so `runs` at 1 also proves that the bad texts before it ran nothing.
    tool.AdSuccessCallBack(" 3 ");
    EXPECT_EQ(runs, 1);
}

TEST_F(AndroidToolTest, AnInterstitialComesOneGameSecondLaterAndTheBannerOnlyWhenNotShielded) {
    AndroidTool& tool = AndroidTool::single();
    tool.ChaPing(1.0f);
    // At 0.02 s a frame, 49 frames are 0.98 s, just short of the 1 s delay; the fiftieth completes
    // it.
    frames(49);
    EXPECT_TRUE(methods().empty());
    frames(1);
    EXPECT_EQ(methods(), std::vector<std::string>{"ChaPing"});
    recorder->callLog().clear();
    tool.ShieldAddress = false;
    tool.Native();
    EXPECT_EQ(methods(), (std::vector<std::string>{"ChaPing", "ShowBanner"}));
    recorder->callLog().clear();
    // With the time scale at 0 the 100 frames pass 2 s of real time but no game time, so the
    // delayed request does not come due.
    engine.time().setTimeScale(0.0f);
    tool.ShowYuanSheng();
    frames(100);
    EXPECT_TRUE(methods().empty());  // the game clock stands still while paused
}

TEST_F(AndroidToolTest, HostRequestsUseTheirMethodNames) {
    AndroidTool& tool = AndroidTool::single();
    tool.Ad3Func();
    tool.KeFu();
    tool.MoreGame();
    tool.QuitGame();
    tool.YinSiButton();
    tool.ExitCallBack();
    tool.TimerAD();
    tool.DeleteAllAD();
    tool.IniVersion();
    EXPECT_EQ(methods(),
              (std::vector<std::string>{"BtnChaPing", "KeFu", "MoreGame", "QuitGame", "Hide",
                                        "QvorToAndroidExit", "TimerAD", "DeleteAllAD", "Version"}));
}

TEST_F(AndroidToolTest, TheChannelDecidesWhichPublisherButtonsShow) {
    struct Case {
        const char* version;
        bool kefu, moregame;
    };
    // The match is exact in case: "Vivo" shows the first button, while "vivo" shows neither, like
    // an empty version.
    for (auto [version, kefu, moregame] : {Case{"Vivo", true, false}, Case{"Oppo", true, true},
                                           Case{"", false, false}, Case{"vivo", false, false}}) {
        SCOPED_TRACE(version);
        GameObject& k = engine.createObject("KeFu");
        GameObject& m = engine.createObject("MoreGame");
        k.setActive(false);
        m.setActive(false);
        engine.sendMessage("AndroidObj", "SetVersion", version);
        if (!AndroidTool::single().gameObject().activeSelf()) FAIL();
        AndroidTool::single().SetVersion(version);
        EXPECT_EQ(store.getString("VersionNum"), version);
        AndroidTool::single().UpdateVersion(&k, &m);
        EXPECT_EQ(k.activeSelf(), kefu);
        EXPECT_EQ(m.activeSelf(), moregame);
    }
}

TEST_F(AndroidToolTest, ACallWithoutAHostIsAnErrorLine) {
    // Destroys the recorder along with the host, so `recorder` must not be read after this.
    host.reset();
    LogCapture log;
    AndroidTool::single().KeFu();
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace moto
