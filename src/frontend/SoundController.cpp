// Clicks that respect the sound setting, and the switch that stores it.
#include "frontend/SoundController.h"

#include "gamedata/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"

namespace moto {

// Plays a click when the stored sound setting allows it. Creation makes sure the setting exists,
// and the two switches change both the setting and the audio source. The first controller to start
// while instance is empty registers there.
Handle<SoundController> SoundController::instance;

void SoundController::onCreated() {
    PreferenceStore& prefs = PreferenceStore::shared();
    // Sound is on by default, but a stored 0 is kept because only a missing key is written.
    if (!prefs.hasKey(keys::sound)) prefs.setInt(keys::sound, 1);
}

void SoundController::onStarted() {
    if (!instance) instance = this;
}

void SoundController::PlayButtonSound() {
    // Read at each click, so a change made through another controller counts at once.
    if (PreferenceStore::shared().getInt(keys::sound) != 1) return;
    if (AudioSource* source = Audio_Source.get()) source->playOneShot(Click_Sound);
}

void SoundController::SoundOn() {
    PreferenceStore::shared().setInt(keys::sound, 1);
    if (AudioSource* source = Audio_Source.get()) source->setEnabled(true);
}

void SoundController::SoundOff() {
    PreferenceStore::shared().setInt(keys::sound, 0);
    if (AudioSource* source = Audio_Source.get()) source->setEnabled(false);
}

void SoundController::registerType(Registry& registry) {
    registry.add<SoundController>("SoundController")
        .field("Click_Sound", &SoundController::Click_Sound)
        .field("Audio_Source", &SoundController::Audio_Source)
        .op("PlayButtonSound", &SoundController::PlayButtonSound)
        .op("SoundOn", &SoundController::SoundOn)
        .op("SoundOff", &SoundController::SoundOff);
}

}  // namespace moto
