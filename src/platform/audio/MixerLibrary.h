// SDL_mixer loaded when sound first starts rather than with the program: it and the codec
// libraries it pulls in (a few dozen) would otherwise be loaded before the first frame.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace moto {

/// The SDL_mixer functions the desktop device calls, looked up once per process.
struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_GroupAvailable) groupAvailable = nullptr;
    decltype(&Mix_RegisterEffect) registerEffect = nullptr;
    decltype(&Mix_UnregisterAllEffects) unregisterAllEffects = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;

    /// The library, loaded by the first call from any thread; null when it cannot be, with why in
    /// `error` (the same text on every call).
    static const MixerLibrary* load(std::string& error);
};

}  // namespace moto
