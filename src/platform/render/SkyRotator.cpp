// Advances the sky's "_Rotation" by game time.
#include "platform/render/SkyRotator.h"

#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace moto {

void SkyRotator::onFrameStep() {
    Material* sky = RenderSettings::skybox();
    if (!sky) return;
    sky->setFloat("_Rotation", sky->getFloat("_Rotation") + time().deltaTime() * degreesPerSecond);
}

}  // namespace moto
