// The publisher's helpers: the time checks on a set clock, version comparison, chance and the rest.
#include "ads/AdsFixture.h"
#include "ads/Version.h"
#include "ads/ZTool.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Clock.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace moto::test {
namespace {

// Makes itself the current clock for as long as it lives. Its destructor clears the setting
// instead of restoring an earlier clock, so two of them must not be nested.
class FixedClock final : public Clock {
public:
    explicit FixedClock(LocalDateTime moment) : moment_(moment) { Clock::setCurrent(this); }
    ~FixedClock() override { Clock::setCurrent(nullptr); }
    LocalDateTime now() const override { return moment_; }

private:
    LocalDateTime moment_;
};

// 15 May 2024 was a Wednesday.
LocalDateTime at(int day, int hour, int minute, int second, int weekday) {
    // The weekday is taken as given and not worked out from the date, so the caller must keep them
    // in step. It runs from 0 for Sunday to 6 for Saturday.
    return {2024, 5, day, hour, minute, second, weekday};
}

TEST(ZTool, ShieldTimeIsWorkingHoursOnWeekdays) {
    struct Case {
        const char* name;
        LocalDateTime now;
        bool shielded;
    };
    // The window includes its start and excludes its end: 07:00:00 is in, 18:59:59 is the last
    // second in, and 19:00:00 is out.
    for (const Case& c : {
             Case{"Wednesday 06:59:59", at(15, 6, 59, 59, 3), false},
             Case{"Wednesday 07:00:00", at(15, 7, 0, 0, 3), true},
             Case{"Wednesday 18:59:59", at(15, 18, 59, 59, 3), true},
             Case{"Wednesday 19:00:00", at(15, 19, 0, 0, 3), false},
             Case{"Monday 12:00", at(13, 12, 0, 0, 1), true},
             Case{"Friday 12:00", at(17, 12, 0, 0, 5), true},
             Case{"Saturday noon", at(18, 12, 0, 0, 6), false},
             Case{"Sunday noon", at(19, 12, 0, 0, 0), false},
             Case{"Wednesday midnight", at(15, 0, 0, 0, 3), false},
         }) {
        SCOPED_TRACE(c.name);
        FixedClock clock(c.now);
        EXPECT_EQ(ZTool::InShieldTime(), c.shielded);
    }
}

TEST(ZTool, TimeRangeIsTrueUntilTheMoment) {
    struct Case {
        const char* name;
        LocalDateTime now;
        bool before;
    };
    // The moment is compared as a whole, largest unit first. 30 April comes before 15 May despite
    // the higher day, and 1 January 2025 comes after it despite the lower month and hour. The
    // exact moment itself already counts as past.
    for (const Case& c : {
             Case{"one second before", at(15, 17, 59, 59, 3), true},
             Case{"at the moment", at(15, 18, 0, 0, 3), false},
             Case{"one second after", at(15, 18, 0, 1, 3), false},
             Case{"the day before, later hour", at(14, 23, 0, 0, 2), true},
             Case{"a month earlier, later day", LocalDateTime{2024, 4, 30, 23, 59, 59, 2}, true},
             Case{"the year after, earlier month", LocalDateTime{2025, 1, 1, 0, 0, 0, 3}, false},
         }) {
        SCOPED_TRACE(c.name);
        FixedClock clock(c.now);
        EXPECT_EQ(ZTool::InTimeRange(2024, 5, 15, 18, 0, 0), c.before);
    }
}

TEST(ZTool, AnImpossibleMomentIsFalseWithAnError) {
    FixedClock clock(at(15, 12, 0, 0, 3));
    for (auto [month, day, hour] :
         {std::tuple{13, 1, 0}, std::tuple{2, 30, 0}, std::tuple{5, 15, 24}, std::tuple{0, 1, 0}}) {
        LogCapture log;
        // 2030 lies ahead of the set clock, so a real date would give true. The false can only
        // come from the impossible month, day or hour.
        EXPECT_FALSE(ZTool::InTimeRange(2030, month, day, hour, 0, 0));
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
    EXPECT_TRUE(ZTool::InTimeRange(2028, 2, 29, 0, 0, 0));  // a leap day
}

TEST(Version, PiecesCompareAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // A missing piece, an unreadable one and one too large for an int all count as 0:
    // 99999999999.1 is read as 0.1 and so equals it. A minus sign is honoured, which puts 1.-1
    // below 1.0.
    for (const Case& c :
         {Case{"1.10", "1.9", 1}, Case{"1.9", "1.10", -1}, Case{"1.2", "1.2.0", 0}, Case{"2", "1.9.9", 1},
          Case{"", "0", 0}, Case{"1.2.x", "1.2", 0}, Case{"1..3", "1.0.3", 0}, Case{"1.2.3", "1.2.4", -1},
          Case{"99999999999.1", "0.1", 0}, Case{"1.-1", "1.0", -1}}) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Version::Compare(c.a, c.b), c.result);
    }
    EXPECT_EQ(Version::VersionStringToInts("1.2.x"), (std::vector<int>{1, 2, 0}));
    // An index outside the list, on either side, reads as 0. The same rule lets 1.2 equal 1.2.0.
    EXPECT_EQ(Version::VersionPiece({1, 2}, 5), 0);
    EXPECT_EQ(Version::VersionPiece({1, 2}, -1), 0);
}

