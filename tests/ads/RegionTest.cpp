// The region shield: the city-list rule, the reply record, and both lookups against real HTTPS servers.
#include "ads/AdManager1.h"
#include "ads/AdsFixture.h"
#include "ads/LocationReply.h"
#include "ads/RegionLookup.h"
#include "net/TlsWorld.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace moto::test {
namespace {

using Behaviour = TlsTestServer::Behaviour;

// Checks how a reported province and city decide the ShieldAddress flag, first in the pure steps
// (the city rule, the reply parser, the endpoint check) and then in whole lookups over TLS. A
// lookup test scripts a server, hands its endpoint and a starting flag to the manager, calls
// GetUrlText, and lets settle() run frames before it reads the flag and the log. The servers are
// shared, so a behaviour set on one lasts until it is set again. reply() pastes its two texts into
// the JSON unescaped, so they must hold no quote or backslash.
std::string reply(const std::string& province, const std::string& city) {
    return R"({"code":"200","data":{"country":"中国","province":")" + province + R"(","city":")" + city +
           R"(","ip":"203.0.113.7","server_time":"2024-05-15 12:00:00"}})";
}

TEST(RegionLookup, TheListWalkDecidesByCityAndLeavesGuangdongAlone) {
    const std::vector<std::string> bridge = AndroidTool().PinBiAddress;
    const std::vector<std::string> second = AdManager1().PinBiAddress;
    struct Case {
        const char* name;
        const std::vector<std::string>* list;
        const char* province;
        const char* city;
        bool before, after;
    };
    const std::vector<std::string> none;
    // The city has to match an entry exactly, and the province 广东省 keeps the flag whatever the
    // city. A filled list without the city clears the flag, but an empty list keeps it. Where a
    // case should change the flag, `before` is the opposite of `after`, so a rule that does
    // nothing fails: 大理市 takes true to false, 北京市 takes false to true.
    for (const Case& c : {
             Case{"Beijing on the bridge's list", &bridge, "北京市", "北京市", false, true},
             Case{"Beijing on the second list", &second, "北京市", "北京市", false, true},
             Case{"the list's last city", &bridge, "上海市", "上海市", false, true},
             Case{"Guangzhou in Guangdong, flag set", &bridge, "广东省", "广州市", true, true},
             Case{"Guangzhou in Guangdong, flag clear", &bridge, "广东省", "广州市", false, false},
             Case{"Guangdong on the second list", &second, "广东省", "深圳市", true, true},
             Case{"a city on neither list", &bridge, "云南省", "大理市", true, false},
             Case{"Shijiazhuang with 市 is not 石家庄", &second, "河北省", "石家庄市", true, false},
             Case{"Shijiazhuang as listed", &second, "河北省", "石家庄", false, true},
             Case{"the province 广东省 as a city", &second, "", "广东省", false, true},
             Case{"an empty list keeps the flag", &none, "云南省", "大理市", true, true},
             Case{"an empty reply", &bridge, "", "", true, false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RegionLookup::decide(*c.list, {c.province, c.city}, c.before), c.after);
    }
}

TEST(RegionLookup, TheReplyIsReadForItsProvinceAndCityAndTheRestIsPassedOver) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        const char* province;
        const char* city;
    };
    // `data` has to be an object and, when present, `province` and `city` have to be text. The
    // code and the other fields may be of another type or missing. A missing city or province
    // reads as empty, but null or a number in its place fails the whole reply.
    for (const Case& c : {
             Case{"a full reply", reply("云南省", "大理市"), true, "云南省", "大理市"},
             Case{"missing fields stay empty", R"({"data":{"city":"大理市"}})", true, "", "大理市"},
             Case{"a number for the code", R"({"code":200,"data":{"province":"北京市","city":"北京市"}})",
                  true, "北京市", "北京市"},
             Case{"no code at all", R"({"data":{"province":"河北省","city":"石家庄"}})", true, "河北省",
                  "石家庄"},
             Case{"an object for the code", R"({"code":{"v":1},"data":{"city":"上海市"}})", true, "",
                  "上海市"},
             Case{"numbers and null in the unread data fields",
                  R"({"code":0,"data":{"country":86,"ip":null,"server_time":1715745600,"city":"大理市"}})",
                  true, "", "大理市"},
             Case{"fields the service adds",
                  R"({"msg":["ok"],"data":{"isp":3,"city":"大理市"},"extra":true})", true, "", "大理市"},
             Case{"no data object", R"({"code":"500"})", false, "", ""},
             Case{"data is text", R"({"data":"北京市"})", false, "", ""},
             Case{"a number for the city", R"({"data":{"city":110000}})", false, "", ""},
             Case{"null for the province", R"({"data":{"province":null}})", false, "", ""},
             Case{"not JSON", "<html>502</html>", false, "", ""},
         }) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<LocationReply> parsed = LocationReply::parse(c.text, error);
        ASSERT_EQ(parsed.has_value(), c.ok) << error;
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (!parsed) continue;
        EXPECT_EQ(parsed->data.province, c.province);
        EXPECT_EQ(parsed->data.city, c.city);
    }
}

