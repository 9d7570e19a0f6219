// The ride's controller: every setting is read from the store at each use; timed steps are routines.
#include "gameplay/GameManager.h"

#include "ads/AdsManager.h"
#include "ads/GameAdManager.h"
#include "frontend/MenuManager.h"
#include "frontend/MusicController.h"
#include "gamedata/PrefKeys.h"
#include "gamedata/Progress.h"
#include "gamedata/StoredNumbers.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneReferences.h"
#include "platform/core/UrlOpener.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/BikeCameraRig.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/RideVehicle.h"

#include <algorithm>

namespace moto {
namespace {

// Runs one ride from scene start to exit by showing panels, switching cameras and setting flags
// that its methods test. A first fall goes from OnButtonFade to OnlyFadeIn, which darkens the
// screen, puts the bike back at the saved pose and opens the revival offer; a later one goes to
// LevelFail. When IsRewardedVideo is set, the next frame step calls AfterVideoComplete, and
// OnlyFadeOut gives the ride back. The fade routines share FadePanelColor, and the bike stays
// frozen from UpdatePlayerPosition until releaseConstraints. Settings pass through the shared
// preference store.
PreferenceStore& prefs() {
    return PreferenceStore::shared();
}

bool soundIsOn() {
    // Just a stored 1 counts as on; any other number is off.
    return prefs().getInt(keys::sound) == 1;
}

void enableCamera(const Handle<Camera>& camera, bool enabled) {
    if (Camera* c = camera.get()) c->setEnabled(enabled);
}

}  // namespace

Handle<GameManager> GameManager::_instance;
int GameManager::Chance = 1;
bool GameManager::isTrigger = false;
std::string GameManager::ApplicationId = "com.motostunt.game";

// An unset handle is skipped, so a scene may leave out a panel or button without the callers
// having to test for it.
void GameManager::show(const Handle<GameObject>& object, bool visible) {
    if (GameObject* o = object.get()) o->setActive(visible);
}

void GameManager::onCreated() {
    _instance = this;
}

void GameManager::onStarted() {
    reportMissingReferences();
    // isTrigger and Chance are static and outlive the scene, so a restarted ride would otherwise
    // begin with the last one's values.
    isTrigger = false;
    Chance = 1;
    IsGamePause = false;
    IsLevelComplete = false;
    // This is the ordinary word "null" in a string, standing for no reward; OnButtonWatchVideo
    // puts "revive" in its place.
    RewardType = "null";
    // Pays what LevelComplete could not because the game stopped first. A result other than zero
    // is the track that was paid.
    if (const int track = Progress::payOwedReward(prefs())) {
        Log::info("GameManager: paid the reward of track ", track, ", whose finish the game was stopped before");
    }

    // The ride binds to the one active bike, whichever controller drives it; the controls that
    // only the first controller has are left out for the other.
    const std::vector<RideVehicle*> bikes = RideVehicle::active(engine());
    if (bikes.size() != 1) {
        Log::error("GameManager: the ride needs exactly one active bike controller, the scene has ", bikes.size());
    }
    // With several bikes the first is used after the error. With none PlayerTransform is not set
    // here, and ridden() then gives null, which its callers test for.
    if (!bikes.empty()) {
        PlayerTransform = &bikes.front()->rideObject();
        // The cast gives null for a bike with another controller, and that is no error: the ride
        // drives the bike through ridden(), not through PlyScript.
        PlyScript = dynamic_cast<MotorbikeController*>(&bikes.front()->rideComponent());
    }
    if (auto* rig = engine().findObjectOfType<BikeCameraRig>()) {
        PlayerCamera = &rig->gameObject();
    } else {
        Log::error("GameManager: the ride has no active BikeCameraRig");
    }
    // A restart from the pause menu arrives here with the scale still at 0, since OnButtonRestart
    // does not set it back.
    engine().time().setTimeScale(1.0f);
    show(SavePositionPopUp, false);
    AdsManager::current().HideAdMobBanner();
    // The pause menu's sound indicators show the stored setting from the start, not the scene's default.
    show(soundOn, soundIsOn());
    show(soundOff, !soundIsOn());
}

void GameManager::reportMissingReferences() const {
    // Found at start, set by the finish line, or kept disabled: not scene references to check.
    reportUnsetReferences(*this, {"PlayerTransform", "PlyScript", "PlayerCamera", "FireWorksObj"});
}

void GameManager::onFrameStep() {
    // The flag carries a finished video into the frame step. It is cleared once handled, so one
    // video gives one revival and not one per frame.
    if (IsRewardedVideo) {
        AfterVideoComplete();
        IsRewardedVideo = false;
    }
    CalculateHiddenTime();
    // The interface camera's area and the blank camera's state are set again at each step, so a
    // change made elsewhere lasts until the next one at most.
    if (Camera* ui = UIcam.get()) ui->rect = {0.0f, 0.0f, 1.0f, 1.0f};
    enableCamera(Blankcamera, false);
}

void GameManager::CalculateHiddenTime() {
    // AfterVideoComplete clears IsRevival before the fade back begins, so the timer already counts
    // while the screen is clearing.
    if (IsLevelFail || IsRevival || IsLevelComplete) return;
    HiddenTimer += time().deltaTime();
}

// ---- the bike ----

RideVehicle* GameManager::ridden() const {
    // The bike is looked up at each call instead of being kept, so a change to PlayerTransform
    // takes effect at once. Null means there is no bike to act on.
    const GameObject* bike = PlayerTransform.get();
    return bike ? RideVehicle::on(*bike) : nullptr;
}

void GameManager::setEngineSound(bool on) {
    if (RideVehicle* bike = ridden()) bike->setRideEngineSound(on);
}

// The counterpart to switching the engine off for a pause or a fade: it does nothing when the
// player has turned sound off.
void GameManager::restoreEngineSoundIfOn() {
    if (soundIsOn()) setEngineSound(true);
}

// Lifts the freeze that UpdatePlayerPosition puts on the body; until this runs, the bike hangs at
// the saved pose.
void GameManager::releaseConstraints() {
    if (RideVehicle* bike = ridden()) {
        if (RigidBody* body = bike->rideBody()) body->setConstraints(FreezeNone);
    }
}

void GameManager::setBrake() {
    if (RideVehicle* bike = ridden()) bike->holdRideBrake();
}

// ---- fades ----

void GameManager::copyFadeColor() {
    if (GameObject* panel = FadePanel.get()) {
        // The fade goes on from the panel's present colour, so its red, green and blue are kept
        // and only the alpha moves. Without a panel or image the last colour stays in use.
        if (auto* image = panel->getComponent<Image>()) FadePanelColor = image->color;
    }
}

void GameManager::writeFadeColor() {
    if (GameObject* panel = FadePanel.get()) {
        if (auto* image = panel->getComponent<Image>()) image->color = FadePanelColor;
    }
}

// The test comes before the step, so the level ends above 1: steps of 0.25 from 0 give 0.25, 0.5,
// 0.75, 1 and 1.25. fadeOut then starts from that value.
Routine GameManager::fadeIn(float interval) {
    // The level moves by the frame's delta, not the wait, so the fade's length follows the frame rate.
    while (FadePanelColor.a <= 1.0f) {
        FadePanelColor.a += time().deltaTime();
        writeFadeColor();
        co_await waitSeconds(interval);
    }
}

// Ends below 0 in the same way that fadeIn ends above 1. With `brake` set, the brake is applied
// again at each step, because the bike's constraints have been released by then.
Routine GameManager::fadeOut(float interval, bool brake) {
    while (FadePanelColor.a >= 0.0f) {
        FadePanelColor.a -= time().deltaTime();
        writeFadeColor();
        if (brake) setBrake();
        co_await waitSeconds(interval);
    }
}

// Puts the bike back without a revival offer. The move is made once fadeIn has finished, so it is
// not seen, and the body stays frozen for another second before it is released under the brake.
Routine GameManager::FadeInOut() {
    show(FadePanel, true);
    show(GamePlayPanel, false);
    setEngineSound(false);
    copyFadeColor();
    co_await waitSeconds(0.5f);
    co_await fadeIn(0.01f);
    UpdatePlayerPosition();
    co_await waitSeconds(1.0f);
    releaseConstraints();
    co_await fadeOut(0.02f, true);
    show(FadePanel, false);
    restoreEngineSoundIfOn();
    show(GamePlayPanel, true);
}

// The first half of a revival. It stops with the screen dark, the bike frozen and bikeWaiting set,
// and leaves the rest to OnlyFadeOut, which AfterVideoComplete starts.
Routine GameManager::OnlyFadeIn() {
    show(RevivalCrossBtn, false);
    show(FadePanel, true);
    setEngineSound(false);
    show(GamePlayPanel, false);
    copyFadeColor();
    co_await waitSeconds(0.5f);
    co_await fadeIn(0.01f);
    // Switched off only when the fade has covered the view; AfterVideoComplete switches it on
    // again.
    enableCamera(MainCam, false);
    UpdatePlayerPosition();
    bikeWaiting = true;
    OnRevival();
}

// The second half of a revival. The wait comes before the release, so the bike stays frozen for a
// second longer while the screen is still dark.
Routine GameManager::OnlyFadeOut() {
    co_await waitSeconds(1.0f);
    releaseConstraints();
    co_await fadeOut(0.02f, false);
    show(FadePanel, false);
    restoreEngineSoundIfOn();
    show(GamePlayPanel, true);
    // Cleared at the very end, because ridePausable takes a set isTrigger for a fall still being
    // handled; any earlier, a pause could cut into the fade.
    isTrigger = false;
    bikeWaiting = false;
}

// Does not read the panel's colour first, so it goes on from the level the last fade left in
// FadePanelColor.
Routine GameManager::OnlyFadeOutOnFail() {
    releaseConstraints();
    co_await fadeOut(0.02f, true);
}

// ---- pause and the exits ----

void GameManager::OnButtonPause() {
    GameAdManager::Pause();
    PlayButtonSound();
    pauseRide();
}

bool GameManager::ridePausable() const {
    // A fall being handled ends on its own panel (the revival offer or the failure); the pause
    // menu over it would let the player resume into the middle of its fade.
    return !IsGamePause && !IsLevelComplete && !IsLevelFail && !IsRevival && !isTrigger;
}

void GameManager::onAppEvent(AppEvent event) {
    // No click and no ad: nobody pressed anything, and nobody would see it.
    if (event == AppEvent::WillEnterBackground && ridePausable()) pauseRide();
}

void GameManager::pauseRide() {
    enableCamera(MainCam, false);
    isTrigger = false;
    // Brings the two control indicators into line with the stored setting before the menu appears.
    CheckTilltControl_button();
    IsGamePause = true;
    show(PausePanel, true);
    show(GamePlayPanel, false);
    // Resume, Home and Next set the scale back to 1 themselves; Restart leaves that to onStarted
    // in the newly loaded scene.
    engine().time().setTimeScale(0.0f);
    setEngineSound(false);
}

// Undoes pauseRide step by step. The engine sound goes through the stored setting, because the
// player may have switched sound off in the menu.
void GameManager::OnButtonResume() {
    enableCamera(MainCam, true);
    PlayButtonSound();
    AdsManager::current().HideAdMobBanner();
    IsGamePause = false;
    show(PausePanel, false);
    show(GamePlayPanel, true);
    engine().time().setTimeScale(1.0f);
    restoreEngineSoundIfOn();
}

void GameManager::OnButtonRestart() {
    PlayButtonSound();
    AdsManager::current().HideAdMobBanner();
    show(PausePanel, false);
    // Must come before the load, while the time since the level was loaded still belongs to this
    // ride.
    SaveGamePlayedTime();
    engine().scenes().loadScene(engine().scenes().activeSceneName());
}

void GameManager::OnButtonHome() {
    PlayButtonSound();
    AdsManager::current().HideAdMobBanner();
    show(PausePanel, false);
    engine().time().setTimeScale(1.0f);
    SaveGamePlayedTime();
    // The flag is static, so it survives the scene change and can be read in the menu.
    MenuManager::isNext = true;
    engine().scenes().loadScene("menu");
}

void GameManager::OnButtonNext() {
    PlayButtonSound();
    AdsManager::current().HideAdMobBanner();
    show(PausePanel, false);
    engine().time().setTimeScale(1.0f);
    MenuManager::isNext = true;
    SaveGamePlayedTime();
    engine().scenes().loadScene("menu");
}

void GameManager::PlayButtonSound() {
    if (!soundIsOn()) return;
    if (AudioSource* source = Audio_Source.get()) source->playOneShot(Click_Sound);
}

// Adds the whole time since the level was loaded, so it must run once per ride: a second call in
// the same scene would count the first part again. The old total is read within its range, so a
// stored NaN does not spoil the sum, and the cap keeps the new total within what readFloat
// accepts.
void GameManager::SaveGamePlayedTime() {
    const float played = static_cast<float>(time().timeSinceLevelLoad());
    prefs().setFloat(keys::totalTimePlayed,
                     std::min(StoredNumbers::readFloat(prefs(), keys::totalTimePlayed) + played,
                              StoredNumbers::kMaxPlayedSeconds));
}

// ---- settings ----

void GameManager::ChangeSound(bool state) {
    PlayButtonSound();  // before the change, so the click obeys the old setting
    show(soundOff, !state);
    show(soundOn, state);
    // One switch writes both keys, so turning sound off here silences the music as well.
    prefs().setInt(keys::sound, state ? 1 : 0);
    prefs().setInt(keys::music, state ? 1 : 0);
    if (MusicController* music = MusicController::instance.get()) {
        if (state) {
            music->MusicOn();
        } else {
            music->MusicOff();
        }
    }
}

void GameManager::applyControlSwitch() {
    if (BikeCameraRig* rig = BikeCameraRig::instance.get()) rig->applyControlMode();
}

// Tilt is offered on Android alone. Elsewhere, or without an input, this ends as the button choice
// and also stores it, so a later read does not find tilt.
void GameManager::TilltControl_button() {
    const Input* input = Input::current();
    if (!input || input->platform() != PlatformKind::Android) {
        ButtonControl_button();
        return;
    }
    show(tiltControl, true);
    show(ButtonControl, false);
    prefs().setString(keys::control, keys::kTilt);
    if (RideVehicle* bike = ridden()) bike->setRideControlMode(ControlMode::Tilt);
    applyControlSwitch();
    PlayButtonSound();
}

void GameManager::ButtonControl_button() {
    show(tiltControl, false);
    show(ButtonControl, true);
    prefs().setString(keys::control, keys::kButtons);
    if (RideVehicle* bike = ridden()) bike->setRideControlMode(ControlMode::Touch);
    applyControlSwitch();
    PlayButtonSound();
}

void GameManager::CheckTilltControl_button() {
    // Any stored text other than the tilt value shows the buttons.
    const bool tilt = prefs().getString(keys::control) == keys::kTilt;
    show(tiltControl, tilt);
    show(ButtonControl, !tilt);
}

void GameManager::OnNos() {
    CanvasGroup* group = BlurImage.get();
    // Each call adds a tenth, so about ten calls take the blur from clear to full, and the min
    // stops it at exactly 1. OffNos takes it back at the same rate down to 0.
    if (group && group->alpha <= 1.0f) group->alpha = std::min(1.0f, group->alpha + 0.1f);
}

void GameManager::OffNos() {
    CanvasGroup* group = BlurImage.get();
    if (group && group->alpha >= 0.0f) group->alpha = std::max(0.0f, group->alpha - 0.1f);
}

void GameManager::RateUs_button() {
    UrlOpener::open("market://details?id=" + ApplicationId);
    PlayButtonSound();
}

void GameManager::TestOnButtonPostProcessing() {
    // Found by its registered name: the pass belongs to the renderer, which gameplay does not drive.
    const TypeInfo* type = Registry::global().find("PostProcessing");
    if (!type) return;
    for (Component* c : engine().components()) {
        // The first instance that is not being destroyed is switched over and the search ends
        // there; any others keep their state.
        if (type->isInstance(*c) && !c->gameObject().isDestroying()) {
            c->setEnabled(!c->enabled());
            return;
        }
    }
}

// ---- completion and failure ----

void GameManager::OnButtonSkipFireWorks() {
    PlayButtonSound();
    show(FireWorksObj, false);
    show(FireworksPanel, false);
    // The completion panel and the reward come from this call, so skipping the fireworks loses
    // neither.
    LevelComplete();
}

void GameManager::LevelComplete() {
    isTrigger = false;
    AdsManager::current().ShowAdMobBanner();
    setEngineSound(false);
    show(GamePlayPanel, false);
    show(CompletePanel, true);
    // The track is the level number in the store at this moment, so that number must not change
    // between the ride and its completion.
    Progress::payTrackReward(prefs(), prefs().getInt(keys::levelNumber));
    showInApps();
    // The callback is empty because nothing in the ride waits for this call to finish; the panel
    // and the reward are already done.
    GameAdManager::EndGame(this, [] {});
}

void GameManager::showInApps() {
    // The crosses are hidden first and come back after three seconds, so the panel cannot be
    // closed at once.
    for (const Handle<GameObject>& cross : CrossButtons) show(cross, false);
    startRoutine("EnableCrossButton", EnableCrossButton());
}

Routine GameManager::EnableCrossButton() {
    co_await waitSeconds(3.0f);
    for (const Handle<GameObject>& cross : CrossButtons) show(cross, true);
}

void GameManager::LevelFail() {
    enableCamera(MainCam, false);
    isTrigger = false;
    AdsManager::current().ShowAdMobBanner();
    // From here HiddenTimer stands still, and ridePausable keeps a move to the background from
    // opening the pause menu over the failure.
    IsLevelFail = true;
    IsRevival = false;
    show(RevivalPanel, false);
    // Releases the bike and clears whatever darkness is left, while the fail panel is shown at
    // once without waiting for it.
    startRoutine("OnlyFadeOutOnFail", OnlyFadeOutOnFail());
    show(FailPanel, true);
    GameAdManager::EndGame(this, [] {});
}

void GameManager::CloseReward() {
    show(RewardPanel, false);
    PlayButtonSound();
}

// ---- checkpoints, falls and the revival ----

void GameManager::ShowSavePositionPopUpFtn() {
    // Off and on again restarts the pop-up's appearance.
    show(SavePositionPopUp, false);
    show(SavePositionPopUp, true);
    startRoutine(HideSavePositionPopUpRoutine());
}

Routine GameManager::HideSavePositionPopUpRoutine() {
    co_await waitSeconds(3.0f);
    show(SavePositionPopUp, false);
}

void GameManager::UpdatePlayerPosition() {
    GameObject* bike = PlayerTransform.get();
    if (!bike) return;
    const glm::quat rotation = Transform::fromEuler(TempPlayerRotation);
    RigidBody* body = bike->getComponent<RigidBody>();
    if (!body) {
        // Without a body there is nothing to freeze or stop, and the bike goes to the saved pose
        // without a search for a clear spot.
        bike->transform().setPositionAndRotation(TempPlayerPosition, rotation);
        return;
    }
    // Something may stand on the saved spot now (a lift, a pendulum, a barrel, the thrown rider):
    // the bike goes on top of it instead of inside it. A clear spot is the saved pose exactly.
    glm::vec3 spot = TempPlayerPosition;
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) {
        // An empty result means that no clear spot was found; the saved position is then used
        // unchanged.
        if (auto clear = world->clearSpotAbove(*body, TempPlayerPosition, rotation)) {
            spot = *clear;
        } else {
            Log::warn("GameManager: no room for the bike above the saved position ", TempPlayerPosition.x,
                      " ", TempPlayerPosition.y, " ", TempPlayerPosition.z, "; it is put there all the same");
        }
    }
    // The body stays frozen after this returns, so whoever calls it must see that
    // releaseConstraints runs later, as the fade routines do.
    body->setConstraints(FreezeAll);
    body->setPosition(spot);
    body->setRotation(rotation);
    // The fall's speed would otherwise carry the bike off the saved pose once the freeze lifts.
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
}

