// The recording host and the Host module: the call log, answers when told, messages that go nowhere.
#include "host/HostReceiver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace moto::test {
namespace {

using Calls = std::vector<std::string>;

// Checks the Host module with a RecordingHost in place of a real platform. Calls made through Host
// land in the recorder's log, and answers or hand-queued messages travel back to the receiver
// during a tick. The recorder answers nothing until a test tells it to.
class RecordingHostTest : public testing::Test {
protected:
    // The recorder is borrowed from the Host that owns it, so it must not be used once setChannel
    // has replaced it.
    RecordingHostTest() {
        auto owned = std::make_unique<RecordingHost>();
        recorder = owned.get();
        host = std::make_unique<Host>(engine, std::move(owned));
    }

    Engine engine;
    std::unique_ptr<Host> host;
    RecordingHost* recorder = nullptr;
    HostReceiver& receiver = HostReceiver::addTo(engine);
};

TEST_F(RecordingHostTest, KeepsEveryCallInOrderUntilCleared) {
    // Building a Host is enough to make it the current one.
    EXPECT_EQ(Host::current(), host.get());
    ASSERT_TRUE(host->call("GameVideo1", {"1"}));
    ASSERT_TRUE(host->call("ChaPing"));
    ASSERT_TRUE(host->call("GameVideo1", {"3"}));
    const HostCallLog& log = recorder->callLog();
    EXPECT_EQ(log.calls(),
              (std::vector<HostCallRecord>{{"GameVideo1", {"1"}}, {"ChaPing", {}}, {"GameVideo1", {"3"}}}));
    EXPECT_EQ(log.count("GameVideo1"), 2u);
    EXPECT_EQ(log.describe(), "GameVideo1 1, ChaPing, GameVideo1 3");
    // log refers to the recorder's own log, so it shows the clearing at once.
    recorder->callLog().clear();
    EXPECT_EQ(log.describe(), "no host calls");
}

TEST_F(RecordingHostTest, AnswersOnlyWhatItWasToldTo) {
    ASSERT_TRUE(host->call("GameVideo1", {"1"}));
    ASSERT_TRUE(host->call("Version"));
    engine.tick(0.02f);
    EXPECT_TRUE(receiver.deliveries.empty());

    // Turning answers on does not reach back: the first video and Version requests stay
    // unanswered, and only "2" arrives.
    recorder->answerVideos(true);
    recorder->answerVersion("Oppo");
    ASSERT_TRUE(host->call("GameVideo1", {"2"}));
    ASSERT_TRUE(host->call("Version"));
    ASSERT_TRUE(host->call("ChaPing"));
    engine.tick(0.02f);
    engine.tick(0.02f);
    EXPECT_EQ(receiver.texts("AdSuccessCallBack"), Calls{"2"});
    EXPECT_EQ(receiver.texts("SetVersion"), Calls{"Oppo"});
    // The total of two shows that ChaPing brought no answer.
    EXPECT_EQ(receiver.deliveries.size(), 2u);
}

TEST_F(RecordingHostTest, AMissingHostFailsTheCallWithOneErrorLineAndStillLogsIt) {
    recorder->setAvailable(false);
    LogCapture log;
    EXPECT_FALSE(host->available());
    EXPECT_FALSE(host->call("ChaPing"));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_EQ(recorder->callLog().count("ChaPing"), 1u);

    host->setChannel(nullptr);
    EXPECT_FALSE(host->call("ChaPing"));
    // The count runs on from the first failure, so the call without a channel added one line.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    engine.tick(0.02f);  // no channel, no crash
}

// The good message is queued last on purpose: it arrives only if the two bad ones are reported,
// one line each, and passed over without ending the delivery.
TEST_F(RecordingHostTest, AMessageToAnUnknownObjectOrOperationIsAnErrorLineAndTheRestArrive) {
    recorder->queueMessage("Nobody", "AdSuccessCallBack", "1");
    recorder->queueMessage("AndroidObj", "NoSuchOperation", "1");
    recorder->queueMessage("AndroidObj", "AdSuccessCallBack", "4");
    LogCapture log;
    engine.tick(0.02f);
    EXPECT_EQ(log.count(LogLevel::Error), 2) << log.all();
    EXPECT_EQ(receiver.texts("AdSuccessCallBack"), Calls{"4"});
}

}  // namespace
}  // namespace moto::test
