// The surface pictures made by the game itself: asphalt, planks, hazard paint, grass, concrete, rubber.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace moto {

/// Each picture tiles seamlessly and comes out the same on every run (noise from fixed seeds).
class ProceduralTextures {
public:
    /// The side of every picture, in pixels.
    static constexpr int kSize = 256;

    /// RGBA8 rows from the top for "asphalt", "planks", "hazard", "metal", "grass", "concrete" or
    /// "rubber"; empty for any other name.
    static std::vector<std::uint8_t> make(std::string_view name);
    /// The names above, for error lines.
    static const char* names();
};

}  // namespace moto
