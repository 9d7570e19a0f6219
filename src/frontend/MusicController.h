// The background music player: silenced from its start when music is off in the settings.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class AudioSource;
class Registry;

class MusicController final : public Component {
public:
    /// The registered player; the first one that starts in each scene registers.
    static Handle<MusicController> instance;

    Handle<AudioSource> Audio_Source;

    void onStarted() override;
    /// Back from the background, the music follows the setting as it is now.
    void onAppEvent(AppEvent event) override;
    void MusicOn();
    void MusicOff();

    static void registerType(Registry& registry);
};

}  // namespace moto
