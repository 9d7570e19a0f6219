// Pixels handed to a raw image by game code (a decoded photo), uploaded when first drawn.
#pragma once

#include <cstdint>
#include <vector>

namespace moto {

/// RGBA8 pixels, rows from top to bottom. Shared by the raw images that show it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool valid() const {
        return width > 0 && height > 0 &&
               rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    }
};

}  // namespace moto