TEST(ZTool, ChanceRollsHonourTheirBounds) {
    // A fixed seed makes the rolls the same on every run, so the counts below cannot fail now and
    // then by chance.
    ZTool::random().seed(7);
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(ZTool::IsInRange(0, 0, 100));
        EXPECT_TRUE(ZTool::IsInRange(100, 0, 100));
        hits += ZTool::IsInRange(30, 0, 100) ? 1 : 0;
    }
    // A chance of 30 in 100 over 1000 rolls gives about 300 hits. The spread is near 14.5, so 60
    // leaves room for about four times that.
    EXPECT_NEAR(hits, 300, 60);
    // A range with no width holds no roll, so the result is false even though 5 lies above both
    // bounds.
    EXPECT_FALSE(ZTool::IsInRange(5, 3, 3));

    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i)
        ++seen[static_cast<std::size_t>(ZTool::GetRandomFrom(std::vector<int>{0, 1, 2}))];
    // 300 picks from three values average 100 each, so 50 catches a value that is rarely or never
    // picked.
    for (int n : seen) EXPECT_GT(n, 50);
    EXPECT_EQ(ZTool::GetRandomFrom(std::vector<std::string>{}), "");
}

TEST_F(AdsFixture, ZToolMovesTransformsAndCopiesText) {
    GameObject& parent = engine.createObject("Parent");
    GameObject& child = engine.createObject("Child");
    parent.transform().setLocalPosition({10, 0, 0});
    child.transform().setLocalPosition({1, 2, 3});
    // Each setter must keep the axes it does not name. From (1, 2, 3) this gives (5, 2, 3), and
    // the next call gives (5, 6, 7).
    ZTool::SetLocalPosX(child, 5);
    ZTool::SetLocalPosYZ(child, 6, 7);
    EXPECT_EQ(child.transform().localPosition(), glm::vec3(5, 6, 7));
    ZTool::SetLocalPosXZ(child, 0, 1);
    ZTool::SetLocalPosY(child, 9);
    EXPECT_EQ(child.transform().localPosition(), glm::vec3(0, 9, 1));
    // The child keeps its place in the world under its new parent. With the parent at x = 10, its
    // local x becomes -10, which the later Identity call then clears.
    ZTool::AddChild(parent, child);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_EQ(child.transform().position(), glm::vec3(0, 9, 1));
    child.transform().setLocalScale(glm::vec3(2));
    ZTool::Identity(child);
    EXPECT_EQ(child.transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(child.transform().localScale(), glm::vec3(1));

    ZTool::CopyText("邀请码 ABC");
    EXPECT_EQ(Clipboard::text(), "邀请码 ABC");
    ZTool::CopyText();
    EXPECT_EQ(Clipboard::text(), "");

    const auto dir =
        std::filesystem::temp_directory_path() / ("motostunt-ztool-" + std::to_string(::getpid()));
    const std::string nested = (dir / "a" / "b").string();
    EXPECT_EQ(ZTool::CheckAndCreateDirectory(nested), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    // Asking for a directory that already exists is no failure: the path comes back as before.
    EXPECT_EQ(ZTool::CheckAndCreateDirectory(nested), nested);
    std::filesystem::remove_all(dir);
}

TEST_F(AdsFixture, AWorldPointLandsWhereTheCameraSeesItOnTheCanvas) {
    engine.screen().setSize(1280, 720);
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    LogCapture log;
    EXPECT_EQ(ZTool::WorldToScreenPoint(canvas, {0, 0, -10}), glm::vec2(0.0f));  // no camera yet
    EXPECT_EQ(log.count(LogLevel::Warn), 1);
    GameObject& eye = engine.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.addComponent<Camera>();
    // A new camera looks along negative z, so this point lies straight ahead and lands on the
    // canvas centre, which is the origin of the result.
    const glm::vec2 ahead = ZTool::WorldToScreenPoint(canvas, {0, 0, -10});
    EXPECT_NEAR(ahead.x, 0.0f, 0.01f);
    EXPECT_NEAR(ahead.y, 0.0f, 0.01f);
    const glm::vec2 upRight = ZTool::WorldToScreenPoint(canvas, {2, 1, -10});
    EXPECT_GT(upRight.x, 0.0f);
    EXPECT_GT(upRight.y, 0.0f);
    // Half of the 1280 wide canvas is 640, so a result below that is still in view.
    EXPECT_LT(upRight.x, 640.0f);
}

}  // namespace
}  // namespace moto::test
