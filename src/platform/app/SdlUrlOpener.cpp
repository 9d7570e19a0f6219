// Opening checked addresses with SDL_OpenURL.
#include "platform/app/SdlUrlOpener.h"

#include "platform/core/Log.h"

#include <SDL.h>

namespace moto {

void SdlUrlOpener::openChecked(const std::string& url) {
    Log::info("open url: ", url);
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::warn("the address ", url, " could not be opened: ", SDL_GetError());
}

}  // namespace moto
