// The menu's panel switch and its flows; every setting is read from the store at each use.
#include "frontend/MenuManager.h"

#include "ads/AdsManager.h"
#include "ads/AndroidTool.h"
#include "ads/GameAdManager.h"
#include "ads/Info.h"
#include "frontend/MusicController.h"
#include "gamedata/PrefKeys.h"
#include "gamedata/Progress.h"
#include "gamedata/StoredNumbers.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace moto {
namespace {

// Runs the main menu as a state machine: a button handler sets CurrentStatus through setStatus,
// and UpdateUI hides all panels and shows the one for that state. CurrentMenu remembers which of
// the main, track and bike menus the player was in last, and Cross_button returns there. Longer
// moves show the loading panel while a routine waits and then sets the next state. Coins, settings
// and progress live in the preference store; onFrameStep copies the balance into TotalCash for the
// displays and for buying. The static members outlive one menu object, so choices carry over to
// the next menu scene.
PreferenceStore& prefs() {
    return PreferenceStore::shared();
}

// Without a current input the answer is false, so the menu then behaves as on a device.
bool isWebPlayer() {
    const Input* input = Input::current();
    return input && input->platform() == PlatformKind::WebPlayer;
}

}  // namespace

Handle<MenuManager> MenuManager::instance;
int MenuManager::current_vehicle_no = 0;
int MenuManager::TotalCash = 0;
// A request to the next menu start to go straight to the track selection; onStarted clears it as
// it takes it up, so it works once.
bool MenuManager::isNext = false;
// Which offer showInApps makes next: 0 the bikes, 1 the tracks, anything else none. The store's
// copy is rewritten from this in each frame.
int MenuManager::isNextCount = 0;
bool MenuManager::istOpen = true;
glm::vec3 MenuManager::tempRectposition{0.0f};

// An unset handle is skipped, so a scene may leave out a panel or an indicator without harm to the
// rest.
void MenuManager::show(const Handle<GameObject>& object, bool visible) {
    if (GameObject* o = object.get()) o->setActive(visible);
}

void MenuManager::showIndicators(bool on, const Handle<GameObject>& on1, const Handle<GameObject>& on2,
                                 const Handle<GameObject>& off1, const Handle<GameObject>& off2) {
    // The off indicators go first, as the settings' start-up check does.
    show(off1, !on);
    show(off2, !on);
    show(on1, on);
    show(on2, on);
}

void MenuManager::setStatus(status s) {
    // The state must be set before UpdateUI, which takes no argument and reads CurrentStatus.
    // UpdateUI also plays the click, so a handler that calls PlayButtonSound as well starts the
    // sound twice.
    CurrentStatus = s;
    UpdateUI();
}

void MenuManager::hideCrossButtonsForAWhile() {
    for (const Handle<GameObject>& cross : CrossButtons) show(cross, false);
    // The buttons are hidden now and come back through the routine three seconds later, so an
    // offer cannot be closed at once.
    startRoutine("EnableCrossButton", EnableCrossButton());
}

void MenuManager::onStarted() {
    // The track list's place is noted once per run of the program, at the first menu start, before
    // UnlockLevels can move it. Later menus go back to this same position.
    if (istOpen) {
        if (GameObject* rect = LevelRect.get()) tempRectposition = rect->transform().localPosition();
        istOpen = false;
    }
    if (!instance) instance = this;
    // The defaults go in before CheckMusicSound and the rest of the start-up read the settings.
    Progress::writeFirstRunDefaults(prefs(), isWebPlayer());
    // The result is the number of the track that was paid for, and 0 means that nothing was owed.
    if (const int track = Progress::payOwedReward(prefs())) {
        Log::info("MenuManager: paid the reward of track ", track, ", whose finish the game was stopped before");
    }
    CheckMusicSound();
    AdsManager::current().ShowBanner();
    AdsManager::current().ShowAdMobBanner();
    // This path skips the offers and leaves isNextCount as it is; being static, it still holds the
    // value from the earlier menu.
    if (isNext) {
        isNext = false;
        Play_button();
        return;
    }
    if (prefs().hasKey(keys::firsttime)) {
        // The count has to be read here, before onFrameStep first writes isNextCount back to the
        // same key.
        isNextCount = StoredNumbers::readInt(prefs(), keys::AppOpenCount);
        showInApps();
        // Setting this after showInApps is in time: the return from a suppressed offer is a
        // delayed call, and Cross_button reads CurrentMenu when that call runs.
        CurrentMenu = "main";
        AdsManager::current().LogEvent("scene_1_mainmenu");
    } else {
        CurrentMenu = "main";
        prefs().setInt(keys::firsttime, 1);
        // On the first run the profile state is a suppressed one: UpdateUI shows no panel for it
        // and schedules Cross_button, which leads to the main menu.
        CurrentStatus = status::GetProfileInf_Panel;
    }
    UpdateUI();
}