void GameManager::OnButtonFade() {
    // A bike that rolls off the track after the finish line has finished: the ride cannot fail now.
    if (IsLevelComplete) return;
    PlayButtonSound();
    // Chance starts at 1. The first fall finds 1, sets it to 0 and offers the revival; the second
    // finds 0 and fails the ride.
    if (Chance != 1) {
        LevelFail();
        return;
    }
    Chance = 0;
    // The free revival shows its own button in place of the one for a video.
    show(watchvideoToReviveBtn, false);
    show(onchanceReviveBtn, true);
    show(hidden, true);
    startRoutine("OnlyFadeIn", OnlyFadeIn());
}

void GameManager::OnRevival() {
    show(RevivalPanel, true);
    // Started by name so that AfterVideoComplete can stop it by that name.
    startRoutine("OnVideoNotWatched", OnVideoNotWatched());
}

Routine GameManager::OnVideoNotWatched() {
    co_await waitSeconds(5.0f);
    show(RevivalCrossBtn, true);
}

void GameManager::AfterVideoComplete() {
    enableCamera(MainCam, true);
    // Without this, a revival within the five seconds would still bring up the cross button after
    // the panel has gone.
    stopRoutine("OnVideoNotWatched");
    IsRevival = false;
    show(RevivalPanel, false);
    startRoutine("OnlyFadeOut", OnlyFadeOut());
}

