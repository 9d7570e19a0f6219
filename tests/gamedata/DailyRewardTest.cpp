// The daily reward's ladder over sequences of calendar days, and the calendar's day count.
#include "gamedata/DailyReward.h"
#include "gamedata/PrefKeys.h"
#include "platform/core/Clock.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace moto {
namespace {

// Checks how calendar dates turn into day numbers and what the daily reward pays for sequences of
// such numbers. The reward tests pass plain day numbers, so no real clock is involved. today()
// tells what a day offers and claim() takes it, while the last day, the step reached and the coins
// live in a PreferenceStore that carries state from one claim to the next. The order of claims
// within a store therefore matters, and tests start from a fresh one.
LocalDateTime date(int year, int month, int day, int hour = 12) {
    LocalDateTime m;
    m.year = year;
    m.month = month;
    m.day = day;
    m.hour = hour;
    return m;
}

TEST(DailyReward, ConsecutiveDatesAreConsecutiveDaysAcrossMonthsYearsAndLeapDays) {
    struct Case {
        LocalDateTime before, after;
        int apart;
    };
    // The hour must not count: 0:00 and 23:00 of one date are 0 apart, 23:00 and the following
    // midnight 1. 2100 is divisible by 100 but not by 400 and has no 29 February, so 28 February
    // to 1 March is one day; 2000 has one, so it is two.
    for (const Case& c :
         {Case{date(1970, 1, 1, 0), date(1970, 1, 1, 23), 0},
          Case{date(2026, 12, 31, 23), date(2027, 1, 1, 0), 1}, Case{date(2028, 2, 28), date(2028, 2, 29), 1},
          Case{date(2028, 2, 29), date(2028, 3, 1), 1}, Case{date(2027, 2, 28), date(2027, 3, 1), 1},
          Case{date(2100, 2, 28), date(2100, 3, 1), 1}, Case{date(2000, 2, 28), date(2000, 3, 1), 2},
          Case{date(2027, 1, 3), date(2028, 1, 3), 365}, Case{date(2028, 1, 3), date(2029, 1, 3), 366}}) {
        SCOPED_TRACE(testing::Message() << c.before.year << "-" << c.before.month << "-" << c.before.day);
        EXPECT_EQ(c.after.dayNumber() - c.before.dayNumber(), c.apart);
    }
    EXPECT_EQ(date(1970, 1, 1).dayNumber(), 0);
    // 57 years of 365 days are 20805, the 14 leap days from 1972 to 2024 make 20819, and 3 January
    // is two days further on.
    EXPECT_EQ(date(2027, 1, 3).dayNumber(), 20821);
}

TEST(DailyReward, EachDaySequencePaysTheLadderOncePerDay) {
    // Days as the calendar counts them; what each claim on that day pays.
    struct Claim {
        // A paid value of 0 marks a claim that must be refused.
        int day, paid;
    };
    struct Case {
        const char* what;
        std::vector<Claim> claims;
    };
    // A gift climbs one step when its day is exactly one after the last paid day: 10, 11, 12 pay
    // 100, 150, 200, and 14 falls back to 100. A refused claim must leave the stored day alone.
    // After 50 and 51, a claim on 40 pays nothing; had it stored 40, day 51 would pay again, and
    // 52 could not go on with 200.
    const std::vector<Case> cases = {
        {"seven days in a row climb the ladder",
         {{100, 100}, {101, 150}, {102, 200}, {103, 300}, {104, 400}, {105, 500}, {106, 1000}}},
        {"the day after the seventh gift starts a new ladder",
         {{1, 100}, {2, 150}, {3, 200}, {4, 300}, {5, 400}, {6, 500}, {7, 1000}, {8, 100}, {9, 150}}},
        {"a missed day starts the ladder again", {{10, 100}, {11, 150}, {12, 200}, {14, 100}, {15, 150}}},
        {"a missed week too", {{10, 100}, {11, 150}, {30, 100}}},
        {"the same day twice pays once", {{20, 100}, {20, 0}, {21, 150}, {21, 0}, {21, 0}, {22, 200}}},
        {"a clock set back pays nothing until the calendar passes the last claim",
         {{50, 100}, {51, 150}, {49, 0}, {40, 0}, {51, 0}, {52, 200}}},
        {"a clock set forward and back again", {{60, 100}, {90, 100}, {61, 0}, {89, 0}, {90, 0}, {91, 150}}},
        {"the first claim on any day is day one", {{20000, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreferenceStore store;
        // A balance other than zero shows that gifts are added to the coins and do not replace
        // them.
        store.setInt(keys::TotalCash, 40);
        int expected = 40;
        for (const Claim& claim : c.claims) {
            SCOPED_TRACE(testing::Message() << "day " << claim.day);
            const DailyReward::Today before = DailyReward::today(store, claim.day);
            // Asked before the claim, so that what is offered and what is then paid must agree.
            EXPECT_EQ(before.claimable, claim.paid > 0);
            EXPECT_EQ(DailyReward::claim(store, claim.day), claim.paid);
            expected += claim.paid;
            EXPECT_EQ(store.getInt(keys::TotalCash), expected);
            // Whatever was paid, today is spent now.
            EXPECT_FALSE(DailyReward::today(store, claim.day).claimable);
        }
    }
}

TEST(DailyReward, TodayShowsWhatIsClaimedWhatIsTodaysAndWhetherTheClockIsBehind) {
    PreferenceStore store;
    DailyReward::Today t = DailyReward::today(store, 500);
    EXPECT_EQ(t.claimed, 0);
    // The rung counts from zero, so 0 is the first gift, while claimed is the number of gifts
    // taken.
    EXPECT_EQ(t.rung, 0);
    EXPECT_TRUE(t.claimable);
    for (int day = 500; day < 503; ++day) DailyReward::claim(store, day);
    t = DailyReward::today(store, 502);  // the third gift taken today
    EXPECT_EQ(t.claimed, 3);
    // With today's gift taken, the rung stays on that third gift, index 2. It moves to 3 when the
    // next day comes.
    EXPECT_EQ(t.rung, 2);
    EXPECT_FALSE(t.claimable);
    EXPECT_FALSE(t.clockBehind);
    t = DailyReward::today(store, 503);
    EXPECT_EQ(t.claimed, 3);
    EXPECT_EQ(t.rung, 3);
    EXPECT_TRUE(t.claimable);
    t = DailyReward::today(store, 499);
    EXPECT_FALSE(t.claimable);
    // 499 lies before the last claim on 502. The gifts already taken still show as 3.
    EXPECT_TRUE(t.clockBehind);
    EXPECT_EQ(t.claimed, 3);
    // The stored step counts from one, unlike the rung above. Both values are still those of the
    // claim on 502, so asking about other days changed nothing.
    EXPECT_EQ(store.getInt(keys::DailyRewardRung), 3);
    EXPECT_EQ(store.getInt(keys::DailyRewardDay), 502);
}

TEST(DailyReward, CoinsStopAtTheIntMaximumAndABadStoredStepStartsAgainWithoutPayingTwice) {
    PreferenceStore store;
    store.setInt(keys::TotalCash, INT_MAX - 30);
    // The full gift is reported although just 30 coins fit below the maximum.
    EXPECT_EQ(DailyReward::claim(store, 7), 100);
    EXPECT_EQ(store.getInt(keys::TotalCash), INT_MAX);
    // The lower end is held as well, where a plain sum would overflow.
    EXPECT_EQ(DailyReward::addCoins(INT_MIN, -5), INT_MIN);

    // Steps run from 1 to 7, so 0 and 8 are the nearest values outside.
    for (int bad : {0, 8, -3, INT_MAX}) {
        SCOPED_TRACE(bad);
        store.setInt(keys::DailyRewardRung, bad);
        store.setInt(keys::DailyRewardDay, 7);
        EXPECT_EQ(DailyReward::claim(store, 7), 0);  // the stored day still counts as taken
        // A day in sequence would normally climb, but with no usable step the ladder starts at its
        // first gift.
        EXPECT_EQ(DailyReward::claim(store, 8), 100);
    }
    // A day stored far from any real one still compares without overflow.
    store.setInt(keys::DailyRewardDay, INT_MIN);
    // The step is a valid one, so the 100 comes from the gap between the days. INT_MAX minus
    // INT_MIN does not fit in an int, so a plain difference would overflow.
    store.setInt(keys::DailyRewardRung, 2);
    EXPECT_EQ(DailyReward::claim(store, INT_MAX), 100);
}

}  // namespace
}  // namespace moto
