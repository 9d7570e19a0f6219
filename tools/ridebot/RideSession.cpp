// The headless ride: the game's types, a silent audio device and a recording host.
#include "RideSession.h"

#include "ads/AdsTypes.h"
#include "ads/GameAdManager.h"
#include "frontend/FrontendTypes.h"
#include "frontend/MenuManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameplayTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/host/HostTypes.h"
#include "platform/host/RecordingHost.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/RideVehicle.h"
#include "platform/vehicles/VehicleTypes.h"
#include "riding/RidingTypes.h"

#include <utility>

namespace moto {
namespace {

// Each new session runs this again on the one registry the process shares, so a repeated
// registration has to be accepted.
void registerEverything() {
    Registry& r = Registry::global();
    registerAnimTypes(r);
    registerAudioTypes(r);
    registerHostTypes(r);
    registerPhysicsTypes(r);
    registerRenderTypes(r);
    registerUiTypes(r);
    registerVehicleTypes(r);
    registerAdsTypes(r);
    registerFrontendTypes(r);
    registerGameplayTypes(r);
    registerRidingTypes(r);
}

}  // namespace

// Members are built in the order the header declares them: the store, the engine, then the systems
// that take the engine. Audio and host wait for the body, after the types are registered.
RideSession::RideSession(const std::string& assetsDir, std::unique_ptr<AudioDevice> device)
    : engine(assetsDir), input(engine), physics(engine), ui(engine), events(engine), animation(engine) {
    registerEverything();
    // A fresh game: nothing carried over from a session before this one in the same process.
    MenuManager::isNext = false;
    GameAdManager::isRuning = false;
    // The audio system takes ownership of the device; a null one is replaced by the silent device.
    audio = std::make_unique<AudioSystem>(engine, device ? std::move(device) : std::make_unique<NullAudioDevice>());
    host = std::make_unique<Host>(engine, std::make_unique<RecordingHost>());
    // The shared pointer refers to this session's own member, so two sessions must not overlap:
    // the later one takes the pointer over, and the end of either clears it.
    PreferenceStore::setShared(&store);
    store.setInt("sound", 1);
    store.setString("control", "buttons");
    engine.scenes().readBuildList();
}

RideSession::~RideSession() {
    // The engine shuts down while the store is still shared, so teardown can still reach
    // preferences; the pointer is then cleared before the store itself is destroyed.
    engine.shutdown();
    PreferenceStore::setShared(nullptr);
}

bool RideSession::start(int track, int bike, std::string& error) {
    // Track and bike travel through the preferences, so both must be written before the scene
    // loads.
    store.setInt("levelNumber", track);
    store.setInt("BikeNumber", bike);
    if (!load("GamePlay", error)) return false;
    if (!game()) {
        error = "the GamePlay scene has no GameManager";
        return false;
    }
    return true;
}

bool RideSession::load(const std::string& scene, std::string& error) {
    // The load is finished on return, and `error` is left untouched when it succeeds.
    const SceneLoadResult loaded = engine.scenes().loadNow(scene);
    if (!loaded.ok) error = loaded.error;
    return loaded.ok;
}

bool RideSession::holdGas() {
    GameObject* gas = engine.find("GasInput");
    return gas && events.hold(*gas).empty();
}

GameManager* RideSession::game() const {
    return GameManager::_instance.get();
}

MotorbikeController* RideSession::bike() const {
    GameManager* g = game();
    return g ? g->PlyScript.get() : nullptr;
}

// Looked up through the manager on each call, so the result follows the current scene; null
// without a manager.
RideVehicle* RideSession::vehicle() const {
    GameManager* g = game();
    return g ? g->ridden() : nullptr;
}

}  // namespace moto
