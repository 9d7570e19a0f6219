// The HTTPS client against real local servers: success, statuses, TLS faults, size cap, time-out.
#include "net/TlsWorld.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace moto::test {
namespace {

using Behaviour = TlsTestServer::Behaviour;
using Clock = std::chrono::steady_clock;

// Runs the client against live local servers and checks what each request ends with: outcome,
// status, body, error text, time taken and number of requests sent. A request gets its result only
// while frames are ticked, so fetch() asks and then ticks the engine until the operation is done,
// and tests that watch the waiting itself tick by hand. The servers come from one TlsWorld shared
// by the tests, so the behaviour set on them and their request counts carry over from one test to
// the next. Each test therefore sets what it needs and compares counts with one taken beforehand.
// The engine is declared before the client, which is built on it and must be destroyed first.
class HttpClientTest : public testing::Test {
protected:
    HttpClientTest() : world(TlsWorld::shared()), client(engine, {world.authority->caFile().string()}) {}

    /// Ticks frames until the request has finished; the reply and the wall time it took.
    HttpReply fetch(const std::string& url, double* seconds = nullptr) {
        // The ten seconds are wall time, while the 0.02 handed to tick() is a fixed step that does
        // not follow the clock. The short sleep leaves the processor to the client and the server
        // between frames.
        const auto start = Clock::now();
        auto operation = client.get({url});
        while (!operation->isDone() && Clock::now() - start < std::chrono::seconds(10)) {
            engine.tick(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (seconds) *seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Does not end the test on failure: a request still unfinished after ten seconds is
        // reported with its address, and its reply is returned as it stands.
        EXPECT_TRUE(operation->isDone()) << url;
        return operation->reply();
    }

    TlsWorld& world;
    Engine engine;
    HttpClient client;
};

TEST_F(HttpClientTest, EveryFaultIsAnErrorAndOnlyAWholeTwoHundredIsASuccess) {
    struct Case {
        const char* name;
        TlsTestServer* server;
        Behaviour behaviour;
        // Used only with Behaviour::Reply; the other behaviours decide their own answer, so their
        // rows hold 0.
        int status;
        HttpOutcome outcome;
        const char* errorHas;
    };
    const std::string exactlyTheCap(64 * 1024, ' ');
    for (const Case& c : {
             Case{"a good reply", world.good.get(), Behaviour::Reply, 200, HttpOutcome::Success, ""},
             Case{"a 500 status", world.good.get(), Behaviour::Reply, 500, HttpOutcome::HttpError,
                  "HTTP 500"},
             Case{"a redirect", world.good.get(), Behaviour::Redirect, 0, HttpOutcome::HttpError,
                  "not followed"},
             Case{"a 10 MB reply", world.good.get(), Behaviour::Huge, 0, HttpOutcome::NetworkError,
                  "larger than"},
             Case{"a 10 MB reply in chunks", world.good.get(), Behaviour::HugeChunked, 0,
                  HttpOutcome::NetworkError, "larger than"},
             Case{"a truncated body", world.good.get(), Behaviour::Truncated, 0, HttpOutcome::NetworkError,
                  ""},
             Case{"a self-signed certificate", world.selfSigned.get(), Behaviour::Reply, 200,
                  HttpOutcome::NetworkError, ""},
             Case{"a certificate for another host", world.wrongHost.get(), Behaviour::Reply, 200,
                  HttpOutcome::NetworkError, ""},
             Case{"an expired certificate", world.expired.get(), Behaviour::Reply, 200,
                  HttpOutcome::NetworkError, ""},
             Case{"plain HTTP on the HTTPS port", world.plain.get(), Behaviour::Reply, 200,
                  HttpOutcome::NetworkError, ""},
         }) {
        SCOPED_TRACE(c.name);
        // Set for each row, since several rows in a succession use the same server and would
        // otherwise meet the fault of the row before.
        c.server->behave(c.behaviour);
        if (c.behaviour == Behaviour::Reply) c.server->reply(c.status, R"({"code":"0"})");
        const HttpReply reply = fetch(c.server->endpoint() + "/getIp");
        EXPECT_EQ(reply.outcome, c.outcome) << reply.error;
        EXPECT_NE(reply.error.find(c.errorHas), std::string::npos) << reply.error;
        if (c.outcome == HttpOutcome::Success) {
            EXPECT_EQ(reply.body, R"({"code":"0"})");
        }
        // Part of a body is not handed on: of the truncated reply 100 bytes were sent, yet the
        // caller gets none.
        if (c.outcome == HttpOutcome::NetworkError) {
            EXPECT_TRUE(reply.body.empty());
        }
    }
}

TEST_F(HttpClientTest, TheCapIsTheLargestReplyAccepted) {
    // 64 * 1024 is 65536 bytes, which still passes; 65537 fails as a whole and leaves an empty
    // body, not one cut to 65536.
    for (auto [size, ok] : {std::pair{64u * 1024u, true}, std::pair{64u * 1024u + 1u, false}}) {
        SCOPED_TRACE(size);
        world.good->reply(200, std::string(size, ' '));
        const HttpReply reply = fetch(world.good->endpoint() + "/getIp");
        EXPECT_EQ(reply.ok(), ok) << reply.error;
        EXPECT_EQ(reply.body.size(), ok ? size : 0u);
    }
}

TEST_F(HttpClientTest, RedirectsAreNotFollowed) {
    world.good->behave(Behaviour::Redirect);
    const int before = world.good->requests();
    const HttpReply reply = fetch(world.good->endpoint() + "/getIp");
    EXPECT_EQ(reply.status, 302);
    // The redirect points back to this same server, so following it would have raised the count by
    // two.
    EXPECT_EQ(world.good->requests(), before + 1);
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOutAfterTwoSeconds) {
    world.good->behave(Behaviour::Silent);
    double seconds = 0.0;
    const HttpReply reply = fetch(world.good->endpoint() + "/getIp", &seconds);
    // Put back at once, because the server is shared and would stay silent for later users.
    world.good->behave(Behaviour::Reply);
    EXPECT_EQ(reply.outcome, HttpOutcome::NetworkError);
    EXPECT_TRUE(reply.timedOut) << reply.error;
    // Slightly under two seconds, to leave room for timer rounding. The upper bound below stays
    // under the ten seconds at which fetch() gives up by itself.
    EXPECT_GE(seconds, 1.9);
    // Only that it ends long before the server would (never): a slow machine may take its time.
    EXPECT_LT(seconds, 9.0);
}

TEST_F(HttpClientTest, AddressesOtherThanHttpsNeverLeaveTheGame) {
    const int before = world.plain->requests();
    // The first address is built by hand because endpoint() says https even for the plain server.
    // That server really listens, so a request that slipped out would show in its count.
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(world.plain->port()) + "/getIp",
                                   std::string("ftp://127.0.0.1/getIp"), std::string("127.0.0.1/getIp"),
                                   std::string("https://"), std::string()}) {
        SCOPED_TRACE(url);
        const HttpReply reply = fetch(url);
        EXPECT_EQ(reply.outcome, HttpOutcome::NetworkError);
        // rfind from position 0 matches only at the very start, so this asks for a prefix.
        EXPECT_EQ(reply.error.rfind("refused: ", 0), 0u) << reply.error;
    }
    EXPECT_EQ(world.plain->requests(), before);
}

TEST_F(HttpClientTest, TheReplyArrivesOnTheMainThreadAtTheStartOfAFrame) {
    world.good->reply(200, "{}");
    auto operation = client.get({world.good->endpoint() + "/getIp"});
    // However long the worker takes, nothing changes until a frame begins.
    while (client.pending() > 0 && !operation->isDone()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Checked after the sleep and before the tick: the worker has had 20 ms, but only the tick
        // may finish the operation.
        EXPECT_FALSE(operation->isDone());
        engine.tick(0.02f);
    }
    EXPECT_TRUE(operation->isDone());
}

// Linux reports the count as "Threads:", a tab and the number; substr(8) drops the label and stoi
// skips the tab. Gives -1 when no such line can be read.
int threadsOfThisProcess() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    }
    return -1;
}

