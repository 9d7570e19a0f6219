// The desktop's clipboard through SDL, installed while the window is open.
#pragma once

#include "platform/core/Clipboard.h"

namespace moto {

class SdlClipboard final : public Clipboard {
protected:
    bool put(const std::string& text) override;
    std::string get() const override;
};

}  // namespace moto