TEST(RegionLookup, OnlyAPlainHttpsHostIsAnEndpoint) {
    // One slash at the end is dropped before /getIp is added, so both forms of the host give the
    // same URL. The scheme must be lower-case https; user data, a path with a query, a line break
    // or an empty host is refused with an empty URL and an error text.
    for (auto [endpoint, url] : {
             std::pair{"https://ip.example.com", "https://ip.example.com/getIp"},
             std::pair{"https://ip.example.com/", "https://ip.example.com/getIp"},
             std::pair{"https://127.0.0.1:8443", "https://127.0.0.1:8443/getIp"},
             std::pair{"http://ip.example.com", ""},
             std::pair{"HTTPS://ip.example.com", ""},
             std::pair{"https://user:pw@ip.example.com", ""},
             std::pair{"https://ip.example.com/other?x=1", ""},
             std::pair{"https://ip.example.com\r\nHost: evil", ""},
             std::pair{"https://", ""},
         }) {
        SCOPED_TRACE(endpoint);
        std::string error;
        EXPECT_EQ(RegionLookup::urlFor(endpoint, error), url);
        EXPECT_EQ(error.empty(), *url != '\0') << error;
    }
}

class Lookup : public AdsFixture {
protected:
    // `world` is declared before `client` and so is ready when the client takes the test
    // authority's certificate from it; with that file the client accepts the good server. A
    // variable left in the environment would override the endpoints the tests set, so it is
    // removed.
    Lookup() : world(TlsWorld::shared()), client(engine, {world.authority->caFile().string()}) {
        unsetenv(RegionLookup::endpointVariable);
    }
    // The good server outlives the test, and a fault left on it would reach the next one.
    ~Lookup() override { world.good->behave(Behaviour::Reply); }

