// The main menu's daily reward panel: the seven days of the ladder, today's claim and the coins.
#pragma once

#include "gamedata/DailyReward.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>

#include <vector>

namespace moto {

class Button;
class Image;
class Registry;
class Text;

/// Sits on the reward panel. Each time the panel shows, and whenever the calendar day or the
/// balance changes while it shows, the seven days show as claimed, today's or coming.
class DailyRewardPanel final : public Component {
public:
    /// The seven gifts in coins, day one first; a scene that gives another ladder (not seven gifts,
    /// or one below 1) is one error line and the default ladder.
    std::vector<int> gifts{DailyReward::kDefaultLadder.begin(), DailyReward::kDefaultLadder.end()};
    /// One each per day, day one first.
    std::vector<Handle<Image>> dayBoxes;
    std::vector<Handle<Text>> dayGifts;
    std::vector<Handle<Text>> dayStates;
    glm::vec4 claimedColor{0.10f, 0.35f, 0.15f, 1.0f};
    glm::vec4 todayColor{0.20f, 0.45f, 0.85f, 1.0f};
    glm::vec4 comingColor{0.12f, 0.17f, 0.30f, 1.0f};
    Handle<Button> claimButton;
    Handle<Text> claimText;
    /// What today holds, under the days.
    Handle<Text> statusText;
    Handle<Text> coinsText;

    // Read by scenarios: the day shown as today's (1..7), and whether it can be claimed.
    int today = 1;
    bool claimable = false;

    void onStarted() override;
    void onEnabled() override;
    void onFrameStep() override;

    /// Takes today's gift when it is due, and shows the ladder moved on.
    void Claim();
    void Refresh();

    static void registerType(Registry& registry);

private:
    DailyReward::Ladder ladder() const;

    int shownDay_ = 0;
    int shownCoins_ = 0;
    bool ladderChecked_ = false;
};

}  // namespace moto
