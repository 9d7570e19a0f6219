// The track list and the showroom on the fixture menu: locks and scroll, choosing, buying, browsing,
// the unlock videos and the start.
#include "ads/AndroidTool.h"
#include "frontend/MenuRun.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace moto {
namespace {

/// A later run (the first run's defaults stored), with the menu on screen.
struct Showroom {
    // The first run lives only in the inner scope: it puts the defaults into the store and is
    // destroyed before the second run is built on that same store, so the tests see the menu of a
    // returning player. Progress carries over through the store, while static members of
    // MenuManager such as current_vehicle_no belong to the whole process, so a test that needs a
    // certain bike sets it itself.
    explicit Showroom(PreferenceStore& s) : store(s) {
        {
            MenuRun first(store);
            first.start();
        }
        run = std::make_unique<MenuRun>(store);
        run->start();
        run->frames(2);
    }

    MenuManager& menu() { return run->menu(); }
    // The path has to name an object of the fixture menu, because the lookup's result is used
    // directly.
    bool shown(const std::string& path) { return run->engine.findByPath(path)->activeSelf(); }
    /// Which of the four models is shown, as their indices.
    std::string bikesShown() {
        // One digit is added for each visible model, so comparing with a single digit checks two
        // things at once: the right bike shows and the other three are hidden. Bikes 0 and 2
        // together would give "02", and none would give an empty text.
        std::string out;
        for (int i = 0; i < 4; ++i) {
            if (shown("Bikes/Bike" + std::to_string(i))) out += std::to_string(i);
        }
        return out;
    }

