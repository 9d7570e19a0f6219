// Music on and off: stored in "music" and applied by switching the music's source.
#include "frontend/MusicController.h"

#include "gamedata/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"

namespace moto {

// Keeps the stored music setting and the audio source's enabled state in step. The two switches
// write the setting before they touch the source, so the choice is kept even when no source is
// attached. Start and the return to the foreground read the setting back.
Handle<MusicController> MusicController::instance;

void MusicController::onStarted() {
    if (!instance) instance = this;
    // Only the off case acts here: with a nonzero setting the source keeps the enabled state it
    // already had, whereas the return to the foreground sets it both ways.
    if (PreferenceStore::shared().getInt(keys::music) == 0) {
        if (AudioSource* source = Audio_Source.get()) source->setEnabled(false);
    }
}

void MusicController::onAppEvent(AppEvent event) {
    if (event != AppEvent::DidEnterForeground) return;
    if (AudioSource* source = Audio_Source.get())
        source->setEnabled(PreferenceStore::shared().getInt(keys::music) != 0);
}

void MusicController::MusicOn() {
    PreferenceStore::shared().setInt(keys::music, 1);
    if (AudioSource* source = Audio_Source.get()) source->setEnabled(true);
}

void MusicController::MusicOff() {
    PreferenceStore::shared().setInt(keys::music, 0);
    if (AudioSource* source = Audio_Source.get()) source->setEnabled(false);
}

void MusicController::registerType(Registry& registry) {
    registry.add<MusicController>("MusicController")
        .field("Audio_Source", &MusicController::Audio_Source)
        .op("MusicOn", &MusicController::MusicOn)
        .op("MusicOff", &MusicController::MusicOff);
}

}  // namespace moto