void MenuManager::onFrameStep() {
    prefs().setInt(keys::AppOpenCount, isNextCount);
    // The store is the truth and TotalCash its copy, renewed in each frame. A payment made by
    // other code thus shows up here without a message, and a change made to TotalCash alone is
    // lost.
    TotalCash = StoredNumbers::readInt(prefs(), keys::TotalCash);
    const std::string cash = std::to_string(TotalCash);
    for (const Handle<Text>& display : {TotalCashBike, TotalCashLevel, TotalCashMenu}) {
        if (Text* t = display.get()) t->text = cash;
    }
    // Videos are always offered; whether one is really available is the host's matter.
    for (const Handle<Image>& image : {AdcashBtn1, AdcashBtn2, AdcashBtn3}) {
        if (Image* i = image.get()) i->color = videoAvaiable;
    }
    for (const Handle<Button>& button : {Adcash_Btn1, Adcash_Btn2, Adcash_Btn3, RewardBtn}) {
        if (Button* b = button.get()) b->interactable = true;
    }
    const Input* input = Input::current();
    if (input && input->backKeyDown()) {
        // The main menu is tested first, and the else keeps one key press from opening the quit
        // state and leaving it again in the same frame.
        if (MainMenu_Panel && MainMenu_Panel->activeSelf()) {
            setStatus(status::Quit);
        } else if (Quit_Panel && Quit_Panel->activeSelf()) {
            setStatus(status::MainMenu);
        }
    }
}

void MenuManager::UpdateUI() {
    PlayButtonSound();
    // Hiding all panels first means that no state needs to know which one came before. A panel
    // missing from AllPanels would stay visible after its state is left.
    for (const Handle<GameObject>& panel : AllPanels) show(panel, false);
    const auto showPanel = [](const Handle<GameObject>& panel) { show(panel, true); };
    // The three menu states also set CurrentMenu; the others leave it alone. Opening the video
    // panel from the bike menu therefore keeps "bike", and Cross_button leads back to the bikes.
    switch (CurrentStatus) {
        case status::MainMenu:
            CurrentMenu = "main";
            showPanel(MainMenu_Panel);
            break;
        case status::Setting:
            showPanel(Setting_Panel);
            break;
        case status::ControlSelection:
            showPanel(ControlSelection_Panel);
            break;
        case status::LevelSelection:
            CurrentMenu = "level";
            showPanel(LevelSelection_Panel);
            break;
        case status::BikeSelection:
            CurrentMenu = "bike";
            showPanel(BikeSelection_Panle);
            break;
        case status::WatchVideo:
            showPanel(WatchVideo_Panel);
            break;
        case status::Reward:
            showPanel(Reward_Panel);
            break;
        case status::PrivacyPolicy:
            showPanel(PrivacyPolicy_Panel);
            break;
        case status::FreeCoins:
            showPanel(FreeCoins_Panel);
            break;
        case status::SoundControl:
            showPanel(SoundControl_panle);
            break;
        case status::Loading:
            showPanel(Loading_Panel);
            break;
        case status::Profile:
        case status::Quit:
        case status::unlockAllBikes:
        case status::UnlockAllLevels:
        case status::GetProfileInf_Panel:
            // A suppressed state shows nothing; returning later, not now, lets the caller set
            // CurrentMenu first.
            invoke("Cross_button", 0.0f);
            break;
    }
}

