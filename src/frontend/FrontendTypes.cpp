// Every component type of the front end.
#include "frontend/FrontendTypes.h"

#include "frontend/AudioController.h"
#include "frontend/ContinueRide.h"
#include "frontend/DailyRewardPanel.h"
#include "frontend/GhostSetting.h"
#include "frontend/LoadMenu.h"
#include "frontend/LoginInfo.h"
#include "frontend/MenuManager.h"
#include "frontend/MoveArrow.h"
#include "frontend/MoveBalloons.h"
#include "frontend/MoveBoxArrow.h"
#include "frontend/MusicController.h"
#include "frontend/MyStartGame.h"
#include "frontend/ParticlesLife.h"
#include "frontend/PickerController.h"
#include "frontend/QualitySetting.h"
#include "frontend/SoundController.h"
#include "frontend/TiltCalibrationPanel.h"
#include "frontend/TouchLayoutEditor.h"
#include "frontend/TrackBestTimes.h"
#include "frontend/carryPic.h"
#include "frontend/rotateBike.h"
#include "frontend/rotate_.h"

namespace moto {

// Hands one registry to the registerType of each front-end component, which enters its own type
// name, fields and operations there. Nothing is kept here, and the function can be read as the
// list of what the front end offers. A component that is left out stays unknown to the registry,
// even if its class is compiled in.
void registerFrontendTypes(Registry& registry) {
    // A new component needs its header included above and its own call in this list; the names it
    // registers are chosen in its own source file, not here.
    MenuManager::registerType(registry);
    MusicController::registerType(registry);
    SoundController::registerType(registry);
    QualitySetting::registerType(registry);
    AudioController::registerType(registry);
    LoginInfo::registerType(registry);
    PickerController::registerType(registry);
    carryPic::registerType(registry);
    MoveArrow::registerType(registry);
    MoveBoxArrow::registerType(registry);
    MoveBalloons::registerType(registry);
    rotate_::registerType(registry);
    rotateBike::registerType(registry);
    ParticlesLife::registerType(registry);
    MyStartGame::registerType(registry);
    LoadMenu::registerType(registry);
    TiltCalibrationPanel::registerType(registry);
    TouchLayoutEditor::registerType(registry);
    ContinueRide::registerType(registry);
    TrackBestTimes::registerType(registry);
    GhostSetting::registerType(registry);
    DailyRewardPanel::registerType(registry);
}

}  // namespace moto
