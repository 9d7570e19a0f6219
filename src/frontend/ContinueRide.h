// The menu's offer to continue a ride that the game was stopped in the middle of.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class GameObject;
class Registry;
class Text;

class ContinueRide final : public Component {
public:
    /// Set when the player chose to continue; the ride scene takes it up and clears it.
    static bool requested;

    /// The offer: shown at the menu's start when a ride was left unfinished.
    Handle<GameObject> ContinueRide_Panel;
    /// Says which track and bike, and how far the ride had got.
    Handle<Text> rideText;

    void onStarted() override;
    /// Loads the ride's track on its bike; the ride scene puts the bike back where it was.
    void Continue();
    /// Forgets the ride.
    void Discard();

    static void registerType(Registry& registry);
};

}  // namespace moto
