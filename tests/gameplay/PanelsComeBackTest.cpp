// The panels come back as they were: the ride's after the replay has hidden them, and the ride's
// and the menu's after being hidden and shown again. Each object below them has the switch, place,
// scale and size it had.
#include "RideSession.h"
#include "frontend/LoginInfo.h"
#include "frontend/MenuManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/InstantReplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace moto::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

/// One object of a panel as the player sees it.
struct Look {
    std::string path;
    // The object's own switch, not whether it is visible: a child of a hidden panel keeps its
    // value.
    bool active = false;
    // Place and scale are relative to the parent, so a moved parent does not make its children
    // differ as well.
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    // Stays zero for an object without a RectTransform.
    glm::vec2 size{0.0f};
};

// Walks the tree with each parent before its children. As long as the hierarchy is unchanged, the
// same index means the same object in two looks, which difference() relies on.
std::vector<Look> lookOf(GameObject& root) {
    std::vector<Look> out;
    // A std::function and not auto, because the lambda calls itself by name.
    const std::function<void(GameObject&)> visit = [&](GameObject& o) {
        Look l{o.path(), o.activeSelf(), o.transform().localPosition(), o.transform().localScale(), {}};
        if (auto* rect = o.getComponent<RectTransform>()) l.size = rect->size();
        out.push_back(l);
        for (GameObject* child : o.children()) visit(*child);
    };
    visit(root);
    return out;
}

/// The first difference between two looks of the same panel, empty when none.
std::string difference(const std::vector<Look>& first, const std::vector<Look>& again) {
    // Checked first, since the loop below uses one index for both lists.
    if (first.size() != again.size()) return "the panel has another number of objects";
    // Takes vec3 and vec2 alike. Differences under 0.01 count as none, which absorbs the rounding
    // of animations.
    const auto near = [](auto a, auto b) { return glm::length(a - b) < 0.01f; };
    for (std::size_t i = 0; i < first.size(); ++i) {
        const Look &a = first[i], &b = again[i];
        std::ostringstream out;
        // One object reports one difference, the switch before scale, place and size.
        if (a.active != b.active)
            out << a.path << " was " << (a.active ? "shown" : "hidden");
        else if (!near(a.scale, b.scale))
            out << a.path << " was at scale " << a.scale.x << ", now " << b.scale.x;
        else if (!near(a.position, b.position))
            out << a.path << " moved by (" << b.position.x - a.position.x << ", "
                << b.position.y - a.position.y << ")";
        else if (!near(a.size, b.size))
            out << a.path << " was " << a.size.x << " x " << a.size.y << ", now " << b.size.x << " x "
                << b.size.y;
        if (!out.str().empty()) return out.str();
    }
    return {};
}

// Each test gets a fresh session that has already ridden for two seconds. afterReplay() returns
// its problems as text, so a test only compares the result with an empty string.
class PanelsComeBack : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(session.start(1, 0, error)) << error;
        seconds(2.0f);  // a ride for the replay to show
    }
    void seconds(float s) {
        // Rounded rather than cut off: 0.5 s divided by the frame time may come out just under 30
        // and would otherwise lose a frame.
        for (int i = 0, n = static_cast<int>(std::lround(s / kDt)); i < n; ++i) session.frame(kDt);
    }
    GameManager& game() { return *session.game(); }
    // The name must exist under Canvas, as the pointer is dereferenced at once.
    GameObject& panel(const std::string& name) { return *session.engine.findByPath("Canvas/" + name); }
    InstantReplay& replay() {
        return *session.engine.findByPath("RideRecorder")->getComponent<InstantReplay>();
    }
    /// The panel's look before and after a replay watched for a second.
    std::string afterReplay(const std::string& name) {
        const std::vector<Look> first = lookOf(panel(name));
        replay().OnButtonReplay();
        // Returned as text because a fatal gtest assertion needs a function returning void.
        if (!replay().playing) return "the replay did not start";
        seconds(1.0f);
        // Without this check a replay that never hid the panel would pass, as nothing would have
        // been there to restore.
        if (panel(name).activeSelf()) return "the replay left the panel on the screen";
        replay().CloseReplay();
        // Gives the closed replay half a second to put things back before the second look.
        seconds(0.5f);
        return difference(first, lookOf(panel(name)));
    }

    RideSession session{std::string(MOTO_SOURCE_DIR) + "/assets"};
};

