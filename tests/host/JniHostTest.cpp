// The JNI host against a real Java VM: the reward path end to end, text across the bridge, failures.
#include "host/HostReceiver.h"
#include "host/JavaTestPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/host/JniHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <thread>

namespace moto::test {
namespace {

using Calls = std::vector<std::string>;

// Tests JniHost against the embedded Java VM, with the Java test player as the activity and the
// test bridge as the way back. Calls go out through reflection-like lookups by name, and finish()
// returns what Java saw. Messages from Java are held until the next engine tick, where the
// receiver notes them. Most tests therefore go in the order call, finish, tick, check.
JniHostSettings testSettings() {
    JniHostSettings s;
    s.playerClass = JavaTestPlayer::className;
    s.bridgeClass = JavaTestPlayer::bridgeName;
    return s;
}

class JniHostTest : public testing::Test {
protected:
    // Later steps need the VM, so a failed start ends the set-up here, before the Java player is
    // touched.
    void SetUp() override {
        ASSERT_NE(javaVm(), nullptr) << "the Java VM did not start";
        JavaTestPlayer::start(true);
    }
    void TearDown() override {
        JavaTestPlayer::stop();
        // Waits for answering threads that are still running and takes the remaining calls, so
        // neither reaches the next test.
        JavaTestPlayer::finish();
    }

    // The fixture's engine and receiver outlive the hosts, which are locals of the test bodies.
    Engine engine;
    HostReceiver& receiver = HostReceiver::addTo(engine);
};

TEST_F(JniHostTest, RewardArrivesOnceOnTheMainThreadAtTheStartOfTheNextFrame) {
    Host host(engine, std::make_unique<JniHost>(javaVm(), testSettings()));
    engine.tick(0.02f);
    ASSERT_TRUE(host.available());

    ASSERT_TRUE(host.call("GameVideo1", {"1"}));
    // The Java host has answered from its own thread by the time this returns.
    EXPECT_EQ(JavaTestPlayer::finish(), Calls{"GameVideo1 1"});
    EXPECT_TRUE(receiver.deliveries.empty()) << "delivered outside the frame";

    // Both values are taken just before the tick that delivers. If they are 1 and 1, the delivery
    // must also note 1 and 1: it comes before the clock advances and before the frame steps run.
    const std::uint64_t framesBefore = engine.time().frameCount();
    const int stepsBefore = receiver.frameSteps;
    engine.tick(0.02f);
    ASSERT_EQ(receiver.deliveries.size(), 1u);
    const HostReceiver::Delivery& d = receiver.deliveries[0];
    EXPECT_EQ(d.operation, "AdSuccessCallBack");
    EXPECT_EQ(d.text, "1");
    EXPECT_EQ(d.thread, std::this_thread::get_id());
    EXPECT_EQ(d.frameCount, framesBefore) << "not among the frame's platform events";
    EXPECT_EQ(d.frameSteps, stepsBefore) << "after the frame steps";

    // Two idle frames show that a delivered message is not sent again.
    engine.tick(0.02f);
    engine.tick(0.02f);
    EXPECT_EQ(receiver.deliveries.size(), 1u);
    EXPECT_EQ(host.channel()->callLog().describe(), "GameVideo1 1");
}

TEST_F(JniHostTest, TextCrossesTheBridgeUnchangedBothWays) {
    Host host(engine, std::make_unique<JniHost>(javaVm(), testSettings()));
    // Outside the basic plane, JNI's own modified UTF-8 differs from UTF-8.
    const std::u32string points = U"视频 🎬 \"x\"";
    const std::string text = "视频 🎬 \"x\"";
    // The Java side reports Echo's argument as code points in hex, which shows damage that printed
    // text could hide. The string built here is "Echo 89c6 9891 20 1f3ac 20 22 78 22"; the film
    // sign must count as one point, not as the pair d83c dfac.
    std::string seen = "Echo";
    for (char32_t p : points) {
        // Sixteen bytes are enough: a space, at most eight hex digits and the closing zero need
        // ten.
        char hex[16];
        std::snprintf(hex, sizeof hex, " %x", static_cast<unsigned>(p));
        seen += hex;
    }

    ASSERT_TRUE(host.call("Echo", {text}));
    ASSERT_TRUE(host.call("Pair", {"a", "b"}));
    ASSERT_TRUE(host.call("Version"));  // answers from inside the call
    EXPECT_EQ(JavaTestPlayer::finish(), (Calls{seen, "Pair a b", "Version"}));
    // Even the answer sent from inside the Version call waits for the tick.
    EXPECT_TRUE(receiver.deliveries.empty());

    engine.tick(0.02f);
    EXPECT_EQ(receiver.texts("Echo"), Calls{text});
    EXPECT_EQ(receiver.texts("SetVersion"), Calls{"Vivo"});
}

TEST_F(JniHostTest, TheActivityIsReadAtEachCall) {
    JniHost host(javaVm(), testSettings());
    // The host is already built when the activity goes away, so a cached activity would make the
    // checks below fail.
    JavaTestPlayer::stop();
    LogCapture log;
    EXPECT_FALSE(host.available());
    EXPECT_FALSE(host.call("ChaPing"));
    // The available() check and the failed call leave one error line between them.
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("currentActivity is null")) << log.all();

