// Reading pictures (PNG, JPEG ...) with a size limit and writing PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

/// RGBA8 pixels, rows from top to bottom.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Decodes a picture; a missing, broken or too large file gives nothing and the reason in `error`.
std::optional<PixelImage> loadImage(const std::filesystem::path& file, std::string& error,
                                    int maxSide = 8192);
/// The same for the bytes of a picture file already read (an asset).
std::optional<PixelImage> decodeImage(std::string_view file, std::string& error, int maxSide = 8192);
bool savePng(const std::filesystem::path& file, const PixelImage& image, std::string& error);

}  // namespace moto