TEST_F(PanelsComeBack, TheCompletionPanelAfterTheReplay) {
    // The finish is staged: the flag and a ride time of 2 s are set before the call that opens the
    // panel.
    game().IsLevelComplete = true;
    game().HiddenTimer = 2.0f;
    game().LevelComplete();
    seconds(6.0f);  // popped in, stars landed, time counted up, close buttons shown
    EXPECT_EQ(afterReplay("CompletePanel"), "");
}

TEST_F(PanelsComeBack, TheFailureAndRevivalPanelsAfterTheReplay) {
    // Both panels are tried in one ride, so the failure panel also goes through a second replay of
    // the same session.
    game().OnRevival();
    seconds(6.0f);
    EXPECT_EQ(afterReplay("RevivalPanel"), "");
    game().LevelFail();
    seconds(3.0f);
    EXPECT_EQ(afterReplay("FailPanel"), "");
}

TEST_F(PanelsComeBack, ThePausePanelShownASecondTime) {
    game().OnButtonPause();
    seconds(0.5f);
    const std::vector<Look> first = lookOf(panel("PausePanel"));
    game().OnButtonResume();
    seconds(1.0f);
    game().OnButtonPause();
    // The same half second as before the first look, so both looks catch the panel at the same
    // point after opening.
    seconds(0.5f);
    EXPECT_EQ(difference(first, lookOf(panel("PausePanel"))), "");
}

TEST(PanelsComeBackInTheMenu, EachPanelShownASecondTimeLooksAsTheFirstTime) {
    // A session of its own without the fixture, since this test needs the menu scene and no ride.
    RideSession session(std::string(MOTO_SOURCE_DIR) + "/assets");
    ASSERT_TRUE(session.engine.scenes().loadNow("menu").ok);
    const auto seconds = [&](float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / kDt)); i < n; ++i) session.frame(kDt);
    };
    seconds(0.5f);
    // The profile dialog opens by itself on a first run; it closes and opens again from its card.
    LoginInfo& profile = *session.engine.findByPath("Profile")->getComponent<LoginInfo>();
    GameObject& dialog = *profile.loginDlg;
    ASSERT_TRUE(dialog.activeSelf());
    seconds(2.0f);
    const std::vector<Look> firstProfile = lookOf(dialog);
    profile.crossBtn();
    seconds(1.0f);
    profile.showLOginDlgBtn();  // the profile card
    // Two seconds again, as before the first look, so the dialog has had time to settle both
    // times.
    seconds(2.0f);
    EXPECT_EQ(difference(firstProfile, lookOf(dialog)), "");
    profile.crossBtn();

    MenuManager& menu = *MenuManager::instance;
    struct Case {
        status shows;
        const char* panel;
    };
    // The names must match the scene's objects letter for letter, including the spelling "Panle".
    for (auto [shows, name] :
         {Case{status::MainMenu, "MainMenu_Panel"}, Case{status::Setting, "Setting_Panel"},
          Case{status::ControlSelection, "ControlSelection_Panel"},
          Case{status::LevelSelection, "LevelSelection_Panel"},
          Case{status::BikeSelection, "BikeSelection_Panle"}, Case{status::WatchVideo, "WatchVideo_Panel"},
          Case{status::SoundControl, "SoundControl_panle"}}) {
        SCOPED_TRACE(name);
        GameObject& panel = *session.engine.findByPath(std::string("Canvas/") + name);
        // Setting the status is not enough by itself; UpdateUI applies it, and the second that
        // follows lets the panel settle.
        const auto showPanel = [&](status s) {
            menu.CurrentStatus = s;
            menu.UpdateUI();
            seconds(1.0f);
        };
        showPanel(shows);
        ASSERT_TRUE(panel.activeSelf());
        const std::vector<Look> first = lookOf(panel);
        // Another panel has to come between, or the tested one would never be hidden. That is the
        // main menu, except for the main menu itself, which gives way to the settings.
        showPanel(shows == status::MainMenu ? status::Setting : status::MainMenu);
        showPanel(shows);
        EXPECT_EQ(difference(first, lookOf(panel)), "");
    }
}

}  // namespace
}  // namespace moto::test
