// Which addresses reach the system opener, and what the backends do with the ones that do.
#include "platform/core/Log.h"
#include "platform/core/RecordingUrlOpener.h"
#include "platform/core/UrlOpener.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace moto::test {
namespace {

// Sends addresses through UrlOpener and checks that a refused one stops before the backend. A
// RecordingUrlOpener becomes the current backend when it is built and gives up that place when it
// is destroyed, so its scope decides where opened addresses go. The two queries must agree: open
// returns true for the listed addresses exactly when refusal is empty, and a refusal is also
// logged as one warning.
TEST(UrlOpener, OnlyPlainAddressesOfTheAllowedSchemesAreHandedOn) {
    struct Case {
        std::string url;
        bool opens;
    };
    // An allowed scheme is not enough: a web address also needs "//" and a host, and mailto needs
    // something after the colon. Spaces, control bytes, non-ASCII bytes, quotes and backticks are
    // refused wherever they stand.
    const Case cases[] = {
        {"https://example.com/page?x=1#top", true},
        {"http://example.com", true},
        {"HTTPS://Example.com", true},  // schemes are case-insensitive
        {"market://details?id=com.example.game", true},
        {"mailto:team@example.com", true},
        {"", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"-https://example.com", false},  // would read as an option to the opener
        {"ht tp://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\x01", false},
        {"https://example.com/\x7f", false},
        {"https://ex\xc3\xa4mple.com", false},
        {"https://example.com/`reboot`", false},
        {"https://example.com/\"x\"", false},
        {"https:", false},
        {"https://", false},
        {"https:///path", false},
        {"https:example.com", false},
        {"mailto:", false},
        {"https://example.com/" + std::string(2100, 'a'), false},
    };
    RecordingUrlOpener recorder;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.url.substr(0, 60) << "\"");
        const std::size_t before = recorder.opened.size();
        LogCapture log;
        EXPECT_EQ(UrlOpener::open(c.url), c.opens);
        EXPECT_EQ(UrlOpener::refusal(c.url).empty(), c.opens);
        if (c.opens) {
            ASSERT_EQ(recorder.opened.size(), before + 1);
            EXPECT_EQ(recorder.opened.back(), c.url);
            EXPECT_EQ(log.count(LogLevel::Warn), 0) << log.all();
        } else {
            EXPECT_EQ(recorder.opened.size(), before) << "a refused address reached the backend";
            ASSERT_EQ(log.count(LogLevel::Warn), 1) << log.all();
            // The scan below stops one short of the end, so a closing line break does not count as
            // unprintable.
            const std::string line = log.all();
            // The warning is one line of printable text, whatever the address held.
            EXPECT_TRUE(std::none_of(line.begin(), line.end() - 1, [](char ch) {
                return static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f;
            })) << line;
            // The address with 2100 letters in its path must therefore be shortened in the
            // warning.
            EXPECT_LT(line.size(), 400u);
        }
    }
}

TEST(UrlOpener, WithNoBackendTheAddressIsLoggedOnce) {
    {
        RecordingUrlOpener recorder;
        EXPECT_EQ(UrlOpener::current(), &recorder);
    }
    // The recorder went with the inner block, so open now has only the log to write to.
    ASSERT_EQ(UrlOpener::current(), nullptr) << "a gone recorder is still installed";
    LogCapture log;
    // With no backend an allowed address still returns true; a refused one returns false and gives
    // no "open url" line.
    EXPECT_TRUE(UrlOpener::open("market://details?id=com.example.game"));
    EXPECT_FALSE(UrlOpener::open("file:///etc/passwd"));
    EXPECT_EQ(log.count(LogLevel::Info), 1) << log.all();
    EXPECT_TRUE(log.contains("open url: market://details?id=com.example.game")) << log.all();
    EXPECT_FALSE(log.contains("open url: file:")) << log.all();
}

}  // namespace
}  // namespace moto::test