    /// Runs frames until the lookups started have all finished (wall time, as the requests run).
    void settle() {
        const auto start = std::chrono::steady_clock::now();
        // Waits for both counts because a finished request can still leave a routine that has to
        // read its result. The sleep gives the requests real time, which ticking alone does not;
        // after 10 s the wait gives up and the test's own checks report the outcome.
        do {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while ((client.pending() > 0 || engine.scheduler().routineCount() > 0) &&
                 std::chrono::steady_clock::now() - start < std::chrono::seconds(10));
        frames(1);
    }

    AdManager1& manager(const std::string& endpoint, bool flag) {
        AdManager1& m = AdManager1::instance();
        m.LocationEndpoint = endpoint;
        m.ShieldAddress = flag;
        return m;
    }

    TlsWorld& world;
    HttpClient client;
};

TEST_F(Lookup, EveryFaultWithholdsAdsAndAnUnreadableReplyKeepsTheFlag) {
    struct Case {
        const char* name;
        TlsTestServer* server;
        Behaviour behaviour;
        std::string body;  // with status 200, or 500 for that case
        bool after;        // starting from a clear flag
    };
    // This reply on its own would leave the flag clear, so where a case ends with the flag set,
    // the fault alone set it.
    const std::string elsewhere = reply("云南省", "大理市");
    // Two groups: a download that fails sets the flag, while one that succeeds with an unreadable
    // body leaves it as it was, here clear. Each case logs one error.
    for (const Case& c : {
             Case{"a 500 status", world.good.get(), Behaviour::Reply, elsewhere, true},
             Case{"a redirect", world.good.get(), Behaviour::Redirect, "", true},
             Case{"a 10 MB reply", world.good.get(), Behaviour::Huge, "", true},
             Case{"a truncated body", world.good.get(), Behaviour::Truncated, "", true},
             Case{"a self-signed certificate", world.selfSigned.get(), Behaviour::Reply, elsewhere, true},
             Case{"a wrong host name", world.wrongHost.get(), Behaviour::Reply, elsewhere, true},
             Case{"an expired certificate", world.expired.get(), Behaviour::Reply, elsewhere, true},
             Case{"plain HTTP on the HTTPS port", world.plain.get(), Behaviour::Reply, elsewhere, true},
             Case{"not JSON", world.good.get(), Behaviour::Reply, "<html>hello</html>", false},
             Case{"no data object", world.good.get(), Behaviour::Reply, R"({"code":"0"})", false},
             Case{"invalid UTF-8", world.good.get(), Behaviour::Reply,
                  "{\"data\":{\"city\":\"\xe5\x8c\x97\xff\"}}", false},
             Case{"deeply nested JSON", world.good.get(), Behaviour::Reply,
                  "{\"data\":" + std::string(5000, '[') + std::string(5000, ']') + "}", false},
             Case{"fields that are not text", world.good.get(), Behaviour::Reply, R"({"data":{"city":1}})",
                  false},
         }) {
        SCOPED_TRACE(c.name);
        c.server->behave(c.behaviour);
        if (c.behaviour == Behaviour::Reply)
            c.server->reply(std::string(c.name) == "a 500 status" ? 500 : 200, c.body);
        LogCapture log;
        AdManager1& m = manager(c.server->endpoint(), false);
        m.GetUrlText();
        settle();
        EXPECT_EQ(m.ShieldAddress, c.after);
        EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
        // A reply that cannot be read ends the routine before its last line.
        EXPECT_EQ(log.contains("当前是否白包"), c.after) << log.all();
    }
}

TEST_F(Lookup, AReadableReplyDecidesWithoutAnError) {
    for (auto [body, after] :
         {std::pair{reply("云南省", "大理市"), false}, std::pair{reply("北京市", "北京市"), true},
          // A service that numbers its status and times still clears the flag.
          std::pair{
              std::string(
                  R"({"code":200,"data":{"province":"云南省","city":"大理市","server_time":1715745600}})"),
              false}}) {
        SCOPED_TRACE(body);
        world.good->reply(200, body);
        LogCapture log;
        // Starts from the opposite of the expected flag, so an untouched flag fails.
        AdManager1& m = manager(world.good->endpoint(), !after);
        m.GetUrlText();
        settle();
        EXPECT_EQ(m.ShieldAddress, after);
        EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
    }
}

TEST_F(Lookup, TheLogLinesFollowTheReply) {
    world.good->reply(200, reply("广东省", "广州市"));
    LogCapture log;
    AdManager1& m = manager(world.good->endpoint(), true);
    m.GetUrlText();
    settle();
    EXPECT_TRUE(m.ShieldAddress);
    EXPECT_EQ(m.GetjsonText, reply("广东省", "广州市"));
    EXPECT_TRUE(log.contains("下载成功！！{\"code\":\"200\""));
    EXPECT_TRUE(log.contains("当前城市广州市"));
    EXPECT_TRUE(log.contains("当前是否白包True"));
}

TEST_F(Lookup, TheBridgeNamesAFailedDownloadAndAnHttpEndpointIsRefusedWithOneLine) {
    LogCapture log;
    bridge().ShieldAddress = false;
    bridge().LocationEndpoint = "http://127.0.0.1:" + std::to_string(world.plain->port());
    // The plain server is shared and may have served requests already, so its count is compared
    // with this value: a refused endpoint must send it nothing, though the port is open.
    const int before = world.plain->requests();
    bridge().GetUrlText();
    settle();
    EXPECT_TRUE(bridge().ShieldAddress);
    EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
    EXPECT_TRUE(log.contains("下载失败refused: "));
    EXPECT_TRUE(log.contains("当前是否白包True"));
    EXPECT_EQ(world.plain->requests(), before);
}

TEST_F(Lookup, TheEnvironmentOverridesTheEndpointSetting) {
    world.good->reply(200, reply("云南省", "大理市"));
    setenv(RegionLookup::endpointVariable, world.good->endpoint().c_str(), 1);
    // A name under .invalid does not resolve, and a failed download would leave the flag set; it
    // ends clear only if the variable's endpoint was used.
    AdManager1& m = manager("https://location.publisher.invalid", true);
    m.GetUrlText();
    settle();
    unsetenv(RegionLookup::endpointVariable);
    EXPECT_FALSE(m.ShieldAddress);
}

TEST_F(Lookup, TheTimerStartsOnlyFromACallMadeWhileTheFlagIsClear) {
    world.good->reply(200, reply("云南省", "大理市"));
    AdManager1& m = manager(world.good->endpoint(), true);
    // Both consent-scene calls come before any reply: no timer.
    m.InitData();
    m.InitData();
    settle();
    // The replies cleared the flag, but a lookup that clears it starts no timer; that takes
    // another InitData call.
    EXPECT_FALSE(m.ShieldAddress);
    EXPECT_FALSE(m.isInit);
    clearCalls();
    m.InitData();
    EXPECT_TRUE(m.isInit);
    m.InitData();  // once started, never a second timer
    settle();
    clearCalls();
    // Each 30 s of game time one interstitial, requested 1 s after the timer fires.
    seconds(61.5f);
    // The timer fires at 30 s and 60 s and the requests follow at 31 s and 61 s, both inside the
    // 61.5 s.
    EXPECT_EQ(calls("ChaPing"), 2);
    // The timer ignores both flags.
    m.ShieldAddress = true;
    clearCalls();
    seconds(30.0f);
    // The third request comes at 91 s, inside the stretch from 61.5 s to 91.5 s.
    EXPECT_EQ(calls("ChaPing"), 1);
}

TEST_F(Lookup, ALookupEndedWhileItWaitsLeavesNothingBehind) {
    world.good->behave(Behaviour::Silent);
    AdManager1& m = manager(world.good->endpoint(), false);
    m.GetUrlText();
    // Two frames let the lookup start against a server that does not answer, so the object is
    // destroyed in the middle of its wait.
    frames(2);
    engine.destroy(m.gameObject());
    frames(2);
    // The routine must end with its object: one still waiting would later write to a component
    // that is gone.
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
    EXPECT_EQ(AdManager1::_instance.get(), nullptr);
    world.good->behave(Behaviour::Reply);
}

}  // namespace
}  // namespace moto::test