void MenuManager::Cross_button() {
    // Anything other than "main" and "level" counts as the bike menu. Locks and buy buttons are
    // refreshed before the panel shows, because an offer that was just closed may have changed
    // what the player owns.
    if (CurrentMenu == "main") {
        CurrentStatus = status::MainMenu;
    } else if (CurrentMenu == "level") {
        CurrentStatus = status::LevelSelection;
        UnlockLevels();
    } else {
        CurrentStatus = status::BikeSelection;
        check_Available_Car();
    }
    UpdateUI();
}

void MenuManager::PlayButtonSound() {
    // The stored setting decides, not the source's state, so a click is silent as soon as SoundOff
    // has written 0.
    if (prefs().getInt(keys::sound) != 1) return;
    if (AudioSource* source = Audio_Source.get()) source->playOneShot(Click_Sound);
}

void MenuManager::showInApps() {
    for (const Handle<GameObject>& cross : CrossButtons) show(cross, false);
    int next = 0;
    // Successive starts take turns. A stored 0 offers the bikes if one is not owned and leaves 1;
    // the next start offers the tracks unless LevelPlayed is 5 and leaves 2; the one after goes to
    // the main menu and leaves 0.
    if (isNextCount == 0) {
        bool missing = false;
        for (int i = 0; i < keys::kBikeCount; ++i) {
            if (!Progress::isBikeOwned(prefs(), i)) {
                setStatus(status::unlockAllBikes);
                PlayButtonSound();
                missing = true;
            }
        }
        if (!missing) {
            setStatus(status::MainMenu);
            PlayButtonSound();
        }
        next = 1;
    } else if (isNextCount == 1) {
        setStatus(StoredNumbers::readInt(prefs(), keys::LevelPlayed) != 5 ? status::UnlockAllLevels : status::MainMenu);
        PlayButtonSound();
        next = 2;
    } else {
        setStatus(status::MainMenu);
        PlayButtonSound();
        next = 0;
    }
    // Kept in memory here; onFrameStep writes it to the store in the next frame.
    isNextCount = next;
    startRoutine("EnableCrossButton", EnableCrossButton());
}

Routine MenuManager::EnableCrossButton() {
    co_await waitSeconds(3.0f);
    for (const Handle<GameObject>& cross : CrossButtons) show(cross, true);
}

void MenuManager::Setting_button() {
    setStatus(status::Setting);
}
void MenuManager::Profile_button() {
    setStatus(status::Profile);
}
void MenuManager::EditProfile() {
    setStatus(status::GetProfileInf_Panel);
}
void MenuManager::Control_button() {
    setStatus(status::ControlSelection);
}
void MenuManager::ControlCross_button() {
    setStatus(status::MainMenu);
}
void MenuManager::SoundControl_button() {
    setStatus(status::SoundControl);
}
void MenuManager::Rewarded() {
    setStatus(status::Reward);
}
void MenuManager::LoadingScreen() {
    setStatus(status::Loading);
}
void MenuManager::QuitNo_button() {
    setStatus(status::MainMenu);
}

void MenuManager::Quit_button() {
    // The quit state has no panel of its own in UpdateUI, so the player is returned to the current
    // menu by the delayed Cross_button. QuitYes_button is what ends the game.
    setStatus(status::Quit);
    AdsManager::current().ShowInterstitial();
}

void MenuManager::CloseInApps() {
    setStatus(status::MainMenu);
    PlayButtonSound();
}

void MenuManager::QuitYes_button() {
    engine().requestQuit();
}
void MenuManager::NewGame_button() {
    PlayButtonSound();
}
void MenuManager::MoreGames_button() {
    PlayButtonSound();
}
void MenuManager::RateUs_button() {
    PlayButtonSound();
}
void MenuManager::ShareIt_button() {
    PlayButtonSound();
}

