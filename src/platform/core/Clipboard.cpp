// Hands texts to the installed clipboard, or keeps them in the process when none is installed.
#include "platform/core/Clipboard.h"

#include "platform/core/Log.h"

namespace moto {
namespace {

Clipboard* installed = nullptr;
std::string kept;

}  // namespace

void Clipboard::setText(const std::string& text) {
    kept = text;
    if (installed && !installed->put(text))
        Log::warn("the system clipboard refused the text; kept in the game");
}

std::string Clipboard::text() {
    return installed ? installed->get() : kept;
}

void Clipboard::setCurrent(Clipboard* clipboard) {
    installed = clipboard;
}

Clipboard* Clipboard::current() {
    return installed;
}

}  // namespace moto
