// dlopen of SDL_mixer's shared library by its versioned name, as the package installs it; where it is
// linked in (the phone's static build) its functions are taken as they are.
#include "platform/audio/MixerLibrary.h"

#include <mutex>

#include "platform/system/SharedLibrary.h"

namespace moto {
namespace {

struct Loaded {
    MixerLibrary functions;
    bool ok = false;
    std::string error;
};

#ifdef MOTO_SDL_MIXER_LIBRARY
constexpr const char* kLibraryName = MOTO_SDL_MIXER_LIBRARY;

Loaded loadNow() {
    Loaded loaded;
    // Kept for the whole run: the mixer's thread and its callbacks live in it.
    const SharedLibrary library = SharedLibrary::open(kLibraryName, loaded.error);
    if (!library.isOpen()) return loaded;
    MixerLibrary& f = loaded.functions;
    std::string& e = loaded.error;
    bool ok = library.resolve("Mix_OpenAudioDevice", f.openAudioDevice, e);
    ok = library.resolve("Mix_CloseAudio", f.closeAudio, e) && ok;
    ok = library.resolve("Mix_AllocateChannels", f.allocateChannels, e) && ok;
    ok = library.resolve("Mix_QuickLoad_RAW", f.quickLoadRaw, e) && ok;
    ok = library.resolve("Mix_FreeChunk", f.freeChunk, e) && ok;
    ok = library.resolve("Mix_GroupAvailable", f.groupAvailable, e) && ok;
    ok = library.resolve("Mix_RegisterEffect", f.registerEffect, e) && ok;
    ok = library.resolve("Mix_UnregisterAllEffects", f.unregisterAllEffects, e) && ok;
    ok = library.resolve("Mix_Volume", f.volume, e) && ok;
    ok = library.resolve("Mix_PlayChannelTimed", f.playChannelTimed, e) && ok;
    ok = library.resolve("Mix_HaltChannel", f.haltChannel, e) && ok;
    ok = library.resolve("Mix_Playing", f.playing, e) && ok;
    ok = library.resolve("Mix_Pause", f.pause, e) && ok;
    ok = library.resolve("Mix_Resume", f.resume, e) && ok;
    loaded.ok = ok;
    return loaded;
}
#else
Loaded loadNow() {
    Loaded loaded;
    loaded.functions = {&Mix_OpenAudioDevice, &Mix_CloseAudio,   &Mix_AllocateChannels, &Mix_QuickLoad_RAW,
                        &Mix_FreeChunk,       &Mix_GroupAvailable, &Mix_RegisterEffect, &Mix_UnregisterAllEffects,
                        &Mix_Volume,          &Mix_PlayChannelTimed, &Mix_HaltChannel,  &Mix_Playing,
                        &Mix_Pause,           &Mix_Resume};
    loaded.ok = true;
    return loaded;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::load(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = loadNow(); });
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace moto
