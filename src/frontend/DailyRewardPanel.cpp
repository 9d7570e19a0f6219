// Shows the daily reward's ladder on the local calendar and pays today's gift.
#include "frontend/DailyRewardPanel.h"

#include "frontend/MenuManager.h"
#include "gamedata/PrefKeys.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace moto {
namespace {

// Draws the reward ladder from the stored claim state and the calendar day, and pays today's gift
// on request. Refresh does all the drawing and notes the day and balance it drew; onFrameStep
// compares those two with the current ones and redraws on a difference. Claim lets DailyReward
// change the store and then calls Refresh, so the result is read back, not computed here. Both
// take their amounts from ladder(), so the gift shown and the gift paid agree.
PreferenceStore& prefs() {
    return PreferenceStore::shared();
}

int calendarDay() {
    return Clock::current().now().dayNumber();
}

// Through a buffer: g++ 12 at -O3 warns falsely on short texts put together as strings.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[128];
    const int length = std::snprintf(buffer, sizeof buffer, pattern, args...);
    // snprintf returns the length the full text would have had, so it is capped at what the buffer
    // holds: 200 gives the first 127 characters. A failed conversion is negative and gives an
    // empty text.
    return length < 0 ? std::string() : std::string(buffer, std::min<std::size_t>(length, sizeof buffer - 1));
}

template <typename T>
T* item(const std::vector<Handle<T>>& list, int index) {
    // A list shorter than the ladder gives null for the days it lacks, and Refresh skips those.
    // The index must not be negative, as the upper end alone is tested.
    return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

}  // namespace

void DailyRewardPanel::onStarted() {
    Refresh();
}

void DailyRewardPanel::onEnabled() {
    Refresh();
}

void DailyRewardPanel::onFrameStep() {
    // Past midnight with the panel open, or coins paid elsewhere: show what holds now.
    if (calendarDay() != shownDay_ || prefs().getInt(keys::TotalCash) != shownCoins_) Refresh();
}

DailyReward::Ladder DailyRewardPanel::ladder() const {
    DailyReward::Ladder out = DailyReward::kDefaultLadder;
    // The scene's gifts are taken whole or not at all: seven numbers with a 0 among them give the
    // full default ladder, never a mixture. The size test also keeps the copy below inside the
    // ladder.
    const bool ok =
        gifts.size() == out.size() && std::all_of(gifts.begin(), gifts.end(), [](int g) { return g >= 1; });
    if (!ok) return out;
    std::copy(gifts.begin(), gifts.end(), out.begin());
    return out;
}

void DailyRewardPanel::Claim() {
    if (MenuManager* menu = MenuManager::instance.get()) menu->PlayButtonSound();
    const int day = calendarDay();
    // Read before the claim, which may move the ladder on, so that the log names the rung that was
    // paid. Rungs count from 0, hence the + 1.
    const DailyReward::Today before = DailyReward::today(prefs(), day);
    const int paid = DailyReward::claim(prefs(), day, ladder());
    if (paid > 0) Log::info("Daily reward: day ", before.rung + 1, " of the ladder, ", paid, " coins");
    Refresh();
}

void DailyRewardPanel::Refresh() {
    // Refresh runs many times, so the check is made once per panel to give one error line. The
    // used ladder differs from gifts just when ladder() fell back to the default.
    if (!ladderChecked_) {
        ladderChecked_ = true;
        const DailyReward::Ladder used = ladder();
        if (!std::equal(gifts.begin(), gifts.end(), used.begin(), used.end())) {
            Log::error(
                "DailyRewardPanel: the scene's gifts are not seven gifts of at least one coin; "
                "paying the default ladder");
        }
    }
    shownDay_ = calendarDay();
    shownCoins_ = prefs().getInt(keys::TotalCash);
    const DailyReward::Ladder paid = ladder();
    const DailyReward::Today now = DailyReward::today(prefs(), shownDay_);
    today = now.rung + 1;
    claimable = now.claimable;
    for (int i = 0; i < DailyReward::kDays; ++i) {
        // Claimed wins over today's. With claimed 2 and rung 2, indexes 0 and 1 show as claimed, 2
        // as today's and 3 to 6 as coming; with claimed 3 and rung 2, index 2 shows as claimed.
        // While the clock is behind, no day is marked as today's.
        const bool claimed = i < now.claimed;
        const bool isToday = i == now.rung && !now.clockBehind;
        if (Image* box = item(dayBoxes, i))
            box->color = claimed ? claimedColor : isToday ? todayColor : comingColor;
        if (Text* gift = item(dayGifts, i)) gift->text = format("+%d", paid[static_cast<std::size_t>(i)]);
        if (Text* state = item(dayStates, i)) {
            state->text = claimed ? "已领取  CLAIMED" : isToday ? "今天  TODAY" : "";
        }
    }
    if (Button* button = claimButton.get()) button->interactable = now.claimable;
    if (Text* caption = claimText.get()) caption->text = now.claimable ? "领取  CLAIM" : "已领取  CLAIMED";
    if (Text* status = statusText.get()) {
        const int day = now.rung + 1;
        const int gift = paid[static_cast<std::size_t>(now.rung)];
        status->text = now.claimable
                           ? format("今天是第 %d 天：%d 金币  DAY %d: %d COINS", day, gift, day, gift)
                           : "明天再来  COME BACK TOMORROW";
    }
    if (Text* coins = coinsText.get()) coins->text = std::to_string(shownCoins_);
}

void DailyRewardPanel::registerType(Registry& registry) {
    registry.add<DailyRewardPanel>("DailyRewardPanel")
        .field("gifts", &DailyRewardPanel::gifts)
        .field("dayBoxes", &DailyRewardPanel::dayBoxes)
        .field("dayGifts", &DailyRewardPanel::dayGifts)
        .field("dayStates", &DailyRewardPanel::dayStates)
        .field("claimedColor", &DailyRewardPanel::claimedColor)
        .field("todayColor", &DailyRewardPanel::todayColor)
        .field("comingColor", &DailyRewardPanel::comingColor)
        .field("claimButton", &DailyRewardPanel::claimButton)
        .field("claimText", &DailyRewardPanel::claimText)
        .field("statusText", &DailyRewardPanel::statusText)
        .field("coinsText", &DailyRewardPanel::coinsText)
        .field("today", &DailyRewardPanel::today)
        .field("claimable", &DailyRewardPanel::claimable)
        .op("Claim", &DailyRewardPanel::Claim)
        .op("Refresh", &DailyRewardPanel::Refresh);
}

}  // namespace moto
