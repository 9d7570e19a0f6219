// The gameplay scene's controller: pause and exits, ride timer, fades, completion, failure, revival.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace moto {

class AudioSource;
class Camera;
class CanvasGroup;
class GameObject;
class MotorbikeController;
class RideVehicle;
class Registry;

class GameManager final : public Component {
public:
    /// The controller of the loaded scene; set when it is created.
    static Handle<GameManager> _instance;
    /// Free revivals left in this run.
    static int Chance;
    /// The fall latch: set while one fall is being handled.
    static bool isTrigger;
    /// The store page opened by RateUs_button is "market://details?id=" + this id.
    static std::string ApplicationId;

    Handle<GameObject> GamePlayPanel;
    Handle<GameObject> PausePanel;
    Handle<GameObject> FadePanel;
    Handle<GameObject> CompletePanel;
    Handle<GameObject> RevivalPanel;
    Handle<GameObject> FailPanel;
    Handle<GameObject> FireworksPanel;
    Handle<GameObject> RewardPanel;
    glm::vec4 FadePanelColor{0.0f, 0.0f, 0.0f, 0.0f};
    Handle<GameObject> PlayerTransform;
    /// Set when the ride's bike has the first controller; the bike of either controller is
    /// reached through ridden().
    Handle<MotorbikeController> PlyScript;
    Handle<GameObject> PlayerCamera;
    bool IsLevelComplete = false;
    bool IsLevelFail = false;
    bool IsRevival = false;
    bool IsGamePause = false;
    glm::vec3 TempPlayerPosition{0.0f};
    glm::vec3 TempPlayerRotation{0.0f};
    Handle<GameObject> SavePositionPopUp;
    bool IsRewardedVideo = false;
    /// After a fall, the bike stands at the save point from the moment it was put back until the
    /// screen has faded back in; the instant replay keeps what came before.
    bool bikeWaiting = false;
    float HiddenTimer = 0.0f;
    Handle<CanvasGroup> BlurImage;
    Handle<GameObject> FireWorksObj;
    Handle<GameObject> soundOff, soundOn;
    Handle<GameObject> tiltControl, ButtonControl;
    std::string RewardType;
    Handle<Camera> UIcam;
    Handle<Camera> Blankcamera;
    Handle<Camera> MainCam;
    AudioClip Click_Sound;
    Handle<AudioSource> Audio_Source;
    Handle<GameObject> watchvideoToReviveBtn, onchanceReviveBtn, hidden;
    std::vector<Handle<GameObject>> CrossButtons;
    Handle<GameObject> RevivalCrossBtn;

    void onCreated() override;
    void onStarted() override;
    void onFrameStep() override;
    /// Leaving for the background pauses a ride in progress, so the pause menu is up on return.
    void onAppEvent(AppEvent event) override;

    void CalculateHiddenTime();
    void OnButtonPause();
    /// The ride can be paused: it is going on, no fall is being handled and no panel of its end
    /// or of a revival is up.
    bool ridePausable() const;
    void OnButtonResume();
    void OnButtonRestart();
    void OnButtonHome();
    void OnButtonNext();
    void PlayButtonSound();
    void SaveGamePlayedTime();
    void ChangeSound(bool state);
    void TilltControl_button();
    void ButtonControl_button();
    void CheckTilltControl_button();
    void OnNos();
    void OffNos();
    void RateUs_button();
    void TestOnButtonPostProcessing();

    Routine FadeInOut();
    Routine OnlyFadeIn();
    Routine OnlyFadeOut();
    Routine OnlyFadeOutOnFail();

    // Completion and failure.
    void OnButtonSkipFireWorks();
    void LevelComplete();
    void showInApps();
    Routine EnableCrossButton();
    void LevelFail();
    void CloseReward();

    // Checkpoints, falls and the revival.
    void ShowSavePositionPopUpFtn();
    Routine HideSavePositionPopUpRoutine();
    void UpdatePlayerPosition();
    void OnButtonFade();
    void OnRevival();
    Routine OnVideoNotWatched();
    void AfterVideoComplete();
    void OnButtonWatchVideo();

    static void registerType(Registry& registry);

    /// The controller of the bike the ride is bound to (the one on PlayerTransform), of either kind.
    RideVehicle* ridden() const;

private:
    static void show(const Handle<GameObject>& object, bool visible);
    /// The pause menu up, the clock and the engine sound stopped.
    void pauseRide();
    void setEngineSound(bool on);
    void restoreEngineSoundIfOn();
    void releaseConstraints();
    void setBrake();
    void copyFadeColor();
    void writeFadeColor();
    /// One fade-in step per wait of `interval` until the level is above 1.
    Routine fadeIn(float interval);
    /// One fade-out step per wait of `interval` until the level is below 0.
    Routine fadeOut(float interval, bool brake);
    void applyControlSwitch();
    void reportMissingReferences() const;
};

}  // namespace moto
