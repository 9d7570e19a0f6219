// The menu scene's controller: panel states, first-run defaults, coin displays, settings toggles.
#pragma once

#include "frontend/MenuStatus.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace moto {

// Declares the component that drives the menu scene: handles to its panels and widgets, the
// current state, and the handlers its buttons call. The public handlers change CurrentStatus
// through the private setStatus, and UpdateUI turns that value into a visible panel. The statics
// are shared by all instances and keep their values when the menu is created again.
class AudioSource;
class Button;
class GameObject;
class Image;
class Registry;
class Text;

class MenuManager final : public Component {
public:
    // The first menu to start claims this; a later one takes it only if the handle is empty by
    // then.
    static Handle<MenuManager> instance;

    status CurrentStatus = status::MainMenu;
    Handle<GameObject> MainMenu_Panel;
    Handle<GameObject> Quit_Panel;
    Handle<GameObject> Setting_Panel;
    Handle<GameObject> ControlSelection_Panel;
    Handle<GameObject> LevelSelection_Panel;
    Handle<GameObject> BikeSelection_Panle;
    Handle<GameObject> WatchVideo_Panel;
    Handle<GameObject> Reward_Panel;
    Handle<GameObject> PrivacyPolicy_Panel;
    Handle<GameObject> FreeCoins_Panel;
    Handle<GameObject> SoundControl_panle;
    Handle<GameObject> Loading_Panel;
    // Must contain each panel UpdateUI can show, since this list is what gets hidden on a state
    // change.
    std::vector<Handle<GameObject>> AllPanels;
    // Return target of Cross_button: "main", "level", or anything else for the bike screen.
    std::string CurrentMenu;

    // Sound and music indicators.
    Handle<GameObject> soundOff, soundOff2, soundOn, soundOn2;
    Handle<GameObject> musicOn, musicOn2, musicOff, musicOff2;

    // Track list.
    std::vector<Handle<Button>> Levels;
    // Matched to Levels by index; it may be shorter.
    std::vector<Handle<GameObject>> Level_lock;
    Handle<GameObject> LevelRect;

    // Showroom.
    std::vector<Handle<GameObject>> all_vehicles;
    // Price in coins by bike index. BuyBike refuses a bike without an entry.
    std::vector<int> BikePrice;
    static int current_vehicle_no;
    // Direction memory of next_button: true while it walks towards index 0.
    bool nextbtn = false;
    // Direction memory of previous_button: true while it walks towards the last bike.
    bool previousbtn = false;
    Handle<GameObject> BuyButton;
    Handle<GameObject> StartButton;
    Handle<Text> PriceText;
    /// Shows the name of the bike on display, from bikeNames by bike index.
    Handle<Text> bikeNameText;
    std::vector<std::string> bikeNames;

    // Coins.
    static int TotalCash;
    // All three show the same total, rewritten each frame.
    Handle<Text> TotalCashMenu, TotalCashLevel, TotalCashBike;

    AudioClip Click_Sound;
    Handle<AudioSource> Audio_Source;

    static bool isNext;
    Handle<Image> AdcashBtn1, AdcashBtn2, AdcashBtn3;
    // Colour given to the three AdcashBtn images each frame.
    glm::vec4 videoAvaiable{1.0f};
    Handle<Button> RewardBtn, Adcash_Btn1, Adcash_Btn2, Adcash_Btn3;
    static int isNextCount;
    // True until the first menu start has saved the list position in tempRectposition.
    static bool istOpen;
    Handle<GameObject> Btn1, Btn2;
    static glm::vec3 tempRectposition;
    std::vector<Handle<GameObject>> CrossButtons;

    void onStarted() override;
    void onFrameStep() override;

    void UpdateUI();
    void Cross_button();
    void PlayButtonSound();
    void showInApps();
    Routine EnableCrossButton();

    // Navigation.
    void Setting_button();
    void Profile_button();
    void EditProfile();
    void Control_button();
    void ControlCross_button();
    void SoundControl_button();
    void Rewarded();
    void LoadingScreen();
    void Quit_button();
    void QuitNo_button();
    void CloseInApps();
    void QuitYes_button();
    void NewGame_button();
    void MoreGames_button();
    void RateUs_button();
    void ShareIt_button();
    void PrivacyPolicy() {}

    // Settings.
    void sound(bool status);
    void music(bool status);
    void SoundOn();
    void SoundOff();
    void CheckMusicSound();
    void TilltControl_button();
    void ButtonControl_button();

    // Track list.
    void Play_button();
    void UnlockLevels();
    Routine LevelScreen();
    void SelectLevel(int level);
    void LevelSelectionBack_button();
    Routine MenuScreen();
    void UnloclAllLevels();

    // Showroom and coins.
    void bikestore_button();
    void check_Available_Car();
    void switch_vehicle();
    void NewNext();
    void NewPrevious();
    void next_button();
    void previous_button();
    void BuyBike();
    void UnloclAllBikes_Btn();
    void StartGame();
    void BikeSelectionBack_button();
    Routine BikeScreen();
    Routine BikeToLevel();
    Routine GamePlay();
    void AddCoins_button();
    void WatchVideo_button();

    static void registerType(Registry& registry);

private:
    // Assigns the state and redraws at once, so set whatever the panel shows beforehand.
    void setStatus(status s);
    void hideCrossButtonsForAWhile();
    void showVehicle(int index);
    // Static, so the ad callbacks and the panel lambda can use it without an instance.
    static void show(const Handle<GameObject>& object, bool visible);
    static void showIndicators(bool on, const Handle<GameObject>& on1, const Handle<GameObject>& on2,
                               const Handle<GameObject>& off1, const Handle<GameObject>& off2);
};

}  // namespace moto
