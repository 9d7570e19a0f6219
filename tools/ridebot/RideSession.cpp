// The headless ride: the game's types, a silent audio device and a recording host.
#include "RideSession.h"

#include "ads/AdsTypes.h"
#include "frontend/FrontendTypes.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameplayTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Registry.h"
#include "platform/host/HostTypes.h"
#include "platform/host/RecordingHost.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/VehicleTypes.h"
#include "riding/RidingTypes.h"

namespace moto {
namespace {

// Runs for each session, always on the one global registry, and before start() loads a scene that
// needs these types.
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

// Members are built in the order the header declares them: the store, then the engine, then the
// services that take the engine. They are destroyed in reverse, so the engine outlives its
// services.
RideSession::RideSession(const std::string& assetsDir)
    : engine(assetsDir), input(engine), physics(engine), ui(engine), events(engine), animation(engine) {
    registerEverything();
    audio = std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioDevice>());
    host = std::make_unique<Host>(engine, std::make_unique<RecordingHost>());
    PreferenceStore::setShared(&store);
    store.setInt("sound", 1);
    store.setString("control", "buttons");
    engine.scenes().readBuildList();
}

RideSession::~RideSession() {
    // Shut down while the services and the shared store still exist, since members are destroyed
    // only after this body. The shared pointer is cleared last, or it would be left pointing at a
    // dead store.
    engine.shutdown();
    PreferenceStore::setShared(nullptr);
}

bool RideSession::start(int track, int bike, std::string& error) {
    // The choice travels through the store, so it has to be written before the scene loads.
    store.setInt("levelNumber", track);
    store.setInt("BikeNumber", bike);
    const SceneLoadResult loaded = engine.scenes().loadNow("GamePlay");
    if (!loaded.ok) {
        error = loaded.error;
        return false;
    }
    // RiderBot::ride uses game() without a null check, so a scene with no manager has to be turned
    // away here.
    if (!game()) {
        error = "the GamePlay scene has no GameManager";
        return false;
    }
    return true;
}

GameManager* RideSession::game() const {
    return GameManager::_instance.get();
}

// Looked up afresh on each call, and null when there is no manager or its PlyScript is empty, so
// callers must check.
MotorbikeController* RideSession::bike() const {
    GameManager* g = game();
    return g ? g->PlyScript.get() : nullptr;
}

}  // namespace moto