void MenuManager::sound(bool on) {
    showIndicators(on, soundOn, soundOn2, soundOff, soundOff2);
    if (on) {
        // The setting is switched on before the clicks, since PlayButtonSound reads it and would
        // stay silent the other way round.
        SoundOn();
        PlayButtonSound();
        PlayButtonSound();
    } else {
        SoundOff();
        PlayButtonSound();  // silent: sound is off now
    }
}

void MenuManager::music(bool on) {
    // The player object does the switching. Without one just the indicators change, as nothing is
    // stored here.
    if (MusicController* player = MusicController::instance.get()) {
        if (on) {
            player->MusicOn();
        } else {
            player->MusicOff();
        }
    }
    showIndicators(on, musicOn, musicOn2, musicOff, musicOff2);
    PlayButtonSound();
}

void MenuManager::SoundOn() {
    // The stored setting and the source are changed together, here and in SoundOff. NewNext and
    // NewPrevious play without reading the setting and depend on the source being off.
    prefs().setInt(keys::sound, 1);
    if (AudioSource* source = Audio_Source.get()) source->setEnabled(true);
}

void MenuManager::SoundOff() {
    prefs().setInt(keys::sound, 0);
    if (AudioSource* source = Audio_Source.get()) source->setEnabled(false);
}

// Brings indicators, click source and music player in line with the store at start-up. SoundOn and
// SoundOff write back the value just read, except that a stored number other than 1 becomes 0.
void MenuManager::CheckMusicSound() {
    const bool soundOnStored = prefs().getInt(keys::sound) == 1;
    showIndicators(soundOnStored, soundOn, soundOn2, soundOff, soundOff2);
    if (soundOnStored) {
        SoundOn();
    } else {
        SoundOff();
    }
    const bool musicOnStored = prefs().getInt(keys::music) == 1;
    showIndicators(musicOnStored, musicOn, musicOn2, musicOff, musicOff2);
    if (MusicController* player = MusicController::instance.get()) {
        if (musicOnStored) {
            player->MusicOn();
        } else {
            player->MusicOff();
        }
    }
}

void MenuManager::TilltControl_button() {
    // On the web player the tilt choice is ignored and the stored control stays as it was.
    if (isWebPlayer()) return;
    prefs().setString(keys::control, keys::kTilt);
}

void MenuManager::ButtonControl_button() {
    prefs().setString(keys::control, keys::kButtons);
}

void MenuManager::Play_button() {
    AdsManager::current().LogEvent("scene_2_levelselection");
    // The locks are set while the loading panel covers the screen, so the track list is ready when
    // LevelScreen shows it three seconds later.
    UnlockLevels();
    setStatus(status::Loading);
    startRoutine("LevelScreen", LevelScreen());
}

void MenuManager::UnlockLevels() {
    const int played = StoredNumbers::readInt(prefs(), keys::LevelPlayed);
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        // Track indexes up to the stored number are open: with 2 stored, 0, 1 and 2 can be pressed
        // and 3 stays locked. The lock pictures are a separate list that may be shorter than the
        // buttons.
        const bool open = static_cast<int>(i) <= played;
        if (Button* b = Levels[i].get()) b->interactable = open;
        if (i < Level_lock.size()) show(Level_lock[i], !open);
    }
    if (GameObject* rect = LevelRect.get()) {
        Transform& t = rect->transform();
        // At 2 and 5 the list is moved sideways to a fixed x, keeping its y and z; at other values
        // it returns to the position noted at the first start.
        if (played == 5 || played == 2) {
            t.setLocalPosition({-137.0f, t.localPosition().y, t.localPosition().z});
        } else {
            t.setLocalPosition(tempRectposition);
        }
    }
}

Routine MenuManager::LevelScreen() {
    co_await waitSeconds(3.0f);
    // Set before the state changes, because the offer shows no panel and Cross_button then uses
    // this to reach the track selection.
    CurrentMenu = "level";
    // With 5 stored there is nothing left to unlock, so the offer and its button are left out.
    if (StoredNumbers::readInt(prefs(), keys::LevelPlayed) == 5) {
        setStatus(status::LevelSelection);
        show(Btn2, false);
    } else {
        hideCrossButtonsForAWhile();
        setStatus(status::UnlockAllLevels);
        PlayButtonSound();
        show(Btn2, true);
    }
}

