// A plain click player: it plays whatever the sound setting says.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class AudioSource;
class Registry;

class AudioController final : public Component {
public:
    AudioClip ClickSound;
    Handle<AudioSource> Audio_Source;

    void PlayButtonSound();

    static void registerType(Registry& registry);
};

}  // namespace moto