TEST_F(HttpClientTest, ABurstOfRequestsIsServedInTurnByOneWorker) {
    world.good->reply(200, "{}");
    fetch(world.good->endpoint() + "/getIp");  // the server's own threads are all up after one
    const int before = world.good->requests();
    const int threadsBefore = threadsOfThisProcess();
    std::vector<std::shared_ptr<const HttpOperation>> operations;
    // The operations are kept because a request whose handle has been dropped may never be sent.
    for (int i = 0; i < 60; ++i) operations.push_back(client.get({world.good->endpoint() + "/getIp"}));
    int mostThreads = threadsBefore;
    // With at least 1 ms a frame the bound allows some 20 seconds or more, so a stuck queue ends
    // in a failed check and not in an endless loop.
    for (int frame = 0; frame < 20000 && client.pending() > 0; ++frame) {
        mostThreads = std::max(mostThreads, threadsOfThisProcess());
        engine.tick(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const auto& operation : operations) {
        ASSERT_TRUE(operation->isDone());
        EXPECT_EQ(operation->reply().outcome, HttpOutcome::Success) << operation->reply().error;
    }
    // Exactly 60 more: none was merged with another, repeated or lost.
    EXPECT_EQ(world.good->requests(), before + 60);
    // One worker, and at most a resolver thread of libcurl's beside it.
    EXPECT_LE(mostThreads - threadsBefore, 2);
}

TEST_F(HttpClientTest, ARequestNobodyWaitsForAnyMoreIsNotSent) {
    world.good->reply(200, "{}");
    const int before = world.good->requests();
    // The handle is thrown away at once, which tells the client that nobody waits for the reply.
    for (int i = 0; i < 50; ++i) (void)client.get({world.good->endpoint() + "/getIp"});
    // Asked last and kept, so once it is done the 50 before it have had their turn.
    auto last = client.get({world.good->endpoint() + "/getIp"});
    for (int frame = 0; frame < 20000 && !last->isDone(); ++frame) {
        engine.tick(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(last->isDone());
    EXPECT_EQ(last->reply().outcome, HttpOutcome::Success);
    // The first may already be on its way when its caller lets go; the rest never leave.
    EXPECT_LE(world.good->requests() - before, 2);
    EXPECT_EQ(client.pending(), 0u);
}

TEST(HttpClientShutdown, ARequestStillRunningIsCutOffWhenTheClientGoes) {
    TlsWorld& world = TlsWorld::shared();
    world.good->behave(Behaviour::Silent);
    // Declared outside the block so that it outlives the client and can be read afterwards.
    std::shared_ptr<const HttpOperation> operation;
    const auto start = Clock::now();
    {
        Engine engine;
        HttpClient client(engine, {world.authority->caFile().string()});
        // The longer limit of ten seconds matters: with the usual two, a plain time-out would also
        // pass the check at the end.
        operation = client.get({world.good->endpoint() + "/getIp", 10.0f});
        // Asked before the first frame, the request leaves as the second begins.
        for (int frame = 0; frame < 2; ++frame) engine.tick(0.02f);
        // Gives the request time to reach the silent server, so that it is under way when the
        // block ends and the client is destroyed before its engine.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    world.good->behave(Behaviour::Reply);
    // No frame runs after the block, so the client must have finished the operation while it was
    // being destroyed.
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(operation->reply().outcome, HttpOutcome::NetworkError);
    // Well before the request's own ten seconds: the client cut it off rather than waited.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 9.0);
}

}  // namespace
}  // namespace moto::test