void MenuManager::SelectLevel(int level) {
    prefs().setInt(keys::levelNumber, level);
    // Buy and start buttons are prepared for the bike chosen last, as current_vehicle_no is kept
    // between visits to the bike menu.
    check_Available_Car();
    UnlockLevels();
    setStatus(status::Loading);
    startRoutine("BikeScreen", BikeScreen());
    AdsManager::current().ShowInterstitial();
    AdsManager::current().LogEvent("scene_3_levelbikeselection");
}

void MenuManager::UnloclAllLevels() {
    // The host may answer after the menu is gone: the tracks are still unlocked, the screen is not.
    Handle<MenuManager> self(this);
    AndroidTool::single().CallAdEvent(AndroidToolEnum::whosyourdaddy, AdCallBack([self] {
                                          Progress::unlockAllTracks(PreferenceStore::shared());
                                          MenuManager* menu = self.get();
                                          if (!menu) return;
                                          show(menu->Btn2, false);
                                          // The locks are redrawn from the progress just stored,
                                          // so this has to follow unlockAllTracks.
                                          menu->UnlockLevels();
                                          menu->Cross_button();
                                      }));
}

void MenuManager::bikestore_button() {
    check_Available_Car();
    setStatus(status::BikeSelection);
}

Routine MenuManager::BikeScreen() {
    co_await waitSeconds(3.0f);
    CurrentMenu = "bike";
    for (int i = 0; i < keys::kBikeCount; ++i) {
        // One bike not owned is enough for the offer. Its state shows no panel, and the delayed
        // Cross_button opens the bike selection because CurrentMenu is "bike".
        if (Progress::isBikeOwned(prefs(), i)) continue;
        hideCrossButtonsForAWhile();
        setStatus(status::unlockAllBikes);
        PlayButtonSound();
        show(Btn1, true);
    }
    // The state still tells whether the loop made an offer, since Cross_button runs later. With
    // all bikes owned it was never set there, and the selection opens directly.
    if (CurrentStatus != status::unlockAllBikes) {
        show(Btn1, false);
        setStatus(status::BikeSelection);
    }
}

void MenuManager::check_Available_Car() {
    // Exactly one of the buy and start buttons shows, depending on whether the bike is owned. The
    // price text is changed just for a bike that can be bought and has an entry in BikePrice.
    if (Progress::isBikeOwned(prefs(), current_vehicle_no)) {
        show(BuyButton, false);
        show(StartButton, true);
    } else {
        show(BuyButton, true);
        show(StartButton, false);
        const std::size_t i = static_cast<std::size_t>(current_vehicle_no);
        if (Text* t = PriceText.get(); t && i < BikePrice.size()) t->text = std::to_string(BikePrice[i]);
    }
}

void MenuManager::showVehicle(int index) {
    // All bikes are hidden before one is shown, so two never stand on the stage together. An index
    // outside the list, a negative one included, shows no bike and leaves the name as it was.
    for (const Handle<GameObject>& bike : all_vehicles) show(bike, false);
    const auto i = static_cast<std::size_t>(index);
    if (i < all_vehicles.size()) show(all_vehicles[i], true);
    if (Text* name = bikeNameText.get(); name && i < bikeNames.size()) name->text = bikeNames[i];
}

void MenuManager::switch_vehicle() {
    check_Available_Car();
    showVehicle(current_vehicle_no);
}

void MenuManager::NewNext() {
    ++current_vehicle_no;
    // Wraps round at the end: with four bikes, 3 is followed by 0. next_button turns back there
    // instead.
    if (current_vehicle_no >= static_cast<int>(all_vehicles.size())) current_vehicle_no = 0;
    switch_vehicle();
    // No test of "sound" here: the source itself is off while sound is off.
    if (AudioSource* source = Audio_Source.get()) source->playOneShot(Click_Sound);
}

void MenuManager::NewPrevious() {
    --current_vehicle_no;
    if (current_vehicle_no < 0) current_vehicle_no = keys::kBikeCount - 1;
    switch_vehicle();
    if (AudioSource* source = Audio_Source.get()) source->playOneShot(Click_Sound);
}