    JavaTestPlayer::start(false);
    // The same host object works again once an activity is back; it need not be rebuilt.
    EXPECT_TRUE(host.available());
    EXPECT_TRUE(host.call("ChaPing"));
    EXPECT_EQ(JavaTestPlayer::finish(), Calls{"ChaPing"});
}

TEST_F(JniHostTest, WhatIsMissingOrFailsIsOneErrorLineAndNoCrash) {
    struct Case {
        const char* what;
        std::string playerClass;
        std::string field;
        std::string bridge;
        std::string method;
        Calls args;
        bool callWorks;
        const char* logged;
    };
    const std::string player = JavaTestPlayer::className;
    const std::string bridge = JavaTestPlayer::bridgeName;
    const std::string field = "currentActivity";
    // Each row departs from a working set-up in one place. The two bridge rows still expect the
    // call to work, because the bridge carries only messages from Java to the game. The last row
    // names the player class as the bridge: it exists but lacks the native method.
    const Case cases[] = {
        {"no player class",
         "com.motostunt.test.Nobody",
         field,
         bridge,
         "ChaPing",
         {},
         false,
         "no player class com.motostunt.test.Nobody"},
        {"no such field", player, "activity", bridge, "ChaPing", {}, false, "no public field activity"},
        {"field not static", player, "instanceActivity", bridge, "ChaPing", {}, false, "is not static"},
        {"no such method", player, field, bridge, "Missing", {}, false, "has no method void Missing()V"},
        {"wrong argument count",
         player,
         field,
         bridge,
         "ChaPing",
         {"1"},
         false,
         "has no method void ChaPing(Ljava/lang/String;)V"},
        {"not a method name", player, field, bridge, "Cha Ping", {}, false, "not a Java method name"},
        {"the host throws", player, field, bridge, "Crash", {}, false, "the host fell over"},
        {"no bridge class",
         player,
         field,
         "com.motostunt.test.NoBridge",
         "ChaPing",
         {},
         true,
         "no bridge class com.motostunt.test.NoBridge"},
        {"no native method on the bridge",
         player,
         field,
         player,
         "ChaPing",
         {},
         true,
         "declares no static native void sendMessage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JniHostSettings settings = testSettings();
        settings.playerClass = c.playerClass;
        settings.activityField = c.field;
        settings.bridgeClass = c.bridge;
        // The capture opens before the host is built and is read after it is destroyed, so lines
        // logged at either end are counted too.
        LogCapture log;
        {
            JniHost host(javaVm(), settings);
            EXPECT_EQ(host.call(c.method, c.args), c.callWorks);
            // A failed call is still entered in the call log.
            EXPECT_EQ(host.callLog().count(c.method), 1u);
        }
        EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
        EXPECT_TRUE(log.contains(c.logged)) << log.all();
        EXPECT_FALSE(javaEnv()->ExceptionCheck()) << "a Java exception was left pending";
        // A call that failed never reached the Java host. Expecting one call in both bridge rows
        // also relies on finish() emptying the list each time.
        EXPECT_EQ(JavaTestPlayer::finish().size(), c.callWorks ? 1u : 0u);
    }

    // Without a VM the host can still be built and asked; the call fails with one error line.
    LogCapture log;
    JniHost withoutVm(nullptr, testSettings());
    EXPECT_FALSE(withoutVm.available());
    EXPECT_FALSE(withoutVm.call("ChaPing"));
    EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
}

TEST_F(JniHostTest, MessagesAfterTheHostIsGoneAreRefusedInJava) {
    {
        Host host(engine, std::make_unique<JniHost>(javaVm(), testSettings()));
        ASSERT_TRUE(host.call("ChaPing"));
        // An empty result means the bridge accepted the message. It is only queued until the tick.
        EXPECT_EQ(JavaTestPlayer::sendThroughBridge("AndroidObj", "Echo", "while here"), "");
        engine.tick(0.02f);
        EXPECT_EQ(receiver.texts("Echo"), Calls{"while here"});
    }
    // With the host gone, the sender gets a Java exception instead of a message lost in silence.
    // The receiver still exists, so the tick below would show a late delivery.
    EXPECT_EQ(JavaTestPlayer::sendThroughBridge("AndroidObj", "Echo", "too late"),
              "java.lang.IllegalStateException");
    engine.tick(0.02f);
    EXPECT_EQ(receiver.texts("Echo"), Calls{"while here"});
}

}  // namespace
}  // namespace moto::test
