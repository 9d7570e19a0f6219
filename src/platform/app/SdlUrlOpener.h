// The desktop's URL backend: SDL hands the address to the desktop's opener, with no shell between.
#pragma once

#include "platform/core/UrlOpener.h"

namespace moto {

class SdlUrlOpener final : public UrlOpener {
protected:
    /// A failure (no opener on the system) is one warning line.
    void openChecked(const std::string& url) override;
};

}  // namespace moto