    PreferenceStore& store;
    std::unique_ptr<MenuRun> run;
};

TEST(TrackList, LocksAndScrollFollowTheHighestOpenTrack) {
    PreferenceStore store;
    Showroom s(store);
    // The list's position when the menu first started in this process.
    EXPECT_EQ(MenuManager::tempRectposition, glm::vec3(40, 5, 0));
    struct Case {
        int levelPlayed;
        float x;  // the list's scroll position
    };
    // LevelPlayed is the highest open index, counted from 0, while the objects are named from 1: a
    // value of 2 opens Level1 to Level3 and leaves Level4 to Level6 locked. One menu serves all
    // six rows, so the row for 3 also proves that x returns to 40 after the row for 2 moved it to
    // -137.
    for (auto [played, x] :
         {Case{0, 40}, Case{1, 40}, Case{2, -137}, Case{3, 40}, Case{4, 40}, Case{5, -137}}) {
        SCOPED_TRACE(testing::Message() << "LevelPlayed " << played);
        store.setInt("LevelPlayed", played);
        s.menu().UnlockLevels();
        for (int i = 0; i < 6; ++i) {
            const std::string level = "Canvas/LevelSelection_Panel/Content/Level" + std::to_string(i + 1);
            EXPECT_EQ(s.menu().Levels[static_cast<std::size_t>(i)]->interactable, i <= played) << level;
            EXPECT_EQ(s.shown(level + "/Lock"), i > played) << level;
        }
        const glm::vec3 at =
            s.run->engine.findByPath("Canvas/LevelSelection_Panel/Content")->transform().localPosition();
        EXPECT_FLOAT_EQ(at.x, x);
        EXPECT_FLOAT_EQ(at.y, 5.0f);
    }
}

TEST(TrackList, ChoosingATrackStoresItAndOpensTheShowroomAfterThreeSeconds) {
    PreferenceStore store;
    Showroom s(store);
    s.menu().SelectLevel(4);
    EXPECT_EQ(store.getInt("levelNumber"), 4);
    EXPECT_EQ(s.run->shownPanel(), "Loading_Panel");
    // The two steps bracket the delay: at 2.9 seconds the loading panel must still show, and at
    // 2.9 + 0.2 = 3.1 the showroom must have replaced it. The way back below is bracketed
    // likewise, by 4.9 and 5.1.
    s.run->seconds(2.9f);
    EXPECT_EQ(s.run->shownPanel(), "Loading_Panel");
    s.run->seconds(0.2f);
    EXPECT_EQ(s.run->shownPanel(), "BikeSelection_Panle");
    EXPECT_EQ(s.menu().CurrentMenu, "bike");
    // Three bikes are locked: the unlock-all offer shows and the close buttons wait.
    EXPECT_TRUE(s.shown("Canvas/BikeSelection_Panle/UnlockAll"));
    EXPECT_FALSE(s.shown("Canvas/BikeSelection_Panle/Cross"));

    // Back from the showroom takes five seconds, not three.
    s.menu().BikeSelectionBack_button();
    s.run->seconds(4.9f);
    EXPECT_EQ(s.run->shownPanel(), "Loading_Panel");
    s.run->seconds(0.2f);
    EXPECT_EQ(s.run->shownPanel(), "LevelSelection_Panel");
}

TEST(Showroom, WithEveryBikeOwnedItOpensWithoutTheOfferOrTheWait) {
    PreferenceStore store;
    Showroom s(store);
    s.run->seconds(3.1f);  // the later run's own wait for the close buttons
    // Ownership goes straight into the store, past BuyBike, and before SelectLevel, so the
    // showroom finds all four bikes owned when it opens three seconds later. The close button is
    // then expected within the first 0.1 seconds.
    for (int i = 0; i < 4; ++i) store.setString("Bike" + std::to_string(i), "Purchased");
    s.menu().SelectLevel(1);
    s.run->seconds(3.1f);
    EXPECT_EQ(s.run->shownPanel(), "BikeSelection_Panle");
    EXPECT_FALSE(s.shown("Canvas/BikeSelection_Panle/UnlockAll"));
    EXPECT_TRUE(s.shown("Canvas/BikeSelection_Panle/Cross"));
}

TEST(Showroom, APurchaseNeedsTheWholePrice) {
    struct Case {
        int balance;
        bool bought;
    };
    // The limit is inclusive: 2500 buys and leaves 0, 2499 is refused and stays 2499, and 9000
    // leaves 6500.
    for (auto [balance, bought] : {Case{2500, true}, Case{2499, false}, Case{9000, true}}) {
        SCOPED_TRACE(testing::Message() << "balance " << balance);
        PreferenceStore store;
        Showroom s(store);
        MenuManager::current_vehicle_no = 2;  // priced 2500 in the fixture
        store.setInt("TotalCash", balance);
        s.run->frames(1);
        // Assigning current_vehicle_no bypasses the browsing methods, so this call has to come
        // before the price text of bike 2 is read.
        s.menu().check_Available_Car();
        EXPECT_EQ(s.run->engine.findByPath("Canvas/BikeSelection_Panle/Price")->getComponent<Text>()->text,
                  "2500");
        s.menu().BuyBike();
        EXPECT_EQ(store.getInt("TotalCash"), bought ? balance - 2500 : balance);
        EXPECT_EQ(store.getString("Bike2") == "Purchased", bought);
        // Start and Buy exclude each other: a purchase swaps Buy for Start at once, without
        // another frame, and a refusal keeps Buy and opens the info panel instead.
        EXPECT_EQ(s.shown("Canvas/BikeSelection_Panle/Start"), bought);
        EXPECT_EQ(s.shown("Canvas/BikeSelection_Panle/Buy"), !bought);
        EXPECT_EQ(s.shown("Canvas/InfoPanel"), !bought);
        EXPECT_EQ(s.run->engine.findByPath("Canvas/InfoPanel/Text")->getComponent<Text>()->text,
                  bought ? "" : "金币不足！");
    }
}

TEST(Showroom, BrowsingWrapsAndTheReturnButtonsWalkToAnEndAndBack) {
    struct Case {
        const char* operation;
        int from;
        std::vector<int> visits;
    };
    // The first two rows wrap round: from bike 2 the visits are 3, then 0, then 1. The last two
    // turn at the ends without showing the end bike twice, so the index alone does not decide the
    // next step: next_button goes from 2 to 3 on the way up and from 2 to 1 on the way down. The
    // rows are long enough to cover a turn at both ends.
    const std::vector<Case> cases = {
        {"NewNext", 2, {3, 0, 1}},
        {"NewPrevious", 1, {0, 3, 2}},
        {"next_button", 0, {1, 2, 3, 2, 1, 0, 1, 2, 3}},
        {"previous_button", 3, {2, 1, 0, 1, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        PreferenceStore store;
        Showroom s(store);
        MenuManager::current_vehicle_no = c.from;
        for (int expected : c.visits) {
            // The operation is called by its name as text, so that one loop can drive all four.
            // ASSERT_TRUE ends the test when the call is not carried out, since the following
            // checks would then look at the old bike.
            ASSERT_TRUE(s.run->engine.callOperation(s.menu(), c.operation));
            EXPECT_EQ(MenuManager::current_vehicle_no, expected);
            EXPECT_EQ(s.bikesShown(), std::to_string(expected));
        }
        EXPECT_EQ(s.run->engine.findByPath("Canvas/BikeSelection_Panle/BikeName")->getComponent<Text>()->text,
                  s.menu().bikeNames[static_cast<std::size_t>(c.visits.back())]);
    }
}

TEST(Showroom, TheArrowsClickThroughTheMenusSourceAndTheReturnButtonsNever) {
    PreferenceStore store;
    Showroom s(store);
    // The count is taken after the menu has started, so the checks below compare differences and
    // do not depend on clicks made earlier.
    const int before = s.run->clicks();
    s.menu().NewNext();
    EXPECT_EQ(s.run->clicks(), before + 1);
    s.menu().next_button();
    EXPECT_EQ(s.run->clicks(), before + 1) << "the return buttons make no sound";
    // Sound off switches the source itself off, which silences the arrows too.
    s.menu().SoundOff();
    s.menu().NewPrevious();
    EXPECT_EQ(s.run->clicks(), before + 1);
}

TEST(Showroom, TheUnlockVideosGrantOnlyWhenWatched) {
    PreferenceStore store;
    Showroom s(store);
    s.menu().Play_button();
    s.run->seconds(3.1f);
    s.run->frames(1);
    ASSERT_EQ(s.run->shownPanel(), "LevelSelection_Panel");
    s.menu().UnloclAllLevels();
    s.run->frames(2);
    EXPECT_EQ(store.getInt("LevelPlayed"), 0) << "nothing before the host reports the video watched";
    // The argument tells which offer the watched video belongs to: "2" opens all tracks here and
    // "3" below hands over all bikes. The frame that follows gives the menu its turn before the
    // result is checked.
    AndroidTool::single().AdSuccessCallBack("2");
    s.run->frames(1);
    EXPECT_EQ(store.getInt("LevelPlayed"), 5);
    EXPECT_FALSE(s.shown("Canvas/LevelSelection_Panel/UnlockAll"));
    EXPECT_TRUE(s.menu().Levels[5]->interactable);
    EXPECT_EQ(s.run->shownPanel(), "LevelSelection_Panel");

    s.menu().SelectLevel(6);
    s.run->seconds(3.1f);
    s.run->frames(1);
    // Bike 3 is still locked, so the Start button expected at the end also shows that the showroom
    // was refreshed for the bike on display, not just that the store was written.
    MenuManager::current_vehicle_no = 3;
    s.menu().UnloclAllBikes_Btn();
    s.run->frames(1);
    EXPECT_NE(store.getString("Bike3"), "Purchased");
    AndroidTool::single().AdSuccessCallBack("3");
    s.run->frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(store.getString("Bike" + std::to_string(i)), "Purchased") << i;
    EXPECT_FALSE(s.shown("Canvas/BikeSelection_Panle/UnlockAll"));
    EXPECT_TRUE(s.shown("Canvas/BikeSelection_Panle/Start"));
    EXPECT_EQ(s.run->shownPanel(), "BikeSelection_Panle");
}

TEST(Showroom, AConfirmedStartStoresTheBikeAndLeavesTheMenuOnlyAfterTheLoading) {
    PreferenceStore store;
    Showroom s(store);
    MenuManager::current_vehicle_no = 0;
    // A stored 3 differs from the chosen bike 0, so the 0 read below must have been written by
    // StartGame.
    store.setInt("BikeNumber", 3);
    // With ads shielded (the bridge starts so) the start is confirmed at once.
    s.menu().StartGame();
    EXPECT_EQ(store.getInt("BikeNumber"), 0);
    EXPECT_EQ(s.run->shownPanel(), "Loading_Panel");
    s.run->seconds(2.9f);
    EXPECT_EQ(s.run->engine.scenes().activeSceneName(), "menu");
}

}  // namespace
}  // namespace moto
