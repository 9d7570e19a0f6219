// The daily reward's ladder: which gift is today's, and paying it once per calendar day.
#include "gamedata/DailyReward.h"

#include "gamedata/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <limits>

namespace moto {

DailyReward::Today DailyReward::today(const PreferenceStore& store, int day) {
    Today out;
    if (!store.hasKey(keys::DailyRewardDay)) return out;
    const long long last = store.getInt(keys::DailyRewardDay);
    int taken = store.getInt(keys::DailyRewardRung);
    if (taken < 1 || taken > kDays) {
        Log::warn("DailyReward: the stored ladder step ", taken, " is not 1 to ", kDays,
                  "; the ladder starts again");
        taken = 0;
    }
    const long long since = static_cast<long long>(day) - last;
    if (since <= 0) {
        // Taken today, or the clock went back: the ladder shows as it stands and pays nothing.
        out.claimed = taken;
        out.rung = std::max(taken - 1, 0);
        out.claimable = false;
        out.clockBehind = since < 0;
    } else if (since == 1 && taken < kDays) {
        out.claimed = taken;
        out.rung = taken;
    }
    // A missed day, or the day after the seventh gift: a new ladder from day one.
    return out;
}

int DailyReward::claim(PreferenceStore& store, int day, const Ladder& ladder) {
    const Today now = today(store, day);
    if (!now.claimable) return 0;
    const int gift = ladder[static_cast<std::size_t>(now.rung)];
    store.setInt(keys::TotalCash, addCoins(store.getInt(keys::TotalCash), gift));
    store.setInt(keys::DailyRewardRung, now.rung + 1);
    store.setInt(keys::DailyRewardDay, day);
    return gift;
}

int DailyReward::addCoins(int balance, int gift) {
    const long long sum = static_cast<long long>(balance) + gift;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace moto