void MenuManager::next_button() {
    int n = current_vehicle_no;
    const int last = static_cast<int>(all_vehicles.size()) - 1;
    // Walks to and fro, with nextbtn set while going down. With four bikes and repeated presses
    // from 0 the order is 1, 2, 3, 2, 1, 0, 1: at 3 the flag is set, at 0 it is cleared.
    if (n >= 0 && n < last && !nextbtn) {
        ++n;
    } else {
        nextbtn = true;
        if (n > 0) {
            --n;
        } else {
            nextbtn = false;
            ++n;
        }
    }
    current_vehicle_no = n;
    switch_vehicle();
}

void MenuManager::previous_button() {
    int n = current_vehicle_no;
    const int last = static_cast<int>(all_vehicles.size()) - 1;
    // The mirror image of next_button, with a flag of its own that is set while going up. With
    // four bikes and repeated presses from 3 the order is 2, 1, 0, 1, 2, 3, 2.
    if (n >= 1 && n < last && !previousbtn) {
        --n;
    } else {
        previousbtn = true;
        if (n >= 0 && n < last) {
            ++n;
        } else {
            previousbtn = false;
            --n;
        }
    }
    current_vehicle_no = n;
    switch_vehicle();
}

void MenuManager::BuyBike() {
    PlayButtonSound();
    const auto i = static_cast<std::size_t>(current_vehicle_no);
    // The test guards the price lookup below; a bike without a price is an error line and no
    // purchase.
    if (i >= BikePrice.size()) {
        Log::error("MenuManager: bike ", current_vehicle_no, " has no price in BikePrice");
        return;
    }
    // The balance passed in is the copy made by onFrameStep. A refusal is told to the player as
    // too few coins, and the buttons stay as they are.
    if (!Progress::buyBike(prefs(), current_vehicle_no, TotalCash, BikePrice[i])) {
        Info::ShowInfoStatic("金币不足！");
        return;
    }
    // Ownership is read again from the store, so the start button replaces the buy button at once.
    check_Available_Car();
}

void MenuManager::UnloclAllBikes_Btn() {
    Handle<MenuManager> self(this);
    AndroidTool::single().CallAdEvent(AndroidToolEnum::KillAll, AdCallBack([self] {
                                          // The bikes are granted before the menu is looked up, so
                                          // the player gets them even when the screen has gone.
                                          // Cross_button then finds them owned and shows the start
                                          // button.
                                          Progress::ownAllBikes(PreferenceStore::shared());
                                          MenuManager* menu = self.get();
                                          if (!menu) return;
                                          menu->Cross_button();
                                          show(menu->Btn1, false);
                                      }));
}

void MenuManager::StartGame() {
    // The start may be confirmed later, once the chest popup is done; by then the menu may be gone.
    Handle<MenuManager> self(this);
    GameAdManager::StartGame([self] {
        MenuManager* menu = self.get();
        if (!menu) return;
        menu->setStatus(status::Loading);
        menu->PlayButtonSound();
        menu->startRoutine("GamePlay", menu->GamePlay());
        // The bike is taken when the start is confirmed, not when the button was pressed. It is
        // stored well before GamePlay loads the ride, three seconds later.
        prefs().setInt(keys::BikeNumber, current_vehicle_no);
    });
}

Routine MenuManager::GamePlay() {
    co_await waitSeconds(3.0f);
    engine().scenes().loadScene("GamePlay");
}

void MenuManager::BikeSelectionBack_button() {
    startRoutine("BikeToLevel", BikeToLevel());
    // The loading panel stays for the five seconds that BikeToLevel waits. That routine's change
    // of state also sets CurrentMenu back to "level".
    setStatus(status::Loading);
}

Routine MenuManager::BikeToLevel() {
    co_await waitSeconds(5.0f);
    setStatus(status::LevelSelection);
}

void MenuManager::LevelSelectionBack_button() {
    setStatus(status::Loading);
    startRoutine("MenuScreen", MenuScreen());
}

