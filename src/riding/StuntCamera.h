// The stunt camera beside a stunt piece: set down once where the whole slowed stunt can be seen, then
// turned each frame to keep the bike in the middle of the picture.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>

namespace moto {

class Camera;
class MotorbikeController;
class Registry;

/// On the object of a stunt camera. While its camera is off it does nothing; on the first frame the
/// camera is on it stands off to the side of the bike's path (the side its scene place is on), at
/// the middle of the stretch the bike covers in the stunt, where nothing solid stands between it and
/// the bike; every frame after that it looks at the bike. Registered as "StuntCamera" with the
/// fields side, rise and seconds.
class StuntCamera final : public Component {
public:
    /// Metres off the bike's path and above it.
    float side = 7.0f;
    float rise = 2.5f;
    /// Game seconds the stunt lasts: the stretch it films is what the bike covers in that time.
    float seconds = 1.0f;

    /// Sets the camera down for a stunt of that bike that starts now, and aims it.
    void begin(MotorbikeController& bike);
    /// Turns the camera to the bike.
    void aim(const MotorbikeController& bike);

    void onFrameStep() override;

    static void registerType(Registry& registry);

private:
    Camera* camera() const;
    Handle<MotorbikeController> bike_;
    bool placed_ = false;
};

}  // namespace moto
