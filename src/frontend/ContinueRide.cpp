// Offering, continuing and dropping the unfinished ride kept in the store.
#include "frontend/ContinueRide.h"

#include "gamedata/BestTimes.h"
#include "gamedata/PrefKeys.h"
#include "gamedata/RideState.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace moto {

// Offers the ride kept in the store and hands it to the ride scene. onStarted shows the panel only
// if a ride loads; Continue loads it afresh, stores its track and bike, raises this flag and
// changes the scene, while Discard clears both the ride and the flag. The flag is static, so it
// does not depend on the menu's component still existing.
bool ContinueRide::requested = false;

void ContinueRide::onStarted() {
    std::string error;
    const std::optional<RideState> ride = RideState::load(PreferenceStore::shared(), &error);
    if (!error.empty()) Log::warn("ContinueRide: ", error);
    if (GameObject* panel = ContinueRide_Panel.get()) panel->setActive(ride.has_value());
    if (!ride) return;
    if (Text* text = rideText.get()) {
        text->text = "赛道 " + std::to_string(ride->track) + "  TRACK " + std::to_string(ride->track) +
                     "   " + BestTimes::format(ride->timer);
    }
}

void ContinueRide::Continue() {
    PreferenceStore& store = PreferenceStore::shared();
    const std::optional<RideState> ride = RideState::load(store);
    if (GameObject* panel = ContinueRide_Panel.get()) panel->setActive(false);
    // The panel is already hidden here, so an offer whose ride no longer loads goes away and
    // nothing starts.
    if (!ride) return;
    // Track, bike and flag are all set before the scene is asked for, so they are in place when it
    // starts.
    store.setInt(keys::levelNumber, ride->track);
    store.setInt(keys::BikeNumber, ride->bike);
    requested = true;
    engine().scenes().loadScene("GamePlay");
}

void ContinueRide::Discard() {
    RideState::clear(PreferenceStore::shared());
    requested = false;
    if (GameObject* panel = ContinueRide_Panel.get()) panel->setActive(false);
}

void ContinueRide::registerType(Registry& registry) {
    registry.add<ContinueRide>("ContinueRide")
        .field("requested", &ContinueRide::requested)
        .field("ContinueRide_Panel", &ContinueRide::ContinueRide_Panel)
        .field("rideText", &ContinueRide::rideText)
        .op("Continue", &ContinueRide::Continue)
        .op("Discard", &ContinueRide::Discard);
}

}  // namespace moto
