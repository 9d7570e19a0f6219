// A click player with its own sound switch, stored in "sound".
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class AudioSource;
class Registry;

class SoundController final : public Component {
public:
    static Handle<SoundController> instance;

    AudioClip Click_Sound;
    Handle<AudioSource> Audio_Source;

    void onCreated() override;
    void onStarted() override;
    void PlayButtonSound();
    void SoundOn();
    void SoundOff();

    static void registerType(Registry& registry);
};

}  // namespace moto
