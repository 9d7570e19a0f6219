// The plain click: no test of the sound setting here; a disabled source stays silent anyway.
#include "frontend/AudioController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace moto {

void AudioController::PlayButtonSound() {
    if (AudioSource* source = Audio_Source.get()) source->playOneShot(ClickSound);
}

void AudioController::registerType(Registry& registry) {
    registry.add<AudioController>("AudioController")
        .field("ClickSound", &AudioController::ClickSound)
        .field("Audio_Source", &AudioController::Audio_Source)
        .op("PlayButtonSound", &AudioController::PlayButtonSound);
}

}  // namespace moto