void GameManager::OnButtonWatchVideo() {
    PlayButtonSound();
    AdsManager::current().ShowRewardedVideoAd();
    RewardType = "revive";
}

// ---- registry ----

namespace {

/// Registers a routine as an operation that starts it on the controller under its own name.
template <Routine (GameManager::*Fn)()>
void routineOp(TypeBuilder<GameManager>& builder, const char* name) {
    // The lambda keeps the pointer `name`, not a copy of the text, so callers must pass a string
    // that lives as long as the registry, such as a literal.
    builder.op(
        name, [name](GameManager& g, const Value&) { g.startRoutine(name, (g.*Fn)()); }, Value::Kind::None);
}

}  // namespace

void GameManager::registerType(Registry& registry) {
    // Fields and operations are found by these texts, so a renamed member needs care:
    // reportMissingReferences lists some of the same field names.
    auto type = registry.add<GameManager>("GameManager");
    type.field("_instance", &GameManager::_instance)
        .field("Chance", &GameManager::Chance)
        .field("isTrigger", &GameManager::isTrigger)
        .field("ApplicationId", &GameManager::ApplicationId)
        .field("GamePlayPanel", &GameManager::GamePlayPanel)
        .field("PausePanel", &GameManager::PausePanel)
        .field("FadePanel", &GameManager::FadePanel)
        .field("CompletePanel", &GameManager::CompletePanel)
        .field("RevivalPanel", &GameManager::RevivalPanel)
        .field("FailPanel", &GameManager::FailPanel)
        .field("FireworksPanel", &GameManager::FireworksPanel)
        .field("RewardPanel", &GameManager::RewardPanel)
        .field("FadePanelColor", &GameManager::FadePanelColor)
        .field("PlayerTransform", &GameManager::PlayerTransform)
        .field("PlyScript", &GameManager::PlyScript)
        .field("PlayerCamera", &GameManager::PlayerCamera)
        .field("IsLevelComplete", &GameManager::IsLevelComplete)
        .field("IsLevelFail", &GameManager::IsLevelFail)
        .field("IsRevival", &GameManager::IsRevival)
        .field("IsGamePause", &GameManager::IsGamePause)
        .field("TempPlayerPosition", &GameManager::TempPlayerPosition)
        .field("TempPlayerRotation", &GameManager::TempPlayerRotation)
        .field("SavePositionPopUp", &GameManager::SavePositionPopUp)
        .field("IsRewardedVideo", &GameManager::IsRewardedVideo)
        .field("bikeWaiting", &GameManager::bikeWaiting)
        .field("HiddenTimer", &GameManager::HiddenTimer)
        .field("BlurImage", &GameManager::BlurImage)
        .field("FireWorksObj", &GameManager::FireWorksObj)
        .field("soundOff", &GameManager::soundOff)
        .field("soundOn", &GameManager::soundOn)
        .field("tiltControl", &GameManager::tiltControl)
        .field("ButtonControl", &GameManager::ButtonControl)
        .field("RewardType", &GameManager::RewardType)
        .field("UIcam", &GameManager::UIcam)
        .field("Blankcamera", &GameManager::Blankcamera)
        .field("MainCam", &GameManager::MainCam)
        .field("Click_Sound", &GameManager::Click_Sound)
        .field("Audio_Source", &GameManager::Audio_Source)
        .field("watchvideoToReviveBtn", &GameManager::watchvideoToReviveBtn)
        .field("onchanceReviveBtn", &GameManager::onchanceReviveBtn)
        .field("hidden", &GameManager::hidden)
        .field("CrossButtons", &GameManager::CrossButtons)
        .field("RevivalCrossBtn", &GameManager::RevivalCrossBtn)
        .op("CalculateHiddenTime", &GameManager::CalculateHiddenTime)
        .op("OnButtonPause", &GameManager::OnButtonPause)
        .op("OnButtonResume", &GameManager::OnButtonResume)
        .op("OnButtonRestart", &GameManager::OnButtonRestart)
        .op("OnButtonHome", &GameManager::OnButtonHome)
        .op("OnButtonNext", &GameManager::OnButtonNext)
        .op("PlayButtonSound", &GameManager::PlayButtonSound)
        .op("SaveGamePlayedTime", &GameManager::SaveGamePlayedTime)
        .op("ChangeSound", &GameManager::ChangeSound)
        .op("TilltControl_button", &GameManager::TilltControl_button)
        .op("ButtonControl_button", &GameManager::ButtonControl_button)
        .op("CheckTilltControl_button", &GameManager::CheckTilltControl_button)
        .op("OnNos", &GameManager::OnNos)
        .op("OffNos", &GameManager::OffNos)
        .op("RateUs_button", &GameManager::RateUs_button)
        .op("TestOnButtonPostProcessing", &GameManager::TestOnButtonPostProcessing)
        .op("OnButtonSkipFireWorks", &GameManager::OnButtonSkipFireWorks)
        .op("LevelComplete", &GameManager::LevelComplete)
        .op("showInApps", &GameManager::showInApps)
        .op("LevelFail", &GameManager::LevelFail)
        .op("CloseReward", &GameManager::CloseReward)
        .op("ShowSavePositionPopUpFtn", &GameManager::ShowSavePositionPopUpFtn)
        .op("UpdatePlayerPosition", &GameManager::UpdatePlayerPosition)
        .op("OnButtonFade", &GameManager::OnButtonFade)
        .op("OnRevival", &GameManager::OnRevival)
        .op("AfterVideoComplete", &GameManager::AfterVideoComplete)
        .op("OnButtonWatchVideo", &GameManager::OnButtonWatchVideo);
    // Each name here is also the name the routine is started under. An OnVideoNotWatched started
    // through the registry can therefore be stopped by AfterVideoComplete like one that OnRevival
    // started.
    routineOp<&GameManager::FadeInOut>(type, "FadeInOut");
    routineOp<&GameManager::OnlyFadeIn>(type, "OnlyFadeIn");
    routineOp<&GameManager::OnlyFadeOut>(type, "OnlyFadeOut");
    routineOp<&GameManager::OnlyFadeOutOnFail>(type, "OnlyFadeOutOnFail");
    routineOp<&GameManager::EnableCrossButton>(type, "EnableCrossButton");
    routineOp<&GameManager::HideSavePositionPopUpRoutine>(type, "HideSavePositionPopUpRoutine");
    routineOp<&GameManager::OnVideoNotWatched>(type, "OnVideoNotWatched");
}

}  // namespace moto
