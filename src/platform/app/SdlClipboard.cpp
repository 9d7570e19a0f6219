// Clipboard text with SDL_SetClipboardText and SDL_GetClipboardText.
#include "platform/app/SdlClipboard.h"

#include <SDL.h>

namespace moto {

bool SdlClipboard::put(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string SdlClipboard::get() const {
    char* raw = SDL_GetClipboardText();
    std::string text = raw ? raw : "";
    SDL_free(raw);
    return text;
}

}  // namespace moto