Routine MenuManager::MenuScreen() {
    co_await waitSeconds(3.0f);
    setStatus(status::MainMenu);
}

void MenuManager::AddCoins_button() {
    setStatus(status::WatchVideo);
    PlayButtonSound();
}

void MenuManager::WatchVideo_button() {
    PlayButtonSound();
    // The host may answer after the menu is gone: the coins are still earned, the screen is not.
    Handle<MenuManager> self(this);
    AndroidTool::single().CallAdEvent(AndroidToolEnum::VideoClick, AdCallBack([self] {
                                          // The coins are added to the static copy, which exists
                                          // without a menu object, and the result becomes the new
                                          // copy, so the displays need not wait for a fresh read.
                                          TotalCash =
                                              Progress::addVideoCoins(PreferenceStore::shared(), TotalCash);
                                          if (MenuManager* menu = self.get()) menu->Cross_button();
                                      }));
}

void MenuManager::registerType(Registry& registry) {
    // The strings are the names the component is reached by, and their spelling must stay in step
    // with their users: UpdateUI schedules "Cross_button" by this name. Static members are
    // registered like the others, but all menu objects share their value.
    registry.add<MenuManager>("MenuManager")
        .field("CurrentStatus", &MenuManager::CurrentStatus)
        .field("MainMenu_Panel", &MenuManager::MainMenu_Panel)
        .field("Quit_Panel", &MenuManager::Quit_Panel)
        .field("Setting_Panel", &MenuManager::Setting_Panel)
        .field("ControlSelection_Panel", &MenuManager::ControlSelection_Panel)
        .field("LevelSelection_Panel", &MenuManager::LevelSelection_Panel)
        .field("BikeSelection_Panle", &MenuManager::BikeSelection_Panle)
        .field("WatchVideo_Panel", &MenuManager::WatchVideo_Panel)
        .field("Reward_Panel", &MenuManager::Reward_Panel)
        .field("PrivacyPolicy_Panel", &MenuManager::PrivacyPolicy_Panel)
        .field("FreeCoins_Panel", &MenuManager::FreeCoins_Panel)
        .field("SoundControl_panle", &MenuManager::SoundControl_panle)
        .field("Loading_Panel", &MenuManager::Loading_Panel)
        .field("AllPanels", &MenuManager::AllPanels)
        .field("CurrentMenu", &MenuManager::CurrentMenu)
        .field("soundOff", &MenuManager::soundOff)
        .field("soundOff2", &MenuManager::soundOff2)
        .field("soundOn", &MenuManager::soundOn)
        .field("soundOn2", &MenuManager::soundOn2)
        .field("musicOn", &MenuManager::musicOn)
        .field("musicOn2", &MenuManager::musicOn2)
        .field("musicOff", &MenuManager::musicOff)
        .field("musicOff2", &MenuManager::musicOff2)
        .field("Levels", &MenuManager::Levels)
        .field("Level_lock", &MenuManager::Level_lock)
        .field("LevelRect", &MenuManager::LevelRect)
        .field("all_vehicles", &MenuManager::all_vehicles)
        .field("BikePrice", &MenuManager::BikePrice)
        .field("current_vehicle_no", &MenuManager::current_vehicle_no)
        .field("nextbtn", &MenuManager::nextbtn)
        .field("previousbtn", &MenuManager::previousbtn)
        .field("BuyButton", &MenuManager::BuyButton)
        .field("StartButton", &MenuManager::StartButton)
        .field("PriceText", &MenuManager::PriceText)
        .field("bikeNameText", &MenuManager::bikeNameText)
        .field("bikeNames", &MenuManager::bikeNames)
        .field("TotalCash", &MenuManager::TotalCash)
        .field("TotalCashMenu", &MenuManager::TotalCashMenu)
        .field("TotalCashLevel", &MenuManager::TotalCashLevel)
        .field("TotalCashBike", &MenuManager::TotalCashBike)
        .field("Click_Sound", &MenuManager::Click_Sound)
        .field("Audio_Source", &MenuManager::Audio_Source)
        .field("isNext", &MenuManager::isNext)
        .field("AdcashBtn1", &MenuManager::AdcashBtn1)
        .field("AdcashBtn2", &MenuManager::AdcashBtn2)
        .field("AdcashBtn3", &MenuManager::AdcashBtn3)
        .field("videoAvaiable", &MenuManager::videoAvaiable)
        .field("RewardBtn", &MenuManager::RewardBtn)
        .field("Adcash_Btn1", &MenuManager::Adcash_Btn1)
        .field("Adcash_Btn2", &MenuManager::Adcash_Btn2)
        .field("Adcash_Btn3", &MenuManager::Adcash_Btn3)
        .field("isNextCount", &MenuManager::isNextCount)
        .field("istOpen", &MenuManager::istOpen)
        .field("Btn1", &MenuManager::Btn1)
        .field("Btn2", &MenuManager::Btn2)
        .field("tempRectposition", &MenuManager::tempRectposition)
        .field("CrossButtons", &MenuManager::CrossButtons)
        .op("UpdateUI", &MenuManager::UpdateUI)
        .op("Cross_button", &MenuManager::Cross_button)
        .op("PlayButtonSound", &MenuManager::PlayButtonSound)
        .op("showInApps", &MenuManager::showInApps)
        .op("Setting_button", &MenuManager::Setting_button)
        .op("Profile_button", &MenuManager::Profile_button)
        .op("EditProfile", &MenuManager::EditProfile)
        .op("Control_button", &MenuManager::Control_button)
        .op("ControlCross_button", &MenuManager::ControlCross_button)
        .op("SoundControl_button", &MenuManager::SoundControl_button)
        .op("Rewarded", &MenuManager::Rewarded)
        .op("LoadingScreen", &MenuManager::LoadingScreen)
        .op("Quit_button", &MenuManager::Quit_button)
        .op("QuitNo_button", &MenuManager::QuitNo_button)
        .op("CloseInApps", &MenuManager::CloseInApps)
        .op("QuitYes_button", &MenuManager::QuitYes_button)
        .op("NewGame_button", &MenuManager::NewGame_button)
        .op("MoreGames_button", &MenuManager::MoreGames_button)
        .op("RateUs_button", &MenuManager::RateUs_button)
        .op("ShareIt_button", &MenuManager::ShareIt_button)
        .op("PrivacyPolicy", &MenuManager::PrivacyPolicy)
        .op("sound", &MenuManager::sound)
        .op("music", &MenuManager::music)
        .op("SoundOn", &MenuManager::SoundOn)
        .op("SoundOff", &MenuManager::SoundOff)
        .op("CheckMusicSound", &MenuManager::CheckMusicSound)
        .op("TilltControl_button", &MenuManager::TilltControl_button)
        .op("ButtonControl_button", &MenuManager::ButtonControl_button)
        .op("Play_button", &MenuManager::Play_button)
        .op("UnlockLevels", &MenuManager::UnlockLevels)
        .op("SelectLevel", &MenuManager::SelectLevel)
        .op("LevelSelectionBack_button", &MenuManager::LevelSelectionBack_button)
        .op("UnloclAllLevels", &MenuManager::UnloclAllLevels)
        .op("bikestore_button", &MenuManager::bikestore_button)
        .op("check_Available_Car", &MenuManager::check_Available_Car)
        .op("switch_vehicle", &MenuManager::switch_vehicle)
        .op("NewNext", &MenuManager::NewNext)
        .op("NewPrevious", &MenuManager::NewPrevious)
        .op("next_button", &MenuManager::next_button)
        .op("previous_button", &MenuManager::previous_button)
        .op("BuyBike", &MenuManager::BuyBike)
        .op("UnloclAllBikes_Btn", &MenuManager::UnloclAllBikes_Btn)
        .op("StartGame", &MenuManager::StartGame)
        .op("BikeSelectionBack_button", &MenuManager::BikeSelectionBack_button)
        .op("AddCoins_button", &MenuManager::AddCoins_button)
        .op("WatchVideo_button", &MenuManager::WatchVideo_button);
}

}  // namespace moto
